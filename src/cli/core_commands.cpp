/*
 * Builds the tool's parser and the show, views and select commands, which each read one dump. It
 * also holds the failure reporting that every command uses. Each of the three commands has its own
 * Common options, and chosen() returns the set of whichever one parsed. runCoreCommand opens that
 * dump once and writes summary text or JSON. runGuarded wraps any command so that exceptions and a
 * failed write to out become a failure exit code with a message.
 */
#include "cli/core_commands.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <memory>

#include "cli/json_output.h"
#include "cli/russian_cli.h"
#include "cli/summary.h"
#include "text/utf8.h"
#include "version.h"

namespace valta9 {

namespace {

// FILE is required by each command, and each command gets its own Common, so values given to one
// never show up in another.
void addCommon(CLI::App& command, CoreCommands::Common& options) {
    command.add_option("FILE", options.file, "Файл дампа РП (*.drn)")->required()->type_name("");
    command
        .add_option("--decimal-point", options.decimalPoint,
                    "Десятичный разделитель в текстах (по умолчанию из локали пользователя)")
        ->type_name("ЗНАК");
}

} // namespace

std::unique_ptr<CLI::App> makeToolApp() {
    auto app = std::make_unique<CLI::App>(
        "valta9-cli: анализ дампов регистратора параметров ВАЛТА-9", "valta9-cli");
    speakRussian(*app, std::string("valta9-cli ") + kVersion);
    app->require_subcommand(1);
    return app;
}

const CoreCommands::Common& CoreCommands::chosen() const {
    // Falls back to select's options whenever neither show nor views parsed, so the result means
    // something only after one of the three was parsed.
    return show->parsed() ? showOptions : (views->parsed() ? viewsOptions : selectOptions);
}

void addCoreCommands(CLI::App& app, CoreCommands& c) {
    c.show = app.add_subcommand("show", "Сводка по дампу: идентификация, счетчики, "
                                        "режим работы, перегрузки, кадры");
    addCommon(*c.show, c.showOptions);
    c.show->add_flag("--json", c.json, "Вся расшифровка дампа в формате JSON");

    c.views = app.add_subcommand("views",
                                 "Тексты главного окна сразу после открытия дампа, в формате JSON");
    addCommon(*c.views, c.viewsOptions);

    c.select = app.add_subcommand("select", "Отбор кадров, как кнопкой «Найти», в формате JSON");
    addCommon(*c.select, c.selectOptions);
    // --min-load is kept as text with default "0" and converted in runCoreCommand, so a
    // non-integer gets the tool's own Russian message.
    c.select->add_option("--min-load", c.minLoad, "Загрузка M% >= M (целое число)")
        ->type_name("M")
        ->capture_default_str();
    c.select->add_flag("--faults", c.criteria.faultsOnly, "Только кадры с кодом отказа");
    c.select->add_flag("--limits", c.criteria.limitsOnly,
                       "Только кадры, где сработало ограничение");
}

int runCoreCommand(const CoreCommands& c, const std::string& point, std::ostream& out,
                   std::ostream& err) {
    FrameCriteria criteria = c.criteria;
    if (c.select->parsed()) {
        // Only select reads the threshold, and a bad value fails before the dump is opened.
        const auto threshold = parseInteger(c.minLoad);
        if (!threshold) {
            err << "valta9-cli: --min-load: " << notAnIntegerMessage(c.minLoad) << '\n';
            return kExitFailure;
        }
        criteria.minLoad = *threshold;
    }

    auto image = std::make_unique<LoadedImage>();
    const Result<OpenReport> opened = OpenDump(c.chosen().file, *image);
    if (!opened) {
        return openFailed(err, opened.problem());
    }
    const OpenReport& report = *opened;

    if (c.show->parsed()) {
        if (c.json) {
            out << jsonText(modelJson(*image, report, point)) << '\n';
        } else {
            out << summaryText(*image, report, point);
        }
    } else if (c.views->parsed()) {
        out << jsonText(viewsJson(*image, report, point)) << '\n';
    } else {
        out << jsonText(selectionJson(SelectFrames(image->frames, criteria))) << '\n';
    }
    return kExitOk;
}

int runGuarded(const std::function<int()>& command, std::ostream& out, std::ostream& err) {
    // Stays a failure unless command returns normally.
    int code = kExitFailure;
    try {
        code = command();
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
        // A failed write turns success into failure but keeps any failure code the command already
        // returned.
        return code == kExitOk ? kExitFailure : code;
    }
    return code;
}

std::string messageLine(std::string_view text) {
    // Skips only leading spaces and line breaks: "\n  text" becomes "text", and text made of
    // nothing else becomes empty.
    const auto first = text.find_first_not_of(" \n");
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

int failed(std::ostream& err, const Problem& problem) {
    err << "valta9-cli: " << problem.message() << '\n';
    return kExitFailure;
}

int openFailed(std::ostream& err, const Problem& problem) {
    // The message names the file and the reason on its second line.
    err << "valta9-cli: ";
    // For a file refused as no dump, the problem's `what` is printed before the message; other
    // kinds print the message alone.
    if (problem.kind == kNotADump) {
        err << problem.what << ": ";
    }
    err << messageLine(openFailureMessage(problem)) << '\n';
    return kExitFailure;
}

int refusedArgument(std::ostream& err, const Problem& problem) {
    err << "valta9-cli: " << problem.what << ": " << problem.reason << '\n';
    return kExitFailure;
}

} // namespace valta9
