/*
 * Turns a std::filesystem file type into a verdict on whether the path may be used for the given
 * action: a regular file passes, and any other kind yields a problem naming the path and the
 * action. A missing path is reported as NotFound; a folder and every other kind count as
 * WrongKind.
 */
#include "files/file_kind.h"

#include "files/file_problem.h"

namespace valta9::files {

Result<void> refuseUnlessRegular(const std::filesystem::path& path, std::filesystem::file_type type,
                                 const std::string& action) {
    using std::filesystem::file_type;
    const auto refused = [&](ProblemKind kind, std::string reason) {
        return fileProblem(kind, path, std::move(reason), action);
    };
    // Kinds other than a folder share one wording, "not a regular file", followed by what the path
    // is instead.
    const auto notRegular = [&](const char* what) {
        return refused(ProblemKind::WrongKind,
                       std::string("не является обычным файлом: это ") + what);
    };
    switch (type) {
    case file_type::regular:
        return {};
    case file_type::directory:
        return refused(ProblemKind::WrongKind, "это папка");
    case file_type::fifo:
        return notRegular("именованный канал");
    case file_type::character:
        return notRegular("символьное устройство");
    case file_type::block:
        return notRegular("блочное устройство");
    case file_type::socket:
        return notRegular("сокет");
    // The atomic writer's link resolution passes this type when a link is found but links may not
    // be followed.
    case file_type::symlink:
        return notRegular("символическая ссылка");
    case file_type::not_found:
        return refused(ProblemKind::NotFound, "нет такого файла или папки");
    // Covers the remaining types, such as unknown or a platform's own kinds, without naming them.
    default:
        return refused(ProblemKind::WrongKind, "не является обычным файлом");
    }
}

} // namespace valta9::files
