#include "cli/run_cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "cli/archive_command.h"
#include "cli/assess_command.h"
#include "cli/export_command.h"
#include "cli/json_output.h"
#include "cli/read_command.h"
#include "cli/report_command.h"
#include "cli/russian_cli.h"
#include "cli/summary.h"
#include "model/loaded_image.h"
#include "presentation/frame_selection.h"
#include "text/utf8.h"
#include "version.h"

namespace valta9 {

namespace {

struct CommonOptions {
    std::string file;
    std::string decimalPoint;
};

void addCommon(CLI::App& command, CommonOptions& options) {
    command.add_option("FILE", options.file, "Файл дампа РП (*.drn)")->required()->type_name("");
    command
        .add_option("--decimal-point", options.decimalPoint,
                    "Десятичный разделитель в текстах (по умолчанию из локали пользователя)")
        ->type_name("ЗНАК");
}

} // namespace

std::string messageLine(std::string_view text) {
    const auto first = text.find_first_not_of(" \n");
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::optional<OpenReport> openForCommand(const std::string& file, LoadedImage& image,
                                         std::ostream& err) {
    OpenReport report = OpenDump(file, image);
    if (report.status == OpenStatus::CannotOpen) {
        // The message names the file and the reason on its second line.
        err << "valta9-cli: " << messageLine(report.error) << '\n';
        return std::nullopt;
    }
    if (!report.opened()) {
        err << "valta9-cli: " << validUtf8(file) << ": " << messageLine(report.error) << '\n';
        return std::nullopt;
    }
    return report;
}

std::optional<std::string> chosenDecimalPoint(const std::string& given,
                                              const LocaleEnvironment& locale, std::ostream& err) {
    if (given.empty()) {
        return decimalPointFor(locale);
    }
    if (const auto refusal = decimalPointRefusal(given)) {
        err << "valta9-cli: " << *refusal << '\n';
        return std::nullopt;
    }
    return given;
}

namespace {

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const LocaleEnvironment& locale) {
    CLI::App app{"valta9-cli: анализ дампов регистратора параметров ВАЛТА-9", "valta9-cli"};
    speakRussian(app, std::string("valta9-cli ") + kVersion);
    app.require_subcommand(1);

    CommonOptions show;
    bool json = false;
    auto* showCommand = app.add_subcommand("show", "Сводка по дампу: идентификация, счетчики, "
                                                   "режим работы, перегрузки, кадры");
    addCommon(*showCommand, show);
    showCommand->add_flag("--json", json, "Вся расшифровка дампа в формате JSON");

    CommonOptions views;
    auto* viewsCommand = app.add_subcommand(
        "views", "Тексты главного окна сразу после открытия дампа, в формате JSON");
    addCommon(*viewsCommand, views);

    CommonOptions select;
    std::string minLoad = "0";
    FrameCriteria criteria;
    auto* selectCommand =
        app.add_subcommand("select", "Отбор кадров, как кнопкой «Найти», в формате JSON");
    addCommon(*selectCommand, select);
    selectCommand->add_option("--min-load", minLoad, "Загрузка M% >= M (целое число)")
        ->type_name("M")
        ->capture_default_str();
    selectCommand->add_flag("--faults", criteria.faultsOnly, "Только кадры с кодом отказа");
    selectCommand->add_flag("--limits", criteria.limitsOnly,
                            "Только кадры, где сработало ограничение");

    ReportOptions reportOptions;
    CLI::App* reportCommand = addReportCommand(app, reportOptions);
    ReadOptions read;
    const CLI::App* readCommand = addReadCommand(app, read);
    AssessOptions assess;
    const CLI::App* assessCommand = addAssessCommand(app, assess);
    ArchiveOptions archive;
    const CLI::App* archiveCommand = addArchiveCommand(app, archive);
    ExportOptions exportOptions;
    const CLI::App* exportCommand = addExportCommand(app, exportOptions);
    nameCommandsInRussian(app);

    // Read once here, for every command that takes an archive.
    const char* environment = std::getenv("VALTA9_ARCHIVE");
    const std::optional<std::string> archiveEnvironment =
        environment != nullptr && *environment != '\0' ? std::optional<std::string>(environment)
                                                       : std::nullopt;
    for (ArchiveChoice* choice :
         {&reportOptions.archive, &assess.archive, &archive.archive, &exportOptions.archive}) {
        choice->environment = archiveEnvironment;
    }

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return reportParseEnd(app, e, out, err);
    }
    if (reportCommand != nullptr && reportCommand->parsed()) {
        return runReport(reportOptions, out, err, locale);
    }
    if (readCommand->parsed()) {
        return runRead(read, err);
    }
    if (assessCommand->parsed()) {
        return runAssess(assess, out, err, locale);
    }
    if (archiveCommand->parsed()) {
        return runArchive(*archiveCommand, archive, out, err, locale);
    }
    if (exportCommand->parsed()) {
        return runExport(exportOptions, err, locale);
    }

    const CommonOptions& chosen =
        showCommand->parsed() ? show : (viewsCommand->parsed() ? views : select);
    const std::optional<std::string> chosenPoint =
        chosenDecimalPoint(chosen.decimalPoint, locale, err);
    if (!chosenPoint) {
        return kExitFailure;
    }
    const std::string& point = *chosenPoint;

    if (selectCommand->parsed()) {
        const auto threshold = parseInteger(minLoad);
        if (!threshold) {
            err << "valta9-cli: --min-load: " << notAnIntegerMessage(minLoad) << '\n';
            return kExitFailure;
        }
        criteria.minLoad = *threshold;
    }

    auto image = std::make_unique<LoadedImage>();
    const std::optional<OpenReport> opened = openForCommand(chosen.file, *image, err);
    if (!opened) {
        return kExitFailure;
    }
    const OpenReport& report = *opened;

    if (showCommand->parsed()) {
        if (json) {
            out << jsonText(modelJson(*image, report, point)) << '\n';
        } else {
            out << summaryText(*image, report, point);
        }
    } else if (viewsCommand->parsed()) {
        out << jsonText(viewsJson(*image, report, point)) << '\n';
    } else {
        out << jsonText(selectionJson(SelectFrames(image->frames, criteria))) << '\n';
    }
    return kExitOk;
}

} // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const LocaleEnvironment& locale) {
    int code = kExitFailure;
    try {
        code = runCommand(args, out, err, locale);
    } catch (const std::exception& e) {
        err << "valta9-cli: внутренняя ошибка: " << validUtf8(e.what()) << '\n';
        return kExitFailure;
    } catch (...) {
        err << "valta9-cli: внутренняя ошибка\n";
        return kExitFailure;
    }
    // A full disk or a closed pipe behind standard output is a failure, not a success.
    out.flush();
    if (!out) {
        err << "valta9-cli: не удалось записать результат в стандартный вывод\n";
        return code == kExitOk ? kExitFailure : code;
    }
    return code;
}

} // namespace valta9
