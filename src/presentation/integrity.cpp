#include "presentation/integrity.h"

#include <algorithm>

namespace valta9 {

std::vector<std::string> integrityLines(const LoadedImage& image, const OpenReport& report) {
    std::vector<std::string> lines;
    if (!image.loaded) {
        lines.emplace_back("Дамп не открыт.");
        return lines;
    }
    lines.push_back("Файл: " + image.path);
    if (report.messages.empty()) {
        lines.emplace_back("Служебные блоки обоих банков и настройки: контрольные суммы в норме.");
    } else {
        lines.push_back("Сообщения при открытии (" + std::to_string(report.messages.size()) + "):");
        for (const std::string& message : report.messages) {
            lines.push_back("    " + message);
        }
    }

    const auto brokenFrames = std::count_if(image.frames.begin(), image.frames.end(),
                                            [](const FrameRecord& f) { return !f.checksumOk; });
    lines.push_back("Кадров с ошибкой контрольной суммы («Брак»): " + std::to_string(brokenFrames) +
                    " из " + std::to_string(image.frames.size()) + ".");
    const auto records = std::count_if(image.overloads.begin(), image.overloads.end(),
                                       [](const OverloadRecord& r) { return !r.empty(); });
    const auto brokenRecords =
        std::count_if(image.overloads.begin(), image.overloads.end(),
                      [](const OverloadRecord& r) { return !r.empty() && !r.checksumOk; });
    lines.push_back("Записей о перегрузках с ошибкой контрольной суммы («Брак»): " +
                    std::to_string(brokenRecords) + " из " + std::to_string(records) + ".");
    for (std::size_t i = 0; i < image.totals.size(); ++i) {
        lines.push_back("Суммарная масса поднятых грузов №" + std::to_string(i + 1) + ": " +
                        (image.totals[i].valid ? "контрольная сумма в норме."
                                               : "ошибка контрольной суммы, в окне скрыта."));
    }
    return lines;
}

std::string integrityText(const LoadedImage& image, const OpenReport& report) {
    std::string text;
    for (const std::string& line : integrityLines(image, report)) {
        text += line + "\n";
    }
    return text;
}

} // namespace valta9
