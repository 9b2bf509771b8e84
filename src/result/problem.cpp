/*
 * Builds a Problem's sentence for the user from its parts, and makes Problems with no action or
 * consequence.
 */
#include "result/problem.h"

namespace valta9 {

std::string Problem::message() const {
    const std::string subject =
        action.empty() ? what : "Не удалось " + action + (what.empty() ? "" : " " + what);
    std::string text = subject;
    if (!reason.empty()) {
        text = subject.empty() ? reason : subject + ": " + reason;
    }
    if (!detail.empty()) {
        text += " (" + detail + ")";
    }
    // A full stop is added unless the text already ends in . ! or ?, so the consequence always
    // starts a new sentence.
    if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?') {
        text += '.';
    }
    if (!consequence.empty()) {
        text += " " + consequence;
    }
    return text;
}

Problem makeProblem(ProblemKind kind, std::string what, std::string reason, std::string detail) {
    return Problem{kind, std::move(what), std::move(reason), std::move(detail), {}, {}};
}

} // namespace valta9
