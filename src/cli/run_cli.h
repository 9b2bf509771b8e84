#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/core_commands.h"
#include "cli/decimal_point.h"

namespace valta9 {

// The tool's every command: arguments without the program name; writes to `out` and `err` and
// returns the exit code. Nothing it meets ends the process: every failure is a message and the
// exit code 2, a failed write to `out` included.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const LocaleEnvironment& locale);

// runCli as the commands module offers it, by name and type.
inline constexpr const char* kRunCliEntry = "valta9_run_cli";
using RunCliEntry = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&,
                            const LocaleEnvironment&);

// The separator the texts take: the one given, when it is one character, else the user's
// locale's; the refusal of --decimal-point when the one given cannot be taken.
[[nodiscard]] Result<std::string> chosenDecimalPoint(const std::string& given,
                                                     const LocaleEnvironment& locale);

} // namespace valta9
