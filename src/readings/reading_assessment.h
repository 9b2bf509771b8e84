#pragma once

#include <span>

#include "analysis/resource_assessment.h"
#include "model/loaded_image.h"

namespace valta9 {

// The resource assessment of an opened dump: its characteristic numbers and groups, the day of
// its newest dated frame, the recorder's installation date, and the crane's earlier readings
// that an archive holds (none without an archive).
[[nodiscard]] ResourceAssessment assessReading(const LoadedImage& image,
                                               std::span<const ArchivedReading> archived = {});

// The same from the service values, the group the duty gives and the reading's date.
[[nodiscard]] ResourceAssessment assessService(const ServiceValues& service, int computedGroup,
                                               std::optional<Date> asOf,
                                               std::span<const ArchivedReading> archived = {});

} // namespace valta9
