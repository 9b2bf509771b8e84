#pragma once

#include <filesystem>
#include <optional>

#include "files/file_problem.h"

namespace valta9::files {

// Nothing for a regular file; for anything else a problem that names what stands there (a
// folder, a named pipe, a device), so that it is refused without being opened.
[[nodiscard]] std::optional<FileProblem> refuseUnlessRegular(const std::filesystem::path& path,
                                                             std::filesystem::file_type type);

} // namespace valta9::files
