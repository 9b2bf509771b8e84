// "valta9-cli show" of the sample dump as a whole process, from its start to its exit, beside
// "cat" of the same file: the tool's start-up, loading its libraries included, is most of what
// a user waits for. The two run in turn, so that a machine that slows down during the run slows
// both; each pair gives a ratio, and the median ratio is held against its budget.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "sample_dump.h"
#include "temp_name.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kRatioBudget = 3.0;
constexpr int kWarmUp = 2;
constexpr int kRuns = 21;

struct Timing {
    double wallMs = -1; // negative when the command could not run or failed
    double cpuMs = 0;   // user and system time of the process
};

// Runs the command with standard output to /dev/null.
Timing runOnce(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Timing timing;
    const auto start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return timing;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return timing;
    }
    timing.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    timing.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return timing;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    const std::filesystem::path dir = valta9::test::uniqueTempPath("valta9-cli-start");
    std::filesystem::create_directories(dir);
    const std::filesystem::path dump = dir / "sample.drn";
    if (!valta9::sample::writeFile(dump, valta9::sample::generateSampleDump(4301).bytes)) {
        std::fprintf(stderr, "cannot write %s\n", dump.c_str());
        return 2;
    }
    const std::vector<std::string> show{VALTA9_CLI_PATH, "show", dump.string()};
    const std::vector<std::string> cat{"cat", dump.string()};

    std::vector<double> showWall, showCpu, catWall, catCpu, ratios;
    bool failed = false;
    for (int i = 0; i < kWarmUp + kRuns && !failed; ++i) {
        const Timing c = runOnce(cat);
        const Timing s = runOnce(show);
        failed = c.wallMs < 0 || s.wallMs < 0;
        if (i >= kWarmUp && !failed) {
            catWall.push_back(c.wallMs);
            catCpu.push_back(c.cpuMs);
            showWall.push_back(s.wallMs);
            showCpu.push_back(s.cpuMs);
            ratios.push_back(s.wallMs / c.wallMs);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    if (failed) {
        std::fprintf(stderr, "valta9-cli show or cat of the sample dump failed\n");
        return 2;
    }
    const double ratio = median(ratios);
    const bool within = ratio <= kRatioBudget;
    std::printf("whole process, median of %d runs in turn: cat %.2f ms (CPU %.2f ms), "
                "valta9-cli show %.2f ms (CPU %.2f ms)\n",
                kRuns, median(catWall), median(catCpu), median(showWall), median(showCpu));
    std::printf("show / cat: %.2f (budget %.1f): %s\n", ratio, kRatioBudget,
                within ? "within budget" : "OVER BUDGET");
    return within ? 0 : 1;
}
