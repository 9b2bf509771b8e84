#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/archive_access.h"
#include "cli/decimal_point.h"

namespace CLI {
class App;
}

namespace valta9 {

struct ArchiveOptions {
    ArchiveChoice archive;
    bool json = false;
    std::string decimalPoint;
    std::vector<std::string> files; // add
    std::string craneNumber;        // history
    std::string first;              // compare: an id or a file
    std::string second;
    std::string overloadMin; // query, as typed
    std::string from;
    std::string to;
    std::string usedMin;
    std::string lifeEndBefore;
    std::string notReadSince;
    std::string exhaustedBefore;
    std::string id; // get
    std::string output;
    std::string target; // push: the organisation's archive
    std::string source; // pull
    std::string crane;  // pull: one crane number only
};

// Adds "archive add|cranes|history|compare|query|get|check|migrate|push|pull".
CLI::App* addArchiveCommand(CLI::App& app, ArchiveOptions& options);

// Runs the archive subcommand that was parsed. Returns the exit code.
int runArchive(const CLI::App& command, const ArchiveOptions& options, std::ostream& out,
               std::ostream& err, const LocaleEnvironment& locale);

} // namespace valta9
