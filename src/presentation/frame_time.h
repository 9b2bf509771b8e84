#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "image/frame_ring.h"

namespace valta9 {

// A moment of the recorder's clock; years are 2000 to 2099, as the frames store two digits.
struct CalendarTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const CalendarTime&) const = default;
};

// The date "dd.mm.yy" as a day of 20yy, when it is a real calendar day.
[[nodiscard]] std::optional<CalendarTime> calendarDate(std::string_view date);

// When a frame was recorded: its date and time as decoded, when the checksum holds and both make
// a real moment (a broken frame's clock is not to be trusted).
[[nodiscard]] std::optional<CalendarTime> frameTime(const FrameRecord& frame);

// The ring frame recorded at `when` or soonest after it; ties go to the earlier ring position.
// Nothing when no frame with a valid time lies at or after it.
[[nodiscard]] std::optional<int> frameAtOrAfter(const FrameRing& ring, const CalendarTime& when);

// The time of the newest frame in ring order that has one.
[[nodiscard]] std::optional<CalendarTime> newestFrameTime(const FrameRing& ring);

// A moment as typed: "dd.mm.yyyy hh:mm:ss", the seconds, or the whole time (midnight), left out
// at will, one-digit days, months and hours allowed, and a two-digit year read as 20yy.
// Nothing for a text that is not a real moment of 2000 to 2099.
[[nodiscard]] std::optional<CalendarTime> parseTypedMoment(std::string_view text);

// Why a typed text is no moment, and how to type one.
[[nodiscard]] std::string notAMomentMessage(std::string_view text);

// A frame's position in the ring as typed, 0 to the last; nothing for anything else.
[[nodiscard]] std::optional<int> parseFrameNumber(std::string_view text);
// Why a typed text is no frame number, and which are.
[[nodiscard]] std::string notAFrameNumberMessage(std::string_view text);

// "dd.mm.yyyy hh:mm:ss", as parseTypedMoment() reads it back.
[[nodiscard]] std::string typedMoment(const CalendarTime& when);

} // namespace valta9
