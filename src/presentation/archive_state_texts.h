#pragma once

#include <string>

#include "result/problem.h"

namespace valta9 {

// "Архив: 1 чтение ждет отправки", "Архив: 3 чтения ждут отправки", "Архив: 5 чтений ждут
// отправки": readings of this computer's archive that the archive named in the settings lacks.
[[nodiscard]] std::string readingsWaitingText(int count);

// Why readings were not sent, with what became of them: the whole text behind the status bar's
// notice.
[[nodiscard]] std::string notSentText(Problem problem);

} // namespace valta9
