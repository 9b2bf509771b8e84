/*
 * Pulls one named entry out of a ZIP archive in memory: it finds the end-of-central-directory
 * record, walks the central directory to the name, then reads the data behind that entry's local
 * header, either stored or inflated with zlib.
 */
#include "zip_entry.h"

#include <zlib.h>

namespace valta9::test {

namespace {

// Little-endian read of one to four bytes, taking the highest byte first into the shift, so bytes
// 01 02 give 0x0201.
std::uint32_t le(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = v << 8 | b[at + static_cast<std::size_t>(i)];
    }
    return v;
}

std::optional<std::string> inflated(std::span<const std::uint8_t> data, std::size_t size) {
    std::string out(size, '\0');
    z_stream z{};
    // Window bits -15 select raw deflate without a zlib header, as ZIP stores it; the single
    // Z_FINISH call must end the stream within the declared size or nothing is returned.
    if (inflateInit2(&z, -15) != Z_OK) {
        return std::nullopt;
    }
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    if (status != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

} // namespace

std::optional<std::string> zipEntry(std::span<const std::uint8_t> zip, std::string_view name) {
    if (zip.size() < 22) {
        return std::nullopt;
    }
    // The record is 22 bytes plus an optional comment, so the search walks back from the last
    // offset where it fits.
    std::size_t end = zip.size() - 22;
    while (le(zip, end, 4) != 0x06054b50) {
        if (end == 0) {
            return std::nullopt;
        }
        --end;
    }
    const std::size_t entries = le(zip, end + 10, 2);
    std::size_t at = le(zip, end + 16, 4);
    for (std::size_t i = 0; i < entries && at + 46 <= zip.size(); ++i) {
        const std::size_t method = le(zip, at + 10, 2);
        const std::size_t packed = le(zip, at + 20, 4);
        const std::size_t size = le(zip, at + 24, 4);
        const std::size_t nameLength = le(zip, at + 28, 2);
        const std::size_t skip = nameLength + le(zip, at + 30, 2) + le(zip, at + 32, 2);
        const std::size_t local = le(zip, at + 42, 4);
        const std::string_view entry(reinterpret_cast<const char*>(zip.data() + at + 46),
                                     nameLength);
        at += 46 + skip;
        if (entry != name) {
            continue;
        }
        // The local header's name and extra lengths may differ from the central ones, so the data
        // offset is read from the local header itself.
        const std::size_t data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        if (data + packed > zip.size()) {
            return std::nullopt;
        }
        const auto bytes = zip.subspan(data, packed);
        if (method == 0) {
            return std::string(bytes.begin(), bytes.end());
        }
        return method == 8 ? inflated(bytes, size) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace valta9::test
