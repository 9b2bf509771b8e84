#pragma once

#include "presentation/resource_sheet.h"
#include "reports/report.h"

namespace valta9 {

// "Оценка остаточного ресурса": one page with the crane and the reading, the groups, a table of
// both winches with a bar of the share each has used, the rate and the projected date, and how
// they were worked out.
class ResourceReport : public Report {
public:
    explicit ResourceReport(ResourceSheet sheet) : m_sheet(std::move(sheet)) {}

    [[nodiscard]] QString title() const override;
    [[nodiscard]] int pageCount(const PageCanvas&) const override { return 1; }
    void paintPage(const PageCanvas& canvas, int page) const override;

    [[nodiscard]] const ResourceSheet& sheet() const { return m_sheet; }

private:
    double paintIdentification(const PageCanvas& canvas, double top) const;
    double paintWinches(const PageCanvas& canvas, double top) const;
    double paintForecast(const PageCanvas& canvas, double top) const;
    [[nodiscard]] const ResourceTexts& t() const { return m_sheet.texts; }

    ResourceSheet m_sheet;
};

} // namespace valta9
