#pragma once

#include <QSqlDatabase>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "archive/archive_location.h"
#include "archive/archive_problem.h"

namespace valta9::archive {

// What differs between the two engines; every table, column and query is otherwise the same.
struct Dialect {
    std::string_view idColumn;   // a generated 64-bit key
    std::string_view blobType;   // bytes
    std::string_view beginWrite; // a transaction that may write from its first statement
    std::string_view lockSchema; // held while the schema is created or migrated, or empty
    // Run once a connection is open.
    std::span<const std::string_view> sessionSetup;
};

[[nodiscard]] const Dialect& dialectOf(ArchiveEngine engine);

// The schema version this program writes; an archive of a later one is refused.
[[nodiscard]] int latestSchemaVersion();

// Creates the tables of a new archive or brings an older one up to the latest version, in one
// transaction, so that two programs opening a new archive at once do not both create it.
[[nodiscard]] std::optional<ArchiveProblem> migrateSchema(QSqlDatabase& db, const Dialect& dialect,
                                                          const std::string& shownLocation);

// "working_cycles_0, ..., relative_cycles_14": the 30 band columns of a reading, in order.
[[nodiscard]] std::string bandColumns();

} // namespace valta9::archive
