/*
 * Builds an add-to-archive summary: one line of added, already-present and refused counts, and a
 * second line with the stop reason and the number of untried files only when adding stopped.
 */
#include "presentation/import_texts.h"

namespace valta9 {

std::string addSummaryText(const AddSummary& summary) {
    std::string text = "Добавлено в архив: " + std::to_string(summary.added) +
                       ", уже были в архиве: " + std::to_string(summary.already) +
                       ", отклонено: " + std::to_string(summary.refused.size()) + "\n";
    if (summary.stopped) {
        text += "Добавление остановлено: " + summary.stopped->message() +
                " Не обработано файлов: " + std::to_string(summary.notTried) + ".\n";
    }
    return text;
}

} // namespace valta9
