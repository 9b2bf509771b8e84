#include <gtest/gtest.h>

#include <algorithm>

#include "presentation/comparison_texts.h"

namespace valta9 {
namespace {

// The line of `caption` in the comparison, or nothing.
std::string lineOf(const ComparisonTexts& t, const std::string& caption) {
    const auto at = std::find_if(t.lines.begin(), t.lines.end(),
                                 [&caption](const auto& line) { return line.first == caption; });
    return at == t.lines.end() ? "(none)" : at->second;
}

TEST(ComparisonTexts, RunningTimesReadAsTheWindowShowsThem) {
    ReadingComparison c;
    c.counters = {{"winch1_seconds", 3600, 7325, true},       // 1:02:05 more
                  {"crane_seconds", 100, 40, true},           // a reset recorder
                  {"motor_minutes", 600, 690, true},          // minutes: 1:30:00 more
                  {"winch1_switch_ons", 10, 25, true},        // a count stays a count
                  {"char_number_1", 1000.5, 1500.25, false}}; // and a number a number
    const ComparisonTexts t = comparisonTexts(c, ",");
    EXPECT_EQ(lineOf(t, "Время работы первой лебедки"), "+1:02:05");
    EXPECT_EQ(lineOf(t, "Время работы двигателя крана"), "-0:01:00");
    EXPECT_EQ(lineOf(t, "Счетчик моточасов"), "+1:30:00");
    EXPECT_EQ(lineOf(t, "Число включений первой лебедки"), "+15");
    EXPECT_EQ(lineOf(t, "Характеристическое число №1"), "+499,75");
}

} // namespace
} // namespace valta9
