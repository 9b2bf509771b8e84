#include "cli/front_cli.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>

#include "cli/core_commands.h"

namespace valta9 {

namespace {

// A command of the three, parsed, with the separator its texts take.
struct CoreRun {
    std::unique_ptr<CLI::App> app;
    CoreCommands commands;
    std::string point;
};

// The command when the arguments parse as one of the three, and the separator is known;
// otherwise nothing. Any other command is a mistake to a parser that knows only the three.
std::unique_ptr<CoreRun> coreRun(const std::vector<std::string>& args,
                                 const LocaleEnvironment& locale) {
    auto run = std::make_unique<CoreRun>();
    run->app = makeToolApp();
    addCoreCommands(*run->app, run->commands);
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        run->app->parse(reversed);
    } catch (const CLI::Error&) {
        return nullptr;
    }
    const std::string& given = run->commands.chosen().decimalPoint;
    std::optional<std::string> point;
    if (given.empty()) {
        point = knownDecimalPoint(locale);
    } else if (checkDecimalPoint(given).ok()) {
        point = given;
    }
    if (!point) {
        return nullptr;
    }
    run->point = *point;
    return run;
}

} // namespace

int runFrontCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const LocaleEnvironment& locale, const WholeCli& whole) {
    std::unique_ptr<CoreRun> run;
    try {
        run = coreRun(args, locale);
    } catch (const std::exception&) {
        run = nullptr; // the whole tool meets the same and says so
    }
    if (!run) {
        return whole(args, out, err, locale);
    }
    return runGuarded([&] { return runCoreCommand(run->commands, run->point, out, err); }, out,
                      err);
}

} // namespace valta9
