/*
 * Builds a plan of crane visits. planHorizonEnd moves a date by whole months and clamps the day to
 * the target month's length, and nextReadingDue applies it with the yearly interval. reasonsOf
 * collects every cause for which a crane falls due by the horizon. planVisits keeps only cranes
 * with at least one reason, sorts each crane's reasons by day, and orders the cranes by their
 * earliest day, then by crane and recorder number. Throughout, the helper `earlier` puts an absent
 * date before any present one.
 */
#include "readings/visit_plan.h"

#include <algorithm>
#include <tuple>

namespace valta9 {

namespace chr = std::chrono;

Date planHorizonEnd(Date today, int months) {
    const chr::year_month_day day{today};
    // Month arithmetic on year_month carries into the year, so 2023-11 plus 3 months gives
    // 2024-02. The day is handled on its own, because year_month has no day.
    const chr::year_month shifted = chr::year_month{day.year(), day.month()} + chr::months{months};
    const chr::year_month_day_last last{shifted.year(), chr::month_day_last{shifted.month()}};
    // The day is clamped to the month's last day. For example, 2024-01-31 plus 1 month gives
    // min(31, 29) = 29, so 2024-02-29, not an invalid date.
    return chr::sys_days{
        chr::year_month_day{shifted.year(), shifted.month(), std::min(day.day(), last.day())}};
}

Date nextReadingDue(Date lastReading) {
    return planHorizonEnd(lastReading, kMonthsBetweenReadings);
}

namespace {

// The reasons a crane is due by `until`, in no order.
std::vector<VisitReason> reasonsOf(const CraneSummary& crane, Date until) {
    std::vector<VisitReason> reasons;
    // A crane with no as-of date gets an Undated reason without a day, and no ReadingDue check is
    // made for it.
    if (!crane.lastAsOf) {
        reasons.push_back({VisitCause::Undated, std::nullopt});
    } else if (const Date due = nextReadingDue(*crane.lastAsOf); due <= until) {
        reasons.push_back({VisitCause::ReadingDue, due});
    }
    // A limit already reached is due as of the reading that showed it; the projections are of
    // winch 1 and say nothing more once it is there.
    if (crane.state == ResourceState::Exhausted) {
        reasons.push_back({VisitCause::ExhaustedNow, crane.lastAsOf});
        return reasons;
    }
    // A limit already near takes the place of the projected NearLimit reason, but the projected
    // end is still checked below.
    if (crane.state == ResourceState::NearLimit) {
        reasons.push_back({VisitCause::NearLimitNow, crane.lastAsOf});
    } else if (crane.projectedNearLimit && *crane.projectedNearLimit <= until) {
        reasons.push_back({VisitCause::NearLimit, crane.projectedNearLimit});
    }
    if (crane.projectedEnd && *crane.projectedEnd <= until) {
        reasons.push_back({VisitCause::Exhausted, crane.projectedEnd});
    }
    return reasons;
}

// Undated first, then by day.
bool earlier(const std::optional<Date>& a, const std::optional<Date>& b) {
    // When either date is missing, the result is true only if a is missing and b is present. Two
    // missing dates compare equal.
    if (!a || !b) {
        return !a && b;
    }
    return *a < *b;
}

} // namespace

std::vector<PlannedVisit> planVisits(std::span<const CraneSummary> cranes, Date today, int months) {
    // A negative month count is treated as 0, so the horizon is today.
    const Date until = planHorizonEnd(today, std::max(0, months));
    std::vector<PlannedVisit> plan;
    for (const CraneSummary& crane : cranes) {
        std::vector<VisitReason> reasons = reasonsOf(crane, until);
        if (reasons.empty()) {
            continue;
        }
        // A stable sort keeps reasonsOf's order among reasons on the same day, or among reasons
        // that all lack a day.
        std::stable_sort(
            reasons.begin(), reasons.end(),
            [](const VisitReason& a, const VisitReason& b) { return earlier(a.date, b.date); });
        // dueBy is empty when the first reason has no day. The sort puts such reasons first, so
        // one undated reason makes the whole crane due at once.
        const std::optional<Date> dueBy = reasons.front().date;
        plan.push_back({crane, std::move(reasons), dueBy});
    }
    std::sort(plan.begin(), plan.end(), [](const PlannedVisit& a, const PlannedVisit& b) {
        // Both checks are false when the two dueBy values are equal, or both empty. Only then do
        // the crane and recorder numbers decide the order.
        if (earlier(a.dueBy, b.dueBy) || earlier(b.dueBy, a.dueBy)) {
            return earlier(a.dueBy, b.dueBy);
        }
        return std::tie(a.crane.craneNumber, a.crane.recorderNumber) <
               std::tie(b.crane.craneNumber, b.crane.recorderNumber);
    });
    return plan;
}

} // namespace valta9
