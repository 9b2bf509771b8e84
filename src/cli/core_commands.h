#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "model/loaded_image.h"
#include "presentation/frame_selection.h"

namespace CLI {
class App;
}

namespace valta9 {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 2;

// The commands that only read one dump and print what it holds: "show", "views" and "select".
// They need nothing but the Qt-free core, so that the tool can run them without loading Qt.
struct CoreCommands {
    struct Common {
        std::string file;
        std::string decimalPoint;
    };
    CLI::App* show = nullptr;
    CLI::App* views = nullptr;
    CLI::App* select = nullptr;
    Common showOptions;
    Common viewsOptions;
    Common selectOptions;
    bool json = false;
    std::string minLoad = "0";
    FrameCriteria criteria;

    // The options of whichever of the three was parsed.
    [[nodiscard]] const Common& chosen() const;
};

// The tool's parser, before any command is added: its name, description, Russian texts and
// version, and exactly one command to be given.
[[nodiscard]] std::unique_ptr<CLI::App> makeToolApp();

// Adds the three commands to `app`; `commands` must outlive the parse.
void addCoreCommands(CLI::App& app, CoreCommands& commands);

// Runs the one of the three that was parsed, its texts with the separator `point`. Returns the
// exit code.
int runCoreCommand(const CoreCommands& commands, const std::string& point, std::ostream& out,
                   std::ostream& err);

// Runs `command`, turning anything it throws into the message and exit code of a failure, and
// a failed write to `out` into a failure too.
int runGuarded(const std::function<int()>& command, std::ostream& out, std::ostream& err);

// A message of the window as one line of the tool's: without the line break and blanks that
// may open it.
[[nodiscard]] std::string messageLine(std::string_view text);

// The tool's words for a problem, on `err`, each returning the exit code of a failure:
// "valta9-cli: <message>";
int failed(std::ostream& err, const Problem& problem);
// a dump that did not open, in the window's words on the tool's lines: "valta9-cli: Файл не
// удальсь открыть!" and the file and why, the file named first when it is refused as no dump;
int openFailed(std::ostream& err, const Problem& problem);
// an argument refused: "valta9-cli: <option>: <why>".
int refusedArgument(std::ostream& err, const Problem& problem);

} // namespace valta9
