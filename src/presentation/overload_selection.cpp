/*
 * Reads "dd.mm.yy" dates as comparable yyyymmdd numbers and selects overload records by a moment
 * threshold and an inclusive date range. It also words the refusals for a malformed date and for a
 * reversed range.
 */
#include "presentation/overload_selection.h"

#include <chrono>

namespace valta9 {

std::optional<int> parseShortDate(std::string_view text) {
    if (text.size() != 8 || text[2] != '.' || text[5] != '.') {
        return std::nullopt;
    }
    int parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        // Each field's two digits sit at offsets 3 * i and 3 * i + 1, which are 0, 3 and 6.
        const char hi = text[static_cast<std::size_t>(3 * i)];
        const char lo = text[static_cast<std::size_t>(3 * i + 1)];
        if (hi < '0' || hi > '9' || lo < '0' || lo > '9') {
            return std::nullopt;
        }
        parts[i] = (hi - '0') * 10 + (lo - '0');
    }
    // year_month_day::ok() rejects a day that the month lacks, including 29 February outside leap
    // years.
    const std::chrono::year_month_day date{std::chrono::year{2000 + parts[2]},
                                           std::chrono::month{static_cast<unsigned>(parts[1])},
                                           std::chrono::day{static_cast<unsigned>(parts[0])}};
    if (!date.ok()) {
        return std::nullopt;
    }
    // "05.06.24" becomes 20240605, so comparing the integers compares the dates.
    return (2000 + parts[2]) * 10000 + parts[1] * 100 + parts[0];
}

std::vector<int> SelectOverloads(const OverloadLog& log, const OverloadCriteria& c) {
    std::vector<int> numbers;
    for (const OverloadRecord& r : log) {
        // A record passes the moment test when either winch reaches minMoment, and it is skipped
        // only when both fall short.
        if (r.empty() || (r.moment1 < c.minMoment && r.moment2 < c.minMoment)) {
            continue;
        }
        const auto date = parseShortDate(r.date);
        // A record whose date does not parse is never selected.
        if (date && *date >= c.fromDate && *date <= c.toDate) {
            numbers.push_back(r.number);
        }
    }
    return numbers;
}

std::string notADateMessage(std::string_view text) {
    return "\"" + std::string(text) + "\" не является датой вида дд.мм.гг.";
}

std::optional<std::string> overloadDatesRefusal(const OverloadCriteria& criteria,
                                                std::string_view fromText,
                                                std::string_view toText) {
    // Equal dates are allowed, which selects a single day.
    if (criteria.fromDate <= criteria.toDate) {
        return std::nullopt;
    }
    return "Дата «с» (" + std::string(fromText) + ") позже даты «по» (" + std::string(toText) +
           "): перегрузок в таком промежутке быть не может.";
}

} // namespace valta9
