/*
 * Opens files by std::filesystem::path, so names in any characters reach the system, and words
 * errno values for the user with the same texts that file_errors.cpp gives.
 */
#include "transfer/file_io.h"

#include <cerrno>
#include <system_error>

namespace valta9::transfer {

std::FILE* openFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
    // The narrow functions would take the path in the ANSI code page.
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return ::_wfopen(path.c_str(), wideMode.c_str());
#else
    // On POSIX the path's native form is already narrow and is passed on as bytes.
    return std::fopen(path.c_str(), mode);
#endif
}

std::string fileErrorReason(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "нет доступа";
    case ENOENT:
        return "нет такого файла или папки";
    case ENOTDIR:
        return "часть пути не является папкой";
    case EISDIR:
        return "это папка";
    case ENOSPC:
        return "нет места на диске";
    case EROFS:
        return "диск доступен только для чтения";
    case ENAMETOOLONG:
        return "слишком длинное имя";
    case EIO:
        return "ошибка ввода-вывода";
    // An unlisted number gives "ошибка", its value and the generic message.
    default:
        return "ошибка " + std::to_string(error) + ": " + std::generic_category().message(error);
    }
}

} // namespace valta9::transfer
