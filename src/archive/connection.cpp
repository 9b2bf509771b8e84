/*
 * Opens the archive's database through Qt's SQL drivers, either SQLite or PostgreSQL, and turns
 * every driver failure into a Problem of a few kinds with a reason for the user. Connection::open
 * calls connect, which checks the driver, builds the connection options, opens the database and
 * runs the per-session settings; for PostgreSQL it first proves that libpq reads the options back
 * exactly as asked, and a refused SQLite read is tried once more in immutable URI mode. A
 * Canceller shared with the connection holds a cancel flag and libpq's cancel object under one
 * mutex. SQLite's progress and busy handlers poll that flag and the deadline set by
 * statementStarts, while a PostgreSQL cancel goes out from a detached thread. copyIn and
 * insertRows load data in bulk through libpq's COPY and SQLite prepared statements, and problemOf,
 * sqliteProblem and postgresReason classify their errors, with cancellation taking precedence over
 * every other kind.
 */
#include "archive/connection.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <map>
#include <thread>

#include <libpq-fe.h>
#include <sqlite3.h>

#include "files/file_kind.h"
#include "files/path_text.h"
#include "text/utf8.h"

namespace valta9::archive {

namespace {

std::int64_t nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// libpq's own quoting of a keyword's value, as Qt quotes the host, database and user.
std::string quoted(const std::string& value) {
    // A backslash or single quote gets a backslash before it, so "it's" becomes 'it\'s'.
    std::string out = "'";
    for (char c : value) {
        if (c == '\\' || c == '\'') {
            out += '\\';
        }
        out += c;
    }
    return out + "'";
}

// TCP keep-alives and a send limit, so that a server that vanishes in the middle of a statement
// is noticed within a minute rather than never; they do not apply to a Unix socket.
const std::vector<std::pair<std::string, std::string>> kPostgresLiveness{
    {"keepalives", "1"},       {"keepalives_idle", "20"},     {"keepalives_interval", "5"},
    {"keepalives_count", "4"}, {"tcp_user_timeout", "40000"},
};

// The keyword/value pairs the connection is asked for, in the order Qt writes them.
std::vector<std::pair<std::string, std::string>> postgresPairs(const ArchiveLocation& at) {
    // The order and the conditions must match checkConnectionText and connect: an empty host,
    // database or user and a port of zero or less are left out.
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!at.host.empty()) {
        pairs.emplace_back("host", at.host);
    }
    if (!at.database.empty()) {
        pairs.emplace_back("dbname", at.database);
    }
    if (!at.user.empty()) {
        pairs.emplace_back("user", at.user);
    }
    if (at.port > 0) {
        pairs.emplace_back("port", std::to_string(at.port));
    }
    pairs.insert(pairs.end(), at.options.begin(), at.options.end());
    pairs.insert(pairs.end(), kPostgresLiveness.begin(), kPostgresLiveness.end());
    return pairs;
}

// Qt joins the keywords into one text for libpq. Each value is quoted the way libpq reads it,
// and the text is read back by libpq itself before it is used: every keyword must come back
// with exactly the value asked for, so that no value can become another keyword.
Result<void> checkConnectionText(const ArchiveLocation& at, const QString& options) {
    // Rebuilds the text the way Qt joins it: host, dbname, user, port, then the options with their
    // ';' separators turned into spaces.
    QString text;
    const auto add = [&](const char* key, const std::string& value) {
        text += QLatin1String(text.isEmpty() ? "" : " ") + QLatin1String(key) + QLatin1String("=") +
                qs(quoted(value));
    };
    if (!at.host.empty()) {
        add("host", at.host);
    }
    if (!at.database.empty()) {
        add("dbname", at.database);
    }
    if (!at.user.empty()) {
        add("user", at.user);
    }
    if (at.port > 0) {
        add("port", std::to_string(at.port));
    }
    QString joined = options;
    joined.replace(QLatin1Char(';'), QLatin1Char(' '));
    text += QLatin1Char(' ') + joined;
    // Qt hands the text over in the system's 8-bit encoding.
    const QByteArray bytes = text.toLocal8Bit();
    const auto refused = [](std::string why) {
        return makeProblem(ProblemKind::BadInput, "Адрес архива не подходит", std::move(why));
    };
    // A character that the local encoding cannot hold would reach libpq changed, so the text must
    // survive a round trip unchanged.
    if (QString::fromLocal8Bit(bytes) != text) {
        return refused("в адресе есть знаки, которых нет в кодировке системы");
    }
    char* error = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(bytes.constData(), &error);
    if (parsed == nullptr) {
        // libpq allocates the error text, so it is copied before PQfreemem.
        std::string why = error != nullptr ? validUtf8(error) : std::string();
        PQfreemem(error);
        return refused("libpq не принимает параметры подключения (" + why + ")");
    }
    std::map<std::string, std::string> got;
    // PQconninfoParse returns every option libpq knows, ending with a null keyword; only those
    // given a value are kept.
    for (PQconninfoOption* o = parsed; o->keyword != nullptr; ++o) {
        if (o->val != nullptr) {
            got[o->keyword] = o->val;
        }
    }
    PQconninfoFree(parsed);
    std::map<std::string, std::string> asked;
    for (const auto& [key, value] : postgresPairs(at)) {
        asked[key] = value;
    }
    // Any keyword added, lost or altered by quoting makes the two maps differ.
    if (got != asked) {
        return refused("параметры подключения дошли бы до libpq не такими, как заданы");
    }
    return {};
}

// Words for the messages of libpq at connection time, which carry no SQLSTATE.
std::string connectReason(const std::string& text) {
    const auto has = [&](const char* part) { return text.find(part) != std::string::npos; };
    // The order of the checks matters, because the first match wins: a message naming SSL or
    // certificates is reported as SSL trouble even when it also says "does not exist".
    if (has("timeout expired")) {
        return "сервер не ответил за отведенное время (connect_timeout)";
    }
    if (has("Connection refused")) {
        return "сервер не принимает подключения по этому адресу";
    }
    if (has("could not translate host name") || has("Name or service not known")) {
        return "не найден сервер с таким именем";
    }
    if (has("No such file or directory")) {
        return "нет сокета сервера по этому пути";
    }
    if (has("password authentication failed") || has("no password supplied") ||
        has("authentication failed")) {
        return "сервер не принял имя пользователя или пароль (проверьте ~/.pgpass)";
    }
    if (has("server does not support SSL") || has("SSL") || has("certificate")) {
        return "не удалось установить защищенное соединение (SSL)";
    }
    if (has("does not exist")) {
        return "нет такой базы данных или такого пользователя";
    }
    if (has("no pg_hba.conf entry") || has("pg_hba.conf rejects") || has("permission denied")) {
        return "сервер не допускает подключение с этого компьютера или этого пользователя";
    }
    if (has("read-only") || has("target_session_attrs") || has("session is not")) {
        return "сервер не подходит по target_session_attrs";
    }
    if (has("Network is unreachable") || has("No route to host")) {
        return "сеть до сервера недоступна";
    }
    return "не удалось подключиться к серверу";
}

ProblemKind connectKind(const std::string& text) {
    if (text.find("authentication") != std::string::npos ||
        text.find("no pg_hba.conf entry") != std::string::npos ||
        text.find("pg_hba.conf rejects") != std::string::npos) {
        return ProblemKind::NoAccess;
    }
    // "does not exist" about a certificate file is not a missing database or user, so it stays
    // Unreachable.
    if (text.find("does not exist") != std::string::npos &&
        text.find("certificate") == std::string::npos) {
        return ProblemKind::NotFound;
    }
    return ProblemKind::Unreachable;
}

std::pair<ProblemKind, std::string> postgresReason(const std::string& state,
                                                   const std::string& text) {
    // The first two characters of an SQLSTATE are its class. Exact codes are tested first, so
    // 57014 and 42501 are not taken by the broader classes 57 and 42.
    const auto cls = state.substr(0, 2);
    if (state == "25006") {
        return {ProblemKind::ReadOnly, "архив доступен только для чтения"};
    }
    if (state == "42501") {
        return {ProblemKind::NoAccess, "у этой учетной записи нет прав на это действие"};
    }
    if (state == "55P03") {
        return {ProblemKind::Busy,
                "другая программа держит нужные данные дольше допустимого (lock_timeout)"};
    }
    if (state == "57014") {
        // 57014 comes both from statement_timeout and from a cancel request; only the server's
        // text tells the two apart.
        return text.find("statement timeout") != std::string::npos
                   ? std::pair{ProblemKind::TimedOut,
                               std::string("запрос выполнялся дольше допустимого "
                                           "(statement_timeout)")}
                   : std::pair{ProblemKind::Cancelled, std::string("запрос прерван")};
    }
    if (state == "40P01" || state == "40001") {
        return {ProblemKind::Busy, "одновременная запись другой программы; повторите"};
    }
    if (state == "53100") {
        return {ProblemKind::NoSpace, "на сервере нет места на диске"};
    }
    if (state == "3D000") {
        return {ProblemKind::NotFound, "нет такой базы данных"};
    }
    if (cls == "28") {
        return {ProblemKind::NoAccess, "сервер не принял имя пользователя или пароль"};
    }
    if (cls == "08" || cls == "57") {
        return {ProblemKind::ConnectionLost, "соединение с сервером прервано"};
    }
    if (cls == "23") {
        return {ProblemKind::Failed, "нарушено ограничение целостности данных"};
    }
    if (cls == "42") {
        return {ProblemKind::Failed, "строение базы не то, которого ждет программа"};
    }
    // Errors without an SQLSTATE, which Qt and libpq raise on a lost connection, are recognised by
    // their text.
    if (text.find("server closed the connection") != std::string::npos ||
        text.find("no connection to the server") != std::string::npos ||
        text.find("terminating connection") != std::string::npos ||
        text.find("could not receive data") != std::string::npos ||
        text.find("could not send data") != std::string::npos ||
        text.find("connection not open") != std::string::npos ||
        text.find("database not open") != std::string::npos) {
        return {ProblemKind::ConnectionLost, "соединение с сервером прервано"};
    }
    return {ProblemKind::Failed, "ошибка базы данных"};
}

std::pair<ProblemKind, std::string> sqliteReason(int code, const std::string& text) {
    // The low byte of an extended result code is its primary code; SQLITE_IOERR_READ (266), for
    // example, becomes SQLITE_IOERR (10). A code of 0 matches no case and falls through to the
    // text checks.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {ProblemKind::Busy, "архив занят другой программой дольше допустимого"};
    case SQLITE_READONLY:
        return {ProblemKind::ReadOnly, "архив доступен только для чтения"};
    case SQLITE_FULL:
        return {ProblemKind::NoSpace, "нет места на диске"};
    case SQLITE_CANTOPEN:
        return {ProblemKind::NoAccess, "не удалось открыть файл архива"};
    case SQLITE_NOTADB:
        return {ProblemKind::WrongKind, "файл не является архивом этой программы"};
    case SQLITE_CORRUPT:
        return {ProblemKind::Damaged, "файл архива поврежден"};
    case SQLITE_IOERR:
        return {ProblemKind::Failed, "ошибка ввода-вывода"};
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return {ProblemKind::NoAccess, "нет доступа"};
    case SQLITE_INTERRUPT:
        return {ProblemKind::Cancelled, "запрос прерван"};
    case SQLITE_CONSTRAINT:
        return {ProblemKind::Failed, "нарушено ограничение целостности данных"};
    default:
        break;
    }
    if (text.find("database not open") != std::string::npos ||
        text.find("Driver not loaded") != std::string::npos) {
        return {ProblemKind::ConnectionLost, "соединение с архивом закрыто"};
    }
    if (text.find("no such table") != std::string::npos ||
        text.find("no such column") != std::string::npos) {
        return {ProblemKind::Failed, "строение базы не то, которого ждет программа"};
    }
    return {ProblemKind::Failed, "ошибка базы данных"};
}

// The path as SQLite reads it in a URI: the characters that end or escape it written as %XX.
std::string sqliteUri(const std::filesystem::path& file) {
    const std::u8string path = std::filesystem::absolute(file).generic_u8string();
    std::string uri = "file:";
    static const char* const kHex = "0123456789ABCDEF";
    for (char8_t c8 : path) {
        const auto c = static_cast<unsigned char>(c8);
        // Only the characters that would end the path or start an escape in a URI, together with
        // control characters, are written in percent form. "/data/a#1.db", for example, becomes
        // "file:/data/a%231.db?immutable=1".
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c == 0x7F) {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

// libpq's connection under Qt's driver; Qt names its type by the struct behind PGconn.
PGconn* postgresHandle(const QSqlDatabase& db) {
    // The handle is read only when Qt reports the expected pointer type; a null result is taken by
    // callers as a closed connection.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_conn*") != 0 &&
                              qstrcmp(handle.typeName(), "PGconn*") != 0)) {
        return nullptr;
    }
    return *static_cast<PGconn* const*>(handle.constData());
}

sqlite3* sqliteHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        return nullptr;
    }
    return *static_cast<sqlite3* const*>(handle.constData());
}

} // namespace

void Canceller::cancel() {
    // The flag is set first, so that SQLite's handlers and sqliteProblem see the cancel even when
    // there is no PostgreSQL request to send.
    m_cancelled.store(true);
    PGcancel* pg = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        pg = static_cast<PGcancel*>(m_postgresCancel);
        // Taking the cancel object under the mutex and clearing it means that only the first
        // cancel sends a request, and the destructor never frees an object the thread is still
        // using.
        m_postgresCancel = nullptr;
    }
    if (pg != nullptr) {
        // libpq sends the request over a connection of its own, which may wait for a server
        // that does not answer: off the caller's thread.
        std::thread([pg] {
            // The thread owns pg and frees it after the request; any error text is dropped.
            char error[256];
            (void)PQcancel(pg, error, sizeof error);
            PQfreeCancel(pg);
        }).detach();
    }
}

int sqliteProgress(void* self) {
    auto* c = static_cast<Connection*>(self);
    // SQLite calls this every 4000 virtual-machine steps (see installSqliteHandlers); a nonzero
    // return interrupts the statement with SQLITE_INTERRUPT.
    if (c->m_canceller->cancelled()) {
        return 1;
    }
    const std::int64_t deadline = c->m_deadline.load();
    // A deadline of zero means no statement has started yet, so nothing times out.
    return deadline > 0 && nowMilliseconds() > deadline ? 1 : 0;
}

int sqliteBusy(void* self, int count) {
    // Waits for another program's lock in short steps, so that a cancel is seen within them.
    auto* c = static_cast<Connection*>(self);
    constexpr int kStepMilliseconds = 20;
    // count is the number of waits already made. With a 5 s lock timeout it gives up at count 250,
    // about 5 s later, and SQLite then returns SQLITE_BUSY; with a 0 s timeout it gives up at
    // once.
    if (c->m_canceller->cancelled() ||
        count * kStepMilliseconds >= c->m_location.lockTimeoutSeconds * 1000) {
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kStepMilliseconds));
    return 1;
}

// The object's address makes the Qt connection name unique, since addDatabase with a name already
// in use would replace that connection.
Connection::Connection(ArchiveLocation location, Access access)
    : m_location(std::move(location)), m_access(access), m_subject("Архив " + m_location.shown()),
      m_name(QStringLiteral("valta9-archive-%1").arg(reinterpret_cast<quintptr>(this), 0, 16)),
      m_canceller(std::make_shared<Canceller>()) {}

Connection::~Connection() {
    {
        // Frees the cancel object only if cancel() has not taken it, under the same mutex.
        const std::lock_guard lock(m_canceller->m_mutex);
        if (m_canceller->m_postgresCancel != nullptr) {
            PQfreeCancel(static_cast<PGcancel*>(m_canceller->m_postgresCancel));
            m_canceller->m_postgresCancel = nullptr;
        }
    }
    m_db.close();
    // The database handle is released before removeDatabase, which Qt expects when no handle still
    // uses the name.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

Result<std::unique_ptr<Connection>> Connection::open(const ArchiveLocation& location,
                                                     Access access) {
    std::unique_ptr<Connection> c(new Connection(location, access));
    if (auto status = c->connect(false); !status) {
        // A WAL archive in a folder this user cannot write is read through SQLite's
        // "immutable" mode: it cannot make the files a shared read needs beside the archive.
        const bool retry = location.engine == ArchiveEngine::Sqlite && access == Access::Read &&
                           (status.problem().kind == ProblemKind::NoAccess ||
                            status.problem().kind == ProblemKind::ReadOnly);
        if (!retry) {
            return status.problem();
        }
        // The retry uses a fresh object, and so a fresh Qt connection name; the first object's
        // destructor removes its own connection.
        c.reset(new Connection(location, access));
        if (auto again = c->connect(true); !again) {
            return again.problem();
        }
    }
    return c;
}

Result<void> Connection::connect(bool immutable) {
    const bool sqlite = m_location.engine == ArchiveEngine::Sqlite;
    const QString driver = sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    if (QCoreApplication::instance() == nullptr) {
        // Qt loads its SQL drivers as plugins through the application object.
        return makeProblem(ProblemKind::NoDriver, m_subject + " недоступен",
                           "программа не создала объект приложения Qt");
    }
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        return makeProblem(ProblemKind::NoDriver, m_subject + " недоступен",
                           sqlite ? "не установлен драйвер SQLite для Qt (пакет "
                                    "libqt6sql6-sqlite)"
                                  : "не установлен драйвер PostgreSQL для Qt (пакет "
                                    "libqt6sql6-psql)");
    }
    // The connection is registered under this object's own name, so that other connections are
    // left alone.
    m_db = QSqlDatabase::addDatabase(driver, m_name);
    if (sqlite) {
        QStringList options;
        if (m_access == Access::Read) {
            options << QStringLiteral("QSQLITE_OPEN_READONLY");
        }
        if (immutable) {
            options << QStringLiteral("QSQLITE_OPEN_URI");
            m_db.setDatabaseName(qs(sqliteUri(m_location.file)));
        } else {
            // The UTF-16 form keeps a non-ASCII path intact on its way into Qt.
            m_db.setDatabaseName(QString::fromStdU16String(m_location.file.u16string()));
        }
        m_db.setConnectOptions(options.join(QLatin1Char(';')));
    } else {
        m_db.setHostName(qs(m_location.host));
        m_db.setPort(m_location.port);
        m_db.setDatabaseName(qs(m_location.database));
        m_db.setUserName(qs(m_location.user));
        QStringList options;
        for (const auto& [key, value] : m_location.options) {
            // The values are quoted like the host, database and user, so that a space or quote
            // inside a value cannot start another keyword.
            options << qs(key + "=" + quoted(value));
        }
        for (const auto& [key, value] : kPostgresLiveness) {
            options << qs(key + "=" + quoted(value));
        }
        const QString joined = options.join(QLatin1Char(';'));
        // The exact text Qt will pass on is checked before it is set.
        if (auto done = checkConnectionText(m_location, joined); !done) {
            return done.problem();
        }
        m_db.setConnectOptions(joined);
    }
    if (!m_db.open()) {
        const QSqlError error = m_db.lastError();
        if (sqlite) {
            // For PostgreSQL the connect-time message carries no SQLSTATE, so it is classified by
            // its text instead.
            return problemOf(error);
        }
        const std::string text = driverText(error);
        return makeProblem(connectKind(text), m_subject + " недоступен", connectReason(text), text);
    }
    if (sqlite) {
        installSqliteHandlers();
        // Opening is lazy: the first read tells whether this is a database at all.
        QSqlQuery probe(m_db);
        // A file that is not a database fails here with SQLITE_NOTADB, which is then reported as
        // the wrong kind of file.
        if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))) {
            return problemOf(probe.lastError());
        }
    } else {
        PGconn* conn = postgresHandle(m_db);
        if (conn != nullptr) {
            const std::lock_guard lock(m_canceller->m_mutex);
            // The cancel object is taken while the connection is known to be good, so that
            // cancel() can use it later from another thread.
            m_canceller->m_postgresCancel = PQgetCancel(conn);
        }
    }
    std::vector<std::string> setup;
    if (sqlite) {
        // A cache of 32 MB keeps the pages a big import touches again and again.
        // The staging tables of an import live in memory, not in a scratch file.
        setup = {"PRAGMA cache_size=-32768", "PRAGMA foreign_keys=ON", "PRAGMA temp_store=MEMORY"};
        if (m_access == Access::Write) {
            // Readers go on while another program writes, and the file stays consistent
            // after a crash.
            setup.emplace_back("PRAGMA synchronous=NORMAL");
        }
    } else {
        // The server's notices ("relation already exists, skipping") are not for the user.
        setup = {"SET client_min_messages TO WARNING",
                 "SET lock_timeout = '" + std::to_string(m_location.lockTimeoutSeconds) + "s'",
                 "SET statement_timeout = '" + std::to_string(m_location.statementTimeoutSeconds) +
                     "s'"};
        if (m_access == Access::Read) {
            setup.emplace_back("SET default_transaction_read_only = on");
        }
    }
    for (const std::string& statement : setup) {
        QSqlQuery query(m_db);
        if (!query.exec(qs(statement))) {
            Problem problem = problemOf(query.lastError());
            // A session setting that fails as a generic error is reported as an unreachable
            // archive.
            if (problem.kind == ProblemKind::Failed) {
                problem.kind = ProblemKind::Unreachable;
            }
            return problem;
        }
    }
    return {};
}

void Connection::installSqliteHandlers() {
    sqlite3* handle = sqliteHandle(m_db);
    if (handle == nullptr) {
        return;
    }
    // Both handlers receive this object, so they read its canceller, deadline and lock timeout.
    sqlite3_progress_handler(handle, 4000, sqliteProgress, this);
    sqlite3_busy_handler(handle, sqliteBusy, this);
}

void Connection::statementStarts() {
    // One deadline covers the whole statement or bulk load; with a timeout of 60 s it is now +
    // 60000 ms.
    m_deadline.store(nowMilliseconds() +
                     static_cast<std::int64_t>(m_location.statementTimeoutSeconds) * 1000);
}

Result<void> Connection::copyIn(const std::string& statement,
                                const std::vector<std::uint8_t>& data) {
    PGconn* conn = postgresHandle(m_db);
    const auto failed = [&](PGresult* result) {
        const char* state =
            result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        std::string text =
            validUtf8(result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(conn));
        // libpq's messages span several lines; they are flattened into one line for the Problem.
        for (char& c : text) {
            c = c == '\n' ? ' ' : c;
        }
        Problem problem = postgresProblem(state != nullptr ? state : "",
                                          QString::fromStdString(text).simplified().toStdString());
        // A broken connection is reported as lost whatever the SQLSTATE, unless the user
        // cancelled.
        if (problem.kind != ProblemKind::Cancelled && PQstatus(conn) == CONNECTION_BAD) {
            problem.kind = ProblemKind::ConnectionLost;
            problem.reason = "соединение с сервером прервано";
        }
        return problem;
    };
    if (conn == nullptr) {
        return makeProblem(ProblemKind::ConnectionLost, m_subject, "соединение с архивом закрыто");
    }
    statementStarts();
    PGresult* result = PQexec(conn, statement.c_str());
    // Anything other than the COPY IN state means the statement itself failed, and no data is
    // sent.
    if (PQresultStatus(result) != PGRES_COPY_IN) {
        Problem problem = failed(result);
        PQclear(result);
        return problem;
    }
    PQclear(result);
    constexpr std::size_t kChunk = 1 << 20;
    bool sent = true;
    // Data goes out in 1 MiB chunks and stops at the first failed send; 2.5 MiB, for example, goes
    // as 1, 1 and 0.5 MiB.
    for (std::size_t at = 0; at < data.size() && sent; at += kChunk) {
        const std::size_t n = std::min(kChunk, data.size() - at);
        sent = PQputCopyData(conn, reinterpret_cast<const char*>(data.data() + at),
                             static_cast<int>(n)) == 1;
    }
    // Ending with an error text makes the server abort the COPY instead of keeping a partial load.
    if (PQputCopyEnd(conn, sent ? nullptr : "the program stopped sending") != 1) {
        sent = false;
    }
    std::optional<Problem> problem;
    // Every result must be read until null before the connection takes another command; only the
    // first failure is kept.
    while ((result = PQgetResult(conn)) != nullptr) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK && !problem) {
            problem = failed(result);
        }
        PQclear(result);
    }
    if (!sent && !problem) {
        // If sending failed and the server returned no error, the connection's own message is
        // used.
        problem = failed(nullptr);
    }
    if (problem) {
        return *problem;
    }
    return {};
}

Result<void> Connection::insertRows(const std::string& statement, std::size_t rows,
                                    const RowBinder& bind) {
    sqlite3* handle = sqliteHandle(m_db);
    if (handle == nullptr) {
        return makeProblem(ProblemKind::ConnectionLost, m_subject, "соединение с архивом закрыто");
    }
    const auto failed = [&](int code) {
        return sqliteProblem(code, validUtf8(sqlite3_errmsg(handle)));
    };
    statementStarts();
    sqlite3_stmt* insert = nullptr;
    if (const int code = sqlite3_prepare_v2(handle, statement.c_str(), -1, &insert, nullptr);
        code != SQLITE_OK) {
        return failed(code);
    }
    std::optional<Problem> problem;
    for (std::size_t row = 0; row < rows && !problem; ++row) {
        // The binder fills the parameters of the given row; reset and clear_bindings afterwards
        // make sure no value is left over into the next row.
        bind(insert, row);
        if (const int code = sqlite3_step(insert); code != SQLITE_DONE) {
            problem = failed(code);
        }
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    // The statement is finalized on both success and failure; rows stepped before the failing one
    // are not undone here.
    sqlite3_finalize(insert);
    if (problem) {
        return *problem;
    }
    return {};
}

std::string driverText(const QSqlError& error) {
    // The database's own text is preferred, with Qt's driver text as the fallback.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty()) {
        text = error.driverText().trimmed();
    }
    // libpq's messages run over several lines ("FATAL: ...\nDETAIL: ...").
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return validUtf8(text.simplified().toStdString());
}

Problem Connection::problemOf(const QSqlError& error) const {
    std::string text = driverText(error);
    if (m_location.engine == ArchiveEngine::Sqlite) {
        bool ok = false;
        // For SQLite the native code is the numeric result code; text that does not parse gives 0,
        // which leaves classification to the message.
        const int code = error.nativeErrorCode().toInt(&ok);
        return sqliteProblem(ok ? code : 0, std::move(text));
    }
    return postgresProblem(error.nativeErrorCode().toStdString(), std::move(text));
}

Problem Connection::sqliteProblem(int code, std::string text) const {
    // A cancel outranks whatever error the interrupted call produced.
    if (m_canceller->cancelled()) {
        return makeProblem(ProblemKind::Cancelled, m_subject, "работа с архивом прервана");
    }
    auto [kind, reason] = sqliteReason(code, text);
    // This program interrupts SQLite only for a statement over its time, when not cancelled.
    if (kind == ProblemKind::Cancelled) {
        kind = ProblemKind::TimedOut;
        reason = "запрос выполнялся дольше допустимого";
    }
    return makeProblem(kind, m_subject, std::move(reason), std::move(text));
}

Problem Connection::postgresProblem(std::string_view state, std::string text) const {
    // A cancel request makes the server fail the statement, which is reported as the user's cancel
    // rather than as a timeout.
    if (m_canceller->cancelled()) {
        return makeProblem(ProblemKind::Cancelled, m_subject, "работа с архивом прервана");
    }
    auto [kind, reason] = postgresReason(std::string(state), text);
    return makeProblem(kind, m_subject, std::move(reason), std::move(text));
}

} // namespace valta9::archive
