#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/resource_assessment.h"

namespace valta9 {

// "в норме", "приближается к пределу", "ресурс исчерпан", "не определено".
[[nodiscard]] std::string resourceStateText(ResourceState state);

// A used share as it is shown: cut, not rounded, to two decimals, and never at or above the
// limit of a state worse than the one given (99 999.99 of 125 000 is 79.99 % "в норме").
[[nodiscard]] double shownShare(double percent, ResourceState state);
// The same as text with the separator, "—" for none.
[[nodiscard]] std::string shareText(const std::optional<double>& percent, ResourceState state,
                                    std::string_view point);

struct WinchResourceTexts {
    std::string caption;    // "Лебедка №1"
    std::string charNumber; // "#0.00"
    std::string usedPercent;
    std::string remaining;
    std::string state;
};

// The assessment as the window and the printed report word it; numbers with the user's decimal
// separator.
struct ResourceTexts {
    std::string asOf; // dd.mm.yyyy, or "не определена" when no frame carries a date
    std::string normativeGroup;
    std::string normativeCharNumber;
    std::array<WinchResourceTexts, 2> winches;
    std::string computedGroup;
    std::optional<std::string> aboveNormative; // said only when the duty is above the norm
    std::string rate;                          // full-load cycles a year, with its basis
    std::string projectedEnd;
};

[[nodiscard]] ResourceTexts resourceTexts(const ResourceAssessment& assessment,
                                          std::string_view point);

// The texts as captioned lines, in the order a page or a terminal shows them.
[[nodiscard]] std::vector<std::pair<std::string, std::string>>
resourceLines(const ResourceTexts& texts);

} // namespace valta9
