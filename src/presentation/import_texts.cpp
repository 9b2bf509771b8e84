#include "presentation/import_texts.h"

namespace valta9 {

std::string addSummaryText(const archive::AddSummary& summary) {
    return "Добавлено в архив: " + std::to_string(summary.added) +
           ", уже были в архиве: " + std::to_string(summary.already) +
           ", отклонено: " + std::to_string(summary.refused.size()) + "\n";
}

} // namespace valta9
