#pragma once

#include <ostream>
#include <string>

namespace CLI {
class App;
class Error;
} // namespace CLI

namespace valta9 {

// Sets the help texts of `app` in Russian: the headings, the help flag of the program and of
// every subcommand added after this, and "--version" printing `version`. Called before any
// subcommand is added, so that they inherit it.
void speakRussian(CLI::App& app, const std::string& version);

// Gives every subcommand the Russian heading; called once all are added.
void nameCommandsInRussian(CLI::App& app);

// What a parse of the arguments ended with, as the program tells it: help and version on `out`
// with the exit code 0, a usage error in Russian on `err` with the exit code 2.
int reportParseEnd(const CLI::App& app, const CLI::Error& error, std::ostream& out,
                   std::ostream& err);

// A usage error in Russian, from the English that the parser words it in.
[[nodiscard]] std::string usageErrorText(const CLI::Error& error);

} // namespace valta9
