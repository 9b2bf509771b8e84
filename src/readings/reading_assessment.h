#pragma once

#include <span>

#include "analysis/resource_assessment.h"
#include "model/loaded_image.h"
#include "readings/crane_history.h"

namespace valta9 {

// The resource assessment of an opened dump judged on `today`: its characteristic numbers and
// groups, the day of its newest dated frame not after today, the recorder's installation date,
// and the crane's readings of the same recorder that an archive holds (none without an archive),
// which continue its numbers over resets and give the rate.
[[nodiscard]] ResourceAssessment assessReading(const LoadedImage& image, Date today,
                                               std::span<const CranePoint> crane = {});

// The same from the service values, the group the duty gives and the reading's date.
[[nodiscard]] ResourceAssessment assessService(const ServiceValues& service, int computedGroup,
                                               std::optional<Date> asOf,
                                               std::span<const CranePoint> crane = {});

} // namespace valta9
