#include "reports/chart_print.h"

#include <QAbstractAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <vector>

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
          m_orientation(printer.pageLayout().orientation()), m_fullPage(printer.fullPage()),
          m_titleFont(chart.titleFont()), m_legendFont(chart.legend()->font()) {
        for (QAbstractAxis* axis : chart.axes()) {
            m_axisFonts.push_back({axis, axis->labelsFont(), axis->titleFont()});
        }
    }
    ~PrintState() {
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
        m_printer.setFullPage(m_fullPage);
        m_printer.setPageOrientation(m_orientation);
    }
    PrintState(const PrintState&) = delete;
    PrintState& operator=(const PrintState&) = delete;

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
    QPrinter& m_printer;
    QRectF m_geometry;
    bool m_legendVisible;
    Qt::Alignment m_legendAlignment;
    QPageLayout::Orientation m_orientation;
    bool m_fullPage;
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

} // namespace

bool printChart(QChart& chart, QPrinter& printer, const QString& jobName) {
    QGraphicsScene* scene = chart.scene();
    if (scene == nullptr) {
        return false;
    }
    PrintState state(chart, printer);
    chart.legend()->show();
    state.setPrintedFonts();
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
    chart.legend()->setAlignment(legendPlace(chart, target.width() * toScreen));
    state.layOut(target.size() * toScreen);
    const QRectF source(chart.scenePos(), chart.size());
    scene->render(&painter, target, source, Qt::IgnoreAspectRatio);
    return painter.end() && printer.printerState() != QPrinter::Error;
}

} // namespace valta9
