#pragma once

#include <optional>
#include <string>

#include "analysis/calendar.h"
#include "analysis/resource_assessment.h"

namespace valta9 {

// One crane of the archive (crane and recorder number) as its latest reading shows it.
struct CraneSummary {
    std::string craneNumber;
    std::string recorderNumber;
    int readings = 0;
    std::optional<Date> lastAsOf;
    // The larger share of the two winches and the worse state, so that a crane whose second
    // winch is used up is not listed as in order.
    std::optional<double> usedPercent;
    ResourceState state = ResourceState::Unknown;
    int maxOverload = 0;        // the largest sound overload of all its readings, percent
    int serviceLifeEndYear = 0; // 2000 and the recorder's year byte
};

} // namespace valta9
