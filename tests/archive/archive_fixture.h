#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive.h"

namespace valta9::test {

enum class Engine { Sqlite, Postgres };

// What a run of valta9-cli printed and how it ended.
struct CliRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs valta9-cli as the user runs it, with a data folder of `home`'s own so that the default
// archive is never the user's; a run that does not end within `limitMs` is killed and fails.
[[nodiscard]] CliRun runCli(const std::vector<std::string>& args, const std::filesystem::path& home,
                            int limitMs = 60000);

// The folder of the private PostgreSQL servers the CTest fixture started, or empty.
[[nodiscard]] std::string postgresFolder();
// "%2Ftmp%2Fvalta9-pg-..." of a folder, for the host part of a URL.
[[nodiscard]] std::string encodedFolder(const std::string& folder);

// The result's value, or a failure of the test with the problem's message.
template <typename T> T take(Result<T> result) {
    if (!result) {
        ADD_FAILURE() << result.problem().message();
        return T{};
    }
    return std::move(result).value();
}

// Another program's session with the test's archive, as its owner, that holds the transactions
// and locks a test runs a command against.
class OwnerSession {
public:
    explicit OwnerSession(QSqlDatabase db);
    OwnerSession(const OwnerSession&) = delete;
    OwnerSession& operator=(const OwnerSession&) = delete;
    ~OwnerSession();

    [[nodiscard]] bool exec(const QString& sql);

private:
    QString m_name;
};

// A fresh archive for each test: an SQLite file in a folder of its own, or a database of its
// own on the private PostgreSQL server the CTest fixture starts (VALTA9_TEST_POSTGRES).
class ArchiveFixture : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] std::unique_ptr<archive::Archive>
    openArchive(archive::Access access = archive::Access::Write) const;
    // Who stores, from where and when, the same in every test: the 1st of December 2026.
    [[nodiscard]] static archive::Stamp stamp();
    // The location as --archive takes it; for PostgreSQL as `user` (the owner "valta9" by
    // default), with `query` ("sslmode=require&...") after "?" when given.
    [[nodiscard]] std::string locationText(const std::string& user = "valta9",
                                           const std::string& query = {}) const;
    // Runs a statement, or several separated by ";", as the owner of the test's database.
    void ownerExec(const QString& sql) const;
    // The test's own PostgreSQL database, empty for SQLite.
    [[nodiscard]] const std::string& database() const { return m_database; }
    [[nodiscard]] CliRun cli(const std::vector<std::string>& args, int limitMs = 60000) const;
    [[nodiscard]] std::unique_ptr<OwnerSession> ownerSession(const QString& name) const;
    // An owner's session that holds a crane's summary row in an open transaction, as another
    // import under way does, until the session ends.
    [[nodiscard]] std::unique_ptr<OwnerSession>
    holdCraneRow(const QString& name, const QString& crane, const QString& recorder) const;
    // PostgreSQL: waits until a session of the test's database waits for a lock, or `process`
    // ends; true when one waits. Then ends every other session, as a server that goes away.
    [[nodiscard]] bool waitForALockWait(QProcess& process, QByteArray& err) const;
    void cutConnections() const;
    [[nodiscard]] std::filesystem::path writeFile(const std::string& name,
                                                  const std::vector<std::uint8_t>& bytes) const;
    [[nodiscard]] std::filesystem::path folder() const;

    // Runs a statement on a connection of the test's own, outside the archive's code, and
    // gives the first column of the first row.
    QVariant rawQuery(const QString& sql, const QVariantList& bound = {}) const;

private:
    QTemporaryDir m_dir;
    std::string m_database; // PostgreSQL
    std::string m_serverFolder;
    QString m_rawConnection;
};

[[nodiscard]] std::string engineName(const ::testing::TestParamInfo<Engine>& info);

} // namespace valta9::test
