#pragma once

#include <ostream>
#include <string>

#include "cli/archive_access.h"
#include "cli/decimal_point.h"

namespace CLI {
class App;
}

namespace valta9 {

struct AssessOptions {
    std::string file;
    ArchiveChoice archive;
    bool json = false;
    std::string decimalPoint;
};

// Adds "assess FILE [--archive URL] [--json]": the remaining resource of the crane.
CLI::App* addAssessCommand(CLI::App& app, AssessOptions& options);

// The rate comes from the archive when it holds earlier readings of the crane; an archive given
// by --archive or VALTA9_ARCHIVE that cannot be read fails the command; the default file is
// used only when it exists, and passed over with a warning when it cannot be read. Returns the
// exit code.
int runAssess(const AssessOptions& options, std::ostream& out, std::ostream& err,
              const LocaleEnvironment& locale);

} // namespace valta9
