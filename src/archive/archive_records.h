#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/calendar.h"
#include "analysis/resource_assessment.h"
#include "image/operator_info.h"
#include "image/service_banks.h"

namespace valta9::archive {

enum class AddStatus { Added, Already, Refused };

// What became of one dump given to the archive.
struct AddOutcome {
    AddStatus status = AddStatus::Refused;
    std::int64_t id = 0; // the reading's id, when it is in the archive
    std::string fileName;
    std::string message; // why it was refused
};

struct AddSummary {
    int added = 0;
    int already = 0;
    std::vector<AddOutcome> refused;
};

// A reading as the archive holds it.
struct StoredReading {
    std::int64_t id = 0;
    std::string sha256;
    std::string fileName;
    std::string addedAt; // UTC, ISO 8601
    ServiceValues service;
    OperatorInfo operatorInfo;
    std::optional<Date> asOf;
    // With the rate from the crane's other readings in the archive at the time of asking.
    ResourceAssessment assessment;
    int maxOverload = 0;
};

// The cranes a fleet query asks for; every condition given must hold. An overload condition
// (any of the first three) asks for a sound overload record of at least `overloadMin` percent
// on either winch dated from `from` to `to`, both included.
struct FleetQuery {
    std::optional<int> overloadMin;
    std::optional<Date> from;
    std::optional<Date> to;
    std::optional<double> usedMin;    // percent, the larger share of the two winches
    std::optional<int> lifeEndBefore; // the service-life end year is before this year

    [[nodiscard]] bool asksForOverloads() const { return overloadMin || from || to; }
};

} // namespace valta9::archive
