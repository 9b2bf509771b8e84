/*
 * Compares two dumps of one crane. compareCraneReadings rejects dumps of different cranes with a
 * problem, puts the two in date order and warns when their recorder numbers differ.
 * compareReadings then gives the days between them, the growth of each load band and counter, the
 * keys of those that fell, and the valid overload records of the later dump that the earlier one
 * did not hold.
 */
#include "readings/reading_comparison.h"

#include <algorithm>

#include "image/as_of_date.h"

namespace valta9 {

namespace {

double real(std::int32_t value) {
    return static_cast<double>(value);
}

std::vector<CounterGrowth> counterGrowths(const ServiceValues& a, const ServiceValues& b) {
    // The two characteristic numbers set the last member to false; the integer counters keep its
    // default.
    return {
        {"char_number_1", a.charNumber1, b.charNumber1, false},
        {"char_number_2", a.charNumber2, b.charNumber2, false},
        {"winch1_seconds", real(a.winch1Seconds), real(b.winch1Seconds)},
        {"winch1_switch_ons", real(a.winch1SwitchOns), real(b.winch1SwitchOns)},
        {"winch2_seconds", real(a.winch2Seconds), real(b.winch2Seconds)},
        {"winch2_switch_ons", real(a.winch2SwitchOns), real(b.winch2SwitchOns)},
        {"trolley_seconds", real(a.trolleySeconds), real(b.trolleySeconds)},
        {"crane_seconds", real(a.craneSeconds), real(b.craneSeconds)},
        {"motor_minutes", real(a.motorMinutes), real(b.motorMinutes)},
    };
}

void compareBands(std::string_view key, const std::array<std::int32_t, layout::kLoadBands>& a,
                  const std::array<std::int32_t, layout::kLoadBands>& b,
                  std::array<std::int64_t, layout::kLoadBands>& added,
                  std::vector<std::string>& decreased) {
    for (std::size_t band = 0; band < a.size(); ++band) {
        // Subtracted in int64, so the difference of two int32 values cannot overflow.
        added[band] = std::int64_t{b[band]} - a[band];
        // Named by array and band, e.g. "working_cycles[3]".
        if (added[band] < 0) {
            decreased.push_back(std::string(key) + "[" + std::to_string(band) + "]");
        }
    }
}

bool sameRecord(const OverloadRecord& x, const OverloadRecord& y) {
    // Records match on date, time and both moments; the checksum flag is not compared.
    return x.date == y.date && x.time == y.time && x.moment1 == y.moment1 && x.moment2 == y.moment2;
}

// A record of B is new when it is dated after A's day; on that day itself only when A's log
// does not hold it, as A was read some time during that day.
bool isNew(const OverloadRecord& r, const LoadedImage& earlier, std::optional<Date> asOfA) {
    // Empty records, records with a bad checksum and records without a readable date are never
    // new.
    if (r.empty() || !r.checksumOk) {
        return false;
    }
    const auto date = parseRecorderDate(r.date);
    if (!date) {
        return false;
    }
    // When A's date is unknown, both date tests are skipped and only the lookup in A's log
    // decides.
    if (asOfA && *date < *asOfA) {
        return false;
    }
    if (asOfA && *date > *asOfA) {
        return true;
    }
    return std::none_of(earlier.overloads.begin(), earlier.overloads.end(),
                        [&](const OverloadRecord& old) { return sameRecord(old, r); });
}

} // namespace

const CounterGrowth* ReadingComparison::counter(std::string_view key) const {
    const auto it = std::find_if(counters.begin(), counters.end(),
                                 [&](const CounterGrowth& c) { return c.key == key; });
    // Returns null for an unknown key. The pointer points into counters, so it is only usable
    // while that vector is unchanged.
    return it == counters.end() ? nullptr : &*it;
}

ReadingComparison compareReadings(const LoadedImage& earlier, const LoadedImage& later,
                                  std::optional<Date> today) {
    ReadingComparison c;
    c.asOfA = asOfDate(earlier.frames, today);
    c.asOfB = asOfDate(later.frames, today);
    if (c.asOfA && c.asOfB) {
        // Negative when the later dump is dated before the earlier one, which compareCraneReadings
        // prevents by ordering them first.
        c.days = static_cast<int>((*c.asOfB - *c.asOfA).count());
    }
    compareBands("working_cycles", earlier.service.workingCycles, later.service.workingCycles,
                 c.workingCyclesAdded, c.decreased);
    compareBands("relative_cycles", earlier.service.relativeCycles, later.service.relativeCycles,
                 c.relativeCyclesAdded, c.decreased);
    c.counters = counterGrowths(earlier.service, later.service);
    for (const CounterGrowth& g : c.counters) {
        // A counter that fell is listed by its own key.
        if (g.added() < 0) {
            c.decreased.emplace_back(g.key);
        }
    }
    for (const OverloadRecord& r : later.overloads) {
        if (isNew(r, earlier, c.asOfA)) {
            c.newOverloads.push_back(r);
        }
    }
    return c;
}

Result<ComparedReadings> compareCraneReadings(const LoadedImage& first, const LoadedImage& second,
                                              std::optional<Date> today) {
    const ServiceValues& a = first.service;
    const ServiceValues& b = second.service;
    if (a.craneNumber != b.craneNumber) {
        return makeProblem(ProblemKind::BadInput, "",
                           "чтения разных кранов (" + a.craneNumber + " и " + b.craneNumber +
                               ") не сравниваются");
    }
    const auto dateA = asOfDate(first.frames, today);
    const auto dateB = asOfDate(second.frames, today);
    ComparedReadings out;
    // The dumps are swapped only when both dates are known and the second is older; an unknown
    // date keeps the given order.
    out.swapped = dateA && dateB && *dateB < *dateA;
    const LoadedImage& earlier = out.swapped ? second : first;
    const LoadedImage& later = out.swapped ? first : second;
    out.comparison = compareReadings(earlier, later, today);
    if (earlier.service.recorderNumber != later.service.recorderNumber) {
        out.warnings.push_back({ComparisonWarning::Kind::OtherRecorder,
                                earlier.service.recorderNumber, later.service.recorderNumber});
    }
    return out;
}

} // namespace valta9
