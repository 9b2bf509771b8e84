#pragma once

#include <QAction>
#include <QGraphicsObject>
#include <QPoint>
#include <QRectF>
#include <QRgb>
#include <array>
#include <optional>

#include "presentation/chart_data.h"

class QChart;
class QChartView;
class QValueAxis;

namespace valta9 {

// What the eight levels of Chart_Rele stand for; each level is drawn as if it were a series of
// its own, so it keeps the component name that series would have.
struct RelayLevel {
    const char* name;
    const char* title;
    QRgb colour;
};

inline constexpr QRgb kInputMarkColour = 0x008000;
inline constexpr QRgb kRelayMarkColour = 0xFF0000;

inline constexpr std::array<RelayLevel, kRelayLevels> kRelayLevelSeries{{
    {"Series6", "1 - Подъем груза первой лебедкой", kInputMarkColour},
    {"Series7", "2 - Подъем груза второй лебедкой", kInputMarkColour},
    {"Series8", "3 - Передвижение тележки", kInputMarkColour},
    {"Series9", "4 - Передвижение крана", kInputMarkColour},
    {"Series10", "5 - Груз на консоли", kInputMarkColour},
    {"Series11", "6 - Перегрузка", kRelayMarkColour},
    {"Series12", "7 - Блокировка захвата", kRelayMarkColour},
    {"Series13", "8 - Блокировка спадания каната", kRelayMarkColour},
}};

// Paints every mark of the relay chart in one pass over the plot area. Scatter series of 16000
// points are far too slow to fill and cannot draw this upright shape, so the item maps frame and
// level to pixels itself from the chart's axes, as a series would. It takes no mouse buttons: an
// item under the press keeps QChartView's rubber band from starting, so the page asks frameAt().
class RelayMarksItem : public QGraphicsObject {
    Q_OBJECT
public:
    // Pixels from a mark's centre to its edges, whatever the zoom: neighbouring frames merge into
    // a band.
    static constexpr qreal kHalfWidth = 1;
    static constexpr qreal kHalfHeight = 15;

    RelayMarksItem(QChart* chart, QValueAxis* xAxis, QValueAxis* yAxis);

    // Frame numbers per level (index 0 is level 1), ascending.
    void setMarks(RelayMarks marks);
    void clearMarks();
    [[nodiscard]] const RelayMarks& marks() const { return m_marks; }

    // Where the centre of a mark of `frame` on level index `level` lies, in chart coordinates.
    [[nodiscard]] QPointF markCentre(double frame, std::size_t level) const;
    // The frame whose mark covers `chartPos` (the nearest centre when marks overlap), if any.
    [[nodiscard]] std::optional<int> frameAt(QPointF chartPos) const;

    [[nodiscard]] QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void setPlotArea(const QRectF& plotArea);
    [[nodiscard]] double frameAtPixel(double x) const;

    QValueAxis* m_xAxis;
    QValueAxis* m_yAxis;
    QRectF m_plotArea;
    RelayMarks m_marks;
};

// Tick step for a value axis: the round number (1, 2 or 5 times a power of ten) that puts about
// `ticks` ticks over `span`, never below `minStep`.
[[nodiscard]] double roundTickStep(double span, int ticks, double minStep);
// Keeps the axis's ticks on round values while zooming changes its range.
void keepRoundTicks(QValueAxis* axis, int ticks, double minStep);

// The way back from a rubber-band zoom, shared by both chart views: the context-menu item
// "Показать весь график" with the Home key. It also keeps a click that wobbles by a pixel from
// zooming into a sliver, and the right button (which opens the menu) from zooming out a step.
class ChartZoomGuard : public QObject {
    Q_OBJECT
public:
    explicit ChartZoomGuard(QChartView* view);

    [[nodiscard]] QAction* resetAction() const { return m_reset; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QChartView* m_view;
    // Compared by address only: the filter still sees events while the view is destroyed,
    // when the view's own functions may no longer be called.
    QWidget* m_viewport;
    QAction* m_reset;
    QPoint m_pressPos;
};

} // namespace valta9
