#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "readings/visit_plan.h"

namespace valta9 {

// "План обследований кранов".
[[nodiscard]] std::string visitPlanTitle();

// "на 13.12.2026, прогноз на 12 мес. (до 13.12.2027)": the day the plan is made on and how far
// it looks ahead.
[[nodiscard]] std::string visitPlanScope(Date today, int months);

// One reason in words with its day: "ежегодное чтение до 01.04.2026 (просрочено)",
// "80 % ресурса по прогнозу 12.03.2027", "ресурс исчерпан на 01.11.2026".
[[nodiscard]] std::string visitReasonText(const VisitReason& reason, Date today);

// The columns of the plan, as the window, the printed list and the exported tables head them.
[[nodiscard]] const std::vector<std::string>& visitPlanHeader();

// One crane of the plan as the printed list shows it, the columns of visitPlanHeader.
struct VisitPlanRow {
    std::string dueBy; // dd.mm.yyyy, or "сразу" for an undated crane
    std::string craneNumber;
    std::string recorderNumber;
    std::string lastReading; // dd.mm.yyyy, or "без даты"
    std::string usedPercent; // the larger share of the two winches, "—" when unknown
    std::vector<std::string> reasons;
};

[[nodiscard]] std::vector<VisitPlanRow> visitPlanRows(std::span<const PlannedVisit> plan,
                                                      Date today, std::string_view point);

// "Кранов в плане: 3 из 12".
[[nodiscard]] std::string visitPlanCountText(std::size_t planned, std::size_t cranes);

// The printed list: its title, what it covers, its rows and how many cranes it holds.
struct VisitPlanSheet {
    std::string title;
    std::string scope;   // see visitPlanScope
    std::string archive; // "Архив: <where>"
    std::vector<VisitPlanRow> rows;
    std::string count; // see visitPlanCountText
};

// The plan made on `today` for `months` ahead from the `cranes` cranes of the archive `archive`.
[[nodiscard]] VisitPlanSheet visitPlanSheet(std::span<const PlannedVisit> plan, std::size_t cranes,
                                            Date today, int months, std::string_view archive,
                                            std::string_view point);

} // namespace valta9
