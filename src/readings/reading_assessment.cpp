#include "readings/reading_assessment.h"

#include "image/as_of_date.h"

namespace valta9 {

ResourceAssessment assessReading(const LoadedImage& image,
                                 std::span<const ArchivedReading> archived) {
    ResourceInputs in;
    in.charNumber1 = image.service.charNumber1;
    in.charNumber2 = image.service.charNumber2;
    in.normativeGroup = image.service.normativeGroup;
    in.computedGroup = image.duty.group;
    in.asOf = asOfDate(image.frames);
    in.installation = parseRecorderDate(image.service.installationDate);
    in.archived = archived;
    return AssessResource(in);
}

} // namespace valta9
