/*
 * Gathers rows in memory and moves them into a temporary table of the connection. open creates the
 * table the first time and empties it, add appends rows in column order, and send writes
 * everything gathered since open. On PostgreSQL send uses one binary COPY built by binaryCopy. On
 * SQLite it uses insertRows with one prepared insert, whose callback binds one row per call.
 */
#include "archive/staging.h"

#include <QByteArray>
#include <bit>
#include <cstring>
#include <sqlite3.h>

#include "archive/schema.h"

namespace valta9::archive {

namespace {

// Writes the lowest `bytes` bytes of value, most significant first; for example 0x0102 with bytes
// 2 gives 01 02.
void putBigEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// A field as binary COPY carries it: a 4-byte big-endian length, then the bytes themselves.
void putField(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
    putBigEndian(out, static_cast<std::uint32_t>(size), 4);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

} // namespace

Result<void> Staging::open(SqlRun& run) {
    // Rows left over from an earlier use are dropped, so send writes only the rows added after
    // this open.
    m_rows.clear();
    const Dialect& d = dialectOf(run.connection().engine());
    std::string columns;
    for (const StagedColumn& c : m_columns) {
        // Byte columns become BYTEA or BLOB by engine. Id columns are declared as plain BIGINT
        // because the staged rows carry their values.
        columns +=
            (columns.empty() ? "" : ", ") + c.name + " " +
            (c.bytes ? std::string(d.postgres ? "BYTEA" : "BLOB")
                     : (c.type == ColumnType::Id ? std::string("BIGINT") : d.typeOf(c.type)));
    }
    // The temporary table lasts as long as the connection, so later batches reuse it and only
    // empty it.
    if (auto done = run.exec("CREATE TEMP TABLE IF NOT EXISTS " + m_table + " (" + columns + ")");
        !done) {
        return done.problem();
    }
    // SQLite has no TRUNCATE statement, so it empties the table with DELETE FROM.
    return run.exec(std::string(d.postgres ? "TRUNCATE " : "DELETE FROM ") + m_table);
}

void Staging::add(std::vector<Staged> row) {
    m_rows.push_back(std::move(row));
}

std::vector<std::uint8_t> Staging::binaryCopy() const {
    std::vector<std::uint8_t> out;
    // The fixed 11-byte signature that PostgreSQL's binary COPY format begins with.
    static constexpr std::uint8_t kSignature[] = {'P',  'G',  'C',  'O',  'P', 'Y',
                                                  '\n', 0xFF, '\r', '\n', 0};
    for (const std::uint8_t byte : kSignature) {
        out.push_back(byte);
    }
    putBigEndian(out, 0, 4); // flags
    putBigEndian(out, 0, 4); // header extension
    for (const auto& row : m_rows) {
        // Each row starts with its field count as 16 bits.
        putBigEndian(out, row.size(), 2);
        for (std::size_t i = 0; i < row.size(); ++i) {
            const Staged& value = row[i];
            const ColumnType type = m_columns[i].type;
            if (std::holds_alternative<std::monostate>(value)) {
                putBigEndian(out, 0xFFFFFFFFu, 4); // null
            } else if (const auto* bytes = std::get_if<std::span<const std::uint8_t>>(&value)) {
                putField(out, bytes->data(), bytes->size());
            } else if (const auto* text = std::get_if<std::string>(&value)) {
                putField(out, text->data(), text->size());
            } else if (const auto* whole = std::get_if<std::int64_t>(&value)) {
                // The width comes from the column's type, not from the value: 5 in an Integer
                // column is sent as length 4 and then 00 00 00 05, in a BigInteger or Id column as
                // 8 bytes.
                const bool wide = type == ColumnType::BigInteger || type == ColumnType::Id;
                putBigEndian(out, wide ? 8 : 4, 4);
                putBigEndian(out, static_cast<std::uint64_t>(*whole), wide ? 8 : 4);
            } else {
                // Only a double remains here, sent as its 8 IEEE bytes, most significant first.
                putBigEndian(out, 8, 4);
                putBigEndian(out, std::bit_cast<std::uint64_t>(std::get<double>(value)), 8);
            }
        }
    }
    putBigEndian(out, 0xFFFF, 2); // the end
    return out;
}

Result<void> Staging::send(SqlRun& run) {
    // With no rows, no statement is run at all.
    if (m_rows.empty()) {
        return {};
    }
    std::string names;
    for (const StagedColumn& c : m_columns) {
        names += (names.empty() ? "" : ", ") + c.name;
    }
    if (run.connection().engine() == ArchiveEngine::Postgres) {
        return run.connection().copyIn(
            "COPY " + m_table + " (" + names + ") FROM STDIN (FORMAT binary)", binaryCopy());
    }
    std::string marks;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        marks += i == 0 ? "?" : ", ?";
    }
    // insertRows steps the one prepared statement once per row index from 0 to m_rows.size() - 1,
    // calling the lambda each time to bind that row.
    return run.connection().insertRows(
        "INSERT INTO " + m_table + " (" + names + ") VALUES (" + marks + ")", m_rows.size(),
        [this](void* statement, std::size_t at) {
            auto* insert = static_cast<sqlite3_stmt*>(statement);
            const auto& row = m_rows[at];
            for (std::size_t i = 0; i < row.size(); ++i) {
                // SQLite numbers its parameters from 1.
                const int slot = static_cast<int>(i) + 1;
                const Staged& value = row[i];
                // The rows outlive the statement's step: SQLite need not copy them.
                if (const auto* whole = std::get_if<std::int64_t>(&value)) {
                    sqlite3_bind_int64(insert, slot, *whole);
                } else if (const auto* real = std::get_if<double>(&value)) {
                    sqlite3_bind_double(insert, slot, *real);
                } else if (const auto* text = std::get_if<std::string>(&value)) {
                    sqlite3_bind_text(insert, slot, text->data(), static_cast<int>(text->size()),
                                      SQLITE_STATIC);
                } else if (const auto* bytes = std::get_if<std::span<const std::uint8_t>>(&value)) {
                    sqlite3_bind_blob(insert, slot, bytes->data(), static_cast<int>(bytes->size()),
                                      SQLITE_STATIC);
                } else {
                    // The empty alternative binds as NULL.
                    sqlite3_bind_null(insert, slot);
                }
            }
        });
}

} // namespace valta9::archive
