#pragma once

#include <QVariant>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/sql_run.h"
#include "readings/archive_records.h"

namespace valta9::archive {

using CraneKey = std::pair<std::string, std::string>; // crane and recorder number

// The readings "WHERE <condition>" with the values bound in order, as stored (not assessed).
[[nodiscard]] Result<std::vector<StoredReading>>
selectReadings(SqlRun& run, std::string_view condition, const QVariantList& bound = {});

// Works out the summary rows again, from their readings and overload records, of the cranes
// `cranes` gives ("SELECT crane_number, recorder_number FROM ..."), in the transaction under way.
[[nodiscard]] Result<void> refreshSummaries(SqlRun& run, std::string_view cranes);

// The summary row of every crane of the archive, worked out again.
[[nodiscard]] Result<void> refreshAllSummaries(SqlRun& run);

// The dump a row of the dumps table holds, its size, packing and data in the row's columns `at`,
// `at + 1` and `at + 2`: unpacked, or nothing when it is packed otherwise, larger than any dump
// or its bytes do not match `sha256`.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> storedDump(const QSqlQuery& row, int at,
                                                                  std::string_view sha256);

} // namespace valta9::archive
