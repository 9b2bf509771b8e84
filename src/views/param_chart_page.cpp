/*
 * Builds the parameter chart page: a QChart with a frame axis and a value axis, one styled
 * QLineSeries per ParamLine, a ParamLinesItem that draws the values, and a panel of check boxes
 * that show or hide groups of lines. fill clears the series and hands the values from paramLines
 * to ParamLinesItem. The series keep each line's name, pen, legend marker and visible flag. Each
 * line's minimum and maximum are kept in m_extents. Whenever data or visibility changes,
 * updateValueRange rebuilds the value axis from the extents of the visible lines only.
 */
#include "views/param_chart_page.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPalette>
#include <QPen>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "views/chart_zoom.h"
#include "views/flow_layout.h"
#include "views/widgets.h"

namespace valta9 {

namespace {

// No box index equals this value, so showLinesOf never changes a line marked with it.
constexpr std::size_t kAlwaysShown = ~std::size_t{0};

// A line is drawn in `colour`; the printed legend shows it in `legendColour`.
struct LineStyle {
    const char* name;
    const char* title;
    QRgb colour;
    QRgb legendColour;
    int width;
    std::size_t box; // index into kBoxStyles, or kAlwaysShown
};

// In the order of ParamLine.
constexpr std::array<LineStyle, kParamLines> kLineStyles{{
    {"Series1", "Предел 100%", 0xFF0000, 0xFF0000, 1, 0},
    {"Series2", "Процент загрузки M1 (%)", 0x008000, 0x008000, 1, 0},
    {"Series3", "Процент загрузки M2(т)", 0x0000FF, 0x0000FF, 1, 1},
    {"Series4", "Груз Q1 (т.)", 0x800000, 0x800040, 1, 2},
    {"Series5", "Тара Q1 (т.)", 0x000000, 0x000000, 1, 3},
    {"Series16", "Груз Q2 (т.)", 0x008080, 0x408080, 1, 4},
    {"Series14", "Ветер V (м/с)", 0x808000, 0x808000, 1, 5},
    {"Series18", "Осевая", 0x000000, 0xFFFFFF, 2, kAlwaysShown},
}};

// Entry b describes check box b; `checked` is its starting state, and resetCheckBoxes restores it.
struct BoxStyle {
    const char* name;
    const char* caption;
    QRgb colour;
    bool checked;
};

constexpr std::array<BoxStyle, 6> kBoxStyles{{
    {"CheckBox_GrParM", "------ M1(t) ", 0x008000, true},
    {"CheckBox_GrParQ", "-------- M2(t)", 0x0000FF, true},
    {"CheckBox_GrParR", "-------- Q1(t)", 0x800000, false},
    {"CheckBox_GrParH", "-------- Q1t(t)", 0x000000, false},
    {"CheckBox_GrParS", "-------- Q2(t)", 0x008080, false},
    {"CheckBox_GrParGA", "-------- V(t)", 0x808000, false},
}};

void setTextColour(QWidget* widget, QRgb colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, QColor(colour));
    widget->setPalette(p);
}

} // namespace

ParamChartPage::ParamChartPage(QWidget* parent)
    : ChartPage(parent), m_chart(new QChart), Chart_Param(new QChartView(m_chart, this)),
      m_axisX(new QValueAxis), m_axisY(new QValueAxis) {
    // m_boxes is indexed by the same b as kBoxStyles, so their sizes must agree.
    static_assert(kBoxStyles.size() == kCheckBoxes);
    m_chart->setTitle(QString::fromUtf8(kParamChartDesignTitle));
    fitChartToPage(m_chart);

    m_axisX->setObjectName(QStringLiteral("Axis_ParamFrames"));
    m_axisX->setTitleText(QStringLiteral("Кадры"));
    m_axisX->setLabelFormat(QStringLiteral("%d"));
    m_axisX->setRange(0, layout::kLastFrame);
    keepRoundTicks(m_axisX, 10, 1);
    m_axisY->setObjectName(QStringLiteral("Axis_ParamValues"));
    m_axisY->setLabelFormat(QStringLiteral("%g"));
    // Starts from whatever m_valueRange holds; updateValueRange replaces it at the end of the
    // constructor.
    m_axisY->setRange(m_valueRange.first, m_valueRange.second);
    keepRoundTicks(m_axisY, 8, 0);
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);

    for (std::size_t i = 0; i < kParamLines; ++i) {
        const LineStyle& style = kLineStyles[i];
        auto* series = new QLineSeries;
        series->setObjectName(QString::fromLatin1(style.name));
        series->setName(QString::fromUtf8(style.title));
        m_chart->addSeries(series);
        series->attachAxis(m_axisX);
        series->attachAxis(m_axisY);
        // After addSeries, or the chart's theme paints over the pen.
        series->setPen(QPen(QColor(style.colour), style.width));
        m_series[i] = series;
    }
    // The drawing item gets the same colours and widths as the series pens, so the drawn lines
    // match their check-box captions.
    std::array<ParamLinesItem::Style, kParamLines> styles;
    for (std::size_t i = 0; i < kParamLines; ++i) {
        styles[i] = {QColor(kLineStyles[i].colour), kLineStyles[i].width};
    }
    m_lines = new ParamLinesItem(m_chart, m_axisX, m_axisY, styles);
    // The legend is for printing; the zero line has no business there.
    m_chart->legend()->hide();
    for (std::size_t i = 0; i < kParamLines; ++i) {
        for (QLegendMarker* marker : m_chart->legend()->markers(m_series[i])) {
            marker->setBrush(QColor(kLineStyles[i].legendColour));
        }
    }
    for (QLegendMarker* marker : m_chart->legend()->markers(m_series[kAxis])) {
        marker->setVisible(false);
    }

    Chart_Param->setObjectName(QStringLiteral("Chart_Param"));
    // Without ClickThroughRubberBand the rubber band swallows the clicks on the lines.
    Chart_Param->setRubberBand(QChartView::RubberBands(QChartView::RectangleRubberBand) |
                               QChartView::ClickThroughRubberBand);
    pickFramesOnPress(Chart_Param);
    setChartTitle(QString::fromUtf8(kParamChartDesignTitle));
    auto* zoom = new ChartZoomGuard(Chart_Param);
    // The zoom guard's reset action restores both axes to the full chart.
    connect(zoom->resetAction(), &QAction::triggered, this, &ParamChartPage::showWholeChart);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel6"));
    panel->setFrameShape(QFrame::StyledPanel);
    // The boxes wrap onto a second line on a narrow screen rather than cut their captions.
    auto* legend = new FlowLayout(panel);
    QLabel* limit = makeLabel(panel, "Label33", QStringLiteral("------- 100%"));
    setTextColour(limit, kLineStyles[kLimit100].colour);
    legend->addWidget(limit);
    for (std::size_t b = 0; b < kCheckBoxes; ++b) {
        const BoxStyle& style = kBoxStyles[b];
        auto* box = new QCheckBox(QString::fromUtf8(style.caption), panel);
        box->setObjectName(QString::fromLatin1(style.name));
        box->setChecked(style.checked);
        setTextColour(box, style.colour);
        // b is captured by value, so each box toggles only its own lines.
        connect(box, &QCheckBox::toggled, this, [this, b](bool on) { showLinesOf(b, on); });
        legend->addWidget(box);
        m_boxes[b] = box;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Chart_Param, 1);
    layout->addWidget(panel);

    // setChecked ran before the connect, so no toggled signal was sent. The starting states are
    // applied here instead.
    for (std::size_t b = 0; b < kCheckBoxes; ++b) {
        showLinesOf(b, m_boxes[b]->isChecked());
    }
}

// Visibility is applied again from the boxes before the new values arrive. A line with no values
// gets no extent and is left out of the value range.
void ParamChartPage::fill(const LoadedImage& image) {
    for (QLineSeries* series : m_series) {
        series->clear();
    }
    for (std::size_t b = 0; b < kCheckBoxes; ++b) {
        showLinesOf(b, m_boxes[b]->isChecked());
    }
    const ParamLines lines = paramLines(image.frames);
    for (std::size_t i = 0; i < kParamLines; ++i) {
        const std::vector<double>& values = lines[i];
        if (values.empty()) {
            m_extents[i].reset();
        } else {
            const auto [low, high] = std::minmax_element(values.begin(), values.end());
            m_extents[i] = std::pair{*low, *high};
        }
    }
    showWholeChart();
    m_lines->setValues(lines);
    setChartTitle(QString::fromStdString(
        paramChartTitle(image.service.craneNumber, image.service.recorderNumber)));
}

// With all extents cleared, updateValueRange falls back to 0..100.
void ParamChartPage::clear() {
    m_lines->setValues({});
    m_extents = {};
    setChartTitle(QString::fromUtf8(kParamChartDesignTitle));
    showWholeChart();
}

void ParamChartPage::resetCheckBoxes() {
    for (std::size_t b = 0; b < kCheckBoxes; ++b) {
        m_boxes[b]->setChecked(kBoxStyles[b].checked);
    }
}

QChart* ParamChartPage::chart() const {
    return m_chart;
}

QChartView* ParamChartPage::chartView() const {
    return Chart_Param;
}

std::optional<int> ParamChartPage::frameAt(QPointF chartPos) const {
    return m_lines->frameAt(chartPos);
}

// zoomReset alone does not fix the frame axis, so it is set to 0..kLastFrame again. Once the zoom
// is undone, updateValueRange can apply the value range.
void ParamChartPage::showWholeChart() {
    // Both ranges at once: the item repaints only once the event loop comes round.
    m_chart->zoomReset();
    m_axisX->setRange(0, layout::kLastFrame);
    updateValueRange();
}

void ParamChartPage::showLinesOf(std::size_t box, bool shown) {
    for (std::size_t i = 0; i < kParamLines; ++i) {
        if (kLineStyles[i].box == box) {
            m_series[i]->setVisible(shown);
            m_lines->setLineVisible(i, shown);
        }
    }
    updateValueRange();
}

// For example, visible extents -2..18 and 5..40 give a reach of -2..40. The span of 42 gives a
// margin of 2.1, so the axis shows -4.1..42.1. A flat line at 7 has span 0 and a margin of 1,
// giving 6..8.
void ParamChartPage::updateValueRange() {
    std::optional<std::pair<double, double>> reach;
    for (std::size_t i = 0; i < kParamLines; ++i) {
        if (!m_series[i]->isVisible() || !m_extents[i]) {
            continue;
        }
        const auto [low, high] = *m_extents[i];
        reach = reach ? std::pair{std::min(reach->first, low), std::max(reach->second, high)}
                      : std::pair{low, high};
    }
    if (reach) {
        const double span = reach->second - reach->first;
        const double room = span > 0 ? span * 0.05 : 1;
        m_valueRange = {reach->first - room, reach->second + room};
    } else {
        m_valueRange = {0, 100}; // no points: where the 100 % line would lie
    }
    // A zoomed view stays as the user drew it; the new range applies when the zoom is undone.
    if (!m_chart->isZoomed()) {
        m_axisY->setRange(m_valueRange.first, m_valueRange.second);
    }
}

} // namespace valta9
