#include "cli/report_command.h"

#include <QApplication>
#include <QScopeGuard>
#include <cstdio>
#include <memory>
#include <optional>
#include <type_traits>

#include "cli/qt_application.h"
#include "cli/run_cli.h"
#include "cli/tool_module.h"
#include "image/layout.h"
#include "model/loaded_image.h"
#include "presentation/design_view.h"
#include "presentation/frame_selection.h"
#include "presentation/info_card.h"
#include "presentation/main_view.h"
#include "presentation/print_lists.h"
#include "readings/reading_assessment.h"
#include "reports/chart_print.h"
#include "reports/info_card_report.h"
#include "reports/operative_sheet_report.h"
#include "reports/overload_table_report.h"
#include "reports/page_canvas.h"
#include "reports/resource_report.h"
#include "version.h"
#include "views/param_chart_page.h"
#include "views/rele_chart_page.h"

namespace valta9 {

namespace {

constexpr const char* kDefaultFirstFrame = "0";
constexpr const char* kDefaultLastFrame = "200";

// The frame range as the dialog would take it, or the reason it would refuse it.
Result<FrameRange> frameRange(const ReportOptions& o) {
    FrameRange range;
    const std::pair<const std::string*, int*> fields[] = {{&o.from, &range.first},
                                                          {&o.to, &range.last}};
    for (const auto& [text, value] : fields) {
        const std::optional<int> number = parseInteger(*text);
        if (!number) {
            return makeProblem(ProblemKind::BadInput, {}, notAnIntegerMessage(*text));
        }
        *value = *number;
    }
    if (const auto refusal = frameRangeRefusal(range, static_cast<int>(layout::kFrames))) {
        return makeProblem(ProblemKind::BadInput, {}, *refusal);
    }
    return range;
}

// The chart printed as the window prints it: the same page widget, filled from the dump.
template <typename Page>
Result<void> writeChart(const LoadedImage& image, const std::filesystem::path& path,
                        const QString& jobName, const files::WriteRules& rules) {
    Page page;
    page.fill(image);
    return writeChartPdf(*page.chart(), path, jobName, rules);
}

Result<void> writeReport(const ReportOptions& o, const LoadedImage& image, FrameRange range,
                         std::string_view point, const std::vector<CranePoint>& crane) {
    const std::filesystem::path path(o.output);
    files::WriteRules rules;
    rules.inputs.emplace_back(o.file); // a report never takes the place of its dump
    if (o.kind == "chart-param") {
        return writeChart<ParamChartPage>(image, path, QStringLiteral("Chart_Param"), rules);
    }
    if (o.kind == "chart-rele") {
        return writeChart<ReleChartPage>(image, path, QStringLiteral("Chart_Rele"), rules);
    }
    // The window's views after an open: the design, then what the open wrote over it.
    ViewTexts views = designTimeView();
    views.append(buildMainView(image, point).views);
    InfoCard card = infoCardFromViews(views);
    std::unique_ptr<Report> report;
    if (o.kind == "card") {
        report = std::make_unique<InfoCardReport>(std::move(card));
    } else if (o.kind == "resource") {
        // One day for the assessment and the date printed under it, even across midnight.
        const Date today = localToday();
        report = std::make_unique<ResourceReport>(
            resourceSheet(image, assessReading(image, today, crane), point, today));
    } else if (o.kind == "operative") {
        report = OperativeSheetReport::of(image.frames, range, card.craneNumber,
                                          card.recorderNumber, point);
    } else {
        report =
            OverloadTableReport::of(image.overloads, card.craneNumber, card.recorderNumber, point);
    }
    return writeReportPdf(*report, path, rules);
}

int runHere(const ReportOptions& o, std::ostream& err, const LocaleEnvironment& locale) {
    FrameRange range;
    if (o.kind == "operative") {
        ReportOptions withDefaults = o;
        withDefaults.from = o.from.empty() ? kDefaultFirstFrame : o.from;
        withDefaults.to = o.to.empty() ? kDefaultLastFrame : o.to;
        const auto taken = frameRange(withDefaults);
        if (!taken) {
            return failed(err, taken.problem());
        }
        range = *taken;
    } else if (!o.from.empty() || !o.to.empty()) {
        err << "valta9-cli: --from и --to задают кадры только для отчета operative\n";
        return kExitFailure;
    }
    const Result<std::string> chosenPoint = chosenDecimalPoint(o.decimalPoint, locale);
    if (!chosenPoint) {
        return refusedArgument(err, chosenPoint.problem());
    }
    const std::string& point = *chosenPoint;

    auto image = std::make_unique<LoadedImage>();
    if (const auto opened = OpenDump(o.file, *image); !opened) {
        return openFailed(err, opened.problem());
    }

    // Qt's notes on the surroundings (no runtime folder, a platform without windows) mean
    // nothing to the tool's user; its errors still come through.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg) {
                std::fprintf(stderr, "valta9-cli: %s\n", qPrintable(text));
            }
        });
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    // Pages are drawn by the window's own code, which needs an application but no display.
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const auto app = startQtApplication<QApplication>();
    std::vector<CranePoint> crane;
    if (o.kind == "resource") {
        auto readings = craneReadings(o.archive, image->service);
        if (!readings) {
            return failed(err, readings.problem());
        }
        warnPassedOver(*readings, err);
        crane = std::move(readings->points);
    } else if (o.archive.givenOnCommandLine()) {
        err << "valta9-cli: --archive нужен только отчету resource\n";
        return kExitFailure;
    }
    if (const auto written = writeReport(o, *image, range, point, crane); !written) {
        return failed(err, written.problem());
    }
    return kExitOk;
}

} // namespace

} // namespace valta9

// The module's entries, looked up by name by the tool; their types are those the tool calls.
extern "C" Q_DECL_EXPORT const char* valta9_module_version() {
    return valta9::kVersion;
}

extern "C" Q_DECL_EXPORT int valta9_run_report(const valta9::ReportOptions& options,
                                               std::ostream& /*out*/, std::ostream& err,
                                               const valta9::LocaleEnvironment& locale) {
    return valta9::runHere(options, err, locale);
}

static_assert(std::is_same_v<decltype(&valta9_module_version), valta9::ModuleVersionEntry>);
static_assert(std::is_same_v<decltype(&valta9_run_report), valta9::RunReportEntry>);
