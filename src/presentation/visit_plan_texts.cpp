/*
 * Words a visit plan for the window, the printed list and the exported tables. Each planned visit
 * becomes a VisitPlanRow of dates, numbers, the used share and one text per reason, and
 * visitPlanSheet wraps the rows with the title, scope, archive and count. Dates go through
 * russianDate, and shares go through shareText, so they agree with the crane's state.
 */
#include "presentation/visit_plan_texts.h"

#include "presentation/resource_texts.h"

namespace valta9 {

namespace {

// "<text> <day>", or "<text>" alone without a day; `on` goes before the day.
std::string onDay(const char* text, const std::optional<Date>& date, const char* on = "") {
    // The parentheses make " " + date a std::string first, so each later + joins strings; `text +
    // on` alone would add two pointers. With on " на", this gives "ресурс исчерпан на 01.11.2026".
    return date ? text + (on + (" " + russianDate(*date))) : std::string(text);
}

} // namespace

std::string visitPlanTitle() {
    return "План обследований кранов";
}

// The horizon date comes from planHorizonEnd, so the words match the horizon the plan itself uses.
std::string visitPlanScope(Date today, int months) {
    return "на " + russianDate(today) + ", прогноз на " + std::to_string(months) + " мес. (до " +
           russianDate(planHorizonEnd(today, months)) + ")";
}

std::string visitReasonText(const VisitReason& reason, Date today) {
    switch (reason.cause) {
    case VisitCause::Undated:
        return "нет чтения с датой";
    case VisitCause::ReadingDue:
        // Only a day strictly before `today` is overdue; a reading due today is not yet marked.
        return onDay("ежегодное чтение до", reason.date) +
               (reason.date && *reason.date < today ? " (просрочено)" : "");
    case VisitCause::NearLimit:
        return onDay("80 % ресурса по прогнозу", reason.date);
    case VisitCause::NearLimitNow:
        return onDay("80 % ресурса достигнуто", reason.date, " на");
    case VisitCause::Exhausted:
        return onDay("100 % ресурса по прогнозу", reason.date);
    case VisitCause::ExhaustedNow:
        return onDay("ресурс исчерпан", reason.date, " на");
    }
    // Reached only by a cause outside the listed cases, which yields an empty reason.
    return {};
}

const std::vector<std::string>& visitPlanHeader() {
    // Built once on first call; every caller shares the same vector.
    static const std::vector<std::string> header{
        "Срок",     "Кран мостовой №", "ВАЛТА-9М №", "Последнее чтение", "Выработано ресурса, %",
        "Основание"};
    return header;
}

std::vector<VisitPlanRow> visitPlanRows(std::span<const PlannedVisit> plan, Date today,
                                        std::string_view point) {
    std::vector<VisitPlanRow> rows;
    for (const PlannedVisit& visit : plan) {
        const CraneSummary& c = visit.crane;
        // A visit without a due date reads "сразу", and a crane without a dated reading reads "без
        // даты"; the share is the crane's larger one, cut against its worse state.
        VisitPlanRow row{visit.dueBy ? russianDate(*visit.dueBy) : "сразу",
                         c.craneNumber,
                         c.recorderNumber,
                         c.lastAsOf ? russianDate(*c.lastAsOf) : "без даты",
                         shareText(c.usedPercent, c.state, point),
                         {}};
        for (const VisitReason& reason : visit.reasons) {
            row.reasons.push_back(visitReasonText(reason, today));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string visitPlanCountText(std::size_t planned, std::size_t cranes) {
    return "Кранов в плане: " + std::to_string(planned) + " из " + std::to_string(cranes);
}

VisitPlanSheet visitPlanSheet(std::span<const PlannedVisit> plan, std::size_t cranes, Date today,
                              int months, std::string_view archive, std::string_view point) {
    // The braces fill the VisitPlanSheet fields in declaration order; the planned count is the
    // plan's size, out of the archive's `cranes`.
    return {visitPlanTitle(), visitPlanScope(today, months), "Архив: " + std::string(archive),
            visitPlanRows(plan, today, point), visitPlanCountText(plan.size(), cranes)};
}

} // namespace valta9
