/*
 * Assembles the "Проверка" listing of an opened dump, one line per entry. The lines are the file
 * path, the messages from the open (or a note that every checksum held), the counts of broken
 * frames and broken non-empty overload records, each lifted-mass total's checksum state, and an
 * optional line about frames dated after today. integrityText joins the lines, and
 * futureFramesLine is also called on its own.
 */
#include "presentation/integrity.h"

#include <algorithm>

#include "image/as_of_date.h"

namespace valta9 {

std::optional<std::string> futureFramesLine(const LoadedImage& image, Date today) {
    // The count and the first listed frame number both go into the sentence.
    const std::vector<int> future = framesDatedAfter(image.frames, today);
    if (future.empty()) {
        return std::nullopt;
    }
    return "У " + std::to_string(future.size()) + " кадров дата в будущем (позже " +
           russianDate(today) + ", первый — кадр " + std::to_string(future.front()) +
           "): часы регистратора спешат? Эти кадры не приняты за дату данных.";
}

std::vector<std::string> integrityLines(const LoadedImage& image, const OpenReport& report,
                                        Date today) {
    std::vector<std::string> lines;
    // An unopened image gives this single line and nothing else.
    if (!image.loaded) {
        lines.emplace_back("Дамп не открыт.");
        return lines;
    }
    lines.push_back("Файл: " + image.path);
    // With no messages from the open, every checked block is reported as sound.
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
    // Empty slots are left out of both counts, so "2 из 5" refers only to filled records.
    const auto records = std::count_if(image.overloads.begin(), image.overloads.end(),
                                       [](const OverloadRecord& r) { return !r.empty(); });
    const auto brokenRecords =
        std::count_if(image.overloads.begin(), image.overloads.end(),
                      [](const OverloadRecord& r) { return !r.empty() && !r.checksumOk; });
    lines.push_back("Записей о перегрузках с ошибкой контрольной суммы («Брак»): " +
                    std::to_string(brokenRecords) + " из " + std::to_string(records) + ".");
    for (std::size_t i = 0; i < image.totals.size(); ++i) {
        // Totals are numbered from 1 for the reader.
        lines.push_back("Суммарная масса поднятых грузов №" + std::to_string(i + 1) + ": " +
                        (image.totals[i].valid ? "контрольная сумма в норме."
                                               : "ошибка контрольной суммы, в окне скрыта."));
    }
    if (auto future = futureFramesLine(image, today)) {
        lines.push_back(std::move(*future));
    }
    return lines;
}

std::string integrityText(const LoadedImage& image, const OpenReport& report, Date today) {
    std::string text;
    for (const std::string& line : integrityLines(image, report, today)) {
        // Every line, including the last, ends with a newline.
        text += line + "\n";
    }
    return text;
}

} // namespace valta9
