#pragma once

#include <ostream>
#include <string>

#include "cli/archive_access.h"
#include "cli/decimal_point.h"

namespace CLI {
class App;
}

namespace valta9 {

struct ExportOptions {
    std::string kind; // frames, overloads or cranes
    std::string file; // the dump, for frames and overloads
    std::string output;
    ArchiveChoice archive; // for cranes
    std::string decimalPoint;
};

// Adds "export KIND [FILE] -o OUT.csv|OUT.xlsx".
CLI::App* addExportCommand(CLI::App& app, ExportOptions& options);

int runExport(const ExportOptions& options, std::ostream& err, const LocaleEnvironment& locale);

} // namespace valta9
