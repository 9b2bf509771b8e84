#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace valta9 {

// A calendar day, as the recorder's dates and the archive's readings are compared by days.
using Date = std::chrono::sys_days;

// A date as the recorder shows it, "dd.mm.yy", read as a day of 2000 to 2099; nothing when the
// text is not a real day (a BCD byte that is not two digits, 31.04, 29.02 of a common year).
[[nodiscard]] std::optional<Date> parseRecorderDate(std::string_view ddmmyy);

// "YYYY-MM-DD", the form the command line and the archive exchange dates in.
[[nodiscard]] std::string isoDate(Date date);
[[nodiscard]] std::optional<Date> parseIsoDate(std::string_view yyyymmdd);

// The day the computer's clock shows where it stands: the day readings are judged as of.
[[nodiscard]] Date localToday();

// "dd.mm.yyyy", the form the window shows a full date in.
[[nodiscard]] std::string russianDate(Date date);

} // namespace valta9
