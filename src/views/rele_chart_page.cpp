#include "views/rele_chart_page.h"

#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QLineSeries>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <utility>

#include "presentation/chart_data.h"
#include "views/chart_zoom.h"
#include "views/widgets.h"

namespace valta9 {

namespace {

// One level above the highest and one below the lowest, so that no band touches the frame.
constexpr double kLevelsMin = 0;
constexpr double kLevelsMax = kRelayLevels + 1;

constexpr const char* kLabel37 = "1 - Подъем лебедкой №1    2 - Подъем лебедкой №2    3 - "
                                 "Передвижение тележки     4 - Передвижение крана";
constexpr const char* kLabel40 = "5 - Груз на консоли            6 - Перегрузка                   "
                                 "7 - Блокировка захвата          8 - Блокировка спадания каната";

} // namespace

ReleChartPage::ReleChartPage(QWidget* parent)
    : ChartPage(parent), m_chart(new QChart), Chart_Rele(new QChartView(m_chart, this)),
      m_axisX(new QValueAxis), m_axisY(new QValueAxis), m_domainSeries(new QLineSeries) {
    m_chart->setTitle(QString::fromUtf8(kReleChartDesignTitle));
    fitChartToPage(m_chart);
    m_chart->legend()->hide();

    m_axisX->setObjectName(QStringLiteral("Axis_ReleFrames"));
    m_axisX->setTitleText(QStringLiteral("Кадры"));
    m_axisX->setLabelFormat(QStringLiteral("%d"));
    m_axisX->setRange(0, layout::kLastFrame);
    keepRoundTicks(m_axisX, 10, 1);
    m_axisY->setObjectName(QStringLiteral("Axis_ReleLevels"));
    m_axisY->setRange(kLevelsMin, kLevelsMax);
    m_axisY->setTickCount(static_cast<int>(kLevelsMax - kLevelsMin) + 1);
    m_axisY->setLabelFormat(QStringLiteral("%d"));
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);

    m_domainSeries->setObjectName(QStringLiteral("Series_ReleDomain"));
    m_chart->addSeries(m_domainSeries);
    m_domainSeries->attachAxis(m_axisX);
    m_domainSeries->attachAxis(m_axisY);
    m_domainSeries->setVisible(false);

    m_marks = new RelayMarksItem(m_chart, m_axisX, m_axisY);

    // The marks are not series, so the legend, shown only on paper, lists the levels through
    // empty series that carry their names and colours.
    for (const RelayLevel& level : kRelayLevelSeries) {
        auto* entry = new QScatterSeries;
        entry->setObjectName(QString::fromLatin1(level.name));
        entry->setName(QString::fromUtf8(level.title));
        m_chart->addSeries(entry);
        entry->attachAxis(m_axisX);
        entry->attachAxis(m_axisY);
        entry->setColor(QColor(level.legendColour));
        entry->setBorderColor(Qt::black);
    }

    Chart_Rele->setObjectName(QStringLiteral("Chart_Rele"));
    // Horizontal only: the levels stay where their labels say while the frames spread out.
    Chart_Rele->setRubberBand(QChartView::RubberBands(QChartView::HorizontalRubberBand) |
                              QChartView::ClickThroughRubberBand);
    pickFramesOnPress(Chart_Rele);
    setChartTitle(QString::fromUtf8(kReleChartDesignTitle));
    auto* zoom = new ChartZoomGuard(Chart_Rele);
    connect(zoom->resetAction(), &QAction::triggered, this, &ReleChartPage::showWholeChart);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel5"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* legend = new QVBoxLayout(panel);
    // The explanation of the levels wraps on a narrow screen rather than run off the page, and
    // only between its entries: a single blank inside "4 - Передвижение крана" does not break.
    for (auto [name, text] : {std::pair{"Label37", kLabel37}, std::pair{"Label40", kLabel40}}) {
        QString shown = QString::fromUtf8(text);
        shown.replace(QRegularExpression(QStringLiteral("(?<=\\S) (?=\\S)")), QChar(0x00A0));
        // Nor after the dash, where a line may break before a no-break space.
        shown.replace(QStringLiteral("\u00A0-\u00A0"), QStringLiteral("\u00A0-\u2060\u00A0"));
        QLabel* label = makeLabel(panel, name, shown);
        label->setWordWrap(true);
        legend->addWidget(label);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Chart_Rele, 1);
    layout->addWidget(panel);
}

void ReleChartPage::fill(const LoadedImage& image) {
    showWholeChart();
    m_marks->setMarks(relayMarks(image.frames));
    setChartTitle(QString::fromStdString(
        releChartTitle(image.service.craneNumber, image.service.recorderNumber)));
}

void ReleChartPage::clear() {
    showWholeChart();
    m_marks->clearMarks();
    setChartTitle(QString::fromUtf8(kReleChartDesignTitle));
}

QChart* ReleChartPage::chart() const {
    return m_chart;
}

QChartView* ReleChartPage::chartView() const {
    return Chart_Rele;
}

std::optional<int> ReleChartPage::frameAt(QPointF chartPos) const {
    return m_marks->frameAt(chartPos);
}

void ReleChartPage::showWholeChart() {
    m_chart->zoomReset();
    m_axisX->setRange(0, layout::kLastFrame);
    m_axisY->setRange(kLevelsMin, kLevelsMax);
}

} // namespace valta9
