/*
 * Tests parseTypedMoment, which reads a day-first date with an optional time as typed by hand, and
 * checks that it reads back what typedMoment writes.
 */
#include <gtest/gtest.h>

#include "presentation/frame_time.h"

namespace valta9 {
namespace {

// Seconds and the whole time may be left out, and spaces and single digits are allowed. A
// two-digit year means 20xx, and only years 2000–2099 are accepted. A day missing from the
// calendar, an hour of 24, a minute of 60, other separators and extra words are all refused.
TEST(TypedMoment, ReadsWhatAPersonTypes) {
    const struct {
        const char* typed;
        std::optional<CalendarTime> expected;
    } cases[] = {
        // A date typed in full once became 19.11.2026 12:53 in a date-time spin box.
        {"18.11.2026 12:00:00", CalendarTime{2026, 11, 18, 12, 0, 0}},
        {"18.11.2026 12:00", CalendarTime{2026, 11, 18, 12, 0, 0}},
        {"  8.3.2025   7:05:09 ", CalendarTime{2025, 3, 8, 7, 5, 9}},
        {"18.11.26 12:00", CalendarTime{2026, 11, 18, 12, 0, 0}},
        {"18.11.2026", CalendarTime{2026, 11, 18, 0, 0, 0}},
        {"29.02.2024 23:59:59", CalendarTime{2024, 2, 29, 23, 59, 59}},
        {"29.02.2025 12:00", std::nullopt},
        {"31.04.2025", std::nullopt},
        {"18.11.1999 12:00", std::nullopt},
        {"18.11.2100 12:00", std::nullopt},
        {"18.11.026 12:00", std::nullopt},
        {"18.11.2026 24:00", std::nullopt},
        {"18.11.2026 12:60", std::nullopt},
        {"18.11.2026 12", std::nullopt},
        {"18.11.2026 12:00:00:00", std::nullopt},
        {"18-11-2026 12:00", std::nullopt},
        {"18.11.2026 12:00 вечера", std::nullopt},
        {"", std::nullopt},
        {"2047", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseTypedMoment(c.typed), c.expected) << "«" << c.typed << "»";
    }
}

TEST(TypedMoment, ReadsBackWhatItOffers) {
    const CalendarTime when{2026, 3, 5, 7, 8, 9};
    EXPECT_EQ(typedMoment(when), "05.03.2026 07:08:09");
    // Parsing the offered text gives back the same moment, so the formats agree.
    EXPECT_EQ(parseTypedMoment(typedMoment(when)), when);
}

} // namespace
} // namespace valta9
