#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace valta9::archive {

// The SHA-256 of the bytes as 64 lower-case hexadecimal digits: the dump's name in the archive.
[[nodiscard]] std::string sha256Hex(std::span<const std::uint8_t> bytes);

// The dump as the archive stores it: deflated at zlib's fastest level, which already shrinks the
// image's erased regions to almost nothing, so that a big import is not held up by compression.
// Nothing when zlib runs out of memory.
[[nodiscard]] std::optional<std::vector<std::uint8_t>>
packDump(std::span<const std::uint8_t> bytes);

// The bytes back, or nothing when the stored data does not inflate to exactly `size` bytes.
[[nodiscard]] std::optional<std::vector<std::uint8_t>>
unpackDump(std::span<const std::uint8_t> packed, std::size_t size);

} // namespace valta9::archive
