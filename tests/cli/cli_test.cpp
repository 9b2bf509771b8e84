/*
 * Runs the command-line entry point in the same process against one generated sample dump and a
 * ten-byte file. It checks exit codes and messages, the JSON that show prints, how views chooses
 * its decimal separator from a locale, what select returns, and the headings of the text summary.
 * The whole suite shares one folder, created once before any test and removed after the last.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/decimal_point.h"
#include "cli/run_cli.h"
#include "sample_dump.h"
#include "temp_name.h"

namespace valta9 {
namespace {

// Holds the exit code and the captured text of one runCli call.
struct CliRun {
    int code;
    std::string out;
    std::string err;
};

class CliTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Each test runs in a process of its own under CTest, maybe beside the others.
        s_dir = test::uniqueTempPath("valta9-cli-test");
        std::filesystem::create_directories(s_dir);
        const auto dump = sample::generateSampleDump(4301);
        ASSERT_TRUE(sample::writeFile(s_dir / "sample.drn", dump.bytes));
        // Ten bytes is far below the size a dump needs, so the views case below expects a message
        // stating both sizes.
        std::ofstream(s_dir / "short.drn", std::ios::binary) << "not a dump";
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(s_dir); }

    static std::string path(const char* name) { return (s_dir / name).string(); }

    // The locale is passed in explicitly rather than read from the environment, so each case picks
    // its separator independently of the machine.
    static CliRun run(std::vector<std::string> args, LocaleEnvironment locale = {}) {
        std::ostringstream out;
        std::ostringstream err;
        const int code = runCli(args, out, err, locale);
        return {code, out.str(), err.str()};
    }

    static inline std::filesystem::path s_dir;
};

// An empty errContains always matches, because find of an empty string returns 0, so those cases
// check only the exit code. A negative threshold is a valid integer and is accepted.
TEST_F(CliTest, ExitCodesAndMessages) {
    const struct {
        std::vector<std::string> args;
        int code;
        const char* errContains;
    } cases[] = {
        {{"show", path("sample.drn")}, 0, ""},
        {{"show", path("missing.drn")}, 2, "Файл не удальсь открыть!"},
        {{"views", path("short.drn")}, 2, "short.drn: размер 10 байт, ожидается не менее 270337."},
        {{"select", path("sample.drn"), "--min-load", "5a"}, 2, "\"5a\" не является целым числом."},
        {{"select", path("sample.drn"), "--min-load", "-5"}, 0, ""},
        {{"show", "--help"}, 0, ""},
        {{"frobnicate"}, 2, ""},
        {{}, 2, ""},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.errContains), std::string::npos) << r.err;
    }
}

TEST_F(CliTest, ShowJsonHoldsTheWholeModel) {
    const CliRun r = run({"show", path("sample.drn"), "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    for (const char* key : {"file", "size", "btp_version", "messages", "operator", "identification",
                            "counters", "duty", "overloads", "lifted_mass", "frames", "settings"}) {
        EXPECT_TRUE(j.contains(key)) << key;
    }
    // 270501 bytes, above the minimum of 270337 that the too-short message names.
    EXPECT_EQ(j["size"], 270501);
    EXPECT_EQ(j["overloads"].size(), 100u);
    EXPECT_EQ(j["frames"].size(), 2048u);
    // The last of the 2048 frames, index 2047, taken from the end of the frame ring.
    EXPECT_EQ(j["frames"][2047]["mark"], 175);
    EXPECT_EQ(j["frames"][0]["inputs"].get<std::string>().size(), 8u);
    EXPECT_EQ(j["counters"]["working_cycles"].size(), 15u);
    EXPECT_EQ(j["duty"]["bar_percent"].size(), 15u);
    EXPECT_EQ(j["lifted_mass"].size(), 2u);
    EXPECT_EQ(j["settings"]["listing"].size(), 121u);
    EXPECT_EQ(j["identification"]["commissioning_date"], "15.06.2006");
    EXPECT_EQ(j["identification"]["service_life_end_year"], 2031);
    // Masses read as the numbers they are, not their binary expansions.
    const double load = j["frames"][2047]["tare1_t"];
    // Exact equality holds only if the mass is printed in the shortest form that reads back as the
    // literal 0.35.
    EXPECT_EQ(load, 0.35);
}

// A locale's three fields rank first over second over third: en_GB in the first beats ru_RU in the
// third, and de_DE in the second beats en_US in the third. An explicit --decimal-point beats all
// of them.
TEST_F(CliTest, ViewsFollowTheDecimalSeparatorOfTheLocale) {
    const struct {
        std::vector<std::string> args;
        LocaleEnvironment locale;
        const char* point;
    } cases[] = {
        {{"views", path("sample.drn")}, {"", "", "ru_RU.UTF-8"}, ","},
        {{"views", path("sample.drn")}, {"", "", "C.UTF-8"}, "."},
        {{"views", path("sample.drn")}, {"", "de_DE.UTF-8", "en_US.UTF-8"}, ","},
        {{"views", path("sample.drn")}, {"en_GB.UTF-8", "", "ru_RU.UTF-8"}, "."},
        {{"views", path("sample.drn"), "--decimal-point", "."}, {"", "", "ru_RU.UTF-8"}, "."},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args, c.locale);
        ASSERT_EQ(r.code, 0) << r.err;
        const auto j = nlohmann::json::parse(r.out);
        const std::string harCh = j["texts"]["Edit_HarCh1"];
        EXPECT_NE(harCh.find(c.point), std::string::npos) << harCh << " " << c.locale.lang;
        EXPECT_EQ(j["status"].size(), 3u);
        // The second status entry is the path of the dump as it was given.
        EXPECT_EQ(j["status"][1], path("sample.drn"));
        EXPECT_EQ(j["progress"].size(), 15u);
        EXPECT_EQ(j["settings"].size(), 121u);
        for (const char* shown : {"L_Sum0", "L_Sum1", "Label_MaxM1", "Label_MaxM2"}) {
            EXPECT_TRUE(j["visible"].contains(shown)) << shown;
        }
        for (const char* component : {"Edit_Name", "Edit_N_b140", "Edit_ON_10", "Label_KNag",
                                      "Label_Per_OtbZap", "Label_MaxM2", "L_Sum1"}) {
            EXPECT_TRUE(j["texts"].contains(component)) << component;
        }
    }
}

TEST_F(CliTest, SelectListsRingNumbersOfTheChosenFrames) {
    const CliRun all = run({"select", path("sample.drn")});
    ASSERT_EQ(all.code, 0) << all.err;
    const auto everything = nlohmann::json::parse(all.out);
    EXPECT_EQ(everything["count"], 2048);
    // With no filter, every frame is listed, and each frame's ring number equals its position.
    EXPECT_EQ(everything["numbers"][2047], 2047);

    const CliRun heavy = run({"select", path("sample.drn"), "--min-load", "100", "--limits"});
    const auto j = nlohmann::json::parse(heavy.out);
    EXPECT_EQ(j["count"], j["numbers"].size());
    EXPECT_GT(j["count"], 0);
    // A load threshold of 100 plus --limits must select some of the frames but not all of them,
    // and the count must match the list.
    EXPECT_LT(j["count"], 2048);
}

// The Russian locale is set because the headings are checked in Russian.
TEST_F(CliTest, SummaryNamesThePages) {
    const CliRun r = run({"show", path("sample.drn")}, {"", "", "ru_RU.UTF-8"});
    ASSERT_EQ(r.code, 0);
    for (const char* heading :
         {"Информация об операторе", "Информация о кране и ограничителе", "Время работы механизмов",
          "Перегрузки", "Кадры", "Максимальная перегрузка первой лебедки произошла"}) {
        EXPECT_NE(r.out.find(heading), std::string::npos) << heading;
    }
}

} // namespace
} // namespace valta9
