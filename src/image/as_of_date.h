#pragma once

#include <optional>

#include "analysis/calendar.h"
#include "image/frame_ring.h"

namespace valta9 {

// The day a reading stands for: the date of the newest frame, in ring order, whose checksum is
// right and whose date is a real day. Nothing when no frame has one.
[[nodiscard]] std::optional<Date> asOfDate(const FrameRing& framesInRingOrder);

} // namespace valta9
