// The whole reading against the device simulator on a pseudo-terminal, through QSerialPort.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>

#include "fake_port.h"
#include "sample_dump.h"
#include "serial/qt_serial_port.h"
#include "simulator.h"
#include "transfer/read_device.h"

namespace valta9::test {
namespace {

using transfer::ReceiveResult;

// The image length the device sends. A complete reading's read counter is one above it, as in the
// WholeImage case.
constexpr std::size_t kImage = 270337;

// A file that cannot be opened yields an empty vector, which the not-saved cases rely on.
std::vector<std::uint8_t> readFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One temporary folder and one seed-4301 dump serve the whole suite. The dump is written once
// before the first test and removed with the folder after the last.
class WithSampleDump : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        s_sample = sample::generateSampleDump(4301).bytes;
        ASSERT_TRUE(sample::writeFile(
            s_dir->filePath(QStringLiteral("sample.drn")).toStdU16String(), s_sample));
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static QString path(const char* name) { return s_dir->filePath(QString::fromLatin1(name)); }
    // Only the image part of the sample file is compared; the operator tail that follows it is
    // left out.
    static std::span<const std::uint8_t> sampleImage() { return std::span(s_sample).first(kImage); }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::vector<std::uint8_t> s_sample;
};

struct FaultCase {
    const char* name;
    QStringList options;
    Outcome outcome;
    std::size_t minCount; // the read counter lies in [minCount, maxCount]
    std::size_t maxCount;
    bool totalMatches;
};

// Lets gtest print the case name rather than the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceReading : public WithSampleDump, public ::testing::WithParamInterface<FaultCase> {};

// readDevice tries the names in order, so the first name must fail and the simulator's terminal
// must be found second.
TEST_P(DeviceReading, EachFaultEndsWithItsOutcomeAndThePortFree) {
    const FaultCase& c = GetParam();
    Simulator device(path("sample.drn"), c.options);
    ASSERT_FALSE(device.path().isEmpty());
    QtSerialPort port;
    RecordingObserver observer;
    // A name that does not open comes first: the scan goes on to the simulator.
    const std::vector<std::string> names{"/dev/valta9-no-such-port", device.port()};
    // Each case gets its own temporary file, named after the case, so cases never see each other's
    // files.
    const QString temp = path(c.name) + QStringLiteral("-temp.bin");

    const transfer::DeviceReading r =
        transfer::readDevice(port, names, observer, temp.toStdString());

    EXPECT_EQ(outcomeOf(r.reception), c.outcome);
    EXPECT_GE(r.reception.readCount, c.minCount);
    EXPECT_LE(r.reception.readCount, c.maxCount);
    if (c.outcome == Outcome::Received) {
        EXPECT_EQ(r.reception.port, device.port());
        EXPECT_EQ(r.total.matches, c.totalMatches);
        // The received image must also be what was written to the temporary file.
        const auto image = r.image();
        // A corrupted total differs from the sample in the one byte the simulator changed.
        const auto mismatches = std::inner_product(
            image.begin(), image.end(), sampleImage().begin(), std::size_t{0}, std::plus<>(),
            [](std::uint8_t a, std::uint8_t b) { return a != b ? 1 : 0; });
        EXPECT_EQ(mismatches, c.totalMatches ? 0u : 1u);
        EXPECT_EQ(readFile(temp), std::vector<std::uint8_t>(image.begin(), image.end()));
    }
    // Nothing holds the port: it opens again at once.
    QtSerialPort again;
    // After a hang-up the terminal may be gone, so that case alone is excused from reopening.
    EXPECT_TRUE(again.open(device.port()) || c.options.contains(QStringLiteral("--hang-up-after")));
}

// Failed readings count one more than the bytes the simulator was told to send, so --stop-after
// 1000 gives 1001. MoreThanTheBuffer expects 270400 even though 500 extra bytes follow the image,
// so reading stops 63 bytes past the image. No-device cases count 0.
INSTANTIATE_TEST_SUITE_P(
    Faults, DeviceReading,
    ::testing::Values(
        FaultCase{"WholeImage", {}, Outcome::Received, kImage + 1, kImage + 1, true},
        FaultCase{"CorruptedTotal",
                  {"--corrupt-total"},
                  Outcome::Received,
                  kImage + 1,
                  kImage + 1,
                  false},
        FaultCase{"MoreThanTheBuffer", {"--extra", "500"}, Outcome::Received, 270400, 270400, true},
        FaultCase{
            "StopsAfter1000Bytes", {"--stop-after", "1000"}, Outcome::Failed, 1001, 1001, false},
        FaultCase{"AnswersButSendsNothing", {"--stop-after", "0"}, Outcome::Failed, 1, 1, false},
        FaultCase{"HangsUpMidStream",
                  {"--hang-up-after", "100000"},
                  Outcome::Failed,
                  100001,
                  100001,
                  false},
        FaultCase{"WrongAnswer", {"--garbage"}, Outcome::NoDevice, 0, 0, false},
        FaultCase{"NeverAnswers", {"--silent"}, Outcome::NoDevice, 0, 0, false}),
    [](const auto& row) { return std::string(row.param.name); });

struct CliCase {
    const char* name;
    QStringList simulator;
    const char* output; // in the working folder
    int exitCode;
    bool saved;
    const char* lastLine; // the last line on standard error
};

void PrintTo(const CliCase& c, std::ostream* os) {
    *os << c.name;
}

class CliRead : public WithSampleDump, public ::testing::WithParamInterface<CliCase> {};

// Runs the command-line tool against the simulator with a name, a certificate and a date, and
// waits up to 20 s for it to exit. The organisation is left unset.
TEST_P(CliRead, ExitCodeSaysWhatWasSaved) {
    const CliCase& c = GetParam();
    Simulator device(path("sample.drn"), c.simulator);
    ASSERT_FALSE(device.path().isEmpty());
    QTemporaryDir work;
    const QString out = work.filePath(QString::fromLatin1(c.output));
    QProcess cli;
    cli.setWorkingDirectory(work.path());
    cli.start(QStringLiteral(VALTA9_CLI_PATH),
              {QStringLiteral("read"), QStringLiteral("--port"), device.path(),
               QStringLiteral("-o"), out, QStringLiteral("--name"), QStringLiteral("Петров П.П."),
               QStringLiteral("--cert"), QStringLiteral("77"), QStringLiteral("--date"),
               QStringLiteral("01.02.03 04-05")});
    ASSERT_TRUE(cli.waitForFinished(20000));
    // Empty lines are dropped, so a trailing newline does not hide the real last line.
    const QStringList err =
        QString::fromUtf8(cli.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    EXPECT_EQ(cli.exitCode(), c.exitCode);
    ASSERT_FALSE(err.isEmpty());
    // %1 becomes the output path and <port> the simulator terminal before comparing.
    EXPECT_EQ(
        err.back(),
        QString::fromUtf8(c.lastLine).arg(out).replace(QStringLiteral("<port>"), device.path()));
    const auto bytes = readFile(out);
    // A dump that is not saved leaves the working folder with no files at all, temporary ones
    // included.
    if (!c.saved) {
        EXPECT_TRUE(bytes.empty());
        // Nothing under any name, hidden ones included.
        EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        return;
    }
    // Image, then three 50-byte text fields at 270337, 270387 and 270437, then the 14 date
    // characters from 270487 to the end.
    ASSERT_EQ(bytes.size(), 270337u + 150u + 14u);
    // Compared only up to 0x40800, the offset from which the round-trip test reads the stored
    // total.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 0x40800, sampleImage().begin()));
    const std::vector<std::uint8_t> name{0xCF, 0xE5, 0xF2, 0xF0, 0xEE, 0xE2,
                                         ' ',  0xCF, '.',  0xCF, '.'};
    EXPECT_TRUE(std::equal(name.begin(), name.end(), bytes.begin() + 270337));
    // The name field is NUL-terminated right after its 11 bytes.
    EXPECT_EQ(bytes[270337 + name.size()], 0);
    EXPECT_EQ(std::string(bytes.begin() + 270387, bytes.begin() + 270390), std::string("77\0", 3));
    // Not given: the organisation a fresh window shows.
    const std::vector<std::uint8_t> org{0xCD, 0xE5, 0xE8, 0xE7, 0xE2, 0xE5, 0xF1, 0xF2, 0xED, 0xEE};
    EXPECT_TRUE(std::equal(org.begin(), org.end(), bytes.begin() + 270437));
    EXPECT_EQ(std::string(bytes.begin() + 270487, bytes.end()), "01.02.03 04-05");
    // A saved reading leaves exactly the output file and temp.bin in the folder.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("out.drn"), QStringLiteral("temp.bin")}));
}

// Exit codes: 0 saved, 3 saved with a total that does not match, 1 no device, 2 reading failed or
// the file cannot be written.
INSTANTIATE_TEST_SUITE_P(
    Faults, CliRead,
    ::testing::Values(
        CliCase{"Saved", {}, "out.drn", 0, true, "Дамп сохранен: %1"},
        CliCase{
            "SavedWithWrongTotal", {"--corrupt-total"}, "out.drn", 3, true, "Дамп сохранен: %1"},
        CliCase{"NoDevice", {"--garbage"}, "out.drn", 1, false, "<port>: ответил 0x5A вместо 0xA0"},
        CliCase{"ReadingFailed",
                {"--stop-after", "5000"},
                "out.drn",
                2,
                false,
                "Повторите считывание!"},
        // Told before the reading starts, so that nobody waits for a dump that cannot be saved.
        CliCase{"FileCannotBeWritten",
                {},
                "missing/out.drn",
                2,
                false,
                "Не удалось записать файл %1: нет такого файла или папки."}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace valta9::test
