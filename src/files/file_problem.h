#pragma once

#include <filesystem>
#include <string>

#include "result/problem.h"

namespace valta9::files {

// What file operations do, as the words of their problems: "Не удалось записать файл ...".
inline constexpr const char* kWrite = "записать";
inline constexpr const char* kRead = "прочитать";

// The thing a file problem names: "файл <path>" with the path in valid UTF-8, or "файл" alone
// when there is no name.
[[nodiscard]] std::string fileSubject(const std::filesystem::path& path);

// A problem of `action` on the file at `path`, why in Russian words ("нет места на диске"); its
// message() is "Не удалось <action> файл <path>: <reason>.".
[[nodiscard]] Problem fileProblem(ProblemKind kind, const std::filesystem::path& path,
                                  std::string reason, std::string action);

// Why a system call failed, in words for the user, from its error number, and its kind.
[[nodiscard]] std::string errorReason(int error);
[[nodiscard]] ProblemKind errorKind(int error);
[[nodiscard]] Problem problemFromError(const std::filesystem::path& path, int error,
                                       std::string action);

} // namespace valta9::files
