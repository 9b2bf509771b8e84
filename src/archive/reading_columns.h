#pragma once

#include <QSqlQuery>
#include <QVariant>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive_records.h"
#include "archive/prepared_reading.h"
#include "readings/crane_summary.h"

namespace valta9::archive {

using ColumnValues = std::vector<std::pair<std::string, QVariant>>;

// The readings row of a prepared dump, column by column; `addedAt` is the time of recording.
[[nodiscard]] ColumnValues readingColumnValues(const PreparedReading& reading,
                                               const std::string& addedAt);

// The columns of one overload event of a crane: its key (crane and recorder number, date, time,
// both moments) first, then the loads, the ISO date and the reading that first brought it.
[[nodiscard]] std::vector<QVariant> overloadValues(const ServiceValues& service,
                                                   const OverloadRecord& o, std::int64_t readingId);
[[nodiscard]] const std::vector<std::string>& overloadColumns();

// What storedReading() reads, for "SELECT <this> FROM readings".
[[nodiscard]] std::string storedReadingColumns();
// The row the query stands on; the assessment's rate is left to the caller, who knows the
// crane's other readings.
[[nodiscard]] StoredReading storedReading(const QSqlQuery& query);

// The ISO text of a date, or a null value.
[[nodiscard]] QVariant dateValue(const std::optional<Date>& date);
[[nodiscard]] std::optional<Date> dateOf(const QVariant& value);

} // namespace valta9::archive
