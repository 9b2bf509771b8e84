/*
 * Converts between calendar days and the three text forms the program reads and shows, "dd.mm.yy",
 * "YYYY-MM-DD" and "dd.mm.yyyy", and reads today's date from the local clock. Both parsers check
 * the length and separators first, read each field with digits, and leave it to dayOf to reject a
 * day the calendar lacks, so a parse gives either a real day or nothing.
 */
#include "analysis/calendar.h"

#include <ctime>

namespace valta9 {

namespace {

namespace chr = std::chrono;

// The value of a run of decimal digits, or nothing when any character is not a digit.
std::optional<int> digits(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Only called on fields of two or four characters, so the value stays at most 9999.
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<Date> dayOf(int year, int month, int day) {
    const chr::year_month_day ymd{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                  chr::day{static_cast<unsigned>(day)}};
    // ok() rejects days the month lacks, such as 31.04, or 29.02.2023, since 2023 is not a leap
    // year.
    if (month < 1 || day < 1 || !ymd.ok()) {
        return std::nullopt;
    }
    return chr::sys_days{ymd};
}

std::string twoDigits(unsigned value) {
    // Keeps the last two decimal digits, zero-padded: 7 gives "07", 12 gives "12".
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

} // namespace

std::optional<Date> parseRecorderDate(std::string_view text) {
    if (text.size() != 8 || text[2] != '.' || text[5] != '.') {
        return std::nullopt;
    }
    const auto day = digits(text.substr(0, 2));
    const auto month = digits(text.substr(3, 2));
    const auto year = digits(text.substr(6, 2));
    if (!day || !month || !year) {
        return std::nullopt;
    }
    // The two-digit year is placed in 2000 to 2099: "05.03.24" gives 5 March 2024.
    return dayOf(2000 + *year, *month, *day);
}

std::string isoDate(Date date) {
    const chr::year_month_day ymd{date};
    const int year = static_cast<int>(ymd.year());
    return std::to_string(year) + "-" + twoDigits(static_cast<unsigned>(ymd.month())) + "-" +
           twoDigits(static_cast<unsigned>(ymd.day()));
}

std::optional<Date> parseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto year = digits(text.substr(0, 4));
    const auto month = digits(text.substr(5, 2));
    const auto day = digits(text.substr(8, 2));
    if (!year || !month || !day) {
        return std::nullopt;
    }
    return dayOf(*year, *month, *day);
}

std::string russianDate(Date date) {
    const chr::year_month_day ymd{date};
    return twoDigits(static_cast<unsigned>(ymd.day())) + "." +
           twoDigits(static_cast<unsigned>(ymd.month())) + "." +
           std::to_string(static_cast<int>(ymd.year()));
}

Date localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm_year counts years from 1900 and tm_mon counts months from 0, hence the two offsets.
    return chr::sys_days{chr::year{local.tm_year + 1900} /
                         chr::month{static_cast<unsigned>(local.tm_mon + 1)} /
                         chr::day{static_cast<unsigned>(local.tm_mday)}};
}

} // namespace valta9
