#pragma once

#include <QString>
#include <memory>
#include <string_view>
#include <vector>

#include "presentation/print_lists.h"
#include "reports/report.h"

namespace valta9 {

// The overload table: the title and the seven column headings at the top of every page, one row
// per overload, and "Перегрузок не было!" when there were none.
class OverloadTableReport : public Report {
public:
    OverloadTableReport(std::vector<OverloadRow> rows, QString title);

    // The table of the log, titled with the crane's and the recorder's numbers as the window
    // shows them.
    [[nodiscard]] static std::unique_ptr<OverloadTableReport> of(const OverloadLog& log,
                                                                 std::string_view craneNumber,
                                                                 std::string_view recorderNumber,
                                                                 std::string_view point);

    [[nodiscard]] QString title() const override;
    [[nodiscard]] int pageCount(const PageCanvas& canvas) const override;
    void paintPage(const PageCanvas& canvas, int page) const override;

    [[nodiscard]] int rowsPerPage(const PageCanvas& canvas) const;
    [[nodiscard]] const std::vector<OverloadRow>& rows() const { return m_rows; }

private:
    std::vector<OverloadRow> m_rows;
    QString m_title;
};

} // namespace valta9
