#pragma once

#include <QDate>

#include "analysis/calendar.h"

namespace valta9 {

// A day of Qt's calendar as the core counts days.
[[nodiscard]] inline Date dateOf(const QDate& day) {
    return std::chrono::year_month_day(std::chrono::year(day.year()),
                                       std::chrono::month(static_cast<unsigned>(day.month())),
                                       std::chrono::day(static_cast<unsigned>(day.day())));
}

} // namespace valta9
