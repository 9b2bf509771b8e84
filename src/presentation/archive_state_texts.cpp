/*
 * Words the status-bar texts about the archive: how recording a dump went, a crane list's source
 * and count, readings waiting to be sent, and why sending failed.
 */
#include "presentation/archive_state_texts.h"

#include "presentation/russian_count.h"

namespace valta9 {

ArchiveStateText recordStateText(const Result<AddOutcome>& recorded) {
    if (!recorded) {
        return {"Архив: не записано", recorded.problem().message(), true};
    }
    switch (recorded->status) {
    case AddStatus::Added:
        return {"Архив: записано", {}, false};
    case AddStatus::Already:
        return {"Архив: уже в архиве", {}, false};
    case AddStatus::Refused:
        break;
    }
    // Refused ends here, as does any status the switch does not return for: the refusal's message
    // when there is one, else the file's name.
    return {"Архив: не записано",
            recorded->refusal ? recorded->refusal->message() : recorded->fileName, true};
}

std::string craneListStateText(const std::string& where, const std::optional<Problem>& unreachable,
                               bool byQuery, std::size_t count) {
    const std::string source = unreachable ? unreachable->what + ": " + unreachable->reason +
                                                 ". Показан архив этого компьютера, " + where
                                           : where;
    return source + ": " + (byQuery ? "по запросу кранов" : "кранов") + " " + std::to_string(count);
}

std::string readingsWaitingText(int count) {
    // byCount picks the word form from count, so 3 gives "чтения ждут".
    return "Архив: " + std::to_string(count) + " " +
           byCount(count, "чтение ждет", "чтения ждут", "чтений ждут") + " отправки";
}

std::string notSentText(Problem problem) {
    // problem is taken by value, so setting its consequence changes only this copy.
    problem.consequence = "Чтения не отправлены: они записаны в архив этого компьютера и будут "
                          "отправлены, когда архив ответит.";
    return problem.message();
}

} // namespace valta9
