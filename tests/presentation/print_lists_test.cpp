/*
 * Tests the lists and cards built for printing. This covers the bar widths, the info card copied
 * from view texts, checks on frame ranges, the operative sheet of frame lines, and the overload
 * table rows. Each function gets plain data and a decimal separator, so the output can be compared
 * as strings.
 */
#include <gtest/gtest.h>

#include "presentation/info_card.h"
#include "presentation/print_lists.h"

namespace valta9 {
namespace {

TEST(BarWidth, PercentOfTheFrameTruncated) {
    // Frame 255 units: 50 % is 127.5 and 99 % is 252.45, both cut to whole units.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 2}, {50, 127}, {99, 252}, {100, 255}};
    for (const auto& [percent, units] : cases) {
        // Width is 255 × percent / 100 with the fraction dropped, so 1 % gives 2.55 → 2.
        EXPECT_EQ(barWidthUnits(percent), units) << percent;
    }
}

TEST(InfoCard, CopiesTheViewsAsTheyStandAfterTheLastChange) {
    ViewTexts views;
    // Each later text for a name replaces the earlier one, as both Label_KIspU calls show.
    views.text("Edit_NKr", "123");
    views.text("Edit_NRP", "");
    views.text("Label_KIspU", "U0"); // the design ...
    views.text("Label_KIspU", "U4"); // ... then what an open wrote over it
    views.text("L_GRKr", "A5");
    views.text("Label_RezhA", "A3");
    views.text("Edit_N_10", "0012");
    views.text("Edit_ON_b140", "7");
    views.text("Label_MaxM1", "first");
    views.text("Label_MaxM2", "second");
    views.visible.emplace_back("Label_MaxM1", true);
    // For visibility too, the last entry for a name decides, so Label_MaxM1 ends up hidden.
    views.visible.emplace_back("Label_MaxM1", false);
    views.visible.emplace_back("Label_MaxM2", true);
    views.progress.emplace_back("CGauge_50", 99);

    const InfoCard card = infoCardFromViews(views);
    EXPECT_EQ(card.recorderLine, "по данным регистратора параметров ВАЛТА-9 №");
    // The empty recorder number leaves the line ending in "№".
    EXPECT_EQ(card.craneLine, "на мостовой кран №123");
    EXPECT_EQ(card.craneNumber, "123");
    EXPECT_EQ(card.utilizationClass, "U4");
    EXPECT_EQ(card.normativeGroup, "A5"); // the recorded group, not the computed one
    // Edit_N_10 fills the first winch-1 cycle cell and Edit_ON_b140 the fifteenth winch-2 cell.
    // CGauge_50 fills bar 4, and bars with no gauge entry stay at 0.
    EXPECT_EQ(card.winch1Cycles[0], "0012");
    EXPECT_EQ(card.winch2Cycles[14], "7");
    EXPECT_EQ(card.barPercent[4], 99);
    EXPECT_EQ(card.barPercent[0], 0);
    EXPECT_FALSE(card.sentences[0].shown);
    EXPECT_EQ(card.sentences[1].text, "second");
    EXPECT_TRUE(card.sentences[1].shown);
    // A sentence whose view says nothing of its visibility is not printed.
    EXPECT_FALSE(card.sentences[2].shown);
}

TEST(FrameRangeRefusal, FirstBelowLastAndBothInTheRing) {
    const std::string outside = "Номера кадров должны быть от 0 до 2047!";
    const struct {
        FrameRange range;
        std::optional<std::string> refusal;
    } cases[] = {
        {{0, 200}, std::nullopt},
        {{2046, 2047}, std::nullopt},
        {{0, 2047}, std::nullopt},
        {{10, 10}, "Неправильный диапазон!"},
        {{5, 3}, "Неправильный диапазон!"},
        {{5000, 10}, "Неправильный диапазон!"},
        {{-1, 5}, outside},
        {{0, 2048}, outside},
        {{2047, 2048}, outside},
    };
    for (const auto& c : cases) {
        // The ring size is passed in, so the upper bound 2047 comes from 2048 − 1.
        EXPECT_EQ(frameRangeRefusal(c.range, 2048), c.refusal)
            << c.range.first << ".." << c.range.last;
    }
}

TEST(OperativeSheet, TwelveTabSeparatedFieldsWithTwoDecimals) {
    FrameRecord f;
    f.number = 1234;
    f.wind = 5.5F;
    f.loadMass1 = 12.345F;
    f.tareMass1 = 0.35F;
    f.loadMass2 = 0;
    f.load1 = 85;
    f.load2 = 0;
    f.inputs = 0x13;
    f.relays = 0xF8;
    f.fault = 16;
    f.mark = 175;
    f.dateBcd = {0x10, 0x11, 0x26};
    f.timeBcd = {0x08, 0x46, 0x04};
    // Every number has two decimals with the given separator, so 12.345 shows as "12,35". The
    // inputs and relays print as bits, and the BCD date and time follow as text.
    EXPECT_EQ(operativeLine(f, ","), "1234\t5,50\t12,35\t0,35\t0,00\t85,00\t0,00\t00010011\t"
                                     "11111000\t16\t175\t10.11.26 08:46:04");
    EXPECT_EQ(operativeLine(f, ".").substr(0, 10), "1234\t5.50\t");
    EXPECT_EQ(operativeCaptionLine(),
              "№\tV\tQ1\tQ1т\tQ2\tM1\tM2\tДискр. вх.\tВых. реле\tErr\tМет.\tДата, время");
}

TEST(OperativeSheet, LinesOfTheRangeAndNeverBeyondTheRing) {
    std::vector<FrameRecord> ring(10);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        ring[i].number = static_cast<int>(i);
    }
    // Collects the frame number at the start of each line, so the test can see which frames a
    // range yields.
    const auto numbers = [&](FrameRange range) {
        std::vector<int> out;
        for (const std::string& line : operativeLines(ring, range, ",")) {
            out.push_back(std::stoi(line.substr(0, line.find('\t'))));
        }
        return out;
    };
    EXPECT_EQ(numbers({0, 3}), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(numbers({0, 0}), (std::vector<int>{0})); // "Отмена" before any range was taken
    // The range is clipped to the ring: {8, 50} yields 8 and 9, and {-3, 1} yields 0 and 1. A
    // range wholly outside yields nothing.
    EXPECT_EQ(numbers({8, 50}), (std::vector<int>{8, 9}));
    EXPECT_EQ(numbers({-3, 1}), (std::vector<int>{0, 1}));
    EXPECT_TRUE(numbers({20, 30}).empty());
    EXPECT_EQ(operativeTitle("123", "45"),
              "Оперативная информация о работе мостового крана №123, записанная в РП ВАЛТА-9 №45");
}

// Numbers every record by its index and fills only the listed ones. Their date day is index % 10,
// so record 97 is dated "07.02.25".
OverloadLog logWith(std::initializer_list<std::pair<std::size_t, int>> moments) {
    OverloadLog log{};
    for (auto& r : log) {
        // The pointer difference gives each record's index in the array.
        r.number = static_cast<int>(&r - log.data());
    }
    for (const auto& [index, moment] : moments) {
        log[index].moment1 = moment;
        log[index].load1 = 17.286F;
        log[index].date = "0" + std::to_string(index % 10) + ".02.25";
        log[index].time = "12:00:00";
    }
    return log;
}

TEST(OverloadRows, NumberedFromZeroSkippingEmptyRecords) {
    const auto rows = overloadRows(logWith({{97, 85}, {98, 110}, {99, 120}}), ",");
    ASSERT_EQ(rows.size(), 3U);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows count from 0 in output order, not by record index: records 97–99 become rows 0–2.
        EXPECT_EQ(rows[i].number, std::to_string(i));
    }
    EXPECT_EQ(rows[0].moment1, "85");
    EXPECT_EQ(rows[0].moment2, "0");
    // 17.286 rounds to "17,29". moment2 and load2 were never set, so they print as zero.
    EXPECT_EQ(rows[0].load1, "17,29");
    EXPECT_EQ(rows[0].load2, "0,00");
    EXPECT_EQ(rows[0].date, "07.02.25");
    EXPECT_EQ(rows[2].moment1, "120");
}

TEST(OverloadRows, OverloadsAreListedWhateverTheLastRecordHolds) {
    // The last record is empty, yet two overloads were recorded before it.
    const auto rows = overloadRows(logWith({{10, 105}, {20, 130}}), ".");
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[1].moment1, "130");
    // A log with no overloads gives no rows at all.
    EXPECT_TRUE(overloadRows(logWith({}), ".").empty());
    EXPECT_EQ(overloadTableTitle("123", "45"),
              "Таблица перегрузок мостового крана №123 по данным РП ВАЛТА-9 №45");
}

} // namespace
} // namespace valta9
