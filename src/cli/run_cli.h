#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/decimal_point.h"
#include "image/loaded_image.h"

namespace valta9 {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 2;

// The command-line tool: arguments without the program name; writes to `out` and `err` and
// returns the exit code.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const LocaleEnvironment& locale);

// A message of the window as one line of the tool's: without the line break and blanks that
// may open it.
[[nodiscard]] std::string messageLine(std::string_view text);

// Opens the dump for a command; when it cannot be opened or is refused, says why on `err` and
// returns nothing.
[[nodiscard]] std::optional<OpenReport> openForCommand(const std::string& file, LoadedImage& image,
                                                       std::ostream& err);

} // namespace valta9
