/*
 * Draws a Report on Qt paged devices and saves it as PDF. renderPages is the one drawing loop:
 * both renderReport overloads call it, the printer one with its dialog's page range, and
 * writeReportPdf renders through a QPdfWriter into a memory buffer, then passes the bytes to the
 * atomic writer.
 */
#include "reports/report.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

#include "files/file_problem.h"
#include "reports/byte_span.h"
#include "reports/page_canvas.h"

namespace valta9 {

namespace {

// Pages `first` to `last`, counted from 1; 0 for `last` means to the end.
bool renderPages(const Report& report, QPagedPaintDevice& device, int first, int last) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    const PageCanvas canvas(painter);
    const int count = report.pageCount(canvas);
    // Page numbers are clamped into 1..count; e.g. first 0 and last 7 on a 5-page report draws
    // pages 1 to 5, and a range wholly past the end, such as 8 to 9, draws nothing.
    const int from = std::max(first, 1);
    const int to = last > 0 ? std::min(last, count) : count;
    for (int page = from; page <= to; ++page) {
        // Beginning the painter already opened the first page, so a new page is started only
        // between pages.
        if (page > from) {
            device.newPage();
        }
        // Save and restore keep one page's painter state from reaching the next.
        painter.save();
        report.paintPage(canvas, page - 1);
        painter.restore();
    }
    return painter.end();
}

} // namespace

bool renderReport(const Report& report, QPagedPaintDevice& device) {
    return renderPages(report, device, 1, 0);
}

bool renderReport(const Report& report, QPrinter& printer) {
    if (printer.printRange() == QPrinter::PageRange) {
        return renderPages(report, printer, printer.fromPage(), printer.toPage());
    }
    return renderPages(report, printer, 1, 0);
}

Result<void> writeReportPdf(const Report& report, const std::filesystem::path& path,
                            const files::WriteRules& rules) {
    // Drawn in memory first, so that the file is written in one piece by the atomic writer.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    bool drawn = false;
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(reportPageLayout());
        writer.setTitle(report.title());
        writer.setCreator(QStringLiteral("valta9"));
        drawn = renderReport(report, writer);
    }
    // An empty buffer counts as a failure even when painting reported success.
    if (!drawn || pdf.data().isEmpty()) {
        return files::fileProblem(ProblemKind::Failed, path, "не удалось построить страницы отчета",
                                  files::kWrite);
    }
    return files::writeFileAtomically(path, bytesOf(pdf.data()), rules);
}

} // namespace valta9
