#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "analysis/calendar.h"
#include "analysis/resource_assessment.h"

namespace valta9 {
namespace {

// Restated: the normative characteristic number of A5 and the state thresholds.
constexpr double kA5 = 125000.0;

Date day(const char* iso) {
    return *parseIsoDate(iso);
}

struct Earlier {
    const char* asOf;
    float charNumber1;
};

struct AssessCase {
    const char* name;
    float charNumber1;
    int normativeGroup;
    const char* asOf;         // null: no frame with a valid date
    const char* installation; // dd.mm.yy as the recorder shows it
    std::vector<Earlier> archived;
    ResourceState state;
    std::optional<double> ratePerYear;
    RateBasis basis;
    const char* projectedEnd; // null: none
};

void PrintTo(const AssessCase& row, std::ostream* os) {
    *os << row.name;
}

class AssessResourceTest : public ::testing::TestWithParam<AssessCase> {};

TEST_P(AssessResourceTest, StateRateAndProjection) {
    const AssessCase& c = GetParam();
    std::vector<ArchivedReading> archived;
    for (const Earlier& e : c.archived) {
        archived.push_back({day(e.asOf), e.charNumber1});
    }
    ResourceInputs in;
    in.charNumber1 = c.charNumber1;
    in.charNumber2 = 1000.0f;
    in.normativeGroup = c.normativeGroup;
    in.computedGroup = 4;
    in.asOf = c.asOf ? std::optional<Date>(day(c.asOf)) : std::nullopt;
    in.installation = parseRecorderDate(c.installation);
    in.archived = archived;

    const ResourceAssessment a = AssessResource(in);
    EXPECT_EQ(a.winches[0].state, c.state);
    EXPECT_EQ(a.rateBasis, c.basis);
    ASSERT_EQ(a.ratePerYear.has_value(), c.ratePerYear.has_value());
    if (c.ratePerYear) {
        EXPECT_NEAR(*a.ratePerYear, *c.ratePerYear, 1e-6);
    }
    ASSERT_EQ(a.projectedEnd.has_value(), c.projectedEnd != nullptr);
    if (c.projectedEnd) {
        EXPECT_EQ(isoDate(*a.projectedEnd), c.projectedEnd);
    }
}

// A year of 365 days between the readings, so that growth G gives G * 365.25 / 365 a year and
// the days left are remaining * 365 / G.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, AssessResourceTest,
    ::testing::Values(AssessCase{"just_below_80_percent_is_in_order",
                                 99987.5f,
                                 5,
                                 "2026-01-01",
                                 "01.01.25",
                                 {},
                                 ResourceState::Normal,
                                 99987.5 / 365 * 365.25,
                                 RateBasis::Installation,
                                 "2026-04-02"},
                      AssessCase{"at_80_percent_nears_the_limit",
                                 100000.0f,
                                 5,
                                 "2026-01-01",
                                 "01.01.25",
                                 {},
                                 ResourceState::NearLimit,
                                 100000.0 / 365 * 365.25,
                                 RateBasis::Installation,
                                 "2026-04-02"},
                      AssessCase{"just_below_100_percent_nears_the_limit",
                                 124987.5f,
                                 5,
                                 "2026-01-01",
                                 "01.01.25",
                                 {},
                                 ResourceState::NearLimit,
                                 124987.5 / 365 * 365.25,
                                 RateBasis::Installation,
                                 "2026-01-01"},
                      AssessCase{"at_100_percent_is_used_up_without_a_projection",
                                 125000.0f,
                                 5,
                                 "2026-01-01",
                                 "01.01.25",
                                 {},
                                 ResourceState::Exhausted,
                                 125000.0 / 365 * 365.25,
                                 RateBasis::Installation,
                                 nullptr},
                      AssessCase{"group_a0_is_unknown",
                                 1000.0f,
                                 0,
                                 "2026-01-01",
                                 "01.01.25",
                                 {},
                                 ResourceState::Unknown,
                                 1000.0 / 365 * 365.25,
                                 RateBasis::Installation,
                                 nullptr},
                      AssessCase{"group_a9_is_unknown",
                                 1000.0f,
                                 9,
                                 "2026-01-01",
                                 "01.01.25",
                                 {},
                                 ResourceState::Unknown,
                                 1000.0 / 365 * 365.25,
                                 RateBasis::Installation,
                                 nullptr},
                      AssessCase{"no_valid_frame_date_gives_no_rate",
                                 62500.0f,
                                 5,
                                 nullptr,
                                 "01.01.25",
                                 {},
                                 ResourceState::Normal,
                                 std::nullopt,
                                 RateBasis::None,
                                 nullptr},
                      AssessCase{"invalid_installation_date_gives_no_rate",
                                 62500.0f,
                                 5,
                                 "2026-01-01",
                                 "31.02.25",
                                 {},
                                 ResourceState::Normal,
                                 std::nullopt,
                                 RateBasis::None,
                                 nullptr},
                      AssessCase{"installation_after_the_reading_gives_no_rate",
                                 62500.0f,
                                 5,
                                 "2026-01-01",
                                 "02.01.26",
                                 {},
                                 ResourceState::Normal,
                                 std::nullopt,
                                 RateBasis::None,
                                 nullptr},
                      AssessCase{"archive_growth_of_zero_gives_no_rate",
                                 62500.0f,
                                 5,
                                 "2026-01-01",
                                 "01.01.20",
                                 {{"2025-01-01", 62500.0f}},
                                 ResourceState::Normal,
                                 std::nullopt,
                                 RateBasis::None,
                                 nullptr},
                      AssessCase{"archive_growth_below_zero_gives_no_rate",
                                 62500.0f,
                                 5,
                                 "2026-01-01",
                                 "01.01.20",
                                 {{"2025-01-01", 70000.0f}},
                                 ResourceState::Normal,
                                 std::nullopt,
                                 RateBasis::None,
                                 nullptr},
                      AssessCase{"archive_reading_exactly_30_days_older_sets_the_rate",
                                 62500.0f,
                                 5,
                                 "2026-01-31",
                                 "01.01.20",
                                 {{"2026-01-01", 61250.0f}},
                                 ResourceState::Normal,
                                 1250.0 / 30 * 365.25,
                                 RateBasis::Archive,
                                 "2030-03-11"},
                      AssessCase{"archive_reading_29_days_older_is_passed_over",
                                 62500.0f,
                                 5,
                                 "2026-01-30",
                                 "30.01.25",
                                 {{"2026-01-01", 61250.0f}},
                                 ResourceState::Normal,
                                 62500.0 / 365 * 365.25,
                                 RateBasis::Installation,
                                 "2027-01-30"},
                      AssessCase{"earliest_archived_reading_sets_the_rate",
                                 62500.0f,
                                 5,
                                 "2026-01-01",
                                 "01.01.20",
                                 {{"2025-10-01", 60000.0f}, {"2025-01-01", 50000.0f}},
                                 ResourceState::Normal,
                                 12500.0 / 365 * 365.25,
                                 RateBasis::Archive,
                                 "2030-12-31"},
                      AssessCase{"projection_rounds_down_to_a_whole_day",
                                 62500.0f,
                                 5,
                                 "2026-01-01",
                                 "01.01.20",
                                 {{"2025-01-01", 50500.0f}},
                                 ResourceState::Normal,
                                 12000.0 / 365 * 365.25,
                                 RateBasis::Archive,
                                 "2031-03-17"},
                      AssessCase{"char_number_not_a_number_is_unknown",
                                 std::numeric_limits<float>::quiet_NaN(),
                                 5,
                                 "2026-01-01",
                                 "01.01.25",
                                 {},
                                 ResourceState::Unknown,
                                 std::nullopt,
                                 RateBasis::None,
                                 nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AssessResource, SharesAndRemainingOfBothWinches) {
    ResourceInputs in;
    in.charNumber1 = 100000.0f;
    in.charNumber2 = 130000.0f;
    in.normativeGroup = 5;
    const ResourceAssessment a = AssessResource(in);
    EXPECT_EQ(a.normativeCharNumber, 125000);
    EXPECT_DOUBLE_EQ(*a.winches[0].usedPercent, 80.0);
    EXPECT_DOUBLE_EQ(*a.winches[0].remaining, kA5 - 100000.0);
    EXPECT_EQ(a.winches[1].winch, 2);
    EXPECT_DOUBLE_EQ(*a.winches[1].usedPercent, 104.0);
    EXPECT_DOUBLE_EQ(*a.winches[1].remaining, 0.0) << "a used-up winch has nothing left";
    EXPECT_EQ(a.winches[1].state, ResourceState::Exhausted);
}

TEST(AssessResource, ComputedGroupAboveTheNormativeOne) {
    const struct {
        int normative;
        int computed;
        bool above;
    } cases[] = {{5, 6, true},  {5, 5, false}, {5, 3, false},
                 {0, 6, false}, {9, 8, false}, {5, 0, false}};
    for (const auto& c : cases) {
        ResourceInputs in;
        in.normativeGroup = c.normative;
        in.computedGroup = c.computed;
        EXPECT_EQ(AssessResource(in).aboveNormativeGroup, c.above)
            << "A" << c.normative << " against A" << c.computed;
    }
}

TEST(RecorderDate, OnlyRealDaysOfThisCentury) {
    const std::pair<const char*, const char*> cases[] = {
        {"22.03.19", "2019-03-22"}, {"29.02.24", "2024-02-29"}, {"31.12.99", "2099-12-31"},
        {"29.02.25", nullptr},      {"31.04.26", nullptr},      {"00.01.26", nullptr},
        {"15.00.26", nullptr},      {"15.13.26", nullptr},      {"1A.03.26", nullptr},
        {"FF.FF.FF", nullptr},      {"2.03.19", nullptr},       {"", nullptr}};
    for (const auto& [text, iso] : cases) {
        const auto date = parseRecorderDate(text);
        ASSERT_EQ(date.has_value(), iso != nullptr) << text;
        if (iso) {
            EXPECT_EQ(isoDate(*date), iso);
        }
    }
}

} // namespace
} // namespace valta9
