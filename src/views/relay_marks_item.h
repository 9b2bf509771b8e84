#pragma once

#include <QGraphicsObject>
#include <QRectF>
#include <QRgb>
#include <array>
#include <optional>

#include "presentation/chart_data.h"

class QChart;
class QValueAxis;

namespace valta9 {

// What the eight levels of Chart_Rele stand for; each level is drawn as if it were a series of
// its own, so it keeps the component name that series would have. The marks are drawn in
// `colour`; the printed legend shows the level in `legendColour`.
struct RelayLevel {
    const char* name;
    const char* title;
    QRgb colour;
    QRgb legendColour;
};

inline constexpr QRgb kInputMarkColour = 0x008000;
inline constexpr QRgb kRelayMarkColour = 0xFF0000;

inline constexpr std::array<RelayLevel, kRelayLevels> kRelayLevelSeries{{
    {"Series6", "1 - Подъем груза первой лебедкой", kInputMarkColour, 0xFF0000},
    {"Series7", "2 - Подъем груза второй лебедкой", kInputMarkColour, 0x008000},
    {"Series8", "3 - Передвижение тележки", kInputMarkColour, 0xFFFF00},
    {"Series9", "4 - Передвижение крана", kInputMarkColour, 0x0000FF},
    {"Series10", "5 - Груз на консоли", kInputMarkColour, 0xFFFFFF},
    {"Series11", "6 - Перегрузка", kRelayMarkColour, 0x808080},
    {"Series12", "7 - Блокировка захвата", kRelayMarkColour, 0xFF00FF},
    {"Series13", "8 - Блокировка спадания каната", kRelayMarkColour, 0x008080},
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
    static constexpr qreal kHalfHeight = 15; // the design's, where the levels have room for it

    RelayMarksItem(QChart* chart, QValueAxis* xAxis, QValueAxis* yAxis);

    // Frame numbers per level (index 0 is level 1), ascending.
    void setMarks(RelayMarks marks);
    void clearMarks();
    [[nodiscard]] const RelayMarks& marks() const { return m_marks; }

    // Where the centre of a mark of `frame` on level index `level` lies, in chart coordinates.
    [[nodiscard]] QPointF markCentre(double frame, std::size_t level) const;
    // Pixels from a mark's centre to its top and bottom: kHalfHeight, less on a chart too short
    // for it, so that the bands of neighbouring levels never run into each other.
    [[nodiscard]] qreal halfHeight() const;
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

} // namespace valta9
