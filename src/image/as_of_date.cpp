#include "image/as_of_date.h"

#include "image/bcd.h"
#include "image/checksum.h"
#include "image/layout.h"

namespace valta9 {

std::optional<Date> asOfDate(const FrameRing& frames) {
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (!it->checksumOk) {
            continue;
        }
        if (const auto date = parseRecorderDate(it->date)) {
            return date;
        }
    }
    return std::nullopt;
}

std::optional<Date> asOfDate(const ByteReader& image) {
    // The newest frame is the last one with the last-record mark, or slot 0 without any, as
    // OrderRing has it; from there back through the ring.
    std::size_t newest = 0;
    for (std::size_t slot = 0; slot < layout::kFrames; ++slot) {
        const std::size_t at = layout::kFrameRing + layout::kFrameSize * slot;
        if (image.u8(at + layout::kFrameSize - 1) == layout::kLastRecordMark) {
            newest = slot;
        }
    }
    for (std::size_t back = 0; back < layout::kFrames; ++back) {
        const std::size_t slot = (newest + layout::kFrames - back) % layout::kFrames;
        const std::size_t at = layout::kFrameRing + layout::kFrameSize * slot;
        if (!VerifyBlock(image.bytes(at, layout::kFrameSize - 1))) {
            continue;
        }
        if (const auto date = parseRecorderDate(
                bcdJoin({image.u8(at), image.u8(at + 1), image.u8(at + 2)}, '.'))) {
            return date;
        }
    }
    return std::nullopt;
}

} // namespace valta9
