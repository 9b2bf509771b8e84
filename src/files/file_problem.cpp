#include "files/file_problem.h"

#include <cerrno>
#include <system_error>

#include "files/path_text.h"

namespace valta9::files {

std::string FileProblem::message(std::string_view verb) const {
    const std::string name = path.empty() ? std::string() : " " + pathText(path);
    return "Не удалось " + std::string(verb) + " файл" + name + ": " + reason + ".";
}

std::string errorReason(int error) {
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
#ifdef EDQUOT
    case EDQUOT:
        return "превышена дисковая квота";
#endif
    case EROFS:
        return "диск доступен только для чтения";
    case ENAMETOOLONG:
        return "слишком длинное имя";
    case ELOOP:
        return "слишком много символических ссылок";
    case EIO:
        return "ошибка ввода-вывода";
    case EFBIG:
        return "файл слишком велик";
    default:
        return "ошибка " + std::to_string(error) + ": " + std::generic_category().message(error);
    }
}

FileProblem problemFromError(const std::filesystem::path& path, int error) {
    FileFault fault = FileFault::Failed;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        fault = FileFault::Missing;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        fault = FileFault::NoAccess;
        break;
    case EISDIR:
        fault = FileFault::IsFolder;
        break;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        fault = FileFault::NoSpace;
        break;
    default:
        break;
    }
    return {fault, path, errorReason(error)};
}

} // namespace valta9::files
