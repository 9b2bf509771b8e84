#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "readings/reading_comparison.h"

namespace valta9 {

// The Russian name of a counter of a reading comparison, by its key: "motor_minutes" is
// "Счетчик моточасов, мин", "working_cycles[3]" is "Циклы лебедки №1, 30% < M < 40%". An unknown
// key is given back as it is.
[[nodiscard]] std::string counterCaption(std::string_view key);

// The comparison of two readings as the window and the terminal word it; numbers with `point`,
// growth with its sign.
struct ComparisonTexts {
    std::string title; // "Сравнение чтений от 15.01.2026 и от 15.04.2026"
    // The days between them, the cycles added per load band of both winches, the counters.
    std::vector<std::pair<std::string, std::string>> lines;
    // The overloads since the earlier reading: "15.03.26 10:12: лебедка №1 112 %, ...".
    std::vector<std::string> newOverloads;
    // The captions of the counters that went down, a sign of a replaced or reset recorder.
    std::vector<std::string> decreased;
};

[[nodiscard]] ComparisonTexts comparisonTexts(const ReadingComparison& comparison,
                                              std::string_view point);

// "у чтений разные номера ВАЛТА-9М (02000007 и 02000008); ограничитель заменен?"
[[nodiscard]] std::string comparisonWarningText(const ComparisonWarning& warning);

} // namespace valta9
