#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace valta9 {

inline constexpr int kExitNoDevice = 1;
inline constexpr int kExitTotalMismatch = 3;

struct ReadOptions {
    std::vector<std::string> ports; // tried in this order; empty: the system's ports
    std::string output;
    // The texts a fresh window shows, so that a dump read here matches one read there with
    // the operator dialog closed.
    std::string name = "Неизвестен";
    std::string certificate = "Н/10000";
    std::string organisation = "Неизвестно";
    std::optional<std::string> date; // now, as "dd.mm.yy hh-mm", when not given
};

// The "read" subcommand: the dump read from the device into a file, stages on `err`.
CLI::App* addReadCommand(CLI::App& app, ReadOptions& options);

// Exit code: 0 saved with a matching total, 3 saved with a mismatching one, 1 no device,
// 2 reading failed or the file could not be written, and nothing was saved.
int runRead(const ReadOptions& options, std::ostream& err);

} // namespace valta9
