#include "archive/dump_packing.h"

#include <array>
#include <openssl/evp.h>
#include <zlib.h>

namespace valta9::archive {

std::string sha256Hex(std::span<const std::uint8_t> bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> packDump(std::span<const std::uint8_t> bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> packed(size);
    if (compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 1) !=
        Z_OK) {
        return std::nullopt;
    }
    packed.resize(size);
    return packed;
}

std::optional<std::vector<std::uint8_t>> unpackDump(std::span<const std::uint8_t> packed,
                                                    std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    uLongf unpacked = static_cast<uLongf>(size);
    const int status =
        uncompress(bytes.data(), &unpacked, packed.data(), static_cast<uLong>(packed.size()));
    if (status != Z_OK || unpacked != size) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace valta9::archive
