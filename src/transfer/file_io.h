#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace valta9::transfer {

// Opens a file by a path of any characters, as std::fopen does with `mode`.
[[nodiscard]] std::FILE* openFile(const std::filesystem::path& path, const char* mode);

// Why a file operation failed, in words for the user, from the system's error number.
[[nodiscard]] std::string fileErrorReason(int error);

} // namespace valta9::transfer
