#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace valta9 {

// What the window is started with: "valta9 [--port NAME]... [--archive WHERE] [FILE]".
struct WindowArguments {
    std::optional<std::filesystem::path> file; // a dump to open once the window stands
    std::vector<std::string> ports;            // ports to read from instead of the system's
    std::optional<QString> archive;            // the archive for this run, over the settings'
};

// The outcome of reading the command line: the arguments, or the text to print and the exit
// code for --help, --version and usage errors.
struct ParsedCommandLine {
    std::optional<WindowArguments> arguments;
    QString output; // printed on standard output (help, version) or standard error
    int exitCode = 0;
};

// `args` as QCoreApplication gives them, `raw` the bytes the system passed, so that a file name
// that is not valid in the system's encoding still opens.
[[nodiscard]] ParsedCommandLine parseWindowCommandLine(const QStringList& args,
                                                       const std::vector<std::string>& raw);

} // namespace valta9
