#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "readings/archive_records.h"

namespace valta9 {

// One stored value: nothing, a whole number, a real number or a text.
using Cell = std::variant<std::monostate, std::int64_t, double, std::string>;

// How a column is kept; each engine names the type in its own words.
enum class ColumnType {
    Id,      // the generated key of a row
    Integer, // 32-bit
    BigInteger,
    Real,      // double precision
    Float,     // a single-precision value of the recorder, kept in double precision
    Key,       // a crane or recorder number: up to 16 characters
    Hash,      // a SHA-256 in 64 hexadecimal digits
    Day,       // "YYYY-MM-DD", which sorts and compares alike in both engines
    Timestamp, // ISO 8601 with an offset
    Text,
};

// One column of a table of the archive, described once: the schema, the statements, the reads
// and the JSON keys are all made from it. `get` and `set` say how the value is derived from the
// record and put back; `index` tells the band of a counter column to them.
template <typename Record> struct Column {
    std::string_view name;
    ColumnType type;
    bool nullable = false;
    // Where the value goes in JSON: "id", "operator.name", "counters.working_cycles[3]"; empty
    // when it is not shown there.
    std::string_view json;
    Cell (*get)(const Record&, int index) = nullptr;
    void (*set)(Record&, const Cell& cell, int index) = nullptr;
    int index = 0;
    // The schema version that brought the column, for the step that adds it to older archives.
    int since = 1;
};

// The columns of a stored reading, in the order of the table.
[[nodiscard]] std::span<const Column<StoredReading>> readingColumns();

// The columns of a crane's summary row, kept up to date with each reading stored.
[[nodiscard]] std::span<const Column<CraneSummary>> craneColumns();

// Cells read back as the record's types want them; a cell of the wrong kind reads as zero or
// empty.
[[nodiscard]] std::int64_t wholeOf(const Cell& cell);
[[nodiscard]] double realOf(const Cell& cell);
[[nodiscard]] std::string textOf(const Cell& cell);
[[nodiscard]] std::optional<Date> dateOf(const Cell& cell);
[[nodiscard]] Cell dateCell(const std::optional<Date>& date);

} // namespace valta9
