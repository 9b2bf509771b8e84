#include "reports/chart_print.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QLegend>
#include <QPainter>
#include <QPrinter>
#include <QScreen>

namespace valta9 {

namespace {

// The chart's look on screen, which the print changes for its duration. Restored on destruction,
// so an error on the way cannot leave the legend on screen or the printer turned.
class PrintState {
public:
    PrintState(QChart& chart, QPrinter& printer)
        : m_chart(chart), m_printer(printer), m_geometry(chart.geometry()),
          m_legendVisible(chart.legend()->isVisible()),
          m_legendAlignment(chart.legend()->alignment()),
          m_orientation(printer.pageLayout().orientation()), m_fullPage(printer.fullPage()) {}
    ~PrintState() {
        m_chart.legend()->setAlignment(m_legendAlignment);
        m_chart.legend()->setVisible(m_legendVisible);
        layOut(m_geometry.size());
        m_chart.setGeometry(m_geometry);
        m_printer.setFullPage(m_fullPage);
        m_printer.setPageOrientation(m_orientation);
    }
    PrintState(const PrintState&) = delete;
    PrintState& operator=(const PrintState&) = delete;

    // Lays the chart out at `size` now rather than at the next event.
    void layOut(QSizeF size) {
        m_chart.resize(size);
        if (QGraphicsLayout* layout = m_chart.layout()) {
            layout->activate();
        }
    }

private:
    QChart& m_chart;
    QPrinter& m_printer;
    QRectF m_geometry;
    bool m_legendVisible;
    Qt::Alignment m_legendAlignment;
    QPageLayout::Orientation m_orientation;
    bool m_fullPage;
};

double screenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
}

} // namespace

bool printChart(QChart& chart, QPrinter& printer, const QString& jobName) {
    QGraphicsScene* scene = chart.scene();
    if (scene == nullptr) {
        return false;
    }
    PrintState state(chart, printer);
    chart.legend()->setAlignment(Qt::AlignBottom);
    chart.legend()->show();
    printer.setPageOrientation(QPageLayout::Landscape);
    // Margins are taken from the edges of the paper, not of the printer's own margins.
    printer.setFullPage(true);
    printer.setDocName(jobName);

    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const double marginX = paper.width() * kChartPrintMarginPercent / 100;
    const double marginY = paper.height() * kChartPrintMarginPercent / 100;
    const QRectF target = paper.adjusted(marginX, marginY, -marginX, -marginY);

    // The printed area in screen pixels, enlarged: the chart's fonts and pens keep their screen
    // sizes on that area, and scaling it down onto the page makes them finer.
    const double toScreen = screenDpi() / printer.resolution() * kChartPrintLayoutScale;
    state.layOut(target.size() * toScreen);
    const QRectF source(chart.scenePos(), chart.size());
    scene->render(&painter, target, source, Qt::IgnoreAspectRatio);
    return painter.end() && printer.printerState() != QPrinter::Error;
}

} // namespace valta9
