#include "readings/reading_assessment.h"

#include "image/as_of_date.h"

namespace valta9 {

ResourceAssessment assessService(const ServiceValues& service, int computedGroup,
                                 std::optional<Date> asOf,
                                 std::span<const ArchivedReading> archived) {
    ResourceInputs in;
    in.charNumber1 = service.charNumber1;
    in.charNumber2 = service.charNumber2;
    in.normativeGroup = service.normativeGroup;
    in.computedGroup = computedGroup;
    in.asOf = asOf;
    in.installation = parseRecorderDate(service.installationDate);
    in.archived = archived;
    return AssessResource(in);
}

ResourceAssessment assessReading(const LoadedImage& image,
                                 std::span<const ArchivedReading> archived) {
    return assessService(image.service, image.duty.group, asOfDate(image.frames), archived);
}

} // namespace valta9
