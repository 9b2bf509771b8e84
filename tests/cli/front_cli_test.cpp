// The program runs "show", "views" and "select" by itself, without Qt, and hands everything else
// to the whole tool: whichever way a command goes, the user must see the same texts and exit
// code, and the common cases must not go the long way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/decimal_point.h"
#include "cli/front_cli.h"
#include "cli/run_cli.h"
#include "sample_dump.h"
#include "temp_name.h"

namespace valta9 {
namespace {

// wentToWholeTool records whether runFrontCli handed the command on. Code stays -1 if nothing sets
// it.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
    bool wentToWholeTool = false;
};

class FrontCliTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = test::uniqueTempPath("valta9-front-test");
        std::filesystem::create_directories(s_dir);
        ASSERT_TRUE(
            sample::writeFile(s_dir / "sample.drn", sample::generateSampleDump(4301).bytes));
        std::ofstream(s_dir / "short.drn", std::ios::binary) << "not a dump";
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(s_dir); }

    static std::string path(const char* name) { return (s_dir / name).string(); }

    static Outcome front(const std::vector<std::string>& args, const LocaleEnvironment& locale) {
        std::ostringstream out;
        std::ostringstream err;
        Outcome o;
        // The fallback records that it was called, then runs the whole tool with the arguments and
        // streams it is given. This makes a handed-on run comparable with a direct one.
        o.code = runFrontCli(args, out, err, locale,
                             [&o](const std::vector<std::string>& a, std::ostream& wholeOut,
                                  std::ostream& wholeErr, const LocaleEnvironment& l) {
                                 o.wentToWholeTool = true;
                                 return runCli(a, wholeOut, wholeErr, l);
                             });
        o.out = out.str();
        o.err = err.str();
        return o;
    }

    // The direct route every command can take. Its output is the reference the front's output must
    // match.
    static Outcome whole(const std::vector<std::string>& args, const LocaleEnvironment& locale) {
        std::ostringstream out;
        std::ostringstream err;
        Outcome o;
        o.code = runCli(args, out, err, locale);
        o.out = out.str();
        o.err = err.str();
        return o;
    }

    static inline std::filesystem::path s_dir;
};

// Each row runs the same command both ways and demands identical exit code and output. It also
// demands the expected route: the front keeps only the cases it can answer alone.
TEST_F(FrontCliTest, SameTextsWhicheverWayACommandGoes) {
    const LocaleEnvironment russian{"", "", "ru_RU.UTF-8"};
    const LocaleEnvironment c{"C.UTF-8", "", ""};
    const LocaleEnvironment swiss{"", "de_CH.UTF-8", "ru_RU.UTF-8"}; // LC_NUMERIC before LANG
    // A locale the front's table does not know. show must go the long way with it, but select with
    // an explicit --decimal-point does not need the locale, so it stays in the front.
    const LocaleEnvironment unknown{"", "", "xx_YY.UTF-8"};
    const LocaleEnvironment none{"", "", ""};
    const struct {
        const char* name;
        std::vector<std::string> args;
        LocaleEnvironment locale;
        bool wentToWholeTool;
    } cases[] = {
        {"show_russian", {"show", path("sample.drn")}, russian, false},
        {"show_json_c", {"show", path("sample.drn"), "--json"}, c, false},
        {"views_swiss", {"views", path("sample.drn")}, swiss, false},
        {"select_given_point",
         {"select", path("sample.drn"), "--faults", "--decimal-point", ";"},
         unknown,
         false},
        {"select_bad_threshold",
         {"select", path("sample.drn"), "--min-load", "5a"},
         russian,
         false},
        {"missing_file", {"show", path("missing.drn")}, russian, false},
        {"too_short", {"views", path("short.drn")}, c, false},
        {"locale_outside_the_table", {"show", path("sample.drn")}, unknown, true},
        {"no_locale_set", {"views", path("sample.drn")}, none, true},
        {"refused_point", {"show", path("sample.drn"), "--decimal-point", ",,"}, russian, true},
        {"help", {"show", "--help"}, russian, true},
        {"version_after_command", {"show", path("sample.drn"), "--version"}, russian, true},
        {"no_file", {"select"}, russian, true},
        {"extra_argument", {"show", path("sample.drn"), "archive"}, russian, true},
        {"other_command",
         {"assess", path("sample.drn"), "--archive", path("none.sqlite")},
         c,
         true},
        {"nothing", {}, c, true},
    };
    // The front and the whole tool each write to their own streams, so a handed-on run must still
    // end up with the same text the direct run produces.
    for (const auto& row : cases) {
        const Outcome f = front(row.args, row.locale);
        const Outcome w = whole(row.args, row.locale);
        EXPECT_EQ(f.wentToWholeTool, row.wentToWholeTool) << row.name;
        EXPECT_EQ(f.code, w.code) << row.name;
        EXPECT_EQ(f.out, w.out) << row.name;
        EXPECT_EQ(f.err, w.err) << row.name;
    }
}

// The table the program reads the separator from without Qt must answer as Qt does.
TEST(KnownDecimalPoint, AgreesWithQtsLocaleData) {
    // Each listed name, set in the first field, must be known and must give the same separator as
    // decimalPointFor.
    for (const char* name :
         {"ru_RU.UTF-8", "en_US", "de_DE.UTF-8", "de_CH", "fr_CH", "uk_UA", "kk_KZ", "be_BY",
          "sr_RS@latin", "ar_EG.UTF-8", "ru", "C", "POSIX", "C.UTF-8"}) {
        const LocaleEnvironment env{name, "", ""};
        const auto known = knownDecimalPoint(env);
        ASSERT_TRUE(known.has_value()) << name;
        EXPECT_EQ(*known, decimalPointFor(env)) << name;
    }
    // An empty or unknown locale has no answer. That absence is what sends show and views to the
    // whole tool in the rows above.
    EXPECT_FALSE(knownDecimalPoint({"", "", ""}).has_value());
    EXPECT_FALSE(knownDecimalPoint({"xx_YY", "", ""}).has_value());
}

} // namespace
} // namespace valta9
