#pragma once

#include <ostream>
#include <string>

#include "cli/archive_access.h"
#include "cli/decimal_point.h"

namespace CLI {
class App;
}

namespace valta9 {

struct ReportOptions {
    std::string kind; // card, operative, overloads, chart-param, chart-rele or resource
    std::string file;
    std::string output;
    std::string from; // first and last frame of the operative sheet, as typed
    std::string to;
    std::string decimalPoint;
    ArchiveChoice archive; // where "resource" finds the rate
};

// Adds "report KIND FILE -o OUT.pdf [--from N --to M] [--archive URL]" to `app`; null where the
// tool is built without the reports.
CLI::App* addReportCommand(CLI::App& app, ReportOptions& options);

// Writes the report as the window would print it, without a display. Returns the exit code.
// The drawing lives in the reports module, loaded only here, so that no other command loads
// the GUI libraries it needs.
int runReport(const ReportOptions& options, std::ostream& out, std::ostream& err,
              const LocaleEnvironment& locale);

// The reports module's entry, by name and type: the command itself, as runReport.
inline constexpr const char* kRunReportEntry = "valta9_run_report";
using RunReportEntry = int (*)(const ReportOptions&, std::ostream&, std::ostream&,
                               const LocaleEnvironment&);

} // namespace valta9
