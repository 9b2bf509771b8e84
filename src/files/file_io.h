#pragma once

#include <cstdio>
#include <filesystem>

namespace valta9::files {

// Opens a file by a path of any characters, as std::fopen does with `mode`.
[[nodiscard]] std::FILE* openFile(const std::filesystem::path& path, const char* mode);

} // namespace valta9::files
