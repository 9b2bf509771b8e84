/*
 * Runs the command-line entry point in-process against one generated sample dump, and checks the
 * PDF reports it writes and the errors it refuses with. SetUpTestSuite writes the dump once into a
 * unique temporary folder that every test shares, and TearDownTestSuite deletes that folder with
 * everything written into it. run calls runCli with captured streams and a ru_RU.UTF-8 locale. The
 * test PDF helpers read back page sizes, page text and the frame numbers listed on a sheet. Each
 * report test writes under its own file name, while the range test rewrites one file for every
 * case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/run_cli.h"
#include "pdf_text.h"
#include "sample_dump.h"
#include "temp_name.h"

namespace valta9 {
namespace {

// Only the exit code and the error stream are kept; whatever runCli writes to standard output is
// discarded.
struct CliRun {
    int code;
    std::string err;
};

class ReportCommandTest : public ::testing::Test {
protected:
    // Runs once before any test of the suite, so every test reads the same sample.drn; a failed
    // write stops the suite before any report is attempted.
    static void SetUpTestSuite() {
        s_dir = test::uniqueTempPath("valta9-report-test");
        std::filesystem::create_directories(s_dir);
        const auto dump = sample::generateSampleDump(4301);
        ASSERT_TRUE(sample::writeFile(s_dir / "sample.drn", dump.bytes));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(s_dir); }

    static std::string path(const char* name) { return (s_dir / name).string(); }

    // Takes the arguments by value, so callers may pass a braced list or a vector they build up
    // first.
    static CliRun run(std::vector<std::string> args) {
        std::ostringstream out;
        std::ostringstream err;
        // The third field hands runCli a ru_RU.UTF-8 locale, which the card check relies on for a
        // decimal comma; the first two fields are passed empty.
        const int code = runCli(args, out, err, {"", "", "ru_RU.UTF-8"});
        return {code, err.str()};
    }

    // The frame numbers an operative sheet lists.
    static std::vector<int> sheetFrames(const std::string& pdf) {
        std::vector<int> frames;
        for (const QString& page : test::pdfPages(QString::fromStdString(pdf))) {
            for (const QString& line : test::pageLines(page)) {
                bool number = false;
                // A line counts as a row of the sheet only when its first space-separated word
                // parses as an integer, so titles and column headings drop out.
                const int frame = line.section(QLatin1Char(' '), 0, 0).toInt(&number);
                if (number) {
                    frames.push_back(frame);
                }
            }
        }
        return frames;
    }

    // Declared inline so it needs no out-of-class definition; set in SetUpTestSuite and read by
    // every test through path.
    static inline std::filesystem::path s_dir;
};

TEST_F(ReportCommandTest, WritesEachReportAsTheWindowPrintsIt) {
    // Each case names a report kind, a phrase its title must contain, and whether its first page
    // is wider than it is tall.
    const struct {
        const char* kind;
        const char* phrase;
        bool landscape;
    } cases[] = {
        {"card", "Таблица нарабоки крана по степени загрузки", false},
        {"operative", "Оперативная информация о работе мостового крана №", false},
        {"overloads", "Таблица перегрузок мостового крана №", false},
        {"chart-param", "График параметров работы мостового крана", true},
        {"chart-rele", "График работы дискр. входов и выходных реле", true},
    };
    for (const auto& c : cases) {
        // The output is named after the kind; card.pdf, for example, is read again by the locale
        // check after the loop.
        const std::string out = path((std::string(c.kind) + ".pdf").c_str());
        const CliRun r = run({"report", c.kind, path("sample.drn"), "-o", out});
        // Stops the whole test at the first kind that fails, so the later checks never read a file
        // that was not written.
        ASSERT_EQ(r.code, 0) << c.kind << ": " << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        const auto layout = test::pdfLayout(QString::fromStdString(out));
        ASSERT_FALSE(layout.pageSizes.empty()) << c.kind;
        EXPECT_EQ(layout.pageSizes[0].width() > layout.pageSizes[0].height(), c.landscape)
            << c.kind;
        // Pages are joined with spaces and then simplified, so a title split over lines or padded
        // with extra spaces still matches.
        const QString text = test::pdfPages(QString::fromStdString(out)).join(QLatin1Char(' '));
        EXPECT_TRUE(text.simplified().contains(QString::fromUtf8(c.phrase))) << c.kind;
    }
    // The user's locale decides the separator, as in the window.
    EXPECT_TRUE(test::pdfPages(QString::fromStdString(path("card.pdf")))
                    .value(0)
                    .contains(QStringLiteral("0,0")));
}

TEST_F(ReportCommandTest, OperativeRangeAsTheDialogTakesIt) {
    const std::string out = path("range.pdf");
    // With no range option the sheet lists frames 0 to 200, so for --to 3 alone it starts at 0,
    // and for --from 5 --to 9 it lists exactly 5, 6, 7, 8 and 9.
    const struct {
        std::vector<std::string> range;
        int first;
        int last;
    } taken[] = {{{}, 0, 200}, {{"--from", "5", "--to", "9"}, 5, 9}, {{"--to", "3"}, 0, 3}};
    for (const auto& c : taken) {
        std::vector<std::string> args{"report", "operative", path("sample.drn"), "-o", out};
        // The range options follow -o, so the parser must accept them after the output option.
        args.insert(args.end(), c.range.begin(), c.range.end());
        const CliRun r = run(args);
        ASSERT_EQ(r.code, 0) << r.err;
        std::vector<int> expected;
        for (int n = c.first; n <= c.last; ++n) {
            expected.push_back(n);
        }
        // The frames must be in order and complete: a missing or repeated frame fails the
        // comparison.
        EXPECT_EQ(sheetFrames(out), expected);
    }
}

TEST_F(ReportCommandTest, RefusalsAndFailures) {
    const std::string sample = path("sample.drn");
    const std::string out = path("refused.pdf");
    // Each case gives the arguments and a piece that the error text must contain; equal --from and
    // --to bounds are refused, as is a frame past the range that the message names.
    const struct {
        std::vector<std::string> args;
        const char* errContains;
    } cases[] = {
        {{"report", "operative", sample, "-o", out, "--from", "10", "--to", "10"},
         "Неправильный диапазон!"},
        {{"report", "operative", sample, "-o", out, "--from", "x"},
         "\"x\" не является целым числом."},
        {{"report", "operative", sample, "-o", out, "--to", "2048"},
         "Номера кадров должны быть от 0 до 2047!"},
        {{"report", "card", sample, "-o", out, "--from", "1"}, "только для отчета operative"},
        {{"report", "pie", sample, "-o", out}, "pie"},
        {{"report", "card", sample}, "--output"},
        {{"report", "card", path("missing.drn"), "-o", out}, "Файл не удальсь открыть!"},
        {{"report", "card", sample, "-o", path("no-such-folder/card.pdf")},
         "нет такого файла или папки"},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        // Every refusal exits with code 2, whether the options were wrong or a file could not be
        // opened or written.
        EXPECT_EQ(r.code, 2) << c.errContains;
        EXPECT_NE(r.err.find(c.errContains), std::string::npos) << r.err;
    }
    // No case may leave refused.pdf behind, not even those that fail only after the options were
    // accepted.
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
} // namespace valta9
