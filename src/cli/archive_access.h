#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "archive/archive.h"

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace valta9 {

// The archive a command was pointed at: --archive, else VALTA9_ARCHIVE, else the default file.
struct ArchiveChoice {
    std::string given; // --archive as typed
    // The option of every command it was added to; at most one of them is parsed.
    std::vector<CLI::Option*> options;

    [[nodiscard]] bool givenOnCommandLine() const;
    [[nodiscard]] bool explicitlyGiven() const; // by --archive or VALTA9_ARCHIVE
};

void addArchiveOption(CLI::App& command, ArchiveChoice& choice);

// The location the choice names, or nothing with the reason on `err`.
[[nodiscard]] std::optional<archive::ArchiveLocation> chosenLocation(const ArchiveChoice& choice,
                                                                     std::ostream& err);

// Opens the chosen archive; nothing, with the reason on `err`, when it cannot be opened. Needs
// a QCoreApplication, which the caller keeps for as long as it uses the archive.
[[nodiscard]] std::unique_ptr<archive::Archive> openChosenArchive(const ArchiveChoice& choice,
                                                                  std::ostream& err);

// The crane's readings in the chosen archive, for the rate of a dump being assessed; nothing,
// with the reason on `err`, when an archive the user named cannot be read. The default archive
// is read only when it exists, and passed over with a warning when it cannot be. Needs a
// QCoreApplication.
[[nodiscard]] std::optional<std::vector<ArchivedReading>>
craneReadings(const ArchiveChoice& choice, const ServiceValues& service, std::ostream& err);

// The result's value, or nothing with the problem's message on `err`.
template <typename T>
[[nodiscard]] std::optional<T> valueOr(archive::ArchiveResult<T> result, std::ostream& err) {
    if (auto* problem = std::get_if<archive::ArchiveProblem>(&result)) {
        err << "valta9-cli: " << problem->message << '\n';
        return std::nullopt;
    }
    return std::move(std::get<T>(result));
}

} // namespace valta9
