#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/resource_assessment.h"

namespace valta9 {

// A crane's used share over its readings, for the archive window's chart.
struct ResourceHistory {
    struct Point {
        Date asOf;
        std::optional<double> used1; // percent, winch 1
        std::optional<double> used2;
    };
    std::string title; // "Кран мостовой № 00010007: выработка ресурса"
    std::string projection; // "Прогноз исчерпания ресурса лебедки №1: 02.10.2085"
    std::vector<Point> points; // the dated readings, oldest first
    // Where winch 1 reaches 100 % at the latest reading's rate, drawn from its point.
    std::optional<Date> projectedEnd;
};

// `readings` in any order; undated ones have no place on a time axis and are left out.
[[nodiscard]] ResourceHistory resourceHistory(std::string_view craneNumber,
                                              std::span<const ResourceAssessment> readings);

} // namespace valta9
