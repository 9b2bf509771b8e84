#include "cli/report_command.h"

#include "cli/run_cli.h"

namespace valta9 {

// Built without Qt: the tool has no "report" command.
CLI::App* addReportCommand(CLI::App&, ReportOptions&) {
    return nullptr;
}

int runReport(const ReportOptions&, std::ostream&, std::ostream& err, const LocaleEnvironment&) {
    err << "valta9-cli: отчеты в этой сборке недоступны\n";
    return kExitFailure;
}

} // namespace valta9
