/*
 * Checks compareReadings, which sets an earlier and a later loaded image side by side and reports
 * the days between their dated last frames, how much each counter grew, which counters shrank and
 * which overload records are new. Each image is built from a Reading by build, or by a local
 * lambda in the winch-2 test, writing counters at their bank-0 offsets, dating and sealing frame
 * 2047, and writing and sealing one record per Overload. Expectations compare B against A field by
 * field, so each test sets up only the differences it checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dump_builder.h"
#include "readings/reading_comparison.h"

namespace valta9 {
namespace {

using test::DumpBuilder;
using test::frameAt;
using test::overloadAt;

// Bank-0 offsets restated; Bank-1 stays zero, so Bank-0's values are the ones read.
constexpr std::size_t kCharNumber1 = 26;
// Load bands are 24-bit counts packed one after another, so band n of the working cycles sits at
// 38 + 3n.
constexpr std::size_t kWorkingCycles = 38;
constexpr std::size_t kRelativeCycles = 84;
constexpr std::size_t kWinch1Seconds = 130;
constexpr std::size_t kMotorMinutes = 164;

// One overload record: its slot, the two winch moments, and the BCD stamp written at byte 10 of
// the record; sound set to false damages the record after it is sealed.
struct Overload {
    std::size_t slot;
    std::uint8_t moment1;
    std::uint8_t moment2;
    std::array<std::uint8_t, 6> stamp; // BCD day, month, year, seconds, minutes, hours
    bool sound = true;
};

// What one reading of a crane carries; asOf goes into frame 2047, which is what dates the image.
struct Reading {
    std::array<std::uint8_t, 3> asOf; // BCD day, month, year of the newest frame
    std::uint32_t band3;
    std::uint32_t relativeBand0;
    float charNumber1;
    std::int32_t winch1Seconds;
    std::uint32_t motorMinutes;
    std::vector<Overload> overloads;
};

// Dates frame 2047 and seals its first 30 bytes, puts 175 at byte 31 of that frame and at byte 17
// of record 99, then writes each record's moments at bytes 0 and 1 and its stamp at 10 to 15 and
// seals its first 16 bytes.
LoadedImage build(const Reading& r) {
    DumpBuilder d;
    d.u24(kWorkingCycles + 3 * 3, r.band3)
        .u24(kRelativeCycles, r.relativeBand0)
        .f32(kCharNumber1, r.charNumber1)
        .i32(kWinch1Seconds, r.winch1Seconds)
        .u24(kMotorMinutes, r.motorMinutes)
        .bytes(frameAt(2047), {r.asOf[0], r.asOf[1], r.asOf[2]})
        .seal(frameAt(2047), 30)
        .bytes(frameAt(2047) + 31, {175})
        .bytes(overloadAt(99) + 17, {175});
    for (const Overload& o : r.overloads) {
        d.bytes(overloadAt(o.slot), {o.moment1, o.moment2});
        d.bytes(overloadAt(o.slot) + 10,
                {o.stamp[0], o.stamp[1], o.stamp[2], o.stamp[3], o.stamp[4], o.stamp[5]});
        d.seal(overloadAt(o.slot), 16);
        // Overwriting byte 16, just past the sealed sixteen, after sealing leaves the record
        // failing its check, so the comparison counts it as no record.
        if (!o.sound) {
            d.bytes(overloadAt(o.slot) + 16, {0x00});
        }
    }
    return d.open();
}

// kOldOverload predates A's day; kOnTheDayOfA is dated 10.01.26, A's own day, at 08:00:00.
const Overload kOldOverload{0, 110, 0, {0x05, 0x01, 0x26, 0x00, 0x00, 0x10}};
const Overload kOnTheDayOfA{1, 115, 0, {0x10, 0x01, 0x26, 0x00, 0x00, 0x08}};

const Reading kA{{0x10, 0x01, 0x26}, 100, 50, 1000.5f, 3600, 600, {kOldOverload, kOnTheDayOfA}};

TEST(CompareReadings, GrowthSinceTheEarlierReading) {
    const Reading b{{0x11, 0x03, 0x26},
                    160,
                    40,
                    1500.25f,
                    7200,
                    900,
                    {kOldOverload,
                     kOnTheDayOfA,
                     {2, 0, 120, {0x10, 0x01, 0x26, 0x00, 0x00, 0x15}},
                     {3, 125, 0, {0x20, 0x02, 0x26, 0x30, 0x15, 0x09}},
                     {4, 130, 0, {0x25, 0x02, 0x26, 0x00, 0x00, 0x09}, false}}};
    // From 10.01.26 to 11.03.26 is 21 + 28 + 11 = 60 days; band 3 grows 160 − 100 = 60; relative
    // band 0 falls 40 − 50 = −10 and is listed as decreased; charNumber1 grows 1500.25 − 1000.5 =
    // 499.75; motor minutes grow 900 − 600 = 300.
    const ReadingComparison c = compareReadings(build(kA), build(b));

    ASSERT_TRUE(c.days.has_value());
    EXPECT_EQ(*c.days, 60);
    EXPECT_EQ(c.workingCyclesAdded[3], 60);
    EXPECT_EQ(c.workingCyclesAdded[4], 0);
    EXPECT_EQ(c.relativeCyclesAdded[0], -10);
    EXPECT_DOUBLE_EQ(c.counter("char_number_1")->added(), 499.75);
    EXPECT_DOUBLE_EQ(c.counter("winch1_seconds")->added(), 3600);
    EXPECT_DOUBLE_EQ(c.counter("motor_minutes")->added(), 300);
    EXPECT_EQ(c.decreased, std::vector<std::string>{"relative_cycles[0]"});

    // The same-day record A holds and the one before A are old, the broken one is no record;
    // a record of A's day that A lacks happened after A was read.
    ASSERT_EQ(c.newOverloads.size(), 2u);
    EXPECT_EQ(c.newOverloads[0].date, "10.01.26");
    EXPECT_EQ(c.newOverloads[0].time, "15:00:00");
    EXPECT_EQ(c.newOverloads[0].moment2, 120);
    EXPECT_EQ(c.newOverloads[1].date, "20.02.26");
}

TEST(CompareReadings, ReadingWithoutADateTakesRecordsItLacks) {
    Reading undated = kA;
    undated.asOf = {0x31, 0x04, 0x26}; // no such day
    Reading b = kA;
    b.asOf = {0x11, 0x03, 0x26};
    b.charNumber1 = 900.0f;
    b.overloads.push_back({3, 125, 0, {0x20, 0x02, 0x26, 0x30, 0x15, 0x09}});
    // With A undated there is no cut-off day: only slot 3, which B has and A lacks, is new, and
    // charNumber1 dropping from 1000.5 to 900 is the sole decrease.
    const ReadingComparison c = compareReadings(build(undated), build(b));

    EXPECT_FALSE(c.days.has_value());
    ASSERT_EQ(c.newOverloads.size(), 1u);
    EXPECT_EQ(c.newOverloads[0].date, "20.02.26");
    EXPECT_EQ(c.decreased, std::vector<std::string>{"char_number_1"});
}

// Winch 2's counters and records are compared as winch 1's are: a later reading that differs
// only in them shows every difference, and a record that differs only in winch 2's moment is a
// record of its own.
TEST(CompareReadings, OnlyWinch2Differs) {
    // Winch-2 counters at their bank-0 offsets, restated like the winch-1 ones above.
    constexpr std::size_t kCharNumber2 = 32;
    constexpr std::size_t kWinch2Seconds = 138;
    constexpr std::size_t kWinch2SwitchOns = 142;
    const Overload onTheDay{1, 115, 100, {0x10, 0x01, 0x26, 0x00, 0x00, 0x08}};
    // Builds an image the way build does, with the winch-2 fields as parameters and no
    // broken-record option; every winch-1 value is the same in both images.
    const auto imageOf = [&](std::array<std::uint8_t, 3> asOf, std::uint32_t relativeBand0,
                             float charNumber2, std::int32_t seconds, std::int32_t switchOns,
                             std::vector<Overload> overloads) {
        DumpBuilder d;
        d.u24(kWorkingCycles + 3 * 3, 100)
            .u24(kRelativeCycles, relativeBand0)
            .f32(kCharNumber1, 1000.5f)
            .f32(kCharNumber2, charNumber2)
            .i32(kWinch1Seconds, 3600)
            .i32(kWinch2Seconds, seconds)
            .i32(kWinch2SwitchOns, switchOns)
            .bytes(frameAt(2047), {asOf[0], asOf[1], asOf[2]})
            .seal(frameAt(2047), 30)
            .bytes(frameAt(2047) + 31, {175})
            .bytes(overloadAt(99) + 17, {175});
        for (const Overload& o : overloads) {
            d.bytes(overloadAt(o.slot), {o.moment1, o.moment2});
            d.bytes(overloadAt(o.slot) + 10,
                    {o.stamp[0], o.stamp[1], o.stamp[2], o.stamp[3], o.stamp[4], o.stamp[5]});
            d.seal(overloadAt(o.slot), 16);
        }
        return d.open();
    };
    // Same stamp and winch-1 moment as onTheDay, in another slot, with only moment2 differing (105
    // against 100).
    Overload winch2Other = onTheDay;
    winch2Other.slot = 2;
    winch2Other.moment2 = 105;
    const LoadedImage a = imageOf({0x10, 0x01, 0x26}, 50, 200.5f, 1800, 40, {onTheDay});
    const LoadedImage b =
        imageOf({0x11, 0x03, 0x26}, 75, 320.75f, 2400, 30, {onTheDay, winch2Other});
    // Relative band 0 grows 75 − 50 = 25, char number 2 grows 320.75 − 200.5 = 120.25, winch-2
    // seconds grow 2400 − 1800 = 600, and switch-ons falling from 40 to 30 is the only decrease.
    const ReadingComparison c = compareReadings(a, b);

    EXPECT_EQ(c.workingCyclesAdded, (std::array<std::int64_t, layout::kLoadBands>{}));
    EXPECT_EQ(c.relativeCyclesAdded[0], 25);
    EXPECT_DOUBLE_EQ(c.counter("char_number_1")->added(), 0);
    EXPECT_DOUBLE_EQ(c.counter("char_number_2")->added(), 120.25);
    EXPECT_DOUBLE_EQ(c.counter("winch1_seconds")->added(), 0);
    EXPECT_DOUBLE_EQ(c.counter("winch2_seconds")->added(), 600);
    EXPECT_EQ(c.decreased, std::vector<std::string>{"winch2_switch_ons"});
    ASSERT_EQ(c.newOverloads.size(), 1u);
    EXPECT_EQ(c.newOverloads[0].moment1, 115);
    EXPECT_EQ(c.newOverloads[0].moment2, 105);
}

} // namespace
} // namespace valta9
