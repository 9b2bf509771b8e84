#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "median_reporter.h"
#include "model/loaded_image.h"
#include "presentation/print_lists.h"
#include "reports/operative_sheet_report.h"
#include "reports/report.h"
#include "sample_dump.h"
#include "temp_name.h"

namespace {

using namespace valta9;

// The longest operative sheet, every frame of the ring, must be ready to preview or save
// within a tenth of a second of CPU time.
constexpr double kWholeSheetBudgetMilliseconds = 100.0;
constexpr int kRepetitions = 7;
constexpr const char* kSheetName = "operative_sheet_2048_frames_pdf";

// What "Оперативная информация" and "Сохранить в PDF..." do for frames 0 to 2047: the lines
// built from the model, then every page drawn into a PDF file.
void wholeSheet(benchmark::State& state, const LoadedImage& image,
                const std::filesystem::path& pdf) {
    for (auto _ : state) {
        QStringList lines;
        for (const std::string& line : operativeLines(image.frames, {0, 2047}, ",")) {
            lines << QString::fromStdString(line);
        }
        const OperativeSheetReport sheet(
            std::move(lines), QString::fromStdString(operativeTitle(image.service.craneNumber,
                                                                    image.service.recorderNumber)));
        if (!writeReportPdf(sheet, pdf)) {
            state.SkipWithError("the sheet could not be written");
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    // Fonts need an application; pages need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    const auto dump = sample::generateSampleDump(4301);
    LoadedImage image;
    if (!OpenDumpBytes(dump.bytes, dump.bytes.size(), "sample.drn", image).ok()) {
        std::fprintf(stderr, "the sample dump did not open\n");
        return 2;
    }
    std::filesystem::path pdf = test::uniqueTempPath("valta9-bench");
    pdf += ".pdf";

    benchmark::RegisterBenchmark(kSheetName, wholeSheet, image, pdf)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);

    valta9::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove(pdf, ignored);

    const auto sheet = reporter.cpuMedians.find(kSheetName);
    if (sheet == reporter.cpuMedians.end()) {
        return 0; // filtered out: nothing to hold against the budget
    }
    const bool within = sheet->second <= kWholeSheetBudgetMilliseconds;
    std::printf("\nmedian operative sheet of 2048 frames to PDF %.1f ms CPU (budget %.0f ms): %s\n",
                sheet->second, kWholeSheetBudgetMilliseconds,
                within ? "within budget" : "OVER BUDGET");
    return within ? 0 : 1;
}
