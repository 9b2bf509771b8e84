#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "files/file_problem.h"

namespace valta9::transfer {

// Writes a dump file, the image followed by the operator tail, through the one atomic writer:
// the target's name never holds a partial dump, and a failure leaves a file already there
// as it was.
[[nodiscard]] std::optional<files::FileProblem> writeDump(const std::filesystem::path& target,
                                                          std::span<const std::uint8_t> image,
                                                          std::span<const std::uint8_t> tail);

} // namespace valta9::transfer
