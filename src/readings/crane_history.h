#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "analysis/calendar.h"
#include "analysis/resource_assessment.h"
#include "readings/archive_records.h"

namespace valta9 {

// One reading of a crane and recorder as its history needs it.
struct CranePoint {
    std::int64_t id = 0;      // 0 for a reading that is not in the archive
    std::optional<Date> asOf; // nothing: the reading cannot be placed in time
    float charNumber1 = 0;
    float charNumber2 = 0;
};

// The characteristic numbers of a reading continued over resets of the recorder's counters.
struct ContinuedCounts {
    double charNumber1 = 0;
    double charNumber2 = 0;
    bool reset = false; // a drop of either number at this reading or before it
};

// The readings that have a date, oldest first (equal dates by id).
[[nodiscard]] std::vector<CranePoint> datedInOrder(std::span<const CranePoint> points);

// The numbers of readings in order, continued over resets: where a reading counts less than the
// one before it, the recorder was reset or replaced, and the crane's count goes on from the
// amount before the drop plus what the recorder counted since. Each winch on its own.
[[nodiscard]] std::vector<ContinuedCounts> continuedCounts(std::span<const CranePoint> ordered);

// The assessment of one reading among the crane's readings of the same recorder (which may
// include the reading itself, matched by id): its numbers continued over the resets before it,
// the rate from the readings at least 30 days older. `base` holds what the reading alone gives
// (numbers, groups, date, installation date).
[[nodiscard]] ResourceAssessment assessAmong(ResourceInputs base, const CranePoint& reading,
                                             std::span<const CranePoint> crane);

// A stored reading's place in the crane's history: its own numbers and date.
[[nodiscard]] CranePoint pointOf(const StoredReading& reading);

// Assesses every reading of one crane number with the crane's other readings of the same
// recorder, in one pass over them; the readings keep their order.
void assessHistory(std::vector<StoredReading>& readings);

// The crane as its latest reading shows it, among the readings of one crane and recorder
// (assessed by assessHistory); `maxOverload` is the largest overload record of the crane.
[[nodiscard]] CraneSummary summarizeCrane(std::span<const StoredReading> readings, int maxOverload);

// The readings of one recorder among a crane number's, in their order: a crane whose limiter was
// replaced has one history a recorder.
[[nodiscard]] std::vector<StoredReading> readingsOfRecorder(std::vector<StoredReading> readings,
                                                            std::string_view recorderNumber);

// The reading that stands for the crane: the newest by date, the last stored among equal dates,
// one without a date only when none has one.
[[nodiscard]] const StoredReading* latestReading(std::span<const StoredReading> readings);

// The inputs of the assessment that a stored reading gives by itself, or a dump's service
// values with the group its duty gives and its as-of date.
[[nodiscard]] ResourceInputs inputsOf(const StoredReading& reading);
[[nodiscard]] ResourceInputs inputsOf(const ServiceValues& service, int computedGroup,
                                      std::optional<Date> asOf);

} // namespace valta9
