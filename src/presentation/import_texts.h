#pragma once

#include <string>

#include "archive/archive_records.h"

namespace valta9 {

// "Добавлено в архив: 3, уже были в архиве: 1, отклонено: 0" and a line break.
[[nodiscard]] std::string addSummaryText(const archive::AddSummary& summary);

} // namespace valta9
