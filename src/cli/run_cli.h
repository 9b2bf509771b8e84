#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/decimal_point.h"
#include "model/loaded_image.h"

namespace valta9 {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 2;

// The command-line tool: arguments without the program name; writes to `out` and `err` and
// returns the exit code. Nothing it meets ends the process: every failure is a message and the
// exit code 2, a failed write to `out` included.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const LocaleEnvironment& locale);

// A message of the window as one line of the tool's: without the line break and blanks that
// may open it.
[[nodiscard]] std::string messageLine(std::string_view text);

// Opens the dump for a command; when it cannot be opened or is refused, says why on `err` and
// returns nothing.
[[nodiscard]] std::optional<OpenReport> openForCommand(const std::string& file, LoadedImage& image,
                                                       std::ostream& err);

// The separator the texts take: the one given, when it is one character, else the user's
// locale's; nothing, with the reason on `err`, when the one given cannot be taken.
[[nodiscard]] std::optional<std::string>
chosenDecimalPoint(const std::string& given, const LocaleEnvironment& locale, std::ostream& err);

} // namespace valta9
