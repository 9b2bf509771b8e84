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
        if (const auto date = parseRecorderDate(it->date())) {
            return date;
        }
    }
    return std::nullopt;
}

std::optional<Date> asOfDate(const ByteReader& image) {
    // From the newest frame back through the ring.
    const std::size_t newest = newestFrameSlot(image);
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
