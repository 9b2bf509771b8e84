/*
 * Maps common errno values to short Russian reasons for the user. EACCES and EPERM share one text.
 */
#include "transfer/file_errors.h"

#include <cerrno>
#include <system_error>

namespace valta9::transfer {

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
    default:
        // Any other number is shown with its value and the standard library's generic message for
        // it.
        return "ошибка " + std::to_string(error) + ": " + std::generic_category().message(error);
    }
}

} // namespace valta9::transfer
