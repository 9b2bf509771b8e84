#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/calendar.h"
#include "readings/archive_records.h"

namespace valta9::archive {

// Who and what stores readings, and when: the provenance the archive gives a reading the first
// time it stores it. Passed in, so that tests can set the clock and the names.
struct Stamp {
    std::string addedBy;
    std::string host;
    std::string programVersion;
    // The moment as ISO 8601 with the clock's offset: "2026-12-13T07:22:11+03:00".
    std::function<std::string()> now;

    [[nodiscard]] Provenance provenance(std::string fileName) const;
};

// This computer's login, name, this program's version and its clock.
[[nodiscard]] Stamp systemStamp();

// The moment by the computer's clock, ISO 8601 with its offset from UTC.
[[nodiscard]] std::string isoNow();

// The calendar day of an ISO 8601 moment where it was taken ("2026-12-13T01:00:00+03:00" is the
// 13th); nothing when the text does not start with a date.
[[nodiscard]] std::optional<Date> dayOfMoment(std::string_view iso);

} // namespace valta9::archive
