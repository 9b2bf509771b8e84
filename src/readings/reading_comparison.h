#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/calendar.h"
#include "model/loaded_image.h"
#include "result/result.h"

namespace valta9 {

// One counter of the service banks in two readings. Keys are the names the command line
// prints ("motor_minutes"); whole counters print without a fraction.
struct CounterGrowth {
    std::string_view key;
    double before = 0;
    double after = 0;
    bool whole = true;

    [[nodiscard]] double added() const { return after - before; }
};

// What changed between an earlier reading A and a later reading B of one crane.
struct ReadingComparison {
    std::optional<Date> asOfA;
    std::optional<Date> asOfB;
    std::optional<int> days; // from A's as-of date to B's; nothing when either has none
    std::array<std::int64_t, layout::kLoadBands> workingCyclesAdded{};  // winch 1
    std::array<std::int64_t, layout::kLoadBands> relativeCyclesAdded{}; // winch 2
    // Characteristic numbers, running times, switch-ons and the motor-hour counter.
    std::vector<CounterGrowth> counters;
    // B's sound overload records dated after A's as-of date (on that day, those A lacks): the
    // overloads since the last inspection, in ring order.
    std::vector<OverloadRecord> newOverloads;
    // Counters that went down, as "char_number_1" or "working_cycles[3]": a sign of a replaced
    // or reset recorder.
    std::vector<std::string> decreased;

    [[nodiscard]] const CounterGrowth* counter(std::string_view key) const;
};

// Something the user should know of two readings compared, as data for the edge to word.
struct ComparisonWarning {
    enum class Kind { OtherRecorder }; // the crane's limiter was replaced between them
    Kind kind = Kind::OtherRecorder;
    std::string earlier; // the earlier reading's value (its recorder number)
    std::string later;
};

// Two readings of one crane put in order and compared.
struct ComparedReadings {
    ReadingComparison comparison;
    bool swapped = false; // the second reading given is the earlier one
    std::vector<ComparisonWarning> warnings;
};

// Compares two readings of one crane given in any order: the earlier (an undated one counts as
// earlier) is A. Readings of two cranes are refused.
[[nodiscard]] Result<ComparedReadings> compareCraneReadings(const LoadedImage& first,
                                                            const LoadedImage& second,
                                                            std::optional<Date> today);

// Each reading dated by its newest frame not after `today`, when given.
[[nodiscard]] ReadingComparison compareReadings(const LoadedImage& earlier,
                                                const LoadedImage& later,
                                                std::optional<Date> today = std::nullopt);

} // namespace valta9
