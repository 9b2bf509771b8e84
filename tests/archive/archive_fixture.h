#pragma once

#include <gtest/gtest.h>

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
    // The location as --archive takes it.
    [[nodiscard]] std::string locationText() const;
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
