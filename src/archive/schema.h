#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/sql_run.h"
#include "readings/columns.h"

namespace valta9::archive {

// What differs between the two engines; every table, column and query is otherwise the same.
struct Dialect {
    std::string_view beginWrite; // a transaction that may write from its first statement
    std::string_view lockSchema; // held while the schema is created or migrated, or empty
    std::string_view tables;     // the names of the tables there are, one a row
    // Brings the generated ids past the largest one after rows were copied with their ids.
    std::string_view resetReadingIds;
    // Keeps the summary row of a crane to this transaction until it ends, or empty where the
    // whole archive has one writer at a time.
    std::string_view lockRow;
    // Checks the deferred foreign keys now, before the tables they guard are altered.
    std::string_view checkNow;

    [[nodiscard]] std::string typeOf(ColumnType type) const;
    bool postgres = false;
};

[[nodiscard]] const Dialect& dialectOf(ArchiveEngine engine);

// The schema this program writes; an archive of a later one is refused, an older one is brought
// up to it by the first command that writes.
inline constexpr int kSchemaVersion = 2;
// SQLite's application_id of a valta9 archive ("VA09"): any other SQLite file is not one.
inline constexpr int kApplicationId = 0x56413039;

enum class SchemaState {
    Empty,   // nothing there yet: a new archive
    Current, // this program's schema
    Older,   // an earlier program's, to be migrated by a command that writes
    Newer,   // a later program's
    Foreign, // another program's database
};

struct SchemaInfo {
    SchemaState state = SchemaState::Empty;
    int version = 0;
};

// What the connection holds, found by reading alone.
[[nodiscard]] Result<SchemaInfo> inspectSchema(SqlRun& run);

// Creates the tables of a new archive or brings an older one up to date, in one transaction
// under a lock, so that two programs opening a new archive at once do not both create it.
[[nodiscard]] Result<void> prepareSchema(SqlRun& run);

[[nodiscard]] std::string sentReadingsTable();
[[nodiscard]] std::string overloadsTable(const Dialect& dialect, std::string_view name);

// The indexes the fleet queries read through.
[[nodiscard]] std::vector<std::string> fleetIndexes(const Dialect& dialect);

// "CREATE TABLE <name> (...)" of a stored reading, from its columns.
[[nodiscard]] std::string readingsTable(const Dialect& dialect, std::string_view name);
[[nodiscard]] std::string craneSummariesTable(const Dialect& dialect);

// "id, sha256, ..." in the order of the columns, each prefixed with `alias.` when given.
template <typename Record>
[[nodiscard]] std::string columnList(std::span<const Column<Record>> columns,
                                     std::string_view alias = {}, bool withId = true) {
    std::string out;
    for (const Column<Record>& c : columns) {
        if (!withId && c.type == ColumnType::Id) {
            continue;
        }
        out += (out.empty() ? "" : ", ") + (alias.empty() ? "" : std::string(alias) + ".") +
               std::string(c.name);
    }
    return out;
}

// The record from the columns of a row, read from `first` on in the order of columnList.
template <typename Record>
[[nodiscard]] Record recordOf(const QSqlQuery& query, std::span<const Column<Record>> columns,
                              int first = 0) {
    Record r;
    int at = first;
    for (const Column<Record>& c : columns) {
        c.set(r, cellOf(query.value(at++), c.type), c.index);
    }
    return r;
}

} // namespace valta9::archive
