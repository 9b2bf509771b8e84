/*
 * Finds the day a reading stands for by walking recorder frames from newest to oldest. It takes
 * the first frame whose checksum holds, whose date parses and which is not after the given limit.
 * One asOfDate works on a decoded ring kept oldest first; the other works on raw dump bytes,
 * starting at newestFrameSlot. Both share usableDay for the limit. framesDatedAfter lists the
 * positions of checksum-valid frames dated later than a day.
 */
#include "image/as_of_date.h"

#include "image/bcd.h"
#include "image/checksum.h"
#include "image/layout.h"

namespace valta9 {

namespace {

// With no limit the date passes unchanged; an unparsed date stays empty either way.
std::optional<Date> usableDay(std::optional<Date> date, std::optional<Date> notAfter) {
    if (date && notAfter && *date > *notAfter) {
        return std::nullopt;
    }
    return date;
}

} // namespace

std::optional<Date> asOfDate(const FrameRing& frames, std::optional<Date> notAfter) {
    // The ring is oldest first, so iterating in reverse meets the newest frame first.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (!it->checksumOk) {
            continue;
        }
        if (const auto date = usableDay(parseRecorderDate(it->date()), notAfter)) {
            return date;
        }
    }
    return std::nullopt;
}

std::optional<Date> asOfDate(const ByteReader& image, std::optional<Date> notAfter) {
    // From the newest frame back through the ring.
    const std::size_t newest = newestFrameSlot(image);
    for (std::size_t back = 0; back < layout::kFrames; ++back) {
        // Steps back from the newest slot with wraparound: newest 5, back 6 gives (5 + 2048 - 6) %
        // 2048 = 2047.
        const std::size_t slot = (newest + layout::kFrames - back) % layout::kFrames;
        const std::size_t at = layout::kFrameRing + layout::kFrameSize * slot;
        // Verifies the frame's first 31 bytes, leaving out its last byte, which holds the
        // last-record mark.
        if (!VerifyBlock(image.bytes(at, layout::kFrameSize - 1))) {
            continue;
        }
        if (const auto date = usableDay(
                parseRecorderDate(bcdJoin({image.u8(at), image.u8(at + 1), image.u8(at + 2)}, '.')),
                notAfter)) {
            return date;
        }
    }
    return std::nullopt;
}

std::vector<int> framesDatedAfter(const FrameRing& frames, Date day) {
    std::vector<int> positions;
    for (const FrameRecord& f : frames) {
        if (!f.checksumOk) {
            continue;
        }
        if (const auto date = parseRecorderDate(f.date()); date && *date > day) {
            positions.push_back(f.number);
        }
    }
    return positions;
}

} // namespace valta9
