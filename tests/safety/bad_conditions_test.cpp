// Each reproduction of a lost file, a crash, a hang or a wrong message, run as the user runs
// it: the real valta9-cli in a folder of its own, with the device simulator where a reading is
// involved. A row is named after the fault it catches.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "dump_builder.h"
#include "sample_dump.h"
#include "simulator.h"

namespace valta9::test {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so a log
// the child never wrote compares as empty instead of throwing.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& path, const std::string& text) {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the caller's next step, such as making a symlink to it.
    std::ofstream(path, std::ios::binary) << text;
}

// The sample dump with an operator name that would clear the terminal and turn it red.
std::vector<std::uint8_t> dumpWithEscapes() {
    // Uses the same seed as sampleBytes, so every byte outside the overwritten field matches the
    // reference dump.
    std::vector<std::uint8_t> bytes = sample::generateSampleDump(4301).bytes;
    const std::uint8_t name[] = {0x1B, '[', '2', 'J', 0x1B, '[', '3', '1', 'm', 0xC8, 0xE2};
    // Zeroes the 50 bytes from kTail before copying in the 11-byte name, so whatever follows the
    // name in that span is zero and not left over from the sample.
    std::fill(bytes.begin() + kTail, bytes.begin() + kTail + 50, 0);
    std::copy(std::begin(name), std::end(name), bytes.begin() + kTail);
    return bytes;
}

// A Windows-1251 name ("Дамп.drn") on a UTF-8 system.
const std::string kForeignName = "\xC4\xE0\xEC\xEF.drn";

// exitCode stays -1 when the tool is killed by a signal or abandoned as hung. No row expects -1,
// so such a run always fails its row.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// One reproduction per row. The fields after check have defaults, so most rows give five values.
// Because initialisation is positional, setting fullDisk also means spelling out fullOutput, as
// the full-disk report row does with false, true.
struct Row {
    const char* fault;
    // Prepares the folder; the command's arguments follow, "PORT" standing for the simulator's.
    std::function<void(const fs::path& dir)> setUp;
    std::vector<std::string> args;
    int exitCode;
    // Must occur somewhere in standard error. find of an empty string returns 0, so rows giving ""
    // place no demand on the message.
    std::string errContains;
    // What must hold afterwards: the bytes of a file that must survive, the output's form.
    std::function<void(const fs::path& dir, const Outcome& outcome)> check;
    // Standard output to /dev/full, and a 4 KiB limit on written files (a full disk).
    bool fullOutput = false;
    bool fullDisk = false;
};

// gtest finds this overload by argument-dependent lookup and uses it to name a failing parameter
// by its fault instead of printing the row's bytes.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.fault;
}

// Regenerated on each call. The fixed seed 4301 is what lets expectSample compare a file against a
// fresh copy.
std::vector<std::uint8_t> sampleBytes() {
    return sample::generateSampleDump(4301).bytes;
}

// Runs the tool in `dir` with the arguments as bytes, as a shell would pass them: a name that
// is not UTF-8 reaches it unchanged. Its output goes to files in `logs`.
Outcome runTool(const fs::path& dir, const fs::path& logs, const std::vector<std::string>& args,
                const Row& row) {
    const fs::path out = logs / "out";
    const fs::path err = logs / "err";
    // Everything up to execv runs only in the child. Any failure there ends it with _exit(127)
    // instead of returning into the test framework's copy of the process.
    const pid_t child = ::fork();
    if (child == 0) {
        // Every write to /dev/full fails with ENOSPC, which is the condition
        // FullStandardOutputExitedZero needs. In that case the out log is never created, so
        // outcome.out stays empty.
        const int outFd = row.fullOutput ? ::open("/dev/full", O_WRONLY)
                                         : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The working directory changes only after both logs are opened and redirected. From then
        // on, relative arguments such as d.drn name files in the row's folder.
        if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0 ||
            ::chdir(dir.c_str()) != 0) {
            ::_exit(127);
        }
        // A 4096-byte RLIMIT_FSIZE makes writes past 4 KiB fail. Ignoring SIGXFSZ turns the
        // default kill into an EFBIG error that the tool must report. Both settings survive execv.
        if (row.fullDisk) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::setenv("LC_ALL", "C.UTF-8", 1);
        // argv[0] is the tool's path. The pointers point into `args`, which stays alive in the
        // child until execv replaces the process image.
        std::vector<char*> argv{const_cast<char*>(VALTA9_CLI_PATH)};
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        // execv needs argv to end with a null pointer.
        argv.push_back(nullptr);
        ::execv(VALTA9_CLI_PATH, argv.data());
        ::_exit(127);
    }
    Outcome outcome;
    int status = 0;
    // A hang is a finding: nothing here takes longer than a reading at full speed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls every 20 ms with WNOHANG instead of blocking, so a tool that never exits can be killed
    // at the 30-second deadline.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            // The child is reaped before the failure is reported, so no zombie is left. The
            // returned outcome keeps exit code -1 and empty text, so the row's own expectations
            // fail as well.
            ADD_FAILURE() << "hung";
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal, such as an abort or an uncaught SIGXFSZ, gets -1.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The logs are read only after the child has exited, so they hold everything it wrote.
    outcome.out = contents(out);
    outcome.err = contents(err);
    return outcome;
}

class BadConditions : public ::testing::TestWithParam<Row> {};

TEST_P(BadConditions, GivesTheSoundBehaviour) {
    const Row& row = GetParam();
    QTemporaryDir work;
    // Logs live in a separate folder so they never show up among the names expectNames counts in
    // the work folder.
    QTemporaryDir logs;
    ASSERT_TRUE(work.isValid() && logs.isValid());
    const fs::path dir = work.path().toStdString();
    // Qt cannot name a file in another encoding to remove it with the folder.
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> removeFirst(
        &dir, [](const fs::path* folder) {
            // removeFirst is declared after work, so it is destroyed first. std::filesystem then
            // removes the folder, including kForeignName, before QTemporaryDir tries. Errors are
            // swallowed so the deleter never throws.
            std::error_code ignored;
            fs::remove_all(*folder, ignored);
        });
    // Every row starts with d.drn holding the sample. This is why expectNames lists d.drn, and why
    // setups can copy or link it.
    ASSERT_TRUE(sample::writeFile(dir / "d.drn", sampleBytes()));
    row.setUp(dir);

    // A simulator is created only for rows whose arguments contain "PORT". Other rows run without
    // one.
    std::unique_ptr<Simulator> device;
    std::vector<std::string> args = row.args;
    for (std::string& arg : args) {
        if (arg == "PORT") {
            device = std::make_unique<Simulator>(work.filePath(QStringLiteral("d.drn")));
            // An empty path means the simulator did not start. The assertion stops the test before
            // the tool runs.
            ASSERT_FALSE(device->path().isEmpty());
            arg = device->port();
        }
    }
    // args is a copy with "PORT" already replaced, so the shared row parameter is left unchanged.
    const Outcome outcome = runTool(dir, logs.path().toStdString(), args, row);

    // Standard error is attached to both expectations so a failing row shows what the tool said.
    EXPECT_EQ(outcome.exitCode, row.exitCode) << outcome.err;
    EXPECT_NE(outcome.err.find(row.errContains), std::string::npos) << outcome.err;
    // check is nullptr for rows that need nothing beyond the exit code and message.
    if (row.check) {
        row.check(dir, outcome);
    }
}

// A no-op setUp. The test has still written d.drn before calling it.
const auto nothing = [](const fs::path&) {};

// The folder holds exactly these names, hidden ones included.
void expectNames(const fs::path& dir, std::vector<std::string> expected) {
    // directory_iterator skips . and .., so only real entries are collected. Sorting both sides
    // makes the comparison independent of listing order.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

// The dump the folder starts with, byte for byte.
void expectSample(const fs::path& file) {
    const auto sample = sampleBytes();
    EXPECT_EQ(contents(file), std::string(sample.begin(), sample.end())) << file;
}

// A dump as the reading saves it: the sample's image and the operator tail given.
void expectReadDump(const fs::path& file) {
    const std::string bytes = contents(file);
    // Stops before substr when the file is shorter than kImage. Only the first kImage bytes are
    // compared, so a different operator tail still passes.
    ASSERT_GE(bytes.size(), kImage) << file;
    const auto sample = sampleBytes();
    EXPECT_EQ(bytes.substr(0, kImage), std::string(sample.begin(), sample.begin() + kImage))
        << file;
}

// 255 bytes is NAME_MAX on common Linux file systems, so this is the longest single name such a
// folder accepts.
const std::string kLongName(255, 'n');

INSTANTIATE_TEST_SUITE_P(
    Reproductions, BadConditions,
    ::testing::Values(
        // Lost data.
        Row{"ReportOverItsOwnDumpDestroyedIt",
            nothing,
            {"report", "card", "d.drn", "-o", "d.drn"},
            2,
            "это исходный файл",
            [](const fs::path& d, const Outcome&) { expectSample(d / "d.drn"); }},
        Row{"ReportOverASecondLinkOfItsDumpDestroyedIt",
            [](const fs::path& d) { fs::create_hard_link(d / "d.drn", d / "copy.drn"); },
            {"report", "overloads", "d.drn", "-o", "copy.drn"},
            2,
            "это исходный файл",
            [](const fs::path& d, const Outcome&) { expectSample(d / "d.drn"); }},
        Row{"TempBinLinkOverwroteTheFileItNamed",
            [](const fs::path& d) {
                put(d / "victim.txt", "victim");
                // The link is relative, so it resolves inside the row's folder. It must still
                // point at an untouched victim.txt after the reading.
                fs::create_symlink("victim.txt", d / "temp.bin");
            },
            {"read", "--port", "PORT", "-o", "x.drn"},
            0,
            "не является обычным файлом: это символическая ссылка",
            [](const fs::path& d, const Outcome&) {
                EXPECT_EQ(contents(d / "victim.txt"), "victim");
                // The link itself must survive, not be replaced by a regular file.
                EXPECT_TRUE(fs::is_symlink(d / "temp.bin"));
                expectReadDump(d / "x.drn");
            }},
        Row{"ReadingReplacedADeviceNode",
            nothing,
            {"read", "--port", "PORT", "-o", "/dev/null"},
            2,
            "не является обычным файлом: это символьное устройство",
            [](const fs::path&, const Outcome&) {
                // The tool must not have replaced /dev/null with a regular file.
                EXPECT_TRUE(fs::is_character_file("/dev/null"));
            }},
        Row{"ReadingReplacedALinkByAFile",
            [](const fs::path& d) {
                put(d / "real.drn", "old");
                fs::create_symlink("real.drn", d / "link.drn");
            },
            {"read", "--port", "PORT", "-o", "link.drn"},
            0,
            "Дамп сохранен: link.drn",
            [](const fs::path& d, const Outcome&) {
                EXPECT_TRUE(fs::is_symlink(d / "link.drn"));
                // The reading must be written through the link into real.drn, while link.drn stays
                // a symlink.
                expectReadDump(d / "real.drn");
            }},
        Row{"ReadingReplacedAReadOnlyFile",
            [](const fs::path& d) {
                put(d / "ro.drn", "keep me");
                // Leaves only the owner's read bit, so the tool must refuse instead of removing
                // and recreating the file.
                fs::permissions(d / "ro.drn", fs::perms::owner_read);
            },
            {"read", "--port", "PORT", "-o", "ro.drn"},
            2,
            "файл только для чтения",
            [](const fs::path& d, const Outcome&) {
                EXPECT_EQ(contents(d / "ro.drn"), "keep me");
            }},
        Row{"ReportOnAFullDiskDestroyedTheOlderPdf",
            [](const fs::path& d) { put(d / "card.pdf", "an older report"); },
            {"report", "card", "d.drn", "-o", "card.pdf"},
            2,
            "Не удалось записать файл card.pdf",
            [](const fs::path& d, const Outcome&) {
                EXPECT_EQ(contents(d / "card.pdf"), "an older report");
                // Exactly these names means no temporary file is left behind by the failed write.
                expectNames(d, {"card.pdf", "d.drn"});
            },
            false,
            true},
        // Crashes.
        Row{"JsonOfANameInAnotherEncodingAborted",
            [](const fs::path& d) { fs::copy_file(d / "d.drn", d / kForeignName); },
            {"show", kForeignName, "--json"},
            0,
            "",
            [](const fs::path&, const Outcome& o) {
                const auto json = nlohmann::json::parse(o.out);
                // The name's four bytes before .drn are not valid UTF-8, and each comes back as
                // one U+FFFD in the JSON.
                EXPECT_EQ(json["file"], "\uFFFD\uFFFD\uFFFD\uFFFD.drn");
            }},
        Row{"ViewsOfANameInAnotherEncodingAborted",
            [](const fs::path& d) { fs::copy_file(d / "d.drn", d / kForeignName); },
            {"views", kForeignName},
            0,
            "",
            [](const fs::path&, const Outcome& o) {
                const auto json = nlohmann::json::parse(o.out);
                // Same name check, but inside the views output, where it is the second element of
                // status.
                EXPECT_EQ(json["status"][1], "\uFFFD\uFFFD\uFFFD\uFFFD.drn");
            }},
        Row{"DecimalPointNotInUtf8Aborted",
            nothing,
            {"show", "d.drn", "--json", "--decimal-point", "\xff"},
            2,
            "должен быть одним знаком",
            nullptr},
        // Hangs.
        Row{"NamedPipeAsTheDumpHung",
            [](const fs::path& d) { ::mkfifo((d / "f.drn").c_str(), 0600); },
            {"show", "f.drn"},
            2,
            "Файл не удальсь открыть!\nf.drn: не является обычным файлом: это именованный канал",
            nullptr},
        Row{"NamedPipeAsTempBinHung",
            [](const fs::path& d) { ::mkfifo((d / "temp.bin").c_str(), 0600); },
            {"read", "--port", "PORT", "-o", "x.drn"},
            0,
            "Контрольная сумма рассчитана по принятым данным.",
            [](const fs::path& d, const Outcome&) { expectReadDump(d / "x.drn"); }},
        // Wrong results and messages.
        Row{"LongestNameCouldNotBeSaved",
            nothing,
            {"read", "--port", "PORT", "-o", kLongName},
            0,
            "Дамп сохранен",
            [](const fs::path& d, const Outcome&) { expectReadDump(d / kLongName); }},
        Row{"CharacterDeviceDescribedAsEmpty",
            nothing,
            {"show", "/dev/zero"},
            2,
            "/dev/zero: не является обычным файлом: это символьное устройство",
            nullptr},
        Row{"FullStandardOutputExitedZero",
            nothing,
            {"show", "d.drn"},
            2,
            "не удалось записать результат в стандартный вывод",
            nullptr,
            true},
        Row{"UsageErrorInEnglish", nothing, {"show"}, 2, "не указан аргумент FILE", nullptr},
        Row{"HelpInEnglish",
            nothing,
            {"report", "--help"},
            0,
            "",
            [](const fs::path&, const Outcome& o) {
                // Help goes to standard output with exit code 0, which is why errContains is
                // empty.
                EXPECT_NE(o.out.find("Использование: valta9-cli report"), std::string::npos);
            }},
        Row{"DecimalPointOfSeveralCharactersAccepted",
            nothing,
            {"views", "d.drn", "--decimal-point", "abc"},
            2,
            "должен быть одним знаком, а задано «abc»",
            nullptr},
        Row{"EmptyOutputNameLeftTheNameOut",
            nothing,
            {"report", "card", "d.drn", "-o", ""},
            2,
            "Не удалось записать файл: не указано имя файла.",
            nullptr},
        Row{"PortThatDidNotOpenWasNotNamed",
            nothing,
            {"read", "--port", "/dev/valta9-no-such-port", "-o", "x.drn"},
            1,
            "/dev/valta9-no-such-port: не открывается: нет такого порта",
            [](const fs::path& d, const Outcome&) { expectNames(d, {"d.drn"}); }},
        Row{"ControlCharactersOfTheDumpReachedTheTerminal",
            [](const fs::path& d) {
                // An ASSERT inside this lambda returns only from the lambda. The failure is still
                // recorded, but the tool still runs.
                ASSERT_TRUE(sample::writeFile(d / "e.drn", dumpWithEscapes()));
            },
            {"show", "e.drn"},
            0,
            "",
            [](const fs::path&, const Outcome& o) {
                EXPECT_EQ(o.out.find('\x1b'), std::string::npos);
                EXPECT_NE(o.out.find("\\x1B[2J\\x1B[31mИв"), std::string::npos);
            }},
        Row{"CutOperatorTextNotTold",
            nothing,
            {"read", "--port", "PORT", "-o", "x.drn", "--name", std::string(60, 'x') + "ё€"},
            0,
            "--name: Будет сохранено «" + std::string(50, 'x') + "»: длиннее 50 знаков",
            nullptr}),
    [](const auto& row) { return std::string(row.param.fault); });

} // namespace
} // namespace valta9::test
