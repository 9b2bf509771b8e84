/*
 * Converts recorder frame dates and times, and text an operator types, into CalendarTime values,
 * and writes a CalendarTime back as text. calendarDate and frameTime read a frame's fixed
 * "dd.mm.yy" and "hh:mm:ss" strings through threeFields, and frameTime refuses any frame whose
 * checksum failed. frameAtOrAfter and newestFrameTime scan a FrameRing and judge each frame
 * through frameTime. parseTypedMoment accepts a looser typed form through numbersBetween, and
 * typedMoment writes the full form that it reads back. The frame-number helpers bound a typed
 * integer to 0 through layout::kLastFrame and word the refusal messages.
 */
#include "presentation/frame_time.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "image/layout.h"
#include "presentation/frame_selection.h"

namespace valta9 {

namespace {

// Two decimal digits at text[at]; nothing for anything else (a BCD byte shown as "1A").
std::optional<int> twoDigits(std::string_view text, std::size_t at) {
    // The size check comes before any indexing, so a position one character from the end gives
    // nothing instead of a read past the text.
    if (at + 2 > text.size() || std::isdigit(static_cast<unsigned char>(text[at])) == 0 ||
        std::isdigit(static_cast<unsigned char>(text[at + 1])) == 0) {
        return std::nullopt;
    }
    // "07" gives 0 * 10 + 7 = 7.
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// Three two-digit fields with `separator` between them: "dd.mm.yy", "hh:mm:ss".
std::optional<std::array<int, 3>> threeFields(std::string_view text, char separator) {
    // Separators fixed at positions 2 and 5 pin the fields to offsets 0, 3 and 6, so an unpadded
    // "1.2.24" is refused on its length.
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

// Callers check that month is 1 to 12 first, because kDays is indexed by month - 1; 2000 counts as
// a leap year and 2100 does not.
int daysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The numbers of `text` between `separator`s, each of one to `widest` digits; nothing for any
// other text.
std::optional<std::vector<int>> numbersBetween(std::string_view text, char separator,
                                               std::size_t widest) {
    std::vector<int> numbers;
    std::size_t start = 0;
    while (true) {
        // When no separator is left, find returns npos and min clamps it to the text size, so the
        // last number runs to the end.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        const std::string_view digits = text.substr(start, end - start);
        // The empty check refuses "1..2", a leading or trailing separator and empty text, and the
        // width limit keeps the value in range: four digits give at most 9999.
        if (digits.empty() || digits.size() > widest) {
            return std::nullopt;
        }
        int value = 0;
        for (char c : digits) {
            if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        numbers.push_back(value);
        // "5.6.2024" yields {5, 6, 2024} and stops here on its last piece.
        if (end == text.size()) {
            return numbers;
        }
        start = end + 1;
    }
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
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
    // The month is checked before daysInMonth is called, because that function indexes by month;
    // "29.02.23" fails because 2023 has 28 days in February.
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
    // The fields are two digits each, so they are never negative and only the upper bounds need
    // checking.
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
        // The strict < keeps the first frame found among equal times, which gives ties to the
        // earlier ring position.
        if (t && *t >= when && (!bestTime || *t < *bestTime)) {
            best = frame.number;
            bestTime = t;
        }
    }
    return best;
}

std::optional<CalendarTime> newestFrameTime(const FrameRing& ring) {
    // The ring is walked from its end, so frames with a bad checksum or an impossible time are
    // passed over until one has a valid time.
    for (auto it = ring.rbegin(); it != ring.rend(); ++it) {
        if (const auto t = frameTime(*it)) {
            return t;
        }
    }
    return std::nullopt;
}

std::optional<CalendarTime> parseTypedMoment(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    // gap stops at the first blank after trimming; with no blank it is the text's length and the
    // clock is left empty.
    std::size_t gap = 0;
    while (gap < text.size() && !isBlank(text[gap])) {
        ++gap;
    }
    std::string_view clock = text.substr(gap);
    while (!clock.empty() && isBlank(clock.front())) {
        clock.remove_prefix(1);
    }
    const auto date = numbersBetween(text.substr(0, gap), '.', 4);
    if (!date || date->size() != 3) {
        return std::nullopt;
    }
    // A dot must exist here because three numbers were parsed. "5.6.24" gives 6 - 3 - 1 = 2 year
    // digits, while "5.6.024" gives 3 and is refused.
    const std::size_t yearDigits = text.substr(0, gap).size() - text.substr(0, gap).rfind('.') - 1;
    if (yearDigits != 2 && yearDigits != 4) {
        return std::nullopt;
    }
    CalendarTime t;
    t.day = (*date)[0];
    t.month = (*date)[1];
    t.year = yearDigits == 2 ? 2000 + (*date)[2] : (*date)[2];
    // A four-digit year such as 1999 passes parsing but is refused here.
    if (t.year < 2000 || t.year > 2099 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > daysInMonth(t.year, t.month)) {
        return std::nullopt;
    }
    // With no clock, hour, minute and second keep their zero defaults, which is midnight.
    if (clock.empty()) {
        return t;
    }
    const auto time = numbersBetween(clock, ':', 2);
    // "7:05" gives two fields and seconds of 0, while "7" or "7:05:00:00" is refused.
    if (!time || time->size() < 2 || time->size() > 3) {
        return std::nullopt;
    }
    t.hour = (*time)[0];
    t.minute = (*time)[1];
    t.second = time->size() == 3 ? (*time)[2] : 0;
    if (t.hour > 23 || t.minute > 59 || t.second > 59) {
        return std::nullopt;
    }
    return t;
}

std::string typedMoment(const CalendarTime& when) {
    // Pads with zeros on the left to the given width and never shortens a wider value, so 7 gives
    // "07" and 2024 stays "2024".
    const auto digits = [](int value, int width) {
        std::string out = std::to_string(value);
        return std::string(
                   static_cast<std::size_t>(std::max(0, width - static_cast<int>(out.size()))),
                   '0') +
               out;
    };
    return digits(when.day, 2) + "." + digits(when.month, 2) + "." + digits(when.year, 4) + " " +
           digits(when.hour, 2) + ":" + digits(when.minute, 2) + ":" + digits(when.second, 2);
}

std::string notAMomentMessage(std::string_view text) {
    return "«" + std::string(text) +
           "» — не дата и время: введите ДД.ММ.ГГГГ ЧЧ:ММ:СС (секунды можно не указывать).";
}

std::optional<int> parseFrameNumber(std::string_view text) {
    const std::optional<int> frame = parseInteger(text);
    if (!frame || *frame < 0 || *frame > layout::kLastFrame) {
        return std::nullopt;
    }
    return frame;
}

std::string notAFrameNumberMessage(std::string_view text) {
    return "«" + std::string(text) + "» — не номер кадра: введите целое число от 0 до " +
           std::to_string(layout::kLastFrame) + ".";
}

} // namespace valta9
