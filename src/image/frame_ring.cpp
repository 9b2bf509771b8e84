#include "image/frame_ring.h"

#include <algorithm>
#include <span>

#include "image/bcd.h"
#include "image/checksum.h"
#include "image/scaled.h"

namespace valta9 {

namespace {

// A whole frame's bytes, read where they are.
using FrameBytes = std::span<const std::uint8_t, layout::kFrameSize>;
constexpr std::size_t kChecksumByte = 30; // over bytes 0 to 29; the mark byte 31 lies outside

std::uint16_t le16(FrameBytes b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t le32(FrameBytes b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Whether the checksum byte fits bytes 0 to 29: a fixed count of bytes, which the compiler adds
// many at a time.
bool frameChecksumOk(FrameBytes b) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < kChecksumByte; ++i) {
        sum += b[i];
    }
    return static_cast<std::uint8_t>(~sum) == b[kChecksumByte];
}

void decodeFields(FrameBytes b, FrameRecord& f) {
    f.dateBcd = {b[0], b[1], b[2]};
    f.timeBcd = {b[5], b[4], b[3]};
    f.loadMass1 = scaledToFloat(static_cast<std::int32_t>(le32(b, 6)), kKilogramsToTonnes);
    f.tareMass1 = scaledToFloat(static_cast<std::int32_t>(le32(b, 10)), kKilogramsToTonnes);
    f.loadMass2 = scaledToFloat(static_cast<std::int32_t>(le32(b, 14)), kKilogramsToTonnes);
    f.wind = scaledToFloat(static_cast<std::int16_t>(le16(b, 18)), kTenths);
    f.inputs = b[20];
    f.relays = b[21];
    f.load1 = b[22];
    f.load2 = b[23];
    f.fault = le16(b, 24);
    f.mark = b[31];
}

// One slot. A slot the data holds only in part is decoded from a copy in which the missing
// bytes read as zero, as ByteReader has them, and its checksum covers only what the data holds.
void decodeFrame(const ByteReader& image, std::size_t at, FrameRecord& f) {
    const auto stored = image.bytes(at, layout::kFrameSize);
    if (stored.size() == layout::kFrameSize) {
        const FrameBytes b = stored.first<layout::kFrameSize>();
        f.checksumOk = frameChecksumOk(b);
        decodeFields(b, f);
        return;
    }
    std::array<std::uint8_t, layout::kFrameSize> copy{};
    std::copy(stored.begin(), stored.end(), copy.begin());
    f.checksumOk = VerifyBlock(stored.first(std::min(stored.size(), kChecksumByte + 1)));
    decodeFields(copy, f);
}

} // namespace

std::string FrameRecord::date() const {
    return bcdJoin({dateBcd[0], dateBcd[1], dateBcd[2]}, '.');
}

std::string FrameRecord::time() const {
    return bcdJoin({timeBcd[0], timeBcd[1], timeBcd[2]}, ':');
}

std::string BitText(std::uint8_t bits) {
    std::string text(8, '0');
    for (int i = 0; i < 8; ++i) {
        if (bitSet(bits, 7 - i)) {
            text[static_cast<std::size_t>(i)] = '1';
        }
    }
    return text;
}

std::size_t newestFrameSlot(const ByteReader& image) {
    std::size_t newest = 0;
    for (std::size_t slot = 0; slot < layout::kFrames; ++slot) {
        const std::size_t at = layout::kFrameRing + layout::kFrameSize * slot;
        if (image.u8(at + layout::kFrameSize - 1) == layout::kLastRecordMark) {
            newest = slot;
        }
    }
    return newest;
}

FrameRing DecodeFrameRing(const ByteReader& image) {
    FrameRing ring(layout::kFrames);
    const std::size_t oldest = (newestFrameSlot(image) + 1) % layout::kFrames;
    for (std::size_t position = 0; position < layout::kFrames; ++position) {
        const std::size_t slot = (oldest + position) % layout::kFrames;
        FrameRecord& f = ring[position];
        decodeFrame(image, layout::kFrameRing + layout::kFrameSize * slot, f);
        f.number = static_cast<int>(position);
    }
    return ring;
}

} // namespace valta9
