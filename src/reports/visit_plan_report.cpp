/*
 * Lays out the visit plan as a table split over pages. pageStarts divides the rows by their
 * heights, and both pageCount and paintPage call it, so for a given canvas they agree on the
 * split. Each page repeats the title block and column headings, draws its slice of rows and its
 * number, and the last page adds the count.
 */
#include "reports/visit_plan_report.h"

#include <QPainter>
#include <algorithm>

#include "reports/page_canvas.h"
#include "views/qs.h"

namespace valta9 {

namespace {

constexpr double kHeadingTop = 16;
constexpr double kHeadingHeight = 10;
// Rows begin 1.5 mm below the 10 mm heading band, at 27.5 mm; the footer sits 10.6 mm above the
// page bottom.
constexpr double kRowsTop = kHeadingTop + kHeadingHeight + 1.5;
constexpr double kFooterTop = kPageHeightMm - 10.6;
constexpr double kRowGap = 1.2;

struct Column {
    double left;
    double width;
    int alignment;
};

// Срок, crane, recorder, latest reading, used share, reasons: the reasons take what is left.
constexpr Column kColumns[] = {
    {0, 21, Qt::AlignLeft},  {22, 22, Qt::AlignLeft},  {45, 22, Qt::AlignLeft},
    {68, 22, Qt::AlignLeft}, {91, 20, Qt::AlignRight}, {114, kPageWidthMm - 114, Qt::AlignLeft},
};

QFont rowFont() {
    return reportFont(9);
}

} // namespace

QString VisitPlanReport::title() const {
    return QStringLiteral("План обследований");
}

// A row is as many lines as it has reasons, at least one, plus a 1.2 mm gap; e.g. three reasons at
// 4 mm a line give 13.2 mm.
double VisitPlanReport::rowHeight(const PageCanvas& canvas, std::size_t row) const {
    const auto lines = std::max<std::size_t>(1, m_sheet.rows[row].reasons.size());
    return static_cast<double>(lines) * canvas.lineHeight(rowFont()) + kRowGap;
}

std::vector<std::size_t> VisitPlanReport::pageStarts(const PageCanvas& canvas) const {
    // The count under the last row needs a line of its own.
    const double room = kFooterTop - kRowsTop - canvas.lineHeight(reportFont(10)) - 2;
    // starts always begins with 0 and ends with the row count, so n pages give n + 1 entries, and
    // no rows give {0, 0}, one page.
    std::vector<std::size_t> starts{0};
    double used = 0;
    for (std::size_t r = 0; r < m_sheet.rows.size(); ++r) {
        const double height = rowHeight(canvas, r);
        // A page breaks only once it holds a row, so a row taller than the whole room still takes
        // a page of its own instead of leaving one empty.
        if (used > 0 && used + height > room) {
            starts.push_back(r);
            used = 0;
        }
        used += height;
    }
    starts.push_back(m_sheet.rows.size());
    return starts;
}

int VisitPlanReport::pageCount(const PageCanvas& canvas) const {
    return std::max(1, static_cast<int>(pageStarts(canvas).size()) - 1);
}

void VisitPlanReport::paintPage(const PageCanvas& canvas, int page) const {
    canvas.fittedText(QRectF(0, 0, kPageWidthMm, 7), reportFont(13, true),
                      Qt::AlignHCenter | Qt::AlignTop, qs(m_sheet.title));
    canvas.fittedText(QRectF(0, 7, kPageWidthMm, 5), reportFont(10),
                      Qt::AlignHCenter | Qt::AlignTop, qs(m_sheet.scope));
    canvas.fittedText(QRectF(0, 11.5, kPageWidthMm, 4.5), reportFont(8, false, true),
                      Qt::AlignHCenter | Qt::AlignTop, qs(m_sheet.archive));

    const QFont bold = reportFont(9, true);
    const auto& header = visitPlanHeader();
    // Only columns that both the layout and the header list have get a heading, bottom-aligned so
    // a wrapped heading grows upward.
    for (std::size_t c = 0; c < std::size(kColumns) && c < header.size(); ++c) {
        canvas.wrappedText(QRectF(kColumns[c].left, kHeadingTop, kColumns[c].width, kHeadingHeight),
                           bold, kColumns[c].alignment | Qt::AlignBottom, qs(header[c]));
    }
    canvas.line({0, kRowsTop - 0.8}, {kPageWidthMm, kRowsTop - 0.8}, 1);

    const std::vector<std::size_t> starts = pageStarts(canvas);
    const auto at = static_cast<std::size_t>(page);
    // A page index past the split gives an empty range at the end of the rows, so no row is drawn
    // twice.
    const std::size_t first = at + 1 < starts.size() ? starts[at] : m_sheet.rows.size();
    const std::size_t last = at + 1 < starts.size() ? starts[at + 1] : m_sheet.rows.size();
    const QFont regular = rowFont();
    const double pitch = canvas.lineHeight(regular);
    double top = kRowsTop;
    if (m_sheet.rows.empty()) {
        canvas.text(QRectF(0, top + 2, kPageWidthMm, 6), reportFont(10, true),
                    Qt::AlignHCenter | Qt::AlignTop,
                    QStringLiteral("Кранов, которым нужно обследование, нет."));
        top += 8;
    }
    for (std::size_t r = first; r < last; ++r) {
        const VisitPlanRow& row = m_sheet.rows[r];
        const std::string* cells[] = {&row.dueBy, &row.craneNumber, &row.recorderNumber,
                                      &row.lastReading, &row.usedPercent};
        // The first five columns take one line each; the reasons go one a line in the last column,
        // which is why the row height counts them.
        for (std::size_t c = 0; c < std::size(cells); ++c) {
            canvas.fittedText(QRectF(kColumns[c].left, top, kColumns[c].width, pitch), regular,
                              kColumns[c].alignment | Qt::AlignTop, qs(*cells[c]));
        }
        const Column& reasons = kColumns[std::size(kColumns) - 1];
        for (std::size_t i = 0; i < row.reasons.size(); ++i) {
            canvas.fittedText(
                QRectF(reasons.left, top + static_cast<double>(i) * pitch, reasons.width, pitch),
                regular, reasons.alignment | Qt::AlignTop, qs(row.reasons[i]));
        }
        top += rowHeight(canvas, r);
        canvas.line({0, top - kRowGap / 2}, {kPageWidthMm, top - kRowGap / 2}, 0);
    }
    // The count goes only under the final page's rows: the page whose slice ends at the last row
    // and whose index is the last in starts.
    if (last == m_sheet.rows.size() && at + 2 >= starts.size()) {
        canvas.text(QRectF(0, top + 1, kPageWidthMm, 6), reportFont(10, true),
                    Qt::AlignLeft | Qt::AlignTop, qs(m_sheet.count));
    }
    canvas.pageNumber(kFooterTop + 1.3, page + 1);
}

} // namespace valta9
