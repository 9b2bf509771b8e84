#pragma once

#include <string>

namespace valta9 {

// What kind of trouble an operation met, for callers that decide by it (retry, stop, tell).
enum class ProblemKind {
    BadInput,    // an argument, a name or an address that cannot be used as given
    NotFound,    // the file, the reading or the archive asked for is not there
    NoAccess,    // the system or the database refuses access
    ReadOnly,    // the target may be read but not written
    WrongKind,   // a folder, a device, a pipe, or a file of another program, where ours is wanted
    SameAsInput, // the output would replace a file the command reads
    NoSpace,     // the disk is full
    Busy,        // another program holds what is needed longer than the wait allowed
    TimedOut,    // the database or the device took longer than allowed
    Unreachable, // the database could not be connected to
    ConnectionLost, // the connection broke off in the middle of the work
    NoDriver,       // a part of the system the program needs is not installed
    NewerSchema,    // the archive was made by a newer program
    OlderSchema,    // the archive must be brought up to date by a command that writes
    Damaged,        // stored data no longer match what was stored
    Cancelled,      // the user or the program's end stopped it
    Failed,         // anything else
};

// One failed operation as data: which thing, what went wrong in Russian words, and the system's
// or the driver's own words when there are any. The edge (a window, the terminal, JSON) words
// it with message(), or in words of its own from the fields.
struct Problem {
    ProblemKind kind = ProblemKind::Failed;
    // The thing concerned as the user knows it: "архив /home/u/archive.sqlite", "файл a.drn".
    std::string what;
    // Why, in Russian: "нет места на диске".
    std::string reason;
    // The driver's or the system's own text, shown in brackets after the reason.
    std::string detail;
    // What followed from it, a sentence of its own: "Чтение не записано в архив."
    std::string consequence;
    // What could not be done to the thing, as a verb: "записать", "прочитать". Empty when the
    // thing itself is at fault rather than an action on it.
    std::string action;

    // "<what>: <reason> (<detail>). <consequence>", or just the reason when nothing is named;
    // with an action, "Не удалось <action> <what>: <reason> (<detail>). <consequence>".
    [[nodiscard]] std::string message() const;
};

// Whether the thing could not be reached at all (no connection, a connection lost, no answer
// in time), rather than that it answered no.
[[nodiscard]] inline bool outOfReach(ProblemKind kind) {
    return kind == ProblemKind::Unreachable || kind == ProblemKind::ConnectionLost ||
           kind == ProblemKind::TimedOut;
}

[[nodiscard]] Problem makeProblem(ProblemKind kind, std::string what, std::string reason,
                                  std::string detail = {});

} // namespace valta9
