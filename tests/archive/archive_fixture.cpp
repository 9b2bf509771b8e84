/*
 * Gives each archive test a fresh SQLite file or PostgreSQL database, and helpers that reach it
 * without going through the archive code. For PostgreSQL, SetUp reads the server's socket folder
 * from the URL in VALTA9_TEST_POSTGRES and creates a uniquely named database over a short-lived
 * admin connection. TearDown closes the test's raw connection and then drops that database with
 * force. rawQuery opens one named raw connection on its first call and reuses it until TearDown;
 * owner sessions and ownerExec open connections under their own names and remove them when done.
 * runCli and cli start the command-line program in an isolated environment and collect its exit
 * code and output.
 */
#include "archive_fixture.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "archive/archive_location.h"

namespace valta9::test {

namespace {

// "postgresql://valta9@%2Ftmp%2Fvalta9-pg-1234/valta9" gives "/tmp/valta9-pg-1234".
std::string serverFolder(const std::string& url) {
    // at is the '@' and slash is the first '/' after it, the one before the database name, so the
    // substring is just the encoded host part.
    const auto at = url.find('@');
    const auto slash = url.find('/', at);
    std::string folder = url.substr(at + 1, slash - at - 1);
    // Only the upper-case "%2F" escape is decoded, and every other escape is left as it is; each
    // search starts again from the beginning of the shortened string.
    for (auto pos = folder.find("%2F"); pos != std::string::npos; pos = folder.find("%2F")) {
        folder.replace(pos, 3, "/");
    }
    return folder;
}

// A host that is a folder path makes libpq connect through the Unix socket in that folder, so no
// password or TCP port is involved.
QSqlDatabase postgres(const QString& name, const std::string& folder, const std::string& db) {
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    c.setHostName(QString::fromStdString(folder));
    c.setUserName(QStringLiteral("valta9"));
    c.setDatabaseName(QString::fromStdString(db));
    return c;
}

} // namespace

// Empty when the variable is unset or set to an empty string.
std::string postgresFolder() {
    const char* url = std::getenv("VALTA9_TEST_POSTGRES");
    return url != nullptr && *url != '\0' ? serverFolder(url) : std::string();
}

// Reverses serverFolder's decoding, so "/tmp/pg" becomes "%2Ftmp%2Fpg"; the search resumes at the
// inserted "%2F", which holds no '/', so every slash is replaced exactly once.
std::string encodedFolder(const std::string& folder) {
    std::string host = folder;
    for (auto pos = host.find('/'); pos != std::string::npos; pos = host.find('/', pos)) {
        host.replace(pos, 1, "%2F");
    }
    return host;
}

CliRun runCli(const std::vector<std::string>& args, const std::filesystem::path& home,
              int limitMs) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and XDG_DATA_HOME point into `home` so the default archive resolves there;
    // VALTA9_ARCHIVE is removed because an environment location wins over the default; LC_ALL pins
    // the program's text output.
    env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((home / "data").string()));
    env.insert(QStringLiteral("HOME"), QString::fromStdString(home.string()));
    env.remove(QStringLiteral("VALTA9_ARCHIVE"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    QStringList list;
    for (const std::string& a : args) {
        list << QString::fromStdString(a);
    }
    process.start(QStringLiteral(VALTA9_CLI_PATH), list);
    CliRun r;
    // On timeout the process is killed and reaped before QProcess is destroyed; r keeps code -1
    // and empty output.
    if (!process.waitForFinished(limitMs)) {
        process.kill();
        process.waitForFinished(5000);
        ADD_FAILURE() << "valta9-cli did not end within " << limitMs << " ms";
        return r;
    }
    // A crash or kill gives -1, which no normal exit code is confused with.
    r.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = process.readAllStandardOutput().toStdString();
    r.err = process.readAllStandardError().toStdString();
    return r;
}

// Passed to INSTANTIATE_TEST_SUITE_P so that test names end in "sqlite" or "postgres".
std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Sqlite ? "sqlite" : "postgres";
}

void ArchiveFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    // Qt connection names are global to the process, so a counter shared by every test keeps them
    // apart; PostgreSQL tests advance it a second time for the database name.
    static std::atomic<int> counter{0};
    m_rawConnection = QStringLiteral("raw-%1").arg(counter++);
    if (GetParam() == Engine::Sqlite) {
        return;
    }
    const char* url = std::getenv("VALTA9_TEST_POSTGRES");
    ASSERT_TRUE(url != nullptr && *url != '\0')
        << "run through ctest, whose fixture starts the PostgreSQL server";
    m_serverFolder = serverFolder(url);
    // The pid keeps parallel test processes on the same server apart. The name goes into SQL
    // unquoted, so it holds only lower-case letters, digits and underscores.
    m_database = "archive_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    {
        QSqlDatabase admin = postgres(m_rawConnection + "-admin", m_serverFolder, "valta9");
        ASSERT_TRUE(admin.open()) << admin.lastError().text().toStdString();
        QSqlQuery create(admin);
        ASSERT_TRUE(create.exec(QString::fromStdString("CREATE DATABASE " + m_database)))
            << create.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(m_rawConnection + "-admin");
}

void ArchiveFixture::TearDown() {
    // The raw connection is closed first so that none of the test's own sessions stays in the
    // database that is about to be dropped.
    if (QSqlDatabase::contains(m_rawConnection)) {
        QSqlDatabase::database(m_rawConnection, false).close();
        QSqlDatabase::removeDatabase(m_rawConnection);
    }
    // m_database is empty when SetUp stopped before creating it, so there is nothing to drop.
    if (GetParam() == Engine::Postgres && !m_database.empty()) {
        {
            QSqlDatabase admin = postgres(m_rawConnection + "-admin", m_serverFolder, "valta9");
            if (admin.open()) {
                QSqlQuery drop(admin);
                (void)drop.exec(
                    QString::fromStdString("DROP DATABASE " + m_database + " WITH (FORCE)"));
            }
        }
        QSqlDatabase::removeDatabase(m_rawConnection + "-admin");
    }
}

std::string ArchiveFixture::locationText(const std::string& user, const std::string& query) const {
    if (GetParam() == Engine::Sqlite) {
        return (folder() / "archive.sqlite").string();
    }
    return "postgresql://" + user + "@" + encodedFolder(m_serverFolder) + "/" + m_database +
           (query.empty() ? "" : "?" + query);
}

// ASSERT macros in a void helper return only from the helper, not from the calling test.
void ArchiveFixture::ownerExec(const QString& sql) const {
    ASSERT_EQ(GetParam(), Engine::Postgres);
    const QString name = m_rawConnection + "-owner";
    {
        QSqlDatabase db = postgres(name, m_serverFolder, m_database);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}

// Keeps the connection name, not the handle, so the destructor can close and remove it; a failed
// open is recorded, and each later exec then fails too.
OwnerSession::OwnerSession(QSqlDatabase db) : m_name(db.connectionName()) {
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
}

// Closing ends the session, so any transaction it left open is rolled back and the locks it held
// are released.
OwnerSession::~OwnerSession() {
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

bool OwnerSession::exec(const QString& sql) {
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    const bool ok = query.exec(sql);
    EXPECT_TRUE(ok) << sql.toStdString() << ": " << query.lastError().text().toStdString();
    return ok;
}

// `name` must differ from every live connection, because addDatabase with an existing name
// replaces that connection.
std::unique_ptr<OwnerSession> ArchiveFixture::ownerSession(const QString& name) const {
    if (GetParam() == Engine::Sqlite) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QString::fromStdString((folder() / "archive.sqlite").string()));
        return std::make_unique<OwnerSession>(db);
    }
    return std::make_unique<OwnerSession>(postgres(name, m_serverFolder, m_database));
}

std::unique_ptr<OwnerSession> ArchiveFixture::holdCraneRow(const QString& name,
                                                           const QString& crane,
                                                           const QString& recorder) const {
    // BEGIN leaves the insert uncommitted for as long as the returned session lives, so another
    // writer that reaches this crane's summary row waits, as the push test depends on.
    auto holder = ownerSession(name);
    EXPECT_TRUE(holder->exec(QStringLiteral("BEGIN")));
    EXPECT_TRUE(holder->exec(
        QStringLiteral("INSERT INTO crane_summaries (crane_number, recorder_number, readings, "
                       "latest_id, state, counters_reset, max_overload, service_life_end_year) "
                       "VALUES ('%1', '%2', 0, 0, 'unknown', 0, 0, 0)")
            .arg(crane, recorder)));
    return holder;
}

// Polls every 100 ms through the raw connection, which is not itself waiting; stderr is drained
// each round so the caller can show it; returns false once the process has ended.
bool ArchiveFixture::waitForALockWait(QProcess& process, QByteArray& err) const {
    while (process.state() != QProcess::NotRunning) {
        if (rawQuery(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                    "current_database() AND wait_event_type = 'Lock'"))
                .toInt() > 0) {
            return true;
        }
        process.waitForFinished(100);
        err += process.readAllStandardError();
    }
    return false;
}

// Terminates every session in the test's database except the raw connection running this query;
// COUNT makes the result a single row.
void ArchiveFixture::cutConnections() const {
    rawQuery(QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE "
                            "datname = current_database() AND pid <> pg_backend_pid()"));
}

// The program's HOME is the test's temporary folder.
CliRun ArchiveFixture::cli(const std::vector<std::string>& args, int limitMs) const {
    return runCli(args, folder(), limitMs);
}

// A failure to open is recorded and gives nullptr, so callers check the result with ASSERT_TRUE.
std::unique_ptr<archive::Archive> ArchiveFixture::openArchive(archive::Access access) const {
    auto location = archive::parseArchiveLocation(locationText());
    EXPECT_TRUE(location.ok());
    auto opened = archive::Archive::open(*location, access, stamp());
    if (!opened) {
        ADD_FAILURE() << opened.problem().message();
        return nullptr;
    }
    return std::move(opened).value();
}

// A fixed user, host, version and clock, so the provenance stored by the fixture is the same in
// every run.
archive::Stamp ArchiveFixture::stamp() {
    return {"engineer", "laptop-7", "9.9", [] { return std::string("2026-12-01T10:00:00+03:00"); }};
}

std::filesystem::path ArchiveFixture::folder() const {
    return std::filesystem::path(m_dir.path().toStdString());
}

std::filesystem::path ArchiveFixture::writeFile(const std::string& name,
                                                const std::vector<std::uint8_t>& bytes) const {
    const auto path = folder() / name;
    // The temporary stream is flushed and closed at the end of this statement, before the path is
    // returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

QVariant ArchiveFixture::rawQuery(const QString& sql, const QVariantList& bound) const {
    QSqlDatabase db;
    if (QSqlDatabase::contains(m_rawConnection)) {
        db = QSqlDatabase::database(m_rawConnection);
    } else if (GetParam() == Engine::Sqlite) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_rawConnection);
        db.setDatabaseName(QString::fromStdString((folder() / "archive.sqlite").string()));
    } else {
        db = postgres(m_rawConnection, m_serverFolder, m_database);
    }
    // The isOpen check keeps a reused connection from being reopened.
    if (!db.isOpen() && !db.open()) {
        ADD_FAILURE() << db.lastError().text().toStdString();
        return {};
    }
    QSqlQuery query(db);
    // Statements that cannot be prepared (CREATE TABLE on PostgreSQL) run as they are.
    const bool ran = bound.isEmpty() ? query.exec(sql) : [&] {
        query.prepare(sql);
        for (const QVariant& value : bound) {
            query.addBindValue(value);
        }
        return query.exec();
    }();
    if (!ran) {
        ADD_FAILURE() << query.lastError().text().toStdString();
        return {};
    }
    // COUNT(*) always gives one row; a query that gives no row yields an invalid QVariant, whose
    // toInt() is 0.
    return query.next() ? query.value(0) : QVariant();
}

} // namespace valta9::test
