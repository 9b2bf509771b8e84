/*
 * Checks how archive location text is parsed and chosen. A table of URLs is either accepted, with
 * the expected host, port, database, user and one expected option, or refused with a fragment of
 * the message. Further tests check that a given location beats the environment, which beats the
 * default file, and that opening a location that cannot be reached or that names the wrong kind of
 * path fails with the matching problem kind.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <unistd.h>

#include "archive/archive.h"
#include "archive/archive_location.h"

namespace valta9::archive {
namespace {

// The defaults describe an accepted location with nothing set (port -1, empty strings); a non-null
// refusal selects the refusal branch of the test.
struct LocationCase {
    const char* name;
    const char* text;
    const char* refusal = nullptr; // part of the message when refused
    const char* host = "";
    int port = -1;
    const char* database = "";
    const char* user = "";
    const char* option = nullptr; // "keyword=value" expected among the options
};

// gtest prints a failing parameter with PrintTo; printing only the row's name keeps the report
// short.
void PrintTo(const LocationCase& row, std::ostream* os) {
    *os << row.name;
}

class ParseLocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(ParseLocationTest, TakesWhatLibpqTakesAndNeverAPassword) {
    const LocationCase& c = GetParam();
    const auto parsed = parseArchiveLocation(c.text);
    // Each refusal is also checked not to contain "secret", the password used by the password
    // cases.
    if (c.refusal) {
        ASSERT_FALSE(parsed.ok());
        const std::string message = parsed.problem().message();
        EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
        EXPECT_EQ(message.find("secret"), std::string::npos) << "a password is never repeated";
        return;
    }
    ASSERT_TRUE(parsed.ok()) << parsed.problem().message();
    const ArchiveLocation& at = *parsed;
    // The two limit fields are checked only for the one row that sets them, since the table has no
    // columns for them.
    if (std::string_view(c.name) == "lock_and_statement_limits_are_taken") {
        EXPECT_EQ(at.lockTimeoutSeconds, 9);
        EXPECT_EQ(at.statementTimeoutSeconds, 120);
    }
    EXPECT_EQ(at.engine, ArchiveEngine::Postgres);
    EXPECT_EQ(at.host, c.host);
    EXPECT_EQ(at.port, c.port);
    EXPECT_EQ(at.database, c.database);
    EXPECT_EQ(at.user, c.user);
    std::vector<std::string> options;
    for (const auto& [key, value] : at.options) {
        options.push_back(key + "=" + value);
    }
    // Exactly one connect_timeout in every accepted location: "short_scheme" gets the default of
    // 10, while "own_timeout_is_kept" keeps its 3 and gains no second one.
    EXPECT_EQ(
        std::count_if(options.begin(), options.end(),
                      [](const std::string& o) { return o.rfind("connect_timeout=", 0) == 0; }),
        1)
        << "a server that does not answer is given up after a while";
    if (c.option) {
        EXPECT_NE(std::find(options.begin(), options.end(), c.option), options.end()) << c.option;
    }
}

// Rows name themselves through the last argument. "%20" decodes to a space, so in
// "blank_that_would_start_a_keyword" the value "a password=secret" would begin a new libpq
// keyword, and it is refused.
INSTANTIATE_TEST_SUITE_P(
    Urls, ParseLocationTest,
    ::testing::Values(
        LocationCase{"full_url", "postgresql://eng@db.example:5433/cranes?sslmode=require", nullptr,
                     "db.example", 5433, "cranes", "eng", "sslmode=require"},
        LocationCase{"short_scheme", "postgres://db/cranes", nullptr, "db", -1, "cranes", "",
                     "connect_timeout=10"},
        LocationCase{"socket_folder", "postgresql://valta9@%2Ftmp%2Fpg/valta9", nullptr, "/tmp/pg",
                     -1, "valta9", "valta9", nullptr},
        LocationCase{"ipv6_address", "postgresql://[::1]:5432/x", nullptr, "::1", 5432, "x", "",
                     nullptr},
        LocationCase{"service_file", "postgresql:///cranes?service=valta9", nullptr, "", -1,
                     "cranes", "", "service=valta9"},
        LocationCase{"own_timeout_is_kept", "postgresql://db/x?connect_timeout=3", nullptr, "db",
                     -1, "x", "", "connect_timeout=3"},
        LocationCase{"password_before_host_is_refused", "postgresql://eng:secret@db/x", "пароль"},
        LocationCase{"password_keyword_is_refused", "postgresql://db/x?password=secret", "пароль"},
        LocationCase{"unknown_keyword_is_refused", "postgresql://db/x?foo=1", "foo"},
        LocationCase{"blank_that_would_start_a_keyword_is_refused",
                     "postgresql://db/x?application_name=a%20password=secret", "пробелы"},
        LocationCase{"port_out_of_range_is_refused", "postgresql://db:99999/x", "порт"},
        LocationCase{"port_not_a_number_is_refused", "postgresql://db:abc/x", "порт"},
        LocationCase{"broken_escape_is_refused", "postgresql://db/x%2", "неверная"},
        LocationCase{"other_scheme_is_refused", "mysql://db/x", "postgresql://"},
        // libpq would read "application_name=sslmode=require" and connect without TLS.
        LocationCase{"empty_value_is_refused",
                     "postgresql://db/x?application_name=&sslmode=require", "пустое значение"},
        LocationCase{"empty_value_at_the_end_is_refused", "postgresql://db/x?sslmode=", "пустое"},
        LocationCase{"keyword_without_value_is_refused", "postgresql://db/x?sslmode", "значения"},
        LocationCase{"empty_pair_is_refused", "postgresql://db/x?sslmode=require&&service=a",
                     "пустой параметр"},
        LocationCase{"colon_in_an_encoded_user_is_a_password", "postgresql://v9%3Asecret@db/x",
                     "пароль"},
        LocationCase{"colon_in_the_user_keyword_is_a_password",
                     "postgresql://db/x?user=v9%3asecret", "пароль"},
        LocationCase{"repeated_keyword_is_refused",
                     "postgresql://db/x?sslmode=disable&sslmode=require", "дважды"},
        LocationCase{"connect_limit_of_zero_is_refused", "postgresql://db/x?connect_timeout=0",
                     "connect_timeout"},
        LocationCase{"lock_and_statement_limits_are_taken",
                     "postgresql://db/x?lock_timeout=9&statement_timeout=120", nullptr, "db", -1,
                     "x", "", nullptr},
        LocationCase{"lock_limit_of_zero_is_refused", "postgresql://db/x?lock_timeout=0",
                     "lock_timeout"},
        LocationCase{"sqlite_memory_name_is_refused", ":memory:", "особое имя SQLite"},
        LocationCase{"sqlite_uri_is_refused", "file:a.sqlite?mode=memory", "особое имя SQLite"},
        LocationCase{"empty_location_is_refused", "", "не задан"}),
    [](const auto& row) { return std::string(row.param.name); });

// pick dereferences the result, so every choice here must succeed; with nothing given and an empty
// environment, the default is an "archive.sqlite" file in a folder of the program's own.
TEST(ArchiveLocation, GivenBeatsEnvironmentBeatsTheDefaultFile) {
    const auto pick = [](std::optional<std::string> given, const char* environment) {
        return *chooseArchiveLocation(given, environment);
    };
    EXPECT_EQ(pick("/srv/a.sqlite", "postgresql://db/x").file, "/srv/a.sqlite");
    EXPECT_EQ(pick(std::nullopt, "postgresql://db/x").engine, ArchiveEngine::Postgres);
    const ArchiveLocation fallback = pick(std::nullopt, "");
    EXPECT_EQ(fallback.engine, ArchiveEngine::Sqlite);
    EXPECT_EQ(fallback.file.filename(), "archive.sqlite");
    EXPECT_EQ(fallback.file.parent_path().filename(), "valta9");
}

TEST(ArchiveLocation, UnreachableArchiveIsToldAndNothingHangs) {
    QTemporaryDir dir;
    // The temporary folder exists but holds no server socket; encoding each '/' as "%2F" makes it
    // a socket-folder host.
    const std::string noServer = dir.path().toStdString();
    std::string socketFolder;
    for (char c : noServer) {
        socketFolder += c == '/' ? std::string("%2F") : std::string(1, c);
    }
    // A socket folder with no server and a port where nothing listens both give Unreachable; a
    // file in a folder that does not exist gives ReadOnly; a folder in place of the file gives
    // WrongKind.
    const struct {
        std::string text;
        ProblemKind kind;
    } cases[] = {
        {"postgresql://valta9@" + socketFolder + "/x", ProblemKind::Unreachable},
        {"postgresql://valta9@127.0.0.1:1/x", ProblemKind::Unreachable},
        {noServer + "/no such folder/archive.sqlite", ProblemKind::ReadOnly},
        {noServer, ProblemKind::WrongKind}, // a folder where the file should be
    };
    for (const auto& c : cases) {
        // Every text here parses; only opening fails, so the parse result is dereferenced.
        const auto opened = Archive::open(*parseArchiveLocation(c.text), Access::Write);
        ASSERT_FALSE(opened.ok()) << c.text;
        EXPECT_EQ(opened.problem().kind, c.kind) << opened.problem().message();
    }
}

} // namespace
} // namespace valta9::archive
