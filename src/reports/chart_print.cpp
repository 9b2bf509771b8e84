#include "reports/chart_print.h"

#include <QAbstractAxis>
#include <QBuffer>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScreen>
#include <vector>

#include "files/atomic_file.h"
#include "files/file_problem.h"
#include "reports/byte_span.h"

namespace valta9 {

namespace {

// The chart's look on screen, which the print changes for its duration. Restored on destruction,
// so an error on the way cannot leave the legend on screen.
class ChartLook {
public:
    explicit ChartLook(QChart& chart)
        : m_chart(chart), m_geometry(chart.geometry()),
          m_legendVisible(chart.legend()->isVisible()),
          m_legendAlignment(chart.legend()->alignment()), m_titleFont(chart.titleFont()),
          m_legendFont(chart.legend()->font()) {
        for (QAbstractAxis* axis : chart.axes()) {
            m_axisFonts.push_back({axis, axis->labelsFont(), axis->titleFont()});
        }
    }
    ~ChartLook() {
        m_chart.setTitleFont(m_titleFont);
        m_chart.legend()->setFont(m_legendFont);
        for (const AxisFonts& fonts : m_axisFonts) {
            fonts.axis->setLabelsFont(fonts.labels);
            fonts.axis->setTitleFont(fonts.title);
        }
        m_chart.legend()->setAlignment(m_legendAlignment);
        m_chart.legend()->setVisible(m_legendVisible);
        layOut(m_geometry.size());
        m_chart.setGeometry(m_geometry);
    }
    ChartLook(const ChartLook&) = delete;
    ChartLook& operator=(const ChartLook&) = delete;

    // Text in points as it is to come out on paper, whatever the layout's enlargement: scaled
    // down with the drawing, the screen's sizes would shrink to some 5 pt.
    void setPrintedFonts() {
        const auto sized = [](QFont font, double points, bool bold) {
            font.setPointSizeF(points * kChartPrintLayoutScale);
            font.setBold(bold);
            return font;
        };
        m_chart.setTitleFont(sized(m_titleFont, kTitlePoints, true));
        m_chart.legend()->setFont(sized(m_legendFont, kLabelPoints, false));
        for (const AxisFonts& fonts : m_axisFonts) {
            fonts.axis->setLabelsFont(sized(fonts.labels, kLabelPoints, false));
            fonts.axis->setTitleFont(sized(fonts.title, kLabelPoints, true));
        }
    }

    // Lays the chart out at `size` now rather than at the next event.
    void layOut(QSizeF size) {
        m_chart.resize(size);
        if (QGraphicsLayout* layout = m_chart.layout()) {
            layout->activate();
        }
    }

private:
    QChart& m_chart;
    QRectF m_geometry;
    bool m_legendVisible;
    Qt::Alignment m_legendAlignment;
    QFont m_titleFont;
    QFont m_legendFont;
    struct AxisFonts {
        QAbstractAxis* axis;
        QFont labels;
        QFont title;
    };
    std::vector<AxisFonts> m_axisFonts;

    static constexpr double kTitlePoints = 10;
    static constexpr double kLabelPoints = 8;
};

// Below the chart when its entries fit in one row across the page, beside it otherwise: a row
// that does not fit has every entry cut short.
Qt::Alignment legendPlace(const QChart& chart, double width) {
    const QFontMetricsF metrics(chart.legend()->font());
    double row = 0;
    for (QLegendMarker* marker : chart.legend()->markers()) {
        // A marker's own visibility waits for the legend's layout; its series' does not.
        if (marker->series()->isVisible()) {
            // The label, its colour box and the gaps around them.
            row += metrics.horizontalAdvance(marker->label()) + 3 * metrics.height();
        }
    }
    return row <= width ? Qt::AlignBottom : Qt::AlignRight;
}

double screenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
}

// The printer's page as found, put back on every way out.
class PrinterLook {
public:
    explicit PrinterLook(QPrinter& printer)
        : m_printer(printer), m_orientation(printer.pageLayout().orientation()),
          m_fullPage(printer.fullPage()) {}
    ~PrinterLook() {
        m_printer.setFullPage(m_fullPage);
        m_printer.setPageOrientation(m_orientation);
    }
    PrinterLook(const PrinterLook&) = delete;
    PrinterLook& operator=(const PrinterLook&) = delete;

private:
    QPrinter& m_printer;
    QPageLayout::Orientation m_orientation;
    bool m_fullPage;
};

// Draws the chart with its legend on `paper` (device pixels at `resolution` dots per inch)
// within the print margins. The painter is active on the page.
void paintChart(QChart& chart, ChartLook& look, QPainter& painter, const QRectF& paper,
                int resolution) {
    const double marginX = paper.width() * kChartPrintMarginPercent / 100;
    const double marginY = paper.height() * kChartPrintMarginPercent / 100;
    const QRectF target = paper.adjusted(marginX, marginY, -marginX, -marginY);

    // The printed area in screen pixels, enlarged: the chart's fonts and pens keep their screen
    // sizes on that area, and scaling it down onto the page makes them finer.
    const double toScreen = screenDpi() / resolution * kChartPrintLayoutScale;
    chart.legend()->setAlignment(legendPlace(chart, target.width() * toScreen));
    look.layOut(target.size() * toScreen);
    const QRectF source(chart.scenePos(), chart.size());
    chart.scene()->render(&painter, target, source, Qt::IgnoreAspectRatio);
}

} // namespace

bool printChart(QChart& chart, QPrinter& printer, const QString& jobName) {
    if (chart.scene() == nullptr) {
        return false;
    }
    const PrinterLook printerLook(printer);
    ChartLook look(chart);
    chart.legend()->show();
    look.setPrintedFonts();
    printer.setPageOrientation(QPageLayout::Landscape);
    // Margins are taken from the edges of the paper, not of the printer's own margins.
    printer.setFullPage(true);
    printer.setDocName(jobName);

    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    paintChart(chart, look, painter, printer.paperRect(QPrinter::DevicePixel),
               printer.resolution());
    return painter.end() && printer.printerState() != QPrinter::Error;
}

Result<void> writeChartPdf(QChart& chart, const std::filesystem::path& path, const QString& jobName,
                           const files::WriteRules& rules) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    bool drawn = false;
    if (chart.scene() != nullptr) {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setTitle(jobName);
        writer.setCreator(QStringLiteral("valta9"));
        ChartLook look(chart);
        chart.legend()->show();
        look.setPrintedFonts();
        QPainter painter;
        if (painter.begin(&writer)) {
            const QRectF page(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
            paintChart(chart, look, painter, page, writer.resolution());
            drawn = painter.end();
        }
    }
    if (!drawn || pdf.data().isEmpty()) {
        return files::fileProblem(ProblemKind::Failed, path, "не удалось построить график",
                                  files::kWrite);
    }
    return files::writeFileAtomically(path, bytesOf(pdf.data()), rules);
}

} // namespace valta9
