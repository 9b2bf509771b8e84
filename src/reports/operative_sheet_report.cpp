/*
 * Lays out the operative-information sheet. `of` builds the frame lines once, and pages then take
 * them in slices of as many lines as fit between the caption and the footer. Each page draws the
 * caption line and its slice through tabbedLine, which places the tab-separated fields at the
 * fixed tab stops through the shared cell cache. A footer rule, the title and the page number
 * follow. pageCount and paintPage both use linesPerPage, so the count of pages and the slices
 * drawn agree.
 */
#include "reports/operative_sheet_report.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "presentation/print_lists.h"
#include "reports/cell_cache.h"
#include "reports/page_canvas.h"
#include "views/qs.h"

namespace valta9 {

namespace {

constexpr double kHeaderHeight = 6.6;
constexpr double kCaptionTop = 2.1;
constexpr double kFooterHeight = 10.6;
constexpr double kFooterTop = kPageHeightMm - kFooterHeight;
constexpr double kFooterRuleUnits = 2;
// The least room between a value that overruns its column and the next one.
constexpr double kOverrunGap = 1.5;

// One line at the columns' tab stops; what runs past the page's right edge is cut off there.
// A sheet of the whole ring draws some 25 000 values: each is measured and laid out once.
void tabbedLine(CellCache& cells, double top, const QString& line) {
    cells.beginLine(top);
    double end = 0;
    qsizetype i = 0;
    for (const QStringView field : QStringView(line).split(QLatin1Char('\t'))) {
        const auto stop = static_cast<std::size_t>(i);
        // A field beyond the twelfth stop has no column of its own, so it follows the previous
        // field at the overrun gap.
        double left = stop < OperativeSheetReport::kTabStops.size()
                          ? OperativeSheetReport::kTabStops[stop]
                          : end + kOverrunGap;
        // The first field keeps its stop at 0. Later stops are pushed right past an overrunning
        // value: if field 3 ends at 40 mm, stop 3 moves from 35.5 to 41.5 mm.
        if (i > 0) {
            left = std::max(left, end + kOverrunGap);
        }
        // Once a field would start at or past 190 mm, it and every later field of the line are
        // dropped.
        if (left >= kPageWidthMm) {
            break;
        }
        // The result of add is taken as the field's width, so end becomes the field's right edge
        // for the next field's gap.
        end = left + cells.add(left, kPageWidthMm, field);
        ++i;
    }
    cells.endLine();
}

} // namespace

OperativeSheetReport::OperativeSheetReport(QStringList lines, QString title)
    : m_lines(std::move(lines)), m_title(std::move(title)) {}

std::unique_ptr<OperativeSheetReport> OperativeSheetReport::of(std::span<const FrameRecord> frames,
                                                               FrameRange range,
                                                               std::string_view craneNumber,
                                                               std::string_view recorderNumber,
                                                               std::string_view point) {
    QStringList lines;
    for (const std::string& line : operativeLines(frames, range, point)) {
        lines << qs(line);
    }
    return std::make_unique<OperativeSheetReport>(std::move(lines),
                                                  qs(operativeTitle(craneNumber, recorderNumber)));
}

QString OperativeSheetReport::title() const {
    return QStringLiteral("Оперативная информация");
}

int OperativeSheetReport::linesPerPage(const PageCanvas& canvas) const {
    // The room is 266.4 − 6.6 = 259.8 mm, floored to whole lines and kept at one or more so that
    // pageCount never divides by zero.
    const double room = kFooterTop - kHeaderHeight;
    return std::max(1, static_cast<int>(std::floor(room / canvas.lineHeight(reportFont(10)))));
}

int OperativeSheetReport::pageCount(const PageCanvas& canvas) const {
    const int perPage = linesPerPage(canvas);
    // This rounds up, so 100 lines at 60 per page give 2 pages, and an empty sheet still gives
    // one.
    return std::max<int>(1, static_cast<int>((m_lines.size() + perPage - 1) / perPage));
}

void OperativeSheetReport::paintPage(const PageCanvas& canvas, int page) const {
    const QFont font = reportFont(10);
    const double pitch = canvas.lineHeight(font);
    // The caption line goes through the same cache, because it repeats on every page.
    CellCache& cells = m_cells.on(canvas, font);
    tabbedLine(cells, kCaptionTop, qs(operativeCaptionLine()));

    const int perPage = linesPerPage(canvas);
    const qsizetype first = static_cast<qsizetype>(page) * perPage;
    // The last page may be short. A page past the lines draws only the caption and the footer.
    const qsizetype last = std::min<qsizetype>(m_lines.size(), first + perPage);
    for (qsizetype i = first; i < last; ++i) {
        tabbedLine(cells, kHeaderHeight + static_cast<double>(i - first) * pitch, m_lines[i]);
    }

    canvas.line({0, kFooterTop}, {kPageWidthMm, kFooterTop}, kFooterRuleUnits);
    canvas.fittedText(QRectF(1.1, kFooterTop + 1.1, kPageWidthMm - 1.1, 5),
                      reportFont(10, true, true), Qt::AlignLeft | Qt::AlignTop, m_title);
    // Pages are counted from 0 here but printed from 1.
    canvas.pageNumber(kFooterTop + 5.6, page + 1);
}

} // namespace valta9
