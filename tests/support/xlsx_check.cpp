/*
 * Runs the external workbook check through a shell pipe and turns its exit status and merged
 * output into one result string, empty when the check passes.
 */
#include "xlsx_check.h"

#include <cstdio>

namespace valta9::test {

namespace {

// One argument for the shell, whatever it holds.
std::string shellWord(std::string_view text) {
    // Single quotes stop every shell expansion; an inner quote becomes close, escaped quote,
    // reopen, so a'b gives 'a'\''b'.
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

} // namespace

std::string xlsxDiffersFromCsv(const std::filesystem::path& xlsx, const std::filesystem::path& csv,
                               std::string_view point) {
    // 2>&1 brings the checker's error text into the same pipe.
    const std::string command = shellWord(VALTA9_PYTHON3) + " " + shellWord(VALTA9_XLSX_CHECK) +
                                " " + shellWord(xlsx.string()) + " " + shellWord(csv.string()) +
                                " " + shellWord(point) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return "cannot run " + command;
    }
    std::string output;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    const int status = pclose(pipe);
    // A failing run that printed nothing still yields a non-empty result.
    if (status != 0 && output.empty()) {
        return "the check failed without a word: " + command;
    }
    return status == 0 ? std::string() : output;
}

} // namespace valta9::test
