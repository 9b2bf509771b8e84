// The archive's commands as the user runs them, on an SQLite archive in a folder of the test's
// own; the same code on PostgreSQL is the archive's contract suite's business.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "cli/decimal_point.h"
#include "cli/run_cli.h"
#include "sample_dump.h"
#include "xlsx_check.h"

namespace valta9 {
namespace {

namespace fs = std::filesystem;

// Holds the result of one runCli call: its exit code and everything it wrote to standard output
// and to standard error.
struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// Each test gets a fresh folder holding four readable dumps and one file too short to be a dump.
// The archive file inside that folder is created only when a command adds to it.
class ArchiveCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart. Within one process,
        // each test reuses the name, and TearDown empties the folder between tests.
        m_dir = fs::temp_directory_path() / ("valta9-archive-cli-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        // The default archive lives in the user's data folder: here, the test's own.
        ::setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        ::unsetenv("VALTA9_ARCHIVE");
        // Three readings of crane 7 (k is 0, 1 and 2) and one reading of crane 8. The readings of
        // crane 7 give history, compare and assess an earlier reading to work from.
        for (int k = 0; k < 3; ++k) {
            write("c7_" + std::to_string(k) + ".drn", sample::generateCraneReading(7, k).bytes);
        }
        write("c8_0.drn", sample::generateCraneReading(8, 0).bytes);
        // Ten bytes of text, so every command that reads it must refuse it as a dump.
        std::ofstream(m_dir / "short.drn") << "not a dump";
    }
    // Removing the whole folder also removes the archive file and any exported files, so the next
    // test starts with an empty archive.
    void TearDown() override { fs::remove_all(m_dir); }

    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(sample::writeFile(m_dir / name, bytes));
    }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    std::string archive() const { return path("archive.sqlite"); }

    // Passing a default-constructed LocaleEnvironment lets runCli pick the separator from this
    // process's locale, which is why the export test asks decimalPointFor for the same answer.
    static CliRun run(const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        const int code = runCli(args, out, err, LocaleEnvironment{});
        return {code, out.str(), err.str()};
    }
    // Runs with --archive and --json and reads the JSON printed.
    nlohmann::ordered_json json(std::vector<std::string> args) const {
        // The flags go after the command's own arguments, so each call reads the test's archive
        // and never the default one. If the output is not JSON, parse throws and the test fails.
        args.insert(args.end(), {"--archive", archive(), "--json"});
        const CliRun r = run(args);
        EXPECT_EQ(r.code, 0) << r.err;
        return nlohmann::ordered_json::parse(r.out);
    }
    // Adds all four readable dumps, so the archive holds two cranes: crane 7 with three readings
    // and crane 8 with one.
    void addAll() const {
        const auto added = json({"archive", "add", path("c7_0.drn"), path("c7_1.drn"),
                                 path("c7_2.drn"), path("c8_0.drn")});
        ASSERT_EQ(added["added"], 4);
    }

    fs::path m_dir;
};

// Because ordered_json keeps keys in the order they were printed, comparing this list pins down
// both the field names and their order.
std::vector<std::string> keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> out;
    for (const auto& [key, value] : object.items()) {
        out.push_back(key);
    }
    return out;
}

TEST_F(ArchiveCliTest, AddCountsEachDumpOnceAndFailsOnARefusedFile) {
    // c7_0.drn is named twice and short.drn cannot be read. The expected result is two added, one
    // already present and one refused.
    const CliRun r = run({"archive", "add", path("c7_0.drn"), path("c7_1.drn"), path("c7_0.drn"),
                          path("short.drn"), "--archive", archive(), "--json"});
    // Exit code 2 is expected even though two dumps went in, because one named file was left out.
    EXPECT_EQ(r.code, 2) << "a file left out is not a success";
    const auto j = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(keys(j), (std::vector<std::string>{"added", "already", "refused"}));
    EXPECT_EQ(j["added"], 2);
    EXPECT_EQ(j["already"], 1);
    ASSERT_EQ(j["refused"].size(), 1u);
    EXPECT_EQ(j["refused"][0]["file"], path("short.drn"));
    // The progress counter counts every name given on the command line, duplicate included, so it
    // reaches 4 of 4.
    EXPECT_NE(r.err.find("[4/4]"), std::string::npos) << "progress on standard error";
    // XDG_DATA_HOME points into the test folder. An explicit --archive must leave that default
    // location uncreated.
    EXPECT_FALSE(fs::exists(m_dir / "data" / "valta9")) << "the default archive stays untouched";
}

TEST_F(ArchiveCliTest, AssessRatesByTheArchiveOnceItHoldsAnEarlierReading) {
    const std::vector<std::string> assessKeys{
        "crane_number",    "recorder_number",       "as_of",
        "normative_group", "normative_char_number", "winches",
        "computed_group",  "above_normative_group", "rate_per_year",
        "rate_basis",      "projected_near_limit",  "projected_end",
        "counters_reset",  "future_dated_frames"};
    // The archive does not exist yet, so the rate has no earlier reading to come from and falls
    // back to the installation basis.
    const auto before = json({"assess", path("c7_2.drn")});
    EXPECT_EQ(keys(before), assessKeys);
    EXPECT_EQ(before["rate_basis"], "installation");
    EXPECT_EQ(
        keys(before["winches"][0]),
        (std::vector<std::string>{"winch", "char_number", "used_percent", "remaining", "state"}));
    // After adding, c7_0 and c7_1 are earlier than c7_2, which switches the rate basis to the
    // archive.
    addAll();
    const auto after = json({"assess", path("c7_2.drn")});
    EXPECT_EQ(after["crane_number"], "00010007");
    EXPECT_EQ(after["as_of"], "2025-07-14");
    EXPECT_EQ(after["rate_basis"], "archive");
    EXPECT_EQ(after["winches"][0]["state"], "ok");
    EXPECT_EQ(after["projected_end"], "2050-04-14");

    // The same archive named by the environment instead.
    ::setenv("VALTA9_ARCHIVE", archive().c_str(), 1);
    // No --archive is given here, so the archive named by VALTA9_ARCHIVE must be found. The text
    // output must state the archive basis. SetUp unsets the variable again before the next test.
    const CliRun text = run({"assess", path("c7_2.drn")});
    EXPECT_EQ(text.code, 0) << text.err;
    EXPECT_NE(text.out.find("(по архиву чтений)"), std::string::npos) << text.out;
}

TEST_F(ArchiveCliTest, HistoryCompareQueryAndGet) {
    addAll();
    const auto history = json({"archive", "history", "00010007"});
    // Only the three readings of crane 7, in ascending date order, as the as_of check below
    // confirms.
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(keys(history[0]),
              (std::vector<std::string>{
                  "id", "sha256", "image_sha256", "file", "file_name", "added_at", "added_by",
                  "host", "program_version", "crane_number", "recorder_number", "identification",
                  "operator", "counters", "as_of", "max_overload", "derivation", "assessment"}));
    // Each winch against the normative number of group A5 by its own characteristic number.
    const auto& counters = history[0]["counters"];
    // Dividing by 1250 equals dividing by 125000 and multiplying by 100, so a characteristic
    // number of 125000 would read as 100 percent used.
    const auto& winches = history[0]["assessment"]["winches"];
    // The counters are printed to a float's precision.
    EXPECT_NEAR(winches[0]["used_percent"].get<double>(),
                counters["char_number_1"].get<double>() / 1250.0, 1e-6);
    EXPECT_NEAR(winches[1]["used_percent"].get<double>(),
                counters["char_number_2"].get<double>() / 1250.0, 1e-6);
    EXPECT_EQ(history[0]["max_overload"], 128);
    EXPECT_LT(history[0]["as_of"].get<std::string>(), history[2]["as_of"].get<std::string>());

    // Given later first, by id and by file: compared in the order of their dates.
    const std::string newest = std::to_string(history[2]["id"].get<int>());
    const auto compared = json({"archive", "compare", newest, path("c7_0.drn")});
    EXPECT_EQ(keys(compared),
              (std::vector<std::string>{
                  "earlier", "later", "days", "working_cycles_added", "relative_cycles_added",
                  "char_number_1_added", "char_number_2_added", "winch1_seconds_added",
                  "winch1_switch_ons_added", "winch2_seconds_added", "winch2_switch_ons_added",
                  "trolley_seconds_added", "crane_seconds_added", "motor_minutes_added",
                  "new_overloads", "decreased"}));
    EXPECT_DOUBLE_EQ(compared["char_number_1_added"].get<double>(), 2029.752);
    EXPECT_DOUBLE_EQ(compared["char_number_2_added"].get<double>(), 210.52124);
    EXPECT_EQ(compared["winch1_seconds_added"], 764910);
    EXPECT_EQ(compared["winch2_seconds_added"], 98565);
    EXPECT_EQ(compared["working_cycles_added"][0], 360);
    EXPECT_EQ(compared["relative_cycles_added"][0], 247);
    // Records 44 to 99 but 57, which the earlier reading holds; 73 is winch 2's alone.
    const auto& overloads = compared["new_overloads"];
    // Numbers 44 to 99 are 56 records; leaving out 57 gives 55.
    ASSERT_EQ(overloads.size(), 55u);
    EXPECT_EQ(overloads[0]["number"], 44);
    // Indices 0 to 12 hold 44 to 56. From index 13 on, the number is 45 plus the index, so index
    // 28 holds 73.
    EXPECT_EQ(overloads[28]["number"], 73);
    EXPECT_EQ(overloads[28]["moment1"], 0);
    EXPECT_EQ(overloads[28]["moment2"], 104);
    // The day count between the two readings' dates; the sample readings are generated with dates
    // this far apart.
    EXPECT_EQ(compared["days"], 178);
    // One added count per entry of the working cycle counter, which the sample dump holds 15 of.
    EXPECT_EQ(compared["working_cycles_added"].size(), 15u);
    // Every counter grew between the two readings, so none is reported as decreased.
    EXPECT_EQ(compared["decreased"].size(), 0u);
    EXPECT_EQ(compared["earlier"]["file"], path("c7_0.drn"));

    const auto all = json({"archive", "query"});
    // One row per crane, not per reading: crane 7 and crane 8.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(keys(all[0]),
              (std::vector<std::string>{"crane_number", "recorder_number", "readings", "latest_id",
                                        "last_as_of", "used_percent", "state", "used_percent_1",
                                        "counters_reset", "rate_per_year", "projected_near_limit",
                                        "projected_end", "max_overload", "service_life_end_year"}));
    // The threshold is written with a comma, so the parser must accept it as a decimal. Neither
    // crane has used that much.
    EXPECT_EQ(json({"archive", "query", "--used-min", "99,5"}).size(), 0u);
    // Both cranes' service lives end before 2032, so both rows match.
    EXPECT_EQ(json({"archive", "query", "--life-end-before", "2032"}).size(), 2u);

    const std::string oldest = std::to_string(history[0]["id"].get<int>());
    // The oldest reading is c7_0.drn, so getting it by id must return exactly that file.
    const CliRun got =
        run({"archive", "get", oldest, "-o", path("back.drn"), "--archive", archive()});
    ASSERT_EQ(got.code, 0) << got.err;
    std::ifstream a(path("back.drn"), std::ios::binary);
    std::ifstream b(path("c7_0.drn"), std::ios::binary);
    EXPECT_TRUE(
        std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b)))
        << "the dump comes back byte for byte";
}

// Every case here must fail with exit code 2 and a Russian message, never a C++ exception or a
// different code.
TEST_F(ArchiveCliTest, FailuresAreToldInRussianWithExitCode2) {
    addAll();
    const struct {
        std::vector<std::string> args;
        const char* errContains;
    } cases[] = {
        {{"assess", path("missing.drn")}, "Файл не удальсь открыть!"},
        {{"assess", path("c7_0.drn"), "--archive", "postgresql://eng:secret@db/x"}, "пароль"},
        {{"archive", "cranes", "--archive", "mysql://db/x"}, "postgresql://"},
        {{"archive", "query", "--from", "2026-13-01", "--archive", archive()}, "ГГГГ-ММ-ДД"},
        {{"archive", "query", "--overload-min", "x", "--archive", archive()}, "целым числом"},
        {{"archive", "get", "99", "-o", path("x.drn"), "--archive", archive()},
         "нет чтения с номером 99"},
        {{"archive", "compare", path("c7_0.drn"), path("c8_0.drn")}, "разных кранов"},
        {{"export", "frames", "-o", path("f.csv")}, "не указан файл дампа"},
        {{"export", "cranes", path("c7_0.drn"), "-o", path("k.csv")}, "файл дампа не нужен"},
        {{"export", "frames", path("c7_0.drn"), "-o", path("f.txt")}, ".csv и .xlsx"},
        {{"export", "frames", path("c7_0.drn"), "-o", path("c7_0.drn")}, "c7_0.drn"},
    };
    // The archive already holds four readings, so reading 99 does not exist. Crane 7 and crane 8
    // make the compare of two cranes fail.
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.args[0] << " " << c.args[1];
        EXPECT_NE(r.err.find(c.errContains), std::string::npos) << r.err;
        // The connection string in the second case carries a password. No error text, for any
        // case, may repeat it.
        EXPECT_EQ(r.err.find("secret"), std::string::npos);
    }
}

// Writes every export kind in both formats and checks that each workbook holds the same cells as
// its CSV.
TEST_F(ArchiveCliTest, ExportWritesEveryKindAsCsvAndAWorkbookThatAgree) {
    addAll();
    // The CSV takes the separator of the locale the test runs under; the workbook none.
    const std::string point = decimalPointFor(LocaleEnvironment{});
    const struct {
        std::vector<std::string> source;
        const char* name;
    } kinds[] = {
        {{"frames", path("c7_0.drn")}, "frames"},
        {{"overloads", path("c7_0.drn")}, "overloads"},
        {{"cranes", "--archive", archive()}, "cranes"},
    };
    // For each kind, both formats are written first, then compared. The comparison returns an
    // empty string when they agree, and otherwise a description of the difference.
    for (const auto& kind : kinds) {
        for (const char* ext : {".csv", ".xlsx"}) {
            std::vector<std::string> args{"export"};
            args.insert(args.end(), kind.source.begin(), kind.source.end());
            args.insert(args.end(), {"-o", path(kind.name + std::string(ext))});
            const CliRun r = run(args);
            EXPECT_EQ(r.code, 0) << r.err;
        }
        // The CSV's decimal separator is passed in, so the comparison can read its numbers as the
        // workbook's.
        EXPECT_EQ(test::xlsxDiffersFromCsv(path(kind.name + std::string(".xlsx")),
                                           path(kind.name + std::string(".csv")), point),
                  "")
            << kind.name;
    }

    // Forcing a comma makes the CSV text the same on any machine. This lets the expected row below
    // be matched exactly: semicolon-separated, with text cells written as formulas so that leading
    // zeros survive in a spreadsheet.
    const CliRun comma = run({"export", "cranes", "-o", path("cranes-comma.csv"), "--archive",
                              archive(), "--decimal-point", ","});
    EXPECT_EQ(comma.code, 0) << comma.err;
    std::ifstream cranes(path("cranes-comma.csv"), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(cranes), {}};
    // 17.5298 % is shown cut, not rounded, to two decimals.
    EXPECT_NE(text.find("=\"00010007\";=\"02000007\";3;14.07.2025;17,52;в норме"),
              std::string::npos)
        << text;
}

} // namespace
} // namespace valta9
