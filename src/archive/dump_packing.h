#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace valta9::archive {

// The SHA-256 of the bytes as 64 lower-case hexadecimal digits: the dump's name in the archive.
[[nodiscard]] std::string sha256Hex(std::span<const std::uint8_t> bytes);

// The SHA-256 of the first `prefix` bytes and of all the bytes, in one pass over them: a
// reading's image and its whole file.
struct PrefixAndWholeHash {
    std::string prefix;
    std::string whole;
};
[[nodiscard]] PrefixAndWholeHash sha256OfPrefixAndWhole(std::span<const std::uint8_t> bytes,
                                                        std::size_t prefix);

// The dump as the archive stores it: a Zstandard frame at the default level, some 20 KB for the
// 270 KB of an image whose erased regions shrink to almost nothing, made in a fifth of a
// millisecond so that a big import is not held up by compression. Nothing when it fails.
[[nodiscard]] std::optional<std::vector<std::uint8_t>>
packDump(std::span<const std::uint8_t> bytes);

// The bytes back, or nothing when the stored data does not unpack to exactly `size` bytes.
[[nodiscard]] std::optional<std::vector<std::uint8_t>>
unpackDump(std::span<const std::uint8_t> packed, std::size_t size);

// The name the archive gives the packing, in the dumps table's "compression" column.
inline constexpr const char* kPacking = "zstd";

} // namespace valta9::archive
