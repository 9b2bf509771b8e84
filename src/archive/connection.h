#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_location.h"
#include "result/result.h"

namespace valta9::archive {

// UTF-8 text as Qt takes it, for statements and bound values.
[[nodiscard]] inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Whether a command may change the archive: one that only reads opens it read-only, never
// creates or migrates it, and so serves a read-only login, a standby or a read-only folder.
enum class Access { Read, Write };

// Stops what a connection is doing from another thread: the statement under way fails at once
// and every later one too, and nothing half done is committed. Safe to use after the connection
// has closed.
class Canceller {
public:
    void cancel();
    [[nodiscard]] bool cancelled() const { return m_cancelled.load(); }

private:
    friend class Connection;
    std::atomic<bool> m_cancelled{false};
    std::mutex m_mutex;
    void* m_postgresCancel = nullptr; // libpq's PGcancel of the open connection
};

// One connection to an archive on the thread that opened it, with the engine's settings, the
// waits bounded (lock_timeout, statement_timeout) and the database's problems put in words.
class Connection {
public:
    [[nodiscard]] static Result<std::unique_ptr<Connection>> open(const ArchiveLocation& location,
                                                                  Access access);

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    [[nodiscard]] QSqlDatabase& db() { return m_db; }
    [[nodiscard]] ArchiveEngine engine() const { return m_location.engine; }
    [[nodiscard]] Access access() const { return m_access; }
    [[nodiscard]] const ArchiveLocation& location() const { return m_location; }
    // "Архив <location>", the subject of every message about it.
    [[nodiscard]] const std::string& subject() const { return m_subject; }
    [[nodiscard]] std::shared_ptr<Canceller> canceller() const { return m_canceller; }

    // A failed statement or connection in words for the user, the driver's own text after it.
    [[nodiscard]] Problem problemOf(const QSqlError& error) const;
    // The same from SQLite's result code or PostgreSQL's SQLSTATE and the driver's text; a
    // cancelled connection is told as cancelled whatever the driver says.
    [[nodiscard]] Problem sqliteProblem(int code, std::string text) const;
    [[nodiscard]] Problem postgresProblem(std::string_view state, std::string text) const;
    // Called before each statement: SQLite's statements are stopped by this program once they
    // take longer than the statement timeout, PostgreSQL's by the server.
    void statementStarts();
    // PostgreSQL: runs "COPY ... FROM STDIN (FORMAT binary)" with the data, through libpq on the
    // driver's own connection, inside the transaction under way.
    [[nodiscard]] Result<void> copyIn(const std::string& statement,
                                      const std::vector<std::uint8_t>& data);
    // SQLite: runs one insert statement for each row of values, bound through SQLite itself on
    // the driver's own connection: Qt's binding costs more than SQLite's work for many rows.
    using RowBinder = std::function<void(void* statement, std::size_t row)>;
    [[nodiscard]] Result<void> insertRows(const std::string& statement, std::size_t rows,
                                          const RowBinder& bind);

private:
    Connection(ArchiveLocation location, Access access);
    [[nodiscard]] Result<void> connect(bool immutable);
    void installSqliteHandlers();

    ArchiveLocation m_location;
    Access m_access;
    std::string m_subject;
    QString m_name;
    QSqlDatabase m_db;
    std::shared_ptr<Canceller> m_canceller;
    std::atomic<std::int64_t> m_deadline{0}; // steady-clock milliseconds; SQLite only
    friend int sqliteProgress(void*);
    friend int sqliteBusy(void*, int);
};

// The database's own text of an error, for the brackets after the reason.
[[nodiscard]] std::string driverText(const QSqlError& error);

} // namespace valta9::archive
