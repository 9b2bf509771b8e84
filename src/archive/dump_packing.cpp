/*
 * Hashes and packs dump bytes for the archive. It gives SHA-256 digests as lower-case hex,
 * including one pass that yields both a prefix digest and a whole digest. It also does Zstandard
 * packing and an unpacking that accepts only the exact expected size. Both hash functions use
 * hexOf to turn OpenSSL's digest bytes into text.
 */
#include "archive/dump_packing.h"

#include <algorithm>
#include <array>
#include <memory>
#include <openssl/evp.h>
#include <zstd.h>

namespace valta9::archive {

namespace {

// Two digits per byte, high nibble first: byte 0xA5 gives "a5", so a 32-byte SHA-256 gives 64
// characters.
std::string hexOf(const unsigned char* digest, unsigned int length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

} // namespace

std::string sha256Hex(std::span<const std::uint8_t> bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return hexOf(digest.data(), length);
}

PrefixAndWholeHash sha256OfPrefixAndWhole(std::span<const std::uint8_t> bytes, std::size_t prefix) {
    // A prefix past the end is clamped: for 10 bytes and prefix 20, both hashes come out equal.
    prefix = std::min(prefix, bytes.size());
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          EVP_MD_CTX_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> atPrefix(EVP_MD_CTX_new(),
                                                                           EVP_MD_CTX_free);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    PrefixAndWholeHash out;
    EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr);
    EVP_DigestUpdate(context.get(), bytes.data(), prefix);
    // The state after the prefix is copied and finalised on its own, so the first context goes on
    // over the rest without hashing the prefix twice.
    EVP_MD_CTX_copy_ex(atPrefix.get(), context.get());
    EVP_DigestFinal_ex(atPrefix.get(), digest.data(), &length);
    out.prefix = hexOf(digest.data(), length);
    EVP_DigestUpdate(context.get(), bytes.data() + prefix, bytes.size() - prefix);
    EVP_DigestFinal_ex(context.get(), digest.data(), &length);
    out.whole = hexOf(digest.data(), length);
    return out;
}

std::optional<std::vector<std::uint8_t>> packDump(std::span<const std::uint8_t> bytes) {
    // Sized to Zstandard's worst case so the frame always fits, then shrunk to the size actually
    // written.
    std::vector<std::uint8_t> packed(ZSTD_compressBound(bytes.size()));
    const std::size_t size = ZSTD_compress(packed.data(), packed.size(), bytes.data(), bytes.size(),
                                           ZSTD_CLEVEL_DEFAULT);
    if (ZSTD_isError(size) != 0) {
        return std::nullopt;
    }
    packed.resize(size);
    return packed;
}

std::optional<std::vector<std::uint8_t>> unpackDump(std::span<const std::uint8_t> packed,
                                                    std::size_t size) {
    // The frame header's content size must equal the expected size before anything is allocated; a
    // header that gives an unknown size or an error code fails this test too.
    if (ZSTD_getFrameContentSize(packed.data(), packed.size()) != size) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size);
    const std::size_t unpacked = ZSTD_decompress(bytes.data(), size, packed.data(), packed.size());
    if (ZSTD_isError(unpacked) != 0 || unpacked != size) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace valta9::archive
