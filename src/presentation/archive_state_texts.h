#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "readings/archive_records.h"
#include "result/result.h"

namespace valta9 {

// What the status bar tells of the archive: its text, the whole reason behind it, and whether
// it tells of a failure.
struct ArchiveStateText {
    std::string text;
    std::string details;
    bool failed = false;
};

// How the recording of a dump went: "Архив: записано", "Архив: уже в архиве" or "Архив: не
// записано" with why.
[[nodiscard]] ArchiveStateText recordStateText(const Result<AddOutcome>& recorded);

// The status line of a crane list: "<where>: кранов 12", "<where>: по запросу кранов 3"; of a
// stand-in for an archive out of reach, "<what>: <why>. Показан архив этого компьютера, <where>:
// кранов 12".
[[nodiscard]] std::string craneListStateText(const std::string& where,
                                             const std::optional<Problem>& unreachable,
                                             bool byQuery, std::size_t count);

// "Архив: 1 чтение ждет отправки", "Архив: 3 чтения ждут отправки", "Архив: 5 чтений ждут
// отправки": readings of this computer's archive that the archive named in the settings lacks.
[[nodiscard]] std::string readingsWaitingText(int count);

// Why readings were not sent, with what became of them: the whole text behind the status bar's
// notice.
[[nodiscard]] std::string notSentText(Problem problem);

} // namespace valta9
