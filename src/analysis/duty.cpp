/*
 * Classifies a crane's duty from the winch-1 load-cycle counts. The total count picks a
 * utilization class, and the ratio of characteristic number No. 1 to that total picks a load
 * spectrum class. A table of the two classes gives group A1 to A8. The normative group's text, or
 * its number, maps to a characteristic number in one shared table.
 */
#include "analysis/duty.h"

#include <string_view>

namespace valta9 {

namespace {

struct NormativeGroup {
    std::string_view text;
    std::int32_t charNumber;
};

constexpr std::array<NormativeGroup, 8> kNormativeCharNumbers{{
    {"A1", 8000},
    {"A2", 16000},
    {"A3", 32000},
    {"A4", 63000},
    {"A5", 125000},
    {"A6", 250000},
    {"A7", 500000},
    {"A8", 1000000},
}};

// The utilization class is the number of thresholds the total reaches: 40000 cycles passes 16000
// and 32000, stops at 63000, and gives U2.
constexpr std::array<std::int32_t, 9> kUtilizationThresholds{
    16000, 32000, 63000, 125000, 250000, 500000, 1000000, 2000000, 4000000};

constexpr std::array<float, 4> kLoadSpectrumBounds{0.125f, 0.25f, 0.5f, 1.0f};

// Group A index by load spectrum class (rows Q1 to Q4) and utilization class (U0 to U9).
constexpr int kGroups[4][10] = {
    {1, 1, 1, 2, 3, 4, 5, 6, 7, 8},
    {1, 1, 2, 3, 4, 5, 6, 7, 8, 8},
    {1, 2, 3, 4, 5, 6, 7, 8, 8, 8},
    {2, 3, 4, 5, 6, 7, 8, 8, 8, 8},
};

} // namespace

std::int32_t normativeCharNumber(int group) {
    if (group < 1 || group > static_cast<int>(kNormativeCharNumbers.size())) {
        return 0;
    }
    return kNormativeCharNumbers[static_cast<std::size_t>(group - 1)].charNumber;
}

DutyClassification ClassifyDuty(std::span<const std::int32_t, kDutyBands> counts, float charNumber1,
                                std::string_view normativeGroupText) {
    DutyClassification d;

    std::int32_t largest = 0;
    for (std::int32_t c : counts) {
        d.totalCycles += c;
        if (c > largest) {
            largest = c;
        }
    }
    d.largestCount = largest == 0 ? 1 : largest;
    for (std::size_t b = 0; b < counts.size(); ++b) {
        // Each bar is relative to the largest band: 50 against a largest of 200 gives 25.
        d.barPercent[b] = counts[b] * 100 / d.largestCount;
    }

    for (const auto& g : kNormativeCharNumbers) {
        // Text outside A1 to A8 matches nothing and leaves the number at 0.
        if (g.text == normativeGroupText) {
            d.normativeCharNumber = g.charNumber;
        }
    }

    for (std::int32_t threshold : kUtilizationThresholds) {
        if (d.totalCycles < threshold) {
            break;
        }
        ++d.utilizationClass;
    }

    const std::int32_t divisor = d.totalCycles == 0 ? 1 : d.totalCycles;
    d.loadSpectrumFactor = static_cast<float>(static_cast<long double>(charNumber1) /
                                              static_cast<long double>(divisor));

    d.loadSpectrumClass = 0;
    // The first bound not below the factor gives the class: 0.3 passes 0.125 and 0.25 and gives Q3
    // at 0.5. A factor above 1.0, or NaN, fails every comparison and keeps 0.
    for (std::size_t k = 0; k < kLoadSpectrumBounds.size(); ++k) {
        if (d.loadSpectrumFactor <= kLoadSpectrumBounds[k]) {
            d.loadSpectrumClass = static_cast<int>(k) + 1;
            break;
        }
    }
    // Q3 with U2 reads kGroups[2][2], which is group 3.
    d.group = d.classified() ? kGroups[d.loadSpectrumClass - 1][d.utilizationClass] : 0;
    return d;
}

} // namespace valta9
