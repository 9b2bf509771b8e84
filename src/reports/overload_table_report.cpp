/*
 * Draws the overload table page by page from rows prepared by `of`. Every page repeats the centred
 * title and the seven headings of kHeadings. It then draws its slice of rows through kColumns,
 * whose member pointers pick each row's string for a column. rowsPerPage sets the slice size for
 * both pageCount and paintPage. An empty log gives one page with a notice in place of rows.
 */
#include "reports/overload_table_report.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "reports/page_canvas.h"
#include "views/qs.h"

namespace valta9 {

namespace {

constexpr double kHeaderHeight = 21.7;
// Rows start 2.1 mm below the headings, and the notice for an empty table starts 8.5 mm below
// them.
constexpr double kRowsTop = kHeaderHeight + 2.1;
constexpr double kNoOverloadsTop = kHeaderHeight + 8.5;
constexpr double kFooterTop = kPageHeightMm - 10.6;

// `lines` holds a heading's lines separated by '\n'. Each line is drawn one bold line pitch below
// the one before, starting from `top`.
struct Heading {
    double left;
    double width;
    double top;
    const char* lines;
};

// `value` points to the OverloadRow string shown in the column, and `alignment` is a Qt horizontal
// alignment flag.
struct ValueColumn {
    double left;
    double width;
    int alignment;
    std::string OverloadRow::*value;
};

// The three-line headings of the moment columns start at 6.3 mm, and the one- and two-line
// headings start at 10.6 mm.
constexpr Heading kHeadings[] = {
    {4.5, 16.7, 10.6, "№"},
    {29.4, 16.7, 10.6, "Дата"},
    {52.7, 16.7, 10.6, "Время"},
    {73.3, 24.3, 6.3, "Процент\nзагрузки\nлебедки №1"},
    {102.9, 24.3, 6.3, "Процент\nзагрузки\nлебедки №2"},
    {129.9, 29.1, 10.6, "Груз на крюке\nлебедки №1"},
    {163.0, 25.7, 10.6, "Груз на крюке\nлебедки №2"},
};

constexpr ValueColumn kColumns[] = {
    {6.3, 9.0, Qt::AlignRight, &OverloadRow::number},
    {29.4, 19.6, Qt::AlignLeft, &OverloadRow::date},
    {52.7, 19.6, Qt::AlignLeft, &OverloadRow::time},
    {80.4, 9.0, Qt::AlignRight, &OverloadRow::moment1},
    {108.0, 11.1, Qt::AlignRight, &OverloadRow::moment2},
    {137.8, 13.0, Qt::AlignRight, &OverloadRow::load1},
    {169.6, 13.0, Qt::AlignRight, &OverloadRow::load2},
};

} // namespace

OverloadTableReport::OverloadTableReport(std::vector<OverloadRow> rows, QString title)
    : m_rows(std::move(rows)), m_title(std::move(title)) {}

std::unique_ptr<OverloadTableReport> OverloadTableReport::of(const OverloadLog& log,
                                                             std::string_view craneNumber,
                                                             std::string_view recorderNumber,
                                                             std::string_view point) {
    return std::make_unique<OverloadTableReport>(
        overloadRows(log, point), qs(overloadTableTitle(craneNumber, recorderNumber)));
}

QString OverloadTableReport::title() const {
    return QStringLiteral("Перегрузки");
}

int OverloadTableReport::rowsPerPage(const PageCanvas& canvas) const {
    // The room is 266.4 − 23.8 = 242.6 mm, divided by the regular line height, floored, and kept
    // at one row or more.
    const double room = kFooterTop - kRowsTop;
    return std::max(1, static_cast<int>(std::floor(room / canvas.lineHeight(reportFont(10)))));
}

int OverloadTableReport::pageCount(const PageCanvas& canvas) const {
    const auto perPage = static_cast<std::size_t>(rowsPerPage(canvas));
    // This rounds up, and an empty table still counts one page.
    return std::max(1, static_cast<int>((m_rows.size() + perPage - 1) / perPage));
}

void OverloadTableReport::paintPage(const PageCanvas& canvas, int page) const {
    canvas.fittedText(QRectF(0, 0, kPageWidthMm, 6), reportFont(12, true),
                      Qt::AlignHCenter | Qt::AlignTop, m_title);
    const QFont bold = reportFont(10, true);
    const double pitch = canvas.lineHeight(bold);
    for (const Heading& h : kHeadings) {
        // The headings are UTF-8 Cyrillic literals, so they are decoded before being split into
        // lines.
        const QStringList lines = QString::fromUtf8(h.lines).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            canvas.text(QRectF(h.left, h.top + static_cast<double>(i) * pitch, h.width, pitch),
                        bold, Qt::AlignHCenter | Qt::AlignTop, lines[i]);
        }
    }

    // With no rows there is one page, and the loop below draws nothing, so the notice stands alone
    // under the headings.
    if (m_rows.empty()) {
        canvas.text(QRectF(42.6, kNoOverloadsTop, 104.0, 6), bold, Qt::AlignHCenter | Qt::AlignTop,
                    QString::fromUtf8(kNoOverloadsText));
    }
    const QFont regular = reportFont(10);
    const double rowPitch = canvas.lineHeight(regular);
    const std::size_t perPage = static_cast<std::size_t>(rowsPerPage(canvas));
    const std::size_t first = static_cast<std::size_t>(page) * perPage;
    const std::size_t last = std::min(m_rows.size(), first + perPage);
    for (std::size_t r = first; r < last; ++r) {
        const double top = kRowsTop + static_cast<double>(r - first) * rowPitch;
        for (const ValueColumn& c : kColumns) {
            // fittedText cuts a value wider than its column with an ellipsis, so the data cannot
            // push into the next column.
            canvas.fittedText(QRectF(c.left, top, c.width, rowPitch), regular,
                              c.alignment | Qt::AlignTop, qs(m_rows[r].*c.value));
        }
    }

    canvas.pageNumber(kFooterTop + 1.3, page + 1);
}

} // namespace valta9
