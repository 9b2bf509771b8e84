#pragma once

#include <QSqlQuery>
#include <QVariant>
#include <optional>
#include <string>
#include <string_view>

#include "archive/connection.h"
#include "readings/columns.h"

namespace valta9::archive {

// Runs statements on one connection, each within the statement timeout, and words a failure as
// the connection's problem.
class SqlRun {
public:
    explicit SqlRun(Connection& connection) : m_connection(connection) {}

    [[nodiscard]] Result<void> exec(std::string_view sql);
    [[nodiscard]] Result<void> exec(QSqlQuery& query, std::string_view sql);
    // Runs a query already prepared and bound.
    [[nodiscard]] Result<void> exec(QSqlQuery& query);
    [[nodiscard]] Result<void> prepare(QSqlQuery& query, std::string_view sql);
    // A query made ready on this connection, forward only.
    [[nodiscard]] QSqlQuery query();

    [[nodiscard]] Problem failure(const QSqlQuery& query) const;
    [[nodiscard]] Connection& connection() { return m_connection; }

private:
    Connection& m_connection;
};

// A transaction begun by the caller: rolled back when it goes out of scope uncommitted, so that
// an early return leaves nothing half written.
class Transaction {
public:
    explicit Transaction(SqlRun& run) : m_run(run) {}
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    [[nodiscard]] Result<void> commit();

private:
    SqlRun& m_run;
    bool m_open = true;
};

// A cell as the driver binds it, typed by its column so that a missing value is a typed null.
[[nodiscard]] QVariant variantOf(const Cell& cell, ColumnType type);
// A value read back as the cell its column keeps.
[[nodiscard]] Cell cellOf(const QVariant& value, ColumnType type);

} // namespace valta9::archive
