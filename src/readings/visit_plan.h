#pragma once

#include <optional>
#include <span>
#include <vector>

#include "analysis/calendar.h"
#include "readings/archive_records.h"

namespace valta9 {

// ISO 12482 expects a crane's record of use to be brought up to date at least once a year.
inline constexpr int kMonthsBetweenReadings = 12;

// Why a crane is due for a visit.
enum class VisitCause {
    Undated,      // no reading of the crane carries a date
    ReadingDue,   // its latest reading will be a year old by the date
    NearLimit,    // winch 1 is projected to reach 80 % by the date
    NearLimitNow, // 80 % or more is used already (either winch), as of its latest reading
    Exhausted,    // winch 1 is projected to reach 100 % by the date
    ExhaustedNow, // the resource of a winch is used up already, as of its latest reading
};

struct VisitReason {
    VisitCause cause = VisitCause::Undated;
    // The day the cause falls due: a year after the latest reading, a projected day, or the
    // latest reading's day for a limit already reached; none for an undated crane.
    std::optional<Date> date;
};

// One crane of the plan with every reason it is due, earliest first.
struct PlannedVisit {
    CraneSummary crane;
    std::vector<VisitReason> reasons;
    // The earliest of the reasons' days; none for an undated crane, which is due at once.
    std::optional<Date> dueBy;
};

// The last day a plan made on `today` looks `months` ahead to: the same day of the month that
// many months later, or the month's last day where it has no such day (31.01 + 1 → 28.02).
[[nodiscard]] Date planHorizonEnd(Date today, int months);

// The day a crane's reading of `lastReading` must be followed by another: a year later.
[[nodiscard]] Date nextReadingDue(Date lastReading);

// The cranes due for a visit by the end of a horizon of `months` from `today`: an undated
// crane; one whose latest reading is a year old by then (at 0 months: a year old today or
// older); one with 80 % or 100 % already used; one whose winch 1 is projected to reach 80 % or
// 100 % by then. Sorted by the day they are due by, undated cranes first, then by crane
// and recorder number.
[[nodiscard]] std::vector<PlannedVisit> planVisits(std::span<const CraneSummary> cranes, Date today,
                                                   int months);

} // namespace valta9
