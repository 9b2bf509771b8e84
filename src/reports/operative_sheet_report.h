#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "presentation/print_lists.h"
#include "reports/cell_cache.h"
#include "reports/report.h"

namespace valta9 {

// The operative-information sheet: one line per frame under the column captions, which repeat
// at the top of every page, and the sheet's title with the page number at the foot of each page.
class OperativeSheetReport : public Report {
public:
    // `lines` are the tab-separated frame lines, `title` the text of the page footer.
    OperativeSheetReport(QStringList lines, QString title);

    // The sheet of `range` of the ring, titled with the crane's and the recorder's numbers as
    // the window shows them.
    [[nodiscard]] static std::unique_ptr<OperativeSheetReport>
    of(std::span<const FrameRecord> frames, FrameRange range, std::string_view craneNumber,
       std::string_view recorderNumber, std::string_view point);

    [[nodiscard]] QString title() const override;
    [[nodiscard]] int pageCount(const PageCanvas& canvas) const override;
    void paintPage(const PageCanvas& canvas, int page) const override;

    [[nodiscard]] int linesPerPage(const PageCanvas& canvas) const;
    [[nodiscard]] const QStringList& lines() const { return m_lines; }

    // Left edges of the twelve columns in millimetres; together they fit the portrait page.
    static constexpr std::array<double, 12> kTabStops{0,    10.5, 22.0,  35.5,  49.0,  62.5,
                                                      76.0, 89.5, 109.5, 129.5, 138.0, 148.0};

private:
    QStringList m_lines;
    QString m_title;
    // The values as laid out once, kept from page to page and from one drawing to the next.
    mutable CellCache m_cells;
};

} // namespace valta9
