/*
 * Times three things against fixed budgets: opening a generated sample dump in the main window
 * with every page painted, building the 2048-frame operative sheet up to its shown preview, and
 * single user interactions with their repaints. Every benchmark uses one shown window.
 * Menu_OpenClick gets the sample's path from SilentPrompts instead of a dialog. The later
 * benchmarks open the sample themselves when it is not loaded yet, so each one also runs when
 * filtered alone. A MedianReporter collects real-time and CPU medians, and main returns 1 when any
 * reported median is over its budget.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "median_reporter.h"
#include "presentation/info_card.h"
#include "reports/operative_sheet_report.h"
#include "reports/print_form.h"
#include "reports/print_prompts.h"
#include "sample_dump.h"
#include "views/param_chart_page.h"
#include "views/quiet_prompts.h"

namespace {

using namespace valta9;

// From the chosen file to every page filled and painted once: the window must answer at once.
constexpr double kBudgetMilliseconds = 150.0;
// Every interaction after that, repainted, within one frame of a 60 Hz screen, in CPU time.
constexpr double kInteractionBudgetMilliseconds = 16.0;
// Used by the open benchmark and every interaction; the sheet preview runs only 5 repetitions,
// each one building and showing a whole preview.
constexpr int kRepetitions = 15;
// From "Ok" in the frame-range dialog to the preview of all 2048 frames on the screen.
constexpr double kSheetPreviewBudgetMilliseconds = 500.0;
// Both the registration and the lookup in reporter.medians use this name, so a median is found
// only if they match.
constexpr const char* kSheetPreview = "operative_sheet_preview_2048_frames";

// The open dialog answers with the sample; nothing else is asked or told.
class SilentPrompts : public QuietPrompts {
public:
    // Both arguments are ignored, so every open asked for loads the same sample file.
    QString chooseDumpFile(QWidget*, const QString&) override { return m_path; }

    // Set in main before the window is built with these prompts.
    QString m_path;
};

// Paints every inner page (the charts among them) as the user would see it on its tab.
void paintEveryPage(TForm_Main& window, QImage& canvas) {
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl_Main"));
    for (int p = 0; p < pages->count(); ++p) {
        QWidget* page = pages->widget(p);
        // The first nested tab widget found; a page without one counts as a single page painted as
        // it is.
        auto* inner = page->findChild<QTabWidget*>();
        const int count = inner != nullptr ? inner->count() : 1;
        for (int i = 0; i < count; ++i) {
            QWidget* shown = inner != nullptr ? inner->widget(i) : page;
            // Hidden tabs are sized like the visible page first, so each one paints at a real
            // size; every render draws onto the same canvas.
            shown->resize(pages->currentWidget()->size());
            shown->render(&canvas);
        }
    }
}

// One interaction of the user: what it changes, then the widget it changes repainted at once.
struct Interaction {
    // Registered as the benchmark's name and looked up again under that name when the medians are
    // reported.
    const char* name;
    // Takes the iteration number, so alternating interactions change something on every step
    // instead of repeating a no-op.
    std::function<void(int step)> act;
    // Returns the widget that is repainted right after the action, inside the timed part.
    std::function<QWidget*()> shown;
};

// The widgets are looked up once and captured as pointers, so the returned actions stay usable for
// as long as the window lives.
std::vector<Interaction> interactions(TForm_Main& window) {
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl_Main"));
    auto* charts = window.findChild<QTabWidget*>(QStringLiteral("PageControl_Grafik"));
    auto* cycles = window.findChild<QTabWidget*>(QStringLiteral("PageControl_Cikl"));
    auto* param = window.findChild<ParamChartPage*>();
    auto* frames = window.findChild<QScrollBar*>(QStringLiteral("ScrollBar_Cikl"));
    // Brings the parameter chart to the front (main page 2, chart tab 0) before it is zoomed.
    const auto onCharts = [pages, charts] {
        pages->setCurrentIndex(2);
        charts->setCurrentIndex(0);
    };
    // page_switch goes to page 1 on even steps and page 2 on odd ones, so every step really
    // switches page and the whole window repaints.
    return {
        {"page_switch", [pages](int step) { pages->setCurrentIndex(step % 2 == 0 ? 1 : 2); },
         [&window] { return static_cast<QWidget*>(&window); }},
        {"chart_zoom_in",
         [onCharts, param](int) {
             onCharts();
             // Resetting first makes every iteration zoom from the same view instead of zooming
             // deeper each time.
             param->showWholeChart();
             const QRectF area = param->chart()->plotArea();
             // Keeps the middle half of the plot area: for a 800-pixel-wide area, the rectangle
             // runs from 200 to 600 pixels along x.
             param->chart()->zoomIn(area.adjusted(area.width() / 4, 0, -area.width() / 4, 0));
         },
         [param] { return param->chartView()->viewport(); }},
        {"chart_whole_again",
         [onCharts, param](int) {
             onCharts();
             const QRectF area = param->chart()->plotArea();
             // Zooms in first so that showWholeChart has a zoom to undo; both steps are timed.
             param->chart()->zoomIn(area.adjusted(area.width() / 4, 0, -area.width() / 4, 0));
             param->showWholeChart();
         },
         [param] { return param->chartView()->viewport(); }},
        {"table_scroll",
         [pages, cycles, frames](int step) {
             pages->setCurrentIndex(1);
             cycles->setCurrentIndex(0);
             // Alternates between 1000 and 1001, since setting the value the scroll bar already
             // holds would change nothing.
             frames->setValue(1000 + step % 2);
         },
         [frames] { return frames->parentWidget(); }},
    };
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen unless a platform is given, as a run under Xvfb gives "xcb".
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Comes before benchmark::Initialize, since widgets and fonts need the application.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // Removed with its sample when main returns.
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
    // Shown and given one round of events so that the window has its real size before the canvas
    // is sized from it.
    window.show();
    QApplication::processEvents();
    QImage canvas(window.size(), QImage::Format_ARGB32_Premultiplied);

    benchmark::RegisterBenchmark("window_open",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         // Every iteration reopens the same file, so repeated
                                         // opens of an already loaded window are what is timed.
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

    // What "Оперативная информация" does once the range 0 to 2047 is taken: the sheet built and
    // its preview shown with its first pages painted.
    QtPrintPrompts printPrompts;
    benchmark::RegisterBenchmark(
        kSheetPreview,
        [&](benchmark::State& state) {
            // Opened once outside the timed loop when the open benchmark did not run first.
            if (!window.image().loaded) {
                window.Menu_OpenClick();
            }
            for (auto _ : state) {
                TForm_Print* form = TForm_Print::preview(
                    OperativeSheetReport::of(window.image().frames, {0, 2047}, "00010007",
                                             "02000007", window.decimalPoint()),
                    prompts, printPrompts, &window);
                // The repaint and the events are timed so that the preview's first pages are
                // painted on the screen.
                form->repaint();
                QApplication::processEvents();
                // Closing the preview is left out of the timing.
                state.PauseTiming();
                form->close();
                QApplication::processEvents();
                state.ResumeTiming();
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);

    // CPU time of each interaction, the repaint included.
    for (const Interaction& interaction : interactions(window)) {
        // Captures the interaction by value, because the vector returned by interactions() is gone
        // once this loop ends.
        benchmark::RegisterBenchmark(interaction.name,
                                     [&window, interaction](benchmark::State& state) {
                                         if (!window.image().loaded) {
                                             window.Menu_OpenClick();
                                         }
                                         // Starts again at 0 each time the benchmark function
                                         // runs.
                                         int step = 0;
                                         for (auto _ : state) {
                                             interaction.act(step++);
                                             interaction.shown()->repaint();
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly(true);
    }

    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bool within = true;
    std::printf("\n");
    // A name missing from the medians was filtered out and is skipped. Otherwise its median is
    // compared with the budget, printed, and any miss clears `within`.
    const auto report = [&](const std::string& name, const char* what, double budget,
                            const std::map<std::string, double>& medians) {
        const auto median = medians.find(name);
        if (median == medians.end()) {
            return; // filtered out
        }
        const bool ok = median->second <= budget;
        std::printf("median %s %.1f ms (budget %.0f ms): %s\n", what, median->second, budget,
                    ok ? "within budget" : "OVER BUDGET");
        within = within && ok;
    };
    // Open and preview are judged by real-time medians, the interactions below by CPU medians.
    report("window_open", "open in the window, real time", kBudgetMilliseconds, reporter.medians);
    report(kSheetPreview, "operative sheet of 2048 frames to its preview, real time",
           kSheetPreviewBudgetMilliseconds, reporter.medians);
    // Called again only for the names, which come in the same order as at registration.
    for (const Interaction& interaction : interactions(window)) {
        report(interaction.name, interaction.name, kInteractionBudgetMilliseconds,
               reporter.cpuMedians);
    }
    return within ? 0 : 1;
}
