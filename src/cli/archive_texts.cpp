/*
 * Turns archive results into the plain Russian text the archive commands print: one assessment,
 * the table of cranes, the history of stored readings, and a comparison of two readings. Every
 * captioned row goes through line. It indents the row by two spaces, pads the caption to a fixed
 * column and escapes control characters in the value. Resource rows come from resourceTexts via
 * resourceLines, so an assessment reads the same in assess output and in history output. Numbers
 * follow the separator `point` that each caller passes down.
 */
#include "cli/archive_texts.h"

#include <algorithm>

#include "cli/text_columns.h"
#include "presentation/comparison_texts.h"
#include "presentation/number_format.h"
#include "presentation/resource_texts.h"
#include "text/utf8.h"

namespace valta9 {

namespace {

// Column at which every value starts in a captioned block, after the two-space indent.
constexpr std::size_t kCaptionWidth = 54;

std::string line(std::string_view caption, std::string_view value) {
    // Only the value goes through escapeControls, so control characters in data fields are shown
    // escaped rather than breaking the line.
    return "  " + padded(caption, kCaptionWidth) + escapeControls(value) + "\n";
}

// Shared by assessmentText and historyText, so each reading in the history prints the same rows as
// a single assessment.
std::string assessmentLines(const ResourceAssessment& a, std::string_view point) {
    std::string out;
    for (const auto& [caption, value] : resourceLines(resourceTexts(a, point))) {
        out += line(caption, value);
    }
    return out;
}

// A missing date prints as a dash, the same placeholder cranesText uses for other missing values.
std::string dateText(const std::optional<Date>& date) {
    return date ? russianDate(*date) : "—";
}

// "ivanov на ноутбуке laptop-7, valta9 1.0", or "не записано" for a reading stored before the
// archive kept who stored it.
std::string provenanceText(const Provenance& p) {
    // The "не записано" text is used only when all three fields are empty. If just some are empty,
    // each missing one shows as "?" inside the normal line.
    if (p.addedBy.empty() && p.host.empty() && p.programVersion.empty()) {
        return "не записано (чтение внесено прежней версией программы)";
    }
    return (p.addedBy.empty() ? "?" : p.addedBy) + ", компьютер " +
           (p.host.empty() ? "?" : p.host) + ", valta9 " +
           (p.programVersion.empty() ? "?" : p.programVersion);
}

} // namespace

std::string assessmentText(const ResourceAssessment& a, std::string_view craneNumber,
                           std::string_view recorderNumber, std::string_view point) {
    return "Оценка остаточного ресурса: кран мостовой № " + escapeControls(craneNumber) +
           ", ВАЛТА-9М № " + escapeControls(recorderNumber) + "\n" + assessmentLines(a, point);
}

// Fixed-width table: each column is padded to the width given to its header, and the last column
// is left unpadded. An empty list still prints the header, followed by a placeholder line.
std::string cranesText(std::span<const CraneSummary> cranes, std::string_view point) {
    std::string out = padded("Кран №", 10) + padded("ВАЛТА-9М №", 12) + padded("Чтений", 8) +
                      padded("Данные на", 12) + padded("Выработано", 12) + padded("Состояние", 24) +
                      padded("Перегрузка", 12) + "Срок службы\n";
    for (const CraneSummary& c : cranes) {
        // A crane with no used share shows a dash; otherwise the share goes through shareText with
        // its state and the separator. A reset crane gets an asterisk after its state. A maximum
        // overload of zero or less shows a dash rather than "0 %".
        out += padded(escapeControls(c.craneNumber), 10) +
               padded(escapeControls(c.recorderNumber), 12) +
               padded(std::to_string(c.readings), 8) + padded(dateText(c.lastAsOf), 12) +
               padded(c.usedPercent ? shareText(c.usedPercent, c.state, point) + " %" : "—", 12) +
               padded(resourceStateText(c.state) + (c.countersReset ? "*" : ""), 24) +
               padded(c.maxOverload > 0 ? std::to_string(c.maxOverload) + " %" : "—", 12) +
               std::to_string(c.serviceLifeEndYear) + " г.\n";
    }
    if (cranes.empty()) {
        out += "(нет кранов)\n";
    }
    // Checked after the rows so the footnote comes once, below the whole table, and only if at
    // least one crane had its counters reset.
    const bool reset = std::any_of(cranes.begin(), cranes.end(),
                                   [](const CraneSummary& c) { return c.countersReset; });
    if (reset) {
        out += "* выработка с учетом сброса счетчиков регистратора\n";
    }
    return out;
}

// Each reading becomes a block: a heading with its id, date and file name, then captioned rows for
// recorder, hash, provenance, operator and motor minutes. Its assessment rows follow, then a blank
// line before the next reading.
std::string historyText(std::span<const StoredReading> readings, std::string_view point) {
    std::string out;
    for (const StoredReading& r : readings) {
        out += "Чтение " + std::to_string(r.id) + " от " + dateText(r.asOf) + ": " +
               escapeControls(r.provenance.fileName) + "\n";
        out += line("ВАЛТА-9М №:", r.service.recorderNumber);
        out += line("SHA-256 файла:", r.sha256);
        out += line("Добавлено в архив:", r.provenance.addedAt);
        out += line("Кем и где:", provenanceText(r.provenance));
        // Name and organisation are joined with a comma even when either of them is empty.
        out += line("Информацию считал:", r.operatorInfo.name + ", " + r.operatorInfo.organisation);
        out += line("Счетчик моточасов, мин:", std::to_string(r.service.motorMinutes));
        out += assessmentLines(r.assessment, point);
        out += "\n";
    }
    if (readings.empty()) {
        out += "(в архиве нет чтений этого крана)\n";
    }
    return out;
}

// Captions from comparisonTexts get their colon here. New overloads are always counted, even when
// there are none, and are listed one per indented line. The warning about decreased counters
// appears only when some counter went down.
std::string comparisonText(const ReadingComparison& c, std::string_view point) {
    const ComparisonTexts t = comparisonTexts(c, point);
    std::string out = t.title + "\n";
    for (const auto& [caption, value] : t.lines) {
        out += line(caption + ":", value);
    }
    out += "Перегрузки после предыдущего чтения: " + std::to_string(t.newOverloads.size()) + "\n";
    for (const std::string& overload : t.newOverloads) {
        out += "  " + escapeControls(overload) + "\n";
    }
    if (!t.decreased.empty()) {
        out += "Внимание: уменьшились счетчики (РП заменен или сброшен?):\n";
        for (const std::string& caption : t.decreased) {
            out += "  " + caption + "\n";
        }
    }
    return out;
}

} // namespace valta9
