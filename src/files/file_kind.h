#pragma once

#include <filesystem>
#include <string>

#include "result/result.h"

namespace valta9::files {

// Nothing for a regular file; for anything else a problem of `action` on it that names what
// stands there (a folder, a named pipe, a device), so that it is refused without being opened.
[[nodiscard]] Result<void> refuseUnlessRegular(const std::filesystem::path& path,
                                               std::filesystem::file_type type,
                                               const std::string& action);

} // namespace valta9::files
