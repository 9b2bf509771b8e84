#pragma once

#include <memory>
#include <optional>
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
    // VALTA9_ARCHIVE as the program found it at start, or nothing.
    std::optional<std::string> environment;

    [[nodiscard]] bool givenOnCommandLine() const;
    [[nodiscard]] bool explicitlyGiven() const; // by --archive or VALTA9_ARCHIVE
};

void addArchiveOption(CLI::App& command, ArchiveChoice& choice);

// The location the choice names, or nothing with the reason on `err`.
[[nodiscard]] std::optional<archive::ArchiveLocation> chosenLocation(const ArchiveChoice& choice,
                                                                     std::ostream& err);

// Opens the chosen archive for reading or for writing; nothing, with the reason on `err`, when it
// cannot be opened. Needs a QCoreApplication, which the caller keeps while it uses the archive.
[[nodiscard]] std::unique_ptr<archive::Archive>
openChosenArchive(const ArchiveChoice& choice, archive::Access access, std::ostream& err);

// The crane's readings of the same recorder in the chosen archive, for the assessment of a dump;
// nothing, with the reason on `err`, when an archive the user named cannot be read. The default
// archive is passed over with a warning when it cannot be read. Needs a QCoreApplication.
[[nodiscard]] std::optional<std::vector<CranePoint>>
craneReadings(const ArchiveChoice& choice, const ServiceValues& service, std::ostream& err);

// The result's value, or nothing with the problem's message on `err`.
template <typename T> [[nodiscard]] std::optional<T> valueOr(Result<T> result, std::ostream& err) {
    if (!result) {
        err << "valta9-cli: " << result.problem().message() << '\n';
        return std::nullopt;
    }
    return std::move(result).value();
}

} // namespace valta9
