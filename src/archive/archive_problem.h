#pragma once

#include <string>

namespace valta9::archive {

// What kind of trouble the archive met, for callers that decide by it; the words for the user
// are in ArchiveProblem::message.
enum class ArchiveFault {
    BadLocation, // the archive's address cannot be used as given
    NoDriver,    // Qt's SQL driver for the engine is not installed
    Unreachable, // the database could not be opened or connected to
    NewerSchema, // the archive was made by a newer program
    NotFound,    // no reading has the id asked for
    Damaged,     // stored bytes no longer match their SHA-256
    Failed,      // any other failure of the database
};

// One failed archive operation, in Russian words that name the archive and the reason.
struct ArchiveProblem {
    ArchiveFault fault = ArchiveFault::Failed;
    std::string message;
};

} // namespace valta9::archive
