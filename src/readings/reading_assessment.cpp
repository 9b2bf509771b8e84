/*
 * Assesses a dump, or its service values, on its own when no crane history is given; otherwise
 * assessAmong judges it among that history.
 */
#include "readings/reading_assessment.h"

#include "image/as_of_date.h"

namespace valta9 {

ResourceAssessment assessService(const ServiceValues& service, int computedGroup,
                                 std::optional<Date> asOf, std::span<const CranePoint> crane) {
    const ResourceInputs in = inputsOf(service, computedGroup, asOf);
    if (crane.empty()) {
        return AssessResource(in);
    }
    // Id 0 marks the dump as not in the archive, so assessAmong keeps only crane points dated
    // strictly before it.
    return assessAmong(in, CranePoint{0, asOf, service.charNumber1, service.charNumber2}, crane);
}

ResourceAssessment assessReading(const LoadedImage& image, Date today,
                                 std::span<const CranePoint> crane) {
    return assessService(image.service, image.duty.group, asOfDate(image.frames, today), crane);
}

} // namespace valta9
