#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "median_reporter.h"
#include "sample_dump.h"
#include "serial/qt_serial_port.h"
#include "transfer/read_device.h"

namespace {

using namespace valta9;

// On a real line the image takes 28.2 s (9600 bytes a second); the host's own share must stay
// within 5 % of that. The figure includes the 300 ms settling, the 400 ms silence that ends
// the stream and the 250 ms pause before closing: 950 ms of waiting that the protocol asks for.
constexpr double kReceptionBudgetMilliseconds = 1400.0;
constexpr int kRepetitions = 7;
constexpr const char* kName = "full_reception";

struct Setup {
    std::string port;
    std::filesystem::path temp;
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // QSerialPort and QProcess want one
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    const auto dir = std::filesystem::temp_directory_path() /
                     ("valta9-transfer-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto dump = sample::generateSampleDump(4301);
    if (!sample::writeFile(dir / "sample.drn", dump.bytes)) {
        std::fprintf(stderr, "cannot write the sample dump in %s\n", dir.c_str());
        return 2;
    }

    QProcess simulator;
    simulator.start(QStringLiteral(VALTA9_SIM_PATH),
                    {QString::fromStdString((dir / "sample.drn").string())});
    Setup setup{{}, dir / "temp.bin"};
    if (simulator.waitForStarted(5000)) {
        while (!simulator.canReadLine() && simulator.waitForReadyRead(5000)) {
        }
        setup.port = simulator.readLine().trimmed().toStdString();
    }
    if (setup.port.empty()) {
        std::fprintf(stderr, "the device simulator did not start\n");
        return 2;
    }

    benchmark::RegisterBenchmark(kName, fullReception, setup)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    simulator.kill();
    simulator.waitForFinished(5000);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);

    const auto found = reporter.medians.find(kName);
    if (found == reporter.medians.end()) {
        return 0; // filtered out: nothing to hold against the budget
    }
    const bool within = found->second <= kReceptionBudgetMilliseconds;
    std::printf("\nmedian full reception %.0f ms, of which 950 ms are the protocol's own waits "
                "(budget %.0f ms): %s\n",
                found->second, kReceptionBudgetMilliseconds,
                within ? "within budget" : "OVER BUDGET");
    return within ? 0 : 1;
}
