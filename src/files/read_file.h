#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "result/result.h"

namespace valta9::files {

struct FileContents {
    std::vector<std::uint8_t> bytes; // the first bytes of the file, at most the limit asked for
    std::uintmax_t size = 0;         // the whole file's size
};

// Reads the first `limit` bytes of a regular file. Anything else (a folder, a named pipe, a
// device) is refused by its kind before it is opened, so that nothing blocks: opening a pipe
// waits for a writer, and reading /dev/zero never ends. A problem's action is "прочитать".
[[nodiscard]] Result<FileContents> readRegularFile(const std::filesystem::path& path,
                                                   std::size_t limit);

} // namespace valta9::files
