#pragma once

#include <optional>

#include "analysis/calendar.h"
#include "image/bytes.h"
#include "image/frame_ring.h"

namespace valta9 {

// The day a reading stands for: the date of the newest frame, in ring order, whose checksum is
// right and whose date is a real day. Nothing when no frame has one.
[[nodiscard]] std::optional<Date> asOfDate(const FrameRing& framesInRingOrder);

// The same day read straight from a dump's bytes, without decoding the whole ring: what the
// archive needs of the frames of each of many dumps.
[[nodiscard]] std::optional<Date> asOfDate(const ByteReader& image);

} // namespace valta9
