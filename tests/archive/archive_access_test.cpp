// Who may read and write an archive, and what is never done to it: an SQLite file is an input
// like the dump, another program's database is left alone, a read-only folder, login or database
// still answers every question, and a connection takes exactly the address given.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "archive/archive.h"
#include "archive_fixture.h"
#include "sample_dump.h"

namespace valta9::test {
namespace {

namespace fs = std::filesystem;

// Returns the file's SHA-256 as hex, or "missing" when the file cannot be opened. A comparison
// taken before and after a command therefore also fails when the file has vanished.
std::string hashOf(const fs::path& file) {
    QFile f(QString::fromStdString(file.string()));
    if (!f.open(QIODevice::ReadOnly)) {
        return "missing";
    }
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
}

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(sample::writeFile(path, bytes));
}

// A folder of its own with an SQLite archive of three readings of crane 7 in it.
class SqliteArchiveFile : public ::testing::Test {
protected:
    // Writes three generated readings of crane 7 (k = 0, 1, 2) as c7_0.drn to c7_2.drn and stores
    // them with a single "archive add" call whose --archive option comes last. A non-zero exit
    // stops the test and prints the CLI's stderr.
    void SetUp() override {
        // QTemporaryDir makes its folder in its constructor; if that failed, every path built
        // below would point nowhere.
        ASSERT_TRUE(m_dir.isValid());
        m_home = m_dir.path().toStdString();
        m_archive = m_home / "archive.sqlite";
        std::vector<std::string> add{"archive", "add"};
        for (int k = 0; k < 3; ++k) {
            const auto file = m_home / ("c7_" + std::to_string(k) + ".drn");
            writeBytes(file, sample::generateCraneReading(7, k).bytes);
            add.push_back(file.string());
        }
        add.insert(add.end(), {"--archive", m_archive.string()});
        const CliRun r = runCli(add, m_home);
        ASSERT_EQ(r.code, 0) << r.err;
    }
    // Every command in these tests goes through here, so each one is given the same folder that
    // SetUp used.
    [[nodiscard]] CliRun cli(const std::vector<std::string>& args) const {
        return runCli(args, m_home);
    }

    // By default QTemporaryDir removes the folder and its contents when the fixture is destroyed
    // after each test.
    QTemporaryDir m_dir;
    fs::path m_home;
    fs::path m_archive;
};

// The archive in use, however it is reached, is never replaced by what a command writes.
TEST_F(SqliteArchiveFile, NoCommandWritesOverTheArchive) {
    // Three more names lead to the archive: a symbolic link, a hard link and a symbolic link named
    // frames.csv. The hard link shares the file's data, so a write through it would change the
    // archive itself.
    const auto link = m_home / "link.sqlite";
    fs::create_symlink(m_archive, link);
    const auto hard = m_home / "hard.sqlite";
    fs::create_hard_link(m_archive, hard);
    fs::create_symlink(m_archive, m_home / "frames.csv");
    // The hash is taken once, after the links exist. A byte changed by any earlier case therefore
    // also fails every later case.
    const std::string before = hashOf(m_archive);
    const std::string dump = (m_home / "c7_0.drn").string();
    // Each case's output path is the archive, resolves to it, or is its "-wal" journal name. The
    // case name is printed with every failed expectation.
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"get_over_the_archive",
         {"archive", "get", "1", "-o", m_archive.string(), "--archive", m_archive.string()}},
        {"get_through_a_link",
         {"archive", "get", "1", "-o", link.string(), "--archive", m_archive.string()}},
        {"get_through_a_hard_link",
         {"archive", "get", "1", "-o", hard.string(), "--archive", m_archive.string()}},
        {"report_over_the_archive",
         {"report", "resource", dump, "-o", m_archive.string(), "--archive", m_archive.string()}},
        {"export_through_a_link_named_csv",
         {"export", "frames", dump, "-o", (m_home / "frames.csv").string()}},
        {"get_over_its_journal",
         {"archive", "get", "1", "-o", m_archive.string() + "-wal", "--archive",
          m_archive.string()}},
    };
    // Every case must exit with 2, print the expected message on stderr and leave the archive's
    // hash unchanged.
    for (const auto& c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.code, 2) << c.name;
        EXPECT_NE(r.err.find("базы данных"), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(hashOf(m_archive), before) << c.name;
    }
    // Checked after all cases: no temporary file named after the journal may be left in the
    // folder.
    EXPECT_FALSE(fs::exists(m_archive.string() + "-wal.tmp"));
    // The unchanged bytes must also still be a usable archive, so a read command must exit with 0.
    EXPECT_EQ(cli({"archive", "cranes", "--archive", m_archive.string()}).code, 0);
}

// Each name is passed as the archive address. It must be refused with exit 2, stdout must report
// nothing as added, and stderr must carry the address refusal. The names are SQLite's in-memory
// name, a file: URI asking for memory, an upper-case FILE: prefix and an empty name.
TEST_F(SqliteArchiveFile, SqliteSpecialNamesAreRefused) {
    const std::string dump = (m_home / "c7_0.drn").string();
    for (const std::string& name :
         {std::string(":memory:"), std::string("file:a.sqlite?mode=memory"),
          std::string("FILE:a.sqlite"), std::string("")}) {
        const CliRun r = cli({"archive", "add", dump, "--archive", name});
        EXPECT_EQ(r.code, 2) << name;
        EXPECT_EQ(r.out.find("Добавлено"), std::string::npos) << "nothing told as added: " << name;
        EXPECT_NE(r.err.find("Адрес архива не подходит"), std::string::npos) << r.err;
    }
}

// For each case a fresh SQLite file is made with the case's statement plus a table "other". Then a
// writing command and a reading command must both be refused with exit 2, and the file's bytes
// must stay as they were.
TEST_F(SqliteArchiveFile, AnotherProgramsDatabaseIsLeftUntouched) {
    const struct {
        const char* name;
        const char* sql;
    } cases[] = {
        {"unrelated_tables", "CREATE TABLE notes (text TEXT)"},
        {"a_readings_table_of_its_own", "CREATE TABLE readings (id INTEGER, what TEXT)"},
        {"an_application_id_of_its_own", "PRAGMA application_id = 42"},
    };
    for (const auto& c : cases) {
        const auto file = m_home / (std::string(c.name) + ".sqlite");
        {
            // The case name serves as the connection name, so each iteration registers its own
            // connection and removes it again.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c.name);
            db.setDatabaseName(QString::fromStdString(file.string()));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QString::fromLatin1(c.sql))) << q.lastError().text().toStdString();
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS other (x INTEGER)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(c.name);
        // The hash is taken only after the Qt connection is closed and removed, so the comparison
        // below covers only what the CLI did.
        const std::string before = hashOf(file);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"archive", "add", (m_home / "c7_0.drn").string()},
              std::vector<std::string>{"archive", "cranes"}}) {
            std::vector<std::string> full = args;
            full.insert(full.end(), {"--archive", file.string()});
            const CliRun r = cli(full);
            EXPECT_EQ(r.code, 2) << c.name;
            EXPECT_NE(r.err.find("другой программе"), std::string::npos) << c.name << r.err;
        }
        EXPECT_EQ(hashOf(file), before) << c.name;
        EXPECT_FALSE(fs::exists(file.string() + "-wal")) << "not switched to WAL: " << c.name;
    }
    // Not a database at all.
    const CliRun r = cli({"archive", "cranes", "--archive", (m_home / "c7_0.drn").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("не является архивом"), std::string::npos) << r.err;
}

// Every command that only reads serves an archive nobody may write; add says why it cannot.
TEST_F(SqliteArchiveFile, AReadOnlyFolderServesEveryQuestion) {
    // A copy of the archive is placed in a subfolder. The file becomes 0444 and the folder 0555,
    // so neither the file nor a journal beside it can be written.
    const fs::path shelf = m_home / "shelf";
    fs::create_directory(shelf);
    fs::copy_file(m_archive, shelf / "archive.sqlite");
    ::chmod((shelf / "archive.sqlite").c_str(), 0444);
    ::chmod(shelf.c_str(), 0555);
    // Root may write anywhere: then the commands run as an unprivileged user, as users do.
    std::vector<std::string> prefix;
    // Root ignores these permission bits, so the commands run through runuser as nobody. The
    // fixture folder becomes 0755 so nobody can enter it, and each entry in it becomes read-only
    // (0555 for folders, 0444 for files).
    if (::geteuid() == 0) {
        prefix = {"runuser", "-u", "nobody", "--"};
        ::chmod(m_home.c_str(), 0755);
        for (const auto& entry : fs::directory_iterator(m_home)) {
            ::chmod(entry.path().c_str(), fs::is_directory(entry) ? 0555 : 0444);
        }
    }
    const std::string at = (shelf / "archive.sqlite").string();
    const std::string dump = (m_home / "c7_2.drn").string();
    // Each case gives the expected exit code and a fragment that must appear on stdout. For a
    // non-zero code, stderr must also carry the read-only message.
    const struct {
        const char* name;
        std::vector<std::string> args;
        int code;
        const char* out;
    } cases[] = {
        {"cranes", {"archive", "cranes", "--archive", at}, 0, "00010007"},
        {"history", {"archive", "history", "00010007", "--archive", at}, 0, "Чтение"},
        {"query", {"archive", "query", "--used-min", "1", "--archive", at}, 0, "00010007"},
        {"compare", {"archive", "compare", "1", "3", "--archive", at}, 0, "Сравнение"},
        {"assess", {"assess", dump, "--archive", at}, 0, "по архиву чтений"},
        {"check", {"archive", "check", "--archive", at}, 0, "Расхождений нет"},
        {"add", {"archive", "add", dump, "--archive", at}, 2, ""},
    };
    // When the prefix is set, a case runs as nobody through QProcess; otherwise it runs through
    // cli(). Both paths make the same three checks.
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        QProcess process;
        if (!prefix.empty()) {
            QStringList list;
            for (const auto& a : prefix) {
                list << QString::fromStdString(a);
            }
            // The CLI program comes right after the runuser prefix, followed by the case's own
            // arguments.
            list << QStringLiteral(VALTA9_CLI_PATH);
            for (const auto& a : args) {
                list << QString::fromStdString(a);
            }
            // HOME and XDG_DATA_HOME point at a folder that does not exist, so the run as nobody
            // finds no per-user files. LC_ALL fixes a UTF-8 locale for the Cyrillic messages.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), QStringLiteral("/nonexistent"));
            env.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/nonexistent"));
            env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
            process.setProcessEnvironment(env);
            // takeFirst removes "runuser" from the list and uses it as the program, so the rest of
            // the list becomes its arguments.
            process.start(QString::fromStdString(list.takeFirst().toStdString()), list);
            // waitForFinished returns false on the 60-second timeout or when the process never
            // started, and either ends this test fatally.
            ASSERT_TRUE(process.waitForFinished(60000)) << c.name;
            const std::string out = process.readAllStandardOutput().toStdString();
            const std::string err = process.readAllStandardError().toStdString();
            EXPECT_EQ(process.exitCode(), c.code) << c.name << ": " << err;
            EXPECT_NE(out.find(c.out), std::string::npos) << c.name << ": " << out;
            if (c.code != 0) {
                EXPECT_NE(err.find("только для чтения"), std::string::npos) << err;
            }
            continue;
        }
        const CliRun r = cli(args);
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << c.name << ": " << r.out;
        if (c.code != 0) {
            EXPECT_NE(r.err.find("только для чтения"), std::string::npos) << r.err;
        }
    }
    // The chmod calls that follow give write permission back, so QTemporaryDir can remove both
    // folders afterwards.
    EXPECT_FALSE(fs::exists(shelf / "archive.sqlite-wal"));
    ::chmod(shelf.c_str(), 0755);
    ::chmod(m_home.c_str(), 0755);
}

// The PostgreSQL server's own logins and databases, as a service organisation sets them up.
class PostgresAccess : public ArchiveFixture {
protected:
    // Opens the archive, stores two readings of crane 7 (k = 0, 1) and then runs the roles script
    // as the owner, so the logins are set up on an archive that already holds data.
    void SetUp() override {
        ArchiveFixture::SetUp();
        auto archive = openArchive();
        ASSERT_TRUE(archive);
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(archive->add(sample::generateCraneReading(7, k).bytes, "c.drn").ok());
        }
        QFile roles(QStringLiteral(VALTA9_ROLES_SQL));
        ASSERT_TRUE(roles.open(QIODevice::ReadOnly));
        ownerExec(QString::fromUtf8(roles.readAll()));
    }
};

// Both logins must answer every read command with exit 0. After that, the viewer's add is refused
// with the read-only message, the engineer's add succeeds, and neither login may UPDATE or DELETE
// rows of readings or dumps over plain SQL.
TEST_P(PostgresAccess, ViewersReadEngineersAddNobodyChangesAReading) {
    const std::string dump =
        writeFile("c7_2.drn", sample::generateCraneReading(7, 2).bytes).string();
    // locationText(user) gives the archive address for that login; the lambda only shortens the
    // calls.
    const auto url = [&](const char* user) { return locationText(user); };
    for (const char* user : {"viewer", "engineer"}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"archive", "cranes"},
              std::vector<std::string>{"archive", "history", "00010007"},
              std::vector<std::string>{"archive", "query", "--overload-min", "100"},
              std::vector<std::string>{"archive", "compare", "1", "2"},
              std::vector<std::string>{"archive", "get", "1", "-o",
                                       (folder() / "back.drn").string()},
              std::vector<std::string>{"assess", dump},
              std::vector<std::string>{"export", "cranes", "-o", (folder() / "k.csv").string()},
              std::vector<std::string>{"archive", "check"}}) {
            std::vector<std::string> full = args;
            full.insert(full.end(), {"--archive", url(user)});
            const CliRun r = cli(full);
            EXPECT_EQ(r.code, 0) << user << " " << args[1] << ": " << r.err;
        }
    }
    const CliRun viewerAdd = cli({"archive", "add", dump, "--archive", url("viewer")});
    EXPECT_EQ(viewerAdd.code, 2);
    EXPECT_NE(viewerAdd.err.find("только для чтения"), std::string::npos) << viewerAdd.err;
    const CliRun engineerAdd = cli({"archive", "add", dump, "--archive", url("engineer")});
    EXPECT_EQ(engineerAdd.code, 0) << engineerAdd.err;

    // Neither group may change or remove a stored reading.
    for (const char* user : {"viewer", "engineer"}) {
        // Each login gets its own connection name, so the two QPSQL connections never collide.
        const QString name = QStringLiteral("as-%1").arg(QLatin1String(user));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            // libpq treats a host name that starts with "/" as the folder of the server's Unix
            // socket.
            db.setHostName(QString::fromStdString(postgresFolder()));
            db.setUserName(QString::fromLatin1(user));
            db.setDatabaseName(QString::fromStdString(database()));
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            EXPECT_FALSE(q.exec(QStringLiteral("UPDATE readings SET char_number_1 = 0"))) << user;
            EXPECT_FALSE(q.exec(QStringLiteral("DELETE FROM readings"))) << user;
            EXPECT_FALSE(q.exec(QStringLiteral("DELETE FROM dumps"))) << user;
        }
        QSqlDatabase::removeDatabase(name);
    }
}

TEST_P(PostgresAccess, AReadOnlyDatabaseServesEveryQuestion) {
    // The setting is stored on the database, so every session opened after this point starts
    // read-only, including each CLI run below.
    ownerExec(QString::fromStdString("ALTER DATABASE " + database() +
                                     " SET default_transaction_read_only = on"));
    const std::string dump =
        writeFile("c7_2.drn", sample::generateCraneReading(7, 2).bytes).string();
    // The second address adds target_session_attrs=read-only, which asks libpq for a read-only
    // session. With both addresses, reads must succeed and add must fail.
    for (const std::string& query :
         {std::string(), std::string("target_session_attrs=read-only")}) {
        const std::string at = locationText("valta9", query);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"archive", "cranes", "--archive", at},
              std::vector<std::string>{"archive", "history", "00010007", "--archive", at},
              std::vector<std::string>{"assess", dump, "--archive", at}}) {
            const CliRun r = cli(args);
            EXPECT_EQ(r.code, 0) << query << " " << args[1] << ": " << r.err;
        }
        const CliRun add = cli({"archive", "add", dump, "--archive", at});
        EXPECT_EQ(add.code, 2) << query;
        EXPECT_NE(add.err.find("только для чтения"), std::string::npos) << add.err;
    }
}

// A lock held by another session bounds every wait, whatever takes the lock.
TEST_P(PostgresAccess, NoCommandWaitsWithoutEnd) {
    // ACCESS EXCLUSIVE blocks even plain SELECTs on crane_summaries until the holder rolls back,
    // so any command that reads the table has to wait on this lock.
    const auto holder = ownerSession(QStringLiteral("holder"));
    ASSERT_TRUE(holder->exec(QStringLiteral("BEGIN")));
    ASSERT_TRUE(
        holder->exec(QStringLiteral("LOCK TABLE crane_summaries IN ACCESS EXCLUSIVE MODE")));
    const auto start = std::chrono::steady_clock::now();
    // A bare lock_timeout value is in milliseconds, so 1 gives up almost at once. The cli call
    // gets 30000 as an outer bound, but the command must fail with exit 2 and its message in under
    // 10 seconds.
    const CliRun r =
        cli({"archive", "cranes", "--archive", locationText("valta9", "lock_timeout=1")}, 30000);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("дольше допустимого"), std::string::npos) << r.err;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The rollback releases the lock, so the owner's session ends clean.
    ASSERT_TRUE(holder->exec(QStringLiteral("ROLLBACK")));
}

// Runs on PostgreSQL only, because logins and read-only databases exist only on a server.
INSTANTIATE_TEST_SUITE_P(Engines, PostgresAccess, ::testing::Values(Engine::Postgres), engineName);

// Reads the first whitespace-separated word of the named file in the server folder. If the file is
// absent, the port comes back empty.
std::string portOf(const char* which) {
    std::ifstream in(postgresFolder() + "/" + which);
    std::string port;
    in >> port;
    return port;
}

// A connection is exactly as asked: TLS when TLS is asked for, whatever else the address holds.
TEST(PostgresConnection, TlsIsUsedAsAskedAndNeverSilentlyDropped) {
    // postgresFolder is empty when the test is not started through ctest, and the message says so.
    ASSERT_FALSE(postgresFolder().empty()) << "run through ctest";
    const std::string tls = "postgresql://valta9@localhost:" + portOf("tls_port") + "/valta9";
    const std::string plain = "postgresql://valta9@127.0.0.1:" + portOf("plain_port") + "/valta9";
    const std::string root = postgresFolder() + "/tls/root.crt";
    const struct {
        const char* name;
        std::string url;
        // refused holds the ProblemKind a case must end in, or nullopt when the connection must
        // open. The refusal may come from parsing the address or from opening it.
        std::optional<ProblemKind> refused;
    } cases[] = {
        {"verify_full_with_the_root_certificate", tls + "?sslmode=verify-full&sslrootcert=" + root,
         std::nullopt},
        {"verify_full_with_other_parameters",
         tls + "?application_name=valta9&sslmode=verify-full&sslrootcert=" + root, std::nullopt},
        {"require_against_a_plain_server", plain + "?sslmode=require", ProblemKind::Unreachable},
        {"require_after_an_empty_parameter", plain + "?application_name=&sslmode=require",
         ProblemKind::BadInput},
        {"require_after_another_parameter", plain + "?application_name=x&sslmode=require",
         ProblemKind::Unreachable},
        {"plain_text_to_the_tls_server", tls + "?sslmode=disable", ProblemKind::NoAccess},
        {"verify_full_without_the_root_certificate",
         tls + "?sslmode=verify-full&sslrootcert=" + postgresFolder() + "/missing.crt",
         ProblemKind::Unreachable},
    };
    // Example: "?application_name=&sslmode=require" expects BadInput. If parsing already refuses
    // it, the kind is compared there and the case ends; otherwise open must fail with that same
    // kind.
    for (const auto& c : cases) {
        const auto location = archive::parseArchiveLocation(c.url);
        if (!location) {
            ASSERT_TRUE(c.refused) << c.name << ": " << location.problem().message();
            EXPECT_EQ(location.problem().kind, *c.refused) << c.name;
            continue;
        }
        // The archive is opened for reading only, so each case checks the connection and not any
        // write permission.
        const auto opened = archive::Archive::open(*location, archive::Access::Read);
        if (!c.refused) {
            EXPECT_TRUE(opened.ok()) << c.name << ": " << opened.problem().message();
            continue;
        }
        ASSERT_FALSE(opened.ok()) << c.name;
        EXPECT_EQ(opened.problem().kind, *c.refused)
            << c.name << ": " << opened.problem().message();
    }
}

} // namespace
} // namespace valta9::test
