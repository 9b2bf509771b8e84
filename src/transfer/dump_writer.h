#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "result/result.h"

namespace valta9::transfer {

// Writes a dump file, the image followed by the operator tail, through the one atomic writer:
// the target's name never holds a partial dump, and a failure leaves a file already there
// as it was.
Result<void> writeDump(const std::filesystem::path& target, std::span<const std::uint8_t> image,
                       std::span<const std::uint8_t> tail);

} // namespace valta9::transfer
