#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace valta9::files {

// What kind of trouble a file operation met, for callers that decide by it; the words for the
// user are in FileProblem::reason.
enum class FileFault {
    NoName,      // an empty name, or one that names no file ("папка/")
    Missing,     // the file or a folder on its path does not exist
    NoAccess,    // the system refuses access
    IsFolder,    // a folder stands where a file is wanted
    NotRegular,  // a device, a named pipe, a socket or a link that may not be followed
    ReadOnly,    // an existing file marked read-only
    SameAsInput, // the output would replace the file it was made from
    NoSpace,     // the disk is full
    Failed,      // any other failure of the system
};

// One failed file operation: which file, and why in Russian words ("нет места на диске").
struct FileProblem {
    FileFault fault = FileFault::Failed;
    std::filesystem::path path;
    std::string reason;

    // "Не удалось <verb> файл <path>: <reason>." with the path shown in valid UTF-8.
    [[nodiscard]] std::string message(std::string_view verb) const;
};

// Why a system call failed, in words for the user, from its error number.
[[nodiscard]] std::string errorReason(int error);
[[nodiscard]] FileProblem problemFromError(const std::filesystem::path& path, int error);

} // namespace valta9::files
