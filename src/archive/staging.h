#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "archive/sql_run.h"
#include "readings/columns.h"

namespace valta9::archive {

// A value on its way to a staging table: a cell, or bytes (a packed dump).
using Staged =
    std::variant<std::monostate, std::int64_t, double, std::string, std::span<const std::uint8_t>>;

struct StagedColumn {
    std::string name;
    ColumnType type;
    bool bytes = false; // BYTEA or BLOB
};

// Rows on their way into the archive, gathered in a temporary table of this connection and then
// put in place by set-based statements that are the same on both engines: PostgreSQL takes the
// rows by binary COPY, so that the server neither parses nor formats them, and SQLite, which runs
// in this program, by one prepared insert a row.
class Staging {
public:
    Staging(std::string table, std::vector<StagedColumn> columns)
        : m_table(std::move(table)), m_columns(std::move(columns)) {}

    // Makes the table for this connection the first time and empties it.
    [[nodiscard]] Result<void> open(SqlRun& run);
    // One row, its values in the order of the columns.
    void add(std::vector<Staged> row);
    // Sends the rows gathered since open().
    [[nodiscard]] Result<void> send(SqlRun& run);

private:
    [[nodiscard]] std::vector<std::uint8_t> binaryCopy() const;

    std::string m_table;
    std::vector<StagedColumn> m_columns;
    std::vector<std::vector<Staged>> m_rows;
};

} // namespace valta9::archive
