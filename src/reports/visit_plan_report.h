#pragma once

#include <cstddef>
#include <vector>

#include "presentation/visit_plan_texts.h"
#include "reports/report.h"

namespace valta9 {

// "План обследований": the cranes due for a visit, one row a crane with each reason on a line of
// its own, under the title, what the plan covers and the column headings on every page; how
// many cranes it holds at the end.
class VisitPlanReport : public Report {
public:
    explicit VisitPlanReport(VisitPlanSheet sheet) : m_sheet(std::move(sheet)) {}

    [[nodiscard]] QString title() const override;
    [[nodiscard]] int pageCount(const PageCanvas& canvas) const override;
    void paintPage(const PageCanvas& canvas, int page) const override;

    [[nodiscard]] const VisitPlanSheet& sheet() const { return m_sheet; }

private:
    // The first row of each page, and the end.
    [[nodiscard]] std::vector<std::size_t> pageStarts(const PageCanvas& canvas) const;
    [[nodiscard]] double rowHeight(const PageCanvas& canvas, std::size_t row) const;

    VisitPlanSheet m_sheet;
};

} // namespace valta9
