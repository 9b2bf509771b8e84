#pragma once

#include <optional>
#include <vector>

#include "analysis/calendar.h"
#include "image/bytes.h"
#include "image/frame_ring.h"

namespace valta9 {

// The day a reading stands for: the date of the newest frame, in ring order, whose checksum is
// right and whose date is a real day not after `notAfter` (the day the reading is judged on; a
// recorder clock set ahead must not date a reading in the future). Nothing when no frame has one.
[[nodiscard]] std::optional<Date> asOfDate(const FrameRing& framesInRingOrder,
                                           std::optional<Date> notAfter = std::nullopt);

// The same day read straight from a dump's bytes, without decoding the whole ring: what the
// archive needs of the frames of each of many dumps.
[[nodiscard]] std::optional<Date> asOfDate(const ByteReader& image,
                                           std::optional<Date> notAfter = std::nullopt);

// The ring positions of the sound frames dated after `day`, oldest first.
[[nodiscard]] std::vector<int> framesDatedAfter(const FrameRing& framesInRingOrder, Date day);

} // namespace valta9
