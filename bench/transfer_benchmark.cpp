#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "median_reporter.h"
#include "sample_dump.h"
#include "serial/qt_serial_port.h"
#include "temp_name.h"
#include "transfer/read_device.h"

namespace {

using namespace valta9;
using Clock = std::chrono::steady_clock;

// At full speed the host's own share: the 300 ms the device needs to settle, the 50 ms of
// silence that ends a whole image and the 250 ms pause before the port closes are 600 ms of
// waiting the protocol asks for.
constexpr double kReceptionBudgetMilliseconds = 1100.0;
constexpr int kRepetitions = 7;
constexpr const char* kName = "full_reception";

// On the real line: 270337 bytes at 9600 bytes a second and the 0.4 s silence that used to end
// the stream, 28.56 s; a reading may take at most 1 % more until the dump can be saved.
constexpr double kLineSeconds = 270337.0 / 9600.0 + 0.4;
constexpr double kLineRatioBudget = 1.01;

struct Setup {
    std::string port;
    std::filesystem::path temp;
};

// The device simulator on a pseudo-terminal of its own; empty port when it did not start.
class Simulator {
public:
    Simulator(const std::filesystem::path& dump, const QStringList& options) {
        m_process.start(QStringLiteral(VALTA9_SIM_PATH),
                        QStringList{QString::fromStdString(dump.string())} + options);
        if (m_process.waitForStarted(5000)) {
            while (!m_process.canReadLine() && m_process.waitForReadyRead(5000)) {
            }
            port = m_process.readLine().trimmed().toStdString();
        }
    }
    ~Simulator() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    std::string port;

private:
    QProcess m_process;
};

// Finding the device, receiving the whole image from the simulator, which sends as fast as
// the pseudo-terminal takes it, and checking the total through the temporary file.
void fullReception(benchmark::State& state, const Setup& setup) {
    const std::vector<std::string> ports{setup.port};
    for (auto _ : state) {
        QtSerialPort port;
        transfer::TransferObserver quiet;
        const transfer::DeviceReading reading =
            transfer::readDevice(port, ports, quiet, setup.temp);
        if (!reading.received() || !reading.total.matches) {
            state.SkipWithError("the simulator's image did not arrive whole");
            break;
        }
        benchmark::DoNotOptimize(reading.reception.buffer.data());
    }
}

// One reading at the line's own pace: seconds until the verdict is known and the save dialog
// can come up, and until the port is put back and closed, which the command line waits for.
struct LineReading {
    double untilVerdict = 0;
    double untilClosed = 0;
    bool whole = false;
};

LineReading readAtLineRate(const std::filesystem::path& dump, const std::filesystem::path& temp) {
    LineReading result;
    Simulator device(dump, {QStringLiteral("--rate"), QStringLiteral("9600")});
    if (device.port.empty()) {
        return result;
    }
    const std::vector<std::string> ports{device.port};
    QtSerialPort port;
    transfer::TransferObserver quiet;
    const auto start = Clock::now();
    std::optional<Clock::time_point> verdict;
    const transfer::DeviceReading reading = transfer::readDevice(
        port, ports, quiet, temp, {},
        [&verdict](const transfer::DeviceReading&) { verdict = Clock::now(); });
    const auto closed = Clock::now();
    const auto seconds = [start](Clock::time_point t) {
        return std::chrono::duration<double>(t - start).count();
    };
    result.whole = reading.received() && reading.total.matches && verdict.has_value();
    result.untilVerdict = verdict ? seconds(*verdict) : 0;
    result.untilClosed = seconds(closed);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // QSerialPort and QProcess want one
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    const auto dir = test::uniqueTempPath("valta9-transfer-bench");
    std::filesystem::create_directories(dir);
    const auto dump = sample::generateSampleDump(4301);
    if (!sample::writeFile(dir / "sample.drn", dump.bytes)) {
        std::fprintf(stderr, "cannot write the sample dump in %s\n", dir.c_str());
        return 2;
    }

    bool within = true;
    {
        Simulator fast(dir / "sample.drn", {});
        if (fast.port.empty()) {
            std::fprintf(stderr, "the device simulator did not start\n");
            return 2;
        }
        const Setup setup{fast.port, dir / "temp.bin"};
        benchmark::RegisterBenchmark(kName, fullReception, setup)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly(true);
        bench::MedianReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        const auto found = reporter.medians.find(kName);
        if (found != reporter.medians.end()) {
            const bool fastWithin = found->second <= kReceptionBudgetMilliseconds;
            std::printf("\nmedian full reception %.0f ms, of which 600 ms are the protocol's own "
                        "waits (budget %.0f ms): %s\n",
                        found->second, kReceptionBudgetMilliseconds,
                        fastWithin ? "within budget" : "OVER BUDGET");
            within = within && fastWithin;
        }
    }

    // About half a minute: one reading at 9600 bytes a second, as on the real line.
    const LineReading line = readAtLineRate(dir / "sample.drn", dir / "temp.bin");
    if (!line.whole) {
        std::fprintf(stderr, "the reading at the line's rate did not arrive whole\n");
        within = false;
    } else {
        const double ratio = line.untilVerdict / kLineSeconds;
        const bool lineWithin = ratio <= kLineRatioBudget;
        std::printf("reading at 9600 bytes/s: %.2f s until the dump can be saved, %.3f of the "
                    "line's %.2f s (budget %.2f): %s; %.2f s until the port is closed (%.3f)\n",
                    line.untilVerdict, ratio, kLineSeconds, kLineRatioBudget,
                    lineWithin ? "within budget" : "OVER BUDGET", line.untilClosed,
                    line.untilClosed / kLineSeconds);
        within = within && lineWithin;
    }

    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return within ? 0 : 1;
}
