#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <optional>
#include <string>
#include <string_view>

#include "archive/archive_problem.h"

namespace valta9::archive {

// Runs statements on one connection and words a failure as the archive's problem, naming the
// archive and the database's own reason.
class SqlRun {
public:
    SqlRun(QSqlDatabase& db, std::string shownLocation)
        : m_db(db), m_shown(std::move(shownLocation)) {}

    [[nodiscard]] std::optional<ArchiveProblem> exec(std::string_view sql);
    [[nodiscard]] std::optional<ArchiveProblem> exec(QSqlQuery& query, std::string_view sql);
    // Runs a query already prepared and bound.
    [[nodiscard]] std::optional<ArchiveProblem> exec(QSqlQuery& query);
    [[nodiscard]] std::optional<ArchiveProblem> prepare(QSqlQuery& query, std::string_view sql);

    [[nodiscard]] ArchiveProblem failure(const QSqlQuery& query) const;
    [[nodiscard]] QSqlDatabase& db() { return m_db; }
    [[nodiscard]] const std::string& shown() const { return m_shown; }

private:
    QSqlDatabase& m_db;
    std::string m_shown;
};

// A transaction begun by the caller: rolled back when it goes out of scope uncommitted, so that
// an early return leaves nothing half written.
class Transaction {
public:
    explicit Transaction(SqlRun& run) : m_run(run) {}
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    [[nodiscard]] std::optional<ArchiveProblem> commit();

private:
    SqlRun& m_run;
    bool m_open = true;
};

} // namespace valta9::archive
