/*
 * Turns a failed file operation's error number into a Problem. errorKind picks its ProblemKind and
 * errorReason gives its Russian words. fileProblem names the file through fileSubject and attaches
 * the action, and problemFromError does all three from one errno value.
 */
#include "files/file_problem.h"

#include <cerrno>
#include <system_error>

#include "files/path_text.h"

namespace valta9::files {

// An empty path gives the bare word "файл" rather than "файл " with nothing after it.
std::string fileSubject(const std::filesystem::path& path) {
    return path.empty() ? std::string("файл") : "файл " + pathText(path);
}

Problem fileProblem(ProblemKind kind, const std::filesystem::path& path, std::string reason,
                    std::string action) {
    Problem problem = makeProblem(kind, fileSubject(path), std::move(reason));
    problem.action = std::move(action);
    return problem;
}

std::string errorReason(int error) {
    switch (error) {
    // EACCES and EPERM share one wording, and errorKind also puts both under NoAccess.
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
        // Any other number keeps both its value and the standard library's text, e.g. "ошибка 24:
        // " followed by the category message.
        return "ошибка " + std::to_string(error) + ": " + std::generic_category().message(error);
    }
}

// EROFS counts as NoAccess, and ENOTDIR as NotFound, because a path through a non-folder names
// nothing.
ProblemKind errorKind(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ProblemKind::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return ProblemKind::NoAccess;
    case EISDIR:
        return ProblemKind::WrongKind;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return ProblemKind::NoSpace;
    default:
        return ProblemKind::Failed;
    }
}

Problem problemFromError(const std::filesystem::path& path, int error, std::string action) {
    return fileProblem(errorKind(error), path, errorReason(error), std::move(action));
}

} // namespace valta9::files
