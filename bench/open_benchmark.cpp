#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "median_reporter.h"
#include "model/loaded_image.h"
#include "presentation/frame_selection.h"
#include "presentation/frame_texts.h"
#include "presentation/main_view.h"
#include "presentation/overload_texts.h"
#include "sample_dump.h"
#include "temp_name.h"

namespace {

using namespace valta9;

// The open must feel instant in the window and cheap for an archive of many dumps: a tenth of a
// millisecond of the processor's time for a whole dump, its first view texts included.
constexpr double kFullOpenBudgetMicroseconds = 100.0;
constexpr int kRepetitions = 15;

constexpr const char* kReadName = "read_file";
constexpr const char* kHashName = "sha256";
constexpr const char* kOpenName = "full_open";

// Reads the file the way OpenDump does, so the difference between the two figures is the
// decoding and the view texts.
std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    return bytes;
}

void readFile(benchmark::State& state, const std::filesystem::path& path) {
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes = readAll(path);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
}

// A yardstick of work over every byte of the dump that cannot be made faster here: its SHA-256,
// which the archive works out for every dump it stores.
void hashFile(benchmark::State& state, const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = readAll(path);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
        benchmark::DoNotOptimize(digest.data());
        benchmark::ClobberMemory();
    }
}

// What the window does on opening a dump: decode it and fill every page at the scroll
// positions that show the newest records.
void fullOpen(benchmark::State& state, const std::filesystem::path& path) {
    LoadedImage image;
    for (auto _ : state) {
        const auto report = OpenDump(path, image);
        if (!report) {
            state.SkipWithError("the sample dump did not open");
            break;
        }
        MainView view = buildMainView(image, ".");
        benchmark::DoNotOptimize(view);
        for (int i = kFrameScrollMax; i < kFrameScrollMax + int{kFrameTableColumns}; ++i) {
            auto column = frameColumn(image.frames[static_cast<std::size_t>(i)], ".");
            benchmark::DoNotOptimize(column);
        }
        for (int i = kOverloadScrollMax; i < kOverloadScrollMax + int{kOverloadTableColumns}; ++i) {
            auto column = overloadColumn(image.overloads[static_cast<std::size_t>(i)], ".");
            benchmark::DoNotOptimize(column);
        }
        std::vector<int> selected = SelectFrames(image.frames, FrameCriteria{});
        benchmark::DoNotOptimize(selected.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    const auto dump = sample::generateSampleDump(4301);
    std::filesystem::path path = test::uniqueTempPath("valta9-bench");
    path += ".drn";
    if (!sample::writeFile(path, dump.bytes)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 2;
    }

    for (const auto& [name, fn] :
         {std::pair{kReadName, &readFile}, {kHashName, &hashFile}, {kOpenName, &fullOpen}}) {
        benchmark::RegisterBenchmark(name, fn, path)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly(true);
    }

    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);

    // The budget is the processor's time, which a busy machine disturbs less than the clock's;
    // both are printed, each beside the yardsticks measured in the same run.
    const auto& cpu = reporter.cpuMedians;
    const auto read = cpu.find(kReadName);
    const auto hash = cpu.find(kHashName);
    const auto open = cpu.find(kOpenName);
    if (read == cpu.end() || hash == cpu.end() || open == cpu.end()) {
        return 0; // a filter left one of them out: nothing to hold against the budget
    }
    const bool within = open->second <= kFullOpenBudgetMicroseconds;
    std::printf("\nmedian CPU: read %.1f us, SHA-256 %.1f us, full open %.1f us = %.1f x read, "
                "%.2f x SHA-256 (budget %.0f us): %s\n",
                read->second, hash->second, open->second, open->second / read->second,
                open->second / hash->second, kFullOpenBudgetMicroseconds,
                within ? "within budget" : "OVER BUDGET");
    std::printf("median real: read %.1f us, SHA-256 %.1f us, full open %.1f us\n",
                reporter.medians[kReadName], reporter.medians[kHashName],
                reporter.medians[kOpenName]);
    return within ? 0 : 1;
}
