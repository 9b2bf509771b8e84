/*
 * Words a comparison of two readings for display. counterCaption names a counter key from a fixed
 * table or, for a load-band key, by parsing its index. comparisonTexts builds the title and the
 * ordered caption and value lines, using counterCaption for every caption so that bands and
 * counters are named alike. growthText chooses between a running time and a plain signed number.
 */
#include "presentation/comparison_texts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>

#include "presentation/load_bands.h"
#include "presentation/number_format.h"

namespace valta9 {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kCaptions{{
    {"char_number_1", "Характеристическое число №1"},
    {"char_number_2", "Характеристическое число №2"},
    {"winch1_seconds", "Время работы первой лебедки"},
    {"winch1_switch_ons", "Число включений первой лебедки"},
    {"winch2_seconds", "Время работы второй лебедки"},
    {"winch2_switch_ons", "Число включений второй лебедки"},
    {"trolley_seconds", "Время работы двигателя тележки"},
    {"crane_seconds", "Время работы двигателя крана"},
    {"motor_minutes", "Счетчик моточасов"},
}};

// "working_cycles[3]": the band's caption, or nothing when the key is not of that form.
std::string bandCaption(std::string_view key, std::string_view prefix, std::string_view winch) {
    // The prefix test comes first, so an empty key returns before key.back() is read.
    if (key.substr(0, prefix.size()) != prefix || key.back() != ']') {
        return {};
    }
    const std::string_view digits = key.substr(prefix.size(), key.size() - prefix.size() - 1);
    std::size_t band = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return {};
        }
        band = band * 10 + static_cast<std::size_t>(c - '0');
    }
    // An empty index, as in "working_cycles[]", or a band past the end of the captions gives
    // nothing.
    if (digits.empty() || band >= kLoadBandCaptions.size()) {
        return {};
    }
    // For "working_cycles[3]" the digits give band 3 and the text "Циклы лебедки №1, " followed by
    // the fourth band caption.
    return "Циклы лебедки №" + std::string(winch) + ", " + kLoadBandCaptions[band];
}

} // namespace

std::string counterCaption(std::string_view key) {
    for (const auto& [name, caption] : kCaptions) {
        if (name == key) {
            return std::string(caption);
        }
    }
    // working_cycles keys name winch 1's bands and relative_cycles keys name winch 2's.
    if (auto caption = bandCaption(key, "working_cycles[", "1"); !caption.empty()) {
        return caption;
    }
    if (auto caption = bandCaption(key, "relative_cycles[", "2"); !caption.empty()) {
        return caption;
    }
    return std::string(key);
}

namespace {

std::string dateText(const std::optional<Date>& date) {
    return date ? russianDate(*date) : "—";
}

std::string signedNumber(double value, bool whole, std::string_view point) {
    const std::string text = formatFixed(value, whole ? 0 : 2, point);
    // Only a positive value gets a plus; zero and negative values stay as formatFixed writes them.
    return value > 0 ? "+" + text : text;
}

// What a counter grew by, as the window shows the counter: running times as hours:minutes:
// seconds (the motor-hour counter counts minutes), the rest as numbers.
std::string growthText(const CounterGrowth& g, std::string_view point) {
    const std::string_view key = g.key;
    // The length test keeps the bare "_seconds" from matching on its own.
    const bool seconds = key.size() > 8 && key.substr(key.size() - 8) == "_seconds";
    if (!seconds && key != "motor_minutes") {
        return signedNumber(g.added(), g.whole, point);
    }
    // Minutes are turned into seconds, so 90 motor minutes become 5400. The value is clamped to
    // the int32 range first, since converting an out-of-range double to an integer is undefined.
    const double added =
        std::clamp(g.added() * (seconds ? 1 : 60), double{std::numeric_limits<std::int32_t>::min()},
                   double{std::numeric_limits<std::int32_t>::max()});
    const std::string text = FormatRunTime(static_cast<std::int32_t>(added));
    return added > 0 ? "+" + text : text;
}

template <std::size_t N>
void addBands(std::vector<std::pair<std::string, std::string>>& lines, std::string_view counter,
              const std::array<std::int64_t, N>& added, std::string_view point) {
    for (std::size_t band = 0; band < N; ++band) {
        // Keys are built as "working_cycles[0]" and so on, so the band captions come from
        // counterCaption like any other key.
        lines.emplace_back(counterCaption(std::string(counter) + "[" + std::to_string(band) + "]"),
                           signedNumber(static_cast<double>(added[band]), true, point));
    }
}

} // namespace

ComparisonTexts comparisonTexts(const ReadingComparison& c, std::string_view point) {
    ComparisonTexts t;
    t.title = "Сравнение чтений от " + dateText(c.asOfA) + " и от " + dateText(c.asOfB);
    // Lines come in a fixed order: the days, winch 1's bands, winch 2's bands, then the counters
    // in the comparison's order.
    t.lines.emplace_back("Дней между чтениями", c.days ? std::to_string(*c.days) : "не определено");
    addBands(t.lines, "working_cycles", c.workingCyclesAdded, point);
    addBands(t.lines, "relative_cycles", c.relativeCyclesAdded, point);
    for (const CounterGrowth& g : c.counters) {
        t.lines.emplace_back(counterCaption(g.key), growthText(g, point));
    }
    for (const OverloadRecord& r : c.newOverloads) {
        t.newOverloads.push_back(r.date + " " + r.time + ": лебедка №1 " +
                                 std::to_string(r.moment1) + " %, лебедка №2 " +
                                 std::to_string(r.moment2) + " %");
    }
    for (const std::string& key : c.decreased) {
        t.decreased.push_back(counterCaption(key));
    }
    return t;
}

std::string comparisonWarningText(const ComparisonWarning& warning) {
    // OtherRecorder is the only kind, so every warning gets the different-numbers text.
    switch (warning.kind) {
    case ComparisonWarning::Kind::OtherRecorder:
        break;
    }
    return "у чтений разные номера ВАЛТА-9М (" + warning.earlier + " и " + warning.later +
           "); ограничитель заменен?";
}

} // namespace valta9
