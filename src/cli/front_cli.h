#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/decimal_point.h"

namespace valta9 {

// The whole tool, every command, as runCli.
using WholeCli = std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&,
                                   const LocaleEnvironment&)>;

// What the valta9-cli program runs. "show", "views" and "select" run here, without Qt, when
// their arguments parse and the separator is known without Qt's locale data; everything else,
// help and every mistake in the arguments included, goes to `whole`, so that every text is the
// one the whole tool gives.
int runFrontCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const LocaleEnvironment& locale, const WholeCli& whole);

} // namespace valta9
