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

// The location the choice names.
[[nodiscard]] Result<archive::ArchiveLocation> chosenLocation(const ArchiveChoice& choice);

// Opens the chosen archive for reading or for writing. Needs a QCoreApplication, which the
// caller keeps while it uses the archive.
[[nodiscard]] Result<std::unique_ptr<archive::Archive>>
openChosenArchive(const ArchiveChoice& choice, archive::Access access);

// A crane's readings for the assessment of a dump, and the problem of a default archive that
// could not be read: it is passed over, the assessment made without it.
struct CraneReadings {
    std::vector<CranePoint> points;
    std::optional<Problem> passedOver;
};

// The crane's readings of the same recorder in the chosen archive; a problem when an archive the
// user named cannot be read. Needs a QCoreApplication.
[[nodiscard]] Result<CraneReadings> craneReadings(const ArchiveChoice& choice,
                                                  const ServiceValues& service);

// Tells a default archive passed over on `err`, as a warning.
void warnPassedOver(const CraneReadings& readings, std::ostream& err);

} // namespace valta9
