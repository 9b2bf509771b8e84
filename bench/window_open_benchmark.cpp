#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/main_window.h"
#include "median_reporter.h"
#include "sample_dump.h"
#include "views/prompts.h"

namespace {

using namespace valta9;

// From the chosen file to every page filled and painted once: the window must answer at once.
constexpr double kBudgetMilliseconds = 150.0;
constexpr int kRepetitions = 15;

class SilentPrompts : public Prompts {
public:
    QString chooseDumpFile(QWidget*, const QString&) override { return m_path; }
    void message(QWidget*, const QString&) override {}
    void error(QWidget*, const QString&) override {}
    QString chooseSaveFile(QWidget*, const QString&, const QString&) override { return {}; }
    void information(QWidget*, const QString&) override {}
    bool ask(QWidget*, const QString&) override { return false; }
    void runModal(QDialog&) override {}

    QString m_path;
};

// Paints every inner page (the charts among them) as the user would see it on its tab.
void paintEveryPage(TForm_Main& window, QImage& canvas) {
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl_Main"));
    for (int p = 0; p < pages->count(); ++p) {
        QWidget* page = pages->widget(p);
        auto* inner = page->findChild<QTabWidget*>();
        const int count = inner != nullptr ? inner->count() : 1;
        for (int i = 0; i < count; ++i) {
            QWidget* shown = inner != nullptr ? inner->widget(i) : page;
            shown->resize(pages->currentWidget()->size());
            shown->render(&canvas);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    const auto dump = sample::generateSampleDump(4301);
    const QString path = dir.filePath(QStringLiteral("sample.drn"));
    if (!sample::writeFile(path.toStdU16String(), dump.bytes)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 2;
    }

    SilentPrompts prompts;
    prompts.m_path = path;
    TForm_Main window(prompts);
    window.show();
    QApplication::processEvents();
    QImage canvas(window.size(), QImage::Format_ARGB32_Premultiplied);

    benchmark::RegisterBenchmark("window_open",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         window.Menu_OpenClick();
                                         if (!window.image().loaded) {
                                             state.SkipWithError("the sample dump did not open");
                                             break;
                                         }
                                         paintEveryPage(window, canvas);
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);

    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto median = reporter.medians.find("window_open");
    if (median == reporter.medians.end()) {
        return 0; // filtered out
    }
    const bool within = median->second <= kBudgetMilliseconds;
    std::printf("\nmedian open in the window %.1f ms (budget %.0f ms): %s\n", median->second,
                kBudgetMilliseconds, within ? "within budget" : "OVER BUDGET");
    return within ? 0 : 1;
}
