#include "files/file_kind.h"

namespace valta9::files {

std::optional<FileProblem> refuseUnlessRegular(const std::filesystem::path& path,
                                               std::filesystem::file_type type) {
    using std::filesystem::file_type;
    const auto notRegular = [&path](const char* what) {
        return FileProblem{FileFault::NotRegular, path,
                           std::string("не является обычным файлом: это ") + what};
    };
    switch (type) {
    case file_type::regular:
        return std::nullopt;
    case file_type::directory:
        return FileProblem{FileFault::IsFolder, path, "это папка"};
    case file_type::fifo:
        return notRegular("именованный канал");
    case file_type::character:
        return notRegular("символьное устройство");
    case file_type::block:
        return notRegular("блочное устройство");
    case file_type::socket:
        return notRegular("сокет");
    case file_type::symlink:
        return notRegular("символическая ссылка");
    case file_type::not_found:
        return FileProblem{FileFault::Missing, path, "нет такого файла или папки"};
    default:
        return FileProblem{FileFault::NotRegular, path, "не является обычным файлом"};
    }
}

} // namespace valta9::files
