#include "presentation/frame_time.h"

#include <array>
#include <cctype>

namespace valta9 {

namespace {

// Two decimal digits at text[at]; nothing for anything else (a BCD byte shown as "1A").
std::optional<int> twoDigits(std::string_view text, std::size_t at) {
    if (at + 2 > text.size() || std::isdigit(static_cast<unsigned char>(text[at])) == 0 ||
        std::isdigit(static_cast<unsigned char>(text[at + 1])) == 0) {
        return std::nullopt;
    }
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// Three two-digit fields with `separator` between them: "dd.mm.yy", "hh:mm:ss".
std::optional<std::array<int, 3>> threeFields(std::string_view text, char separator) {
    if (text.size() != 8 || text[2] != separator || text[5] != separator) {
        return std::nullopt;
    }
    const auto a = twoDigits(text, 0);
    const auto b = twoDigits(text, 3);
    const auto c = twoDigits(text, 6);
    if (!a || !b || !c) {
        return std::nullopt;
    }
    return std::array<int, 3>{*a, *b, *c};
}

int daysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

} // namespace

std::optional<CalendarTime> calendarDate(std::string_view date) {
    const auto fields = threeFields(date, '.');
    if (!fields) {
        return std::nullopt;
    }
    CalendarTime t;
    t.day = (*fields)[0];
    t.month = (*fields)[1];
    t.year = 2000 + (*fields)[2];
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month)) {
        return std::nullopt;
    }
    return t;
}

std::optional<CalendarTime> frameTime(const FrameRecord& frame) {
    if (!frame.checksumOk) {
        return std::nullopt;
    }
    std::optional<CalendarTime> t = calendarDate(frame.date());
    const auto clock = threeFields(frame.time(), ':');
    if (!t || !clock || (*clock)[0] > 23 || (*clock)[1] > 59 || (*clock)[2] > 59) {
        return std::nullopt;
    }
    t->hour = (*clock)[0];
    t->minute = (*clock)[1];
    t->second = (*clock)[2];
    return t;
}

std::optional<int> frameAtOrAfter(const FrameRing& ring, const CalendarTime& when) {
    std::optional<int> best;
    std::optional<CalendarTime> bestTime;
    for (const FrameRecord& frame : ring) {
        const auto t = frameTime(frame);
        if (t && *t >= when && (!bestTime || *t < *bestTime)) {
            best = frame.number;
            bestTime = t;
        }
    }
    return best;
}

std::optional<CalendarTime> newestFrameTime(const FrameRing& ring) {
    for (auto it = ring.rbegin(); it != ring.rend(); ++it) {
        if (const auto t = frameTime(*it)) {
            return t;
        }
    }
    return std::nullopt;
}

} // namespace valta9
