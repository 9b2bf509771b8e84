/*
 * Builds the full tool and dispatches it. runCommand registers the core and extra subcommands, and
 * gives every command that takes an archive the same VALTA9_ARCHIVE value. It then parses and runs
 * the first subcommand that parsed. When none did, it runs a core command with the decimal point
 * resolved by chosenDecimalPoint. runCli wraps all of this in runGuarded.
 */
#include "cli/run_cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "cli/archive_command.h"
#include "cli/assess_command.h"
#include "cli/export_command.h"
#include "cli/read_command.h"
#include "cli/report_command.h"
#include "cli/russian_cli.h"

namespace valta9 {

// An empty choice means the locale's separator. Any other choice must pass checkDecimalPoint and
// is then returned unchanged.
Result<std::string> chosenDecimalPoint(const std::string& given, const LocaleEnvironment& locale) {
    if (given.empty()) {
        return decimalPointFor(locale);
    }
    if (auto checked = checkDecimalPoint(given); !checked.ok()) {
        return checked.problem();
    }
    return given;
}

namespace {

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const LocaleEnvironment& locale) {
    const std::unique_ptr<CLI::App> tool = makeToolApp();
    CLI::App& app = *tool;
    CoreCommands core;
    addCoreCommands(app, core);

    ReportOptions reportOptions;
    // This is null in a build without reports, hence the null check before its parsed() is asked.
    CLI::App* reportCommand = addReportCommand(app, reportOptions);
    ReadOptions read;
    const CLI::App* readCommand = addReadCommand(app, read);
    AssessOptions assess;
    const CLI::App* assessCommand = addAssessCommand(app, assess);
    ArchiveOptions archive;
    const CLI::App* archiveCommand = addArchiveCommand(app, archive);
    ExportOptions exportOptions;
    const CLI::App* exportCommand = addExportCommand(app, exportOptions);
    // This runs after every subcommand is added, so that each of them is renamed.
    nameCommandsInRussian(app);

    // Read once here, for every command that takes an archive.
    const char* environment = std::getenv("VALTA9_ARCHIVE");
    // An unset variable and an empty one are treated alike: no archive from the environment.
    const std::optional<std::string> archiveEnvironment =
        environment != nullptr && *environment != '\0' ? std::optional<std::string>(environment)
                                                       : std::nullopt;
    for (ArchiveChoice* choice :
         {&reportOptions.archive, &assess.archive, &archive.archive, &exportOptions.archive}) {
        choice->environment = archiveEnvironment;
    }

    // CLI11's vector form of parse takes the arguments in reverse order.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // A parse end, help included, is turned into output and an exit code there.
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

    // Reached only when none of the extra subcommands parsed. An invalid --decimal-point is
    // refused before any core command runs.
    const Result<std::string> chosenPoint = chosenDecimalPoint(core.chosen().decimalPoint, locale);
    if (!chosenPoint) {
        return refusedArgument(err, chosenPoint.problem());
    }
    return runCoreCommand(core, *chosenPoint, out, err);
}

} // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const LocaleEnvironment& locale) {
    // runGuarded receives out and err along with the command.
    return runGuarded([&] { return runCommand(args, out, err, locale); }, out, err);
}

} // namespace valta9
