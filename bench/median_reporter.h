#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#ifdef _WIN32
#include <io.h>
#define VALTA9_ISATTY(fd) _isatty(fd)
#else
#include <unistd.h>
#define VALTA9_ISATTY(fd) isatty(fd)
#endif
#include <vector>

namespace valta9::bench {

// Prints as usual and keeps each benchmark's median, in its own time unit, for the summary line
// that holds it against its budget.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a log of the figures stays plain text.
    MedianReporter() : ConsoleReporter(VALTA9_ISATTY(1) != 0 ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
                cpuMedians[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> medians;    // real time
    std::map<std::string, double> cpuMedians; // the process's CPU time
};

} // namespace valta9::bench
