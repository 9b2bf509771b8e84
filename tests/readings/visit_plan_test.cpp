// The plan of visits: which cranes are due, for what and by which day, in which order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readings/visit_plan.h"

namespace valta9 {
namespace {

Date day(const char* iso) {
    return *parseIsoDate(iso);
}

// Maps a null literal to no date, so one PlanCase field can say undated or no projection.
std::optional<Date> maybeDay(const char* iso) {
    return iso == nullptr ? std::nullopt : std::optional<Date>(day(iso));
}

// One expected reason of a planned visit, compared with the plan's reasons position by position.
struct Reason {
    VisitCause cause;
    const char* date; // ISO, or null for none
};

// One crane planned on one day with one horizon; the crane and recorder numbers are fixed, so only
// the dates and the state vary from case to case.
struct PlanCase {
    const char* name;
    // A reading falls due one year after lastAsOf: 2025-12-12 is due on 2026-12-12 and so overdue
    // on 2026-12-13, 2025-12-14 is not yet due, and 2024-02-29 falls due on 2025-02-28.
    const char* lastAsOf; // null: undated
    // NearLimit and Exhausted add a reason dated at lastAsOf (NearLimitNow, ExhaustedNow), which
    // has no date when the crane is undated; the Unknown case, having no projections, gets only
    // its ReadingDue.
    ResourceState state;
    // A projection becomes a reason when it falls on or before the horizon's end, even if it is
    // already past: 2026-06-01 is listed ahead of the reading due on 2026-09-01.
    const char* nearLimit; // projected 80 % of winch 1, or null
    const char* end;       // projected 100 % of winch 1, or null
    const char* today;
    // The horizon ends this many months after today: 2026-12-13 plus 2 is 2027-02-13, so due on
    // 2027-02-10 is in and 2027-02-14 waits; 2027-01-31 plus 1 ends on 2027-02-28, which takes a
    // near-limit date of 2027-02-28 but not an end of 2027-03-01.
    int months;
    // Listed earliest first, with an undated reason ahead of the rest.
    std::vector<Reason> expected; // empty: not in the plan
};

// gtest calls this to print a parameter in failure messages; printing only the name keeps those
// messages short.
void PrintTo(const PlanCase& c, std::ostream* out) {
    *out << c.name;
}

class PlanRules : public ::testing::TestWithParam<PlanCase> {};

// Plans one crane; an empty expectation means the crane must be left out entirely, otherwise the
// reasons must match in count, cause and date.
TEST_P(PlanRules, GiveTheReasonsAndTheirDays) {
    const PlanCase& c = GetParam();
    CraneSummary crane;
    crane.craneNumber = "00010007";
    crane.recorderNumber = "02000007";
    crane.lastAsOf = maybeDay(c.lastAsOf);
    crane.state = c.state;
    crane.projectedNearLimit = maybeDay(c.nearLimit);
    crane.projectedEnd = maybeDay(c.end);
    const std::vector<CraneSummary> cranes{crane};
    const auto plan = planVisits(cranes, day(c.today), c.months);
    if (c.expected.empty()) {
        EXPECT_TRUE(plan.empty());
        return;
    }
    ASSERT_EQ(plan.size(), 1u);
    ASSERT_EQ(plan[0].reasons.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(plan[0].reasons[i].cause, c.expected[i].cause) << "reason " << i;
        EXPECT_EQ(plan[0].reasons[i].date, maybeDay(c.expected[i].date)) << "reason " << i;
    }
    // dueBy equals the first reason's date, so it is the earliest date, or none when the crane is
    // undated.
    EXPECT_EQ(plan[0].dueBy, maybeDay(c.expected[0].date));
}

using C = VisitCause;
using S = ResourceState;

// The last argument names each generated test after its case's name field, so a failure reports
// the rule that broke.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanRules,
    ::testing::Values(
        PlanCase{
            "ReadRecentlyIsNotDue", "2026-03-01", S::Normal, nullptr, nullptr, "2026-12-13", 0, {}},
        PlanCase{"AYearAndADayOldIsOverdue",
                 "2025-12-12",
                 S::Normal,
                 nullptr,
                 nullptr,
                 "2026-12-13",
                 0,
                 {{C::ReadingDue, "2026-12-12"}}},
        PlanCase{"AYearOldTodayIsDueToday",
                 "2025-12-13",
                 S::Normal,
                 nullptr,
                 nullptr,
                 "2026-12-13",
                 0,
                 {{C::ReadingDue, "2026-12-13"}}},
        PlanCase{"ADayShortOfAYearWaits",
                 "2025-12-14",
                 S::Normal,
                 nullptr,
                 nullptr,
                 "2026-12-13",
                 0,
                 {}},
        PlanCase{"DueWithinTheHorizon",
                 "2026-02-10",
                 S::Normal,
                 nullptr,
                 nullptr,
                 "2026-12-13",
                 2,
                 {{C::ReadingDue, "2027-02-10"}}},
        PlanCase{"DueADayAfterTheHorizonWaits",
                 "2026-02-14",
                 S::Normal,
                 nullptr,
                 nullptr,
                 "2026-12-13",
                 2,
                 {}},
        PlanCase{"LeapDayReadingIsDueOnTheLastOfFebruary",
                 "2024-02-29",
                 S::Normal,
                 nullptr,
                 nullptr,
                 "2025-03-01",
                 0,
                 {{C::ReadingDue, "2025-02-28"}}},
        PlanCase{"HorizonFromTheLastDayOfAMonthEndsOnTheLastOfAShorterOne",
                 "2026-12-01",
                 S::Normal,
                 "2027-02-28",
                 "2027-03-01",
                 "2027-01-31",
                 1,
                 {{C::NearLimit, "2027-02-28"}}},
        PlanCase{"UndatedIsDueAtOnce",
                 nullptr,
                 S::Normal,
                 nullptr,
                 nullptr,
                 "2026-12-13",
                 0,
                 {{C::Undated, nullptr}}},
        PlanCase{"EightyPercentWithinTheHorizon",
                 "2026-11-01",
                 S::Normal,
                 "2027-05-01",
                 "2028-01-01",
                 "2026-12-13",
                 6,
                 {{C::NearLimit, "2027-05-01"}}},
        PlanCase{"EightyPercentBeyondTheHorizonWaits",
                 "2026-11-01",
                 S::Normal,
                 "2027-06-14",
                 "2028-01-01",
                 "2026-12-13",
                 6,
                 {}},
        PlanCase{"BothLimitsWithinTheHorizonEarliestFirst",
                 "2026-11-01",
                 S::Normal,
                 "2027-01-20",
                 "2027-03-02",
                 "2026-12-13",
                 6,
                 {{C::NearLimit, "2027-01-20"}, {C::Exhausted, "2027-03-02"}}},
        PlanCase{"ProjectedLimitAlreadyPastIsOverdue",
                 "2025-09-01",
                 S::Normal,
                 "2026-06-01",
                 "2029-01-01",
                 "2026-12-13",
                 0,
                 {{C::NearLimit, "2026-06-01"}, {C::ReadingDue, "2026-09-01"}}},
        PlanCase{"EightyPercentReachedIsDueAsOfTheReading",
                 "2026-11-01",
                 S::NearLimit,
                 nullptr,
                 "2029-01-01",
                 "2026-12-13",
                 3,
                 {{C::NearLimitNow, "2026-11-01"}}},
        PlanCase{"NearTheLimitAndProjectedToTheEnd",
                 "2026-11-01",
                 S::NearLimit,
                 nullptr,
                 "2027-02-01",
                 "2026-12-13",
                 3,
                 {{C::NearLimitNow, "2026-11-01"}, {C::Exhausted, "2027-02-01"}}},
        PlanCase{"UsedUpNeedsNoProjection",
                 "2026-11-01",
                 S::Exhausted,
                 nullptr,
                 nullptr,
                 "2026-12-13",
                 0,
                 {{C::ExhaustedNow, "2026-11-01"}}},
        PlanCase{"UnknownGroupIsDueOnlyForItsReading",
                 "2025-01-01",
                 S::Unknown,
                 nullptr,
                 nullptr,
                 "2026-12-13",
                 24,
                 {{C::ReadingDue, "2026-01-01"}}},
        PlanCase{"UndatedAndUsedUp",
                 nullptr,
                 S::Exhausted,
                 nullptr,
                 nullptr,
                 "2026-12-13",
                 0,
                 {{C::Undated, nullptr}, {C::ExhaustedNow, nullptr}}}),
    [](const ::testing::TestParamInfo<PlanCase>& row) { return std::string(row.param.name); });

// Of six cranes, 00000005, read on 2026-12-01, is not due until 2027 and is left out; the undated
// one leads; the three read on 2024-06-01, all due 2025-06-01, are ordered by crane number, then
// by recorder number; 00000002, due 2026-01-01, comes last.
TEST(Plan, SortsUndatedFirstThenByDayThenByCrane) {
    const auto crane = [](const char* number, const char* recorder, const char* lastAsOf) {
        CraneSummary c;
        c.craneNumber = number;
        c.recorderNumber = recorder;
        c.lastAsOf = maybeDay(lastAsOf);
        c.state = ResourceState::Normal;
        return c;
    };
    const std::vector<CraneSummary> cranes{
        crane("00000003", "1", "2024-06-01"), crane("00000002", "1", "2025-01-01"),
        crane("00000009", "1", nullptr),      crane("00000001", "2", "2024-06-01"),
        crane("00000001", "1", "2024-06-01"), crane("00000005", "1", "2026-12-01"),
    };
    // A horizon of 0 plans only what is due by today.
    const auto plan = planVisits(cranes, day("2026-12-13"), 0);
    std::vector<std::string> order;
    for (const PlannedVisit& v : plan) {
        order.push_back(v.crane.craneNumber + "/" + v.crane.recorderNumber);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"00000009/1", "00000001/1", "00000001/2",
                                               "00000003/1", "00000002/1"}));
}

// Today minus five months would leave out a reading due today, yet the crane stays in the plan, so
// a negative horizon acts as none instead of pulling the limit back.
TEST(Plan, ANegativeHorizonIsNone) {
    CraneSummary c;
    c.lastAsOf = day("2025-12-13");
    const std::vector<CraneSummary> cranes{c};
    EXPECT_EQ(planVisits(cranes, day("2026-12-13"), -5).size(), 1u);
}

} // namespace
} // namespace valta9
