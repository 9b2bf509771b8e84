#pragma once

#include <string>

#include "readings/archive_records.h"

namespace valta9 {

// "Добавлено в архив: 3, уже были в архиве: 1, отклонено: 0" and a line break; then, when the
// archive went out of reach, why and how many files were not tried.
[[nodiscard]] std::string addSummaryText(const AddSummary& summary);

} // namespace valta9
