#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QRectF>
#include <array>
#include <optional>

#include "presentation/chart_data.h"
#include "views/plot_mapping.h"

class QChart;
class QValueAxis;

namespace valta9 {

// Draws the lines of Chart_Param, one value per frame each. A line series of 2048 points makes
// the chart recompute its outline for hit-testing at every change of an axis, some 50 to 100 ms
// for "Показать весь график"; this item reduces each line to the lowest and highest value per
// pixel column as it paints, and finds a clicked frame by x alone.
class ParamLinesItem : public QGraphicsObject {
    Q_OBJECT
public:
    struct Style {
        QColor colour;
        int width;
    };
    // How near a click must come to a line, in pixels.
    static constexpr double kHitPixels = 4;

    ParamLinesItem(QChart* chart, QValueAxis* xAxis, QValueAxis* yAxis,
                   const std::array<Style, kParamLines>& styles);

    // Values per frame for each line; frame f at x = f.
    void setValues(ParamLines values);
    [[nodiscard]] const ParamLines& values() const { return m_values; }
    void setLineVisible(std::size_t line, bool visible);
    [[nodiscard]] bool lineVisible(std::size_t line) const { return m_visible[line]; }

    // Where frame `frame` of `line` is drawn, in chart coordinates.
    [[nodiscard]] QPointF pointOf(std::size_t line, int frame) const;
    // The frame of a visible line that a click at `chartPos` hits: the nearest frame of the
    // nearest line within kHitPixels; nothing when no line passes that near.
    [[nodiscard]] std::optional<int> frameAt(QPointF chartPos) const;

    [[nodiscard]] QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void setPlotArea(const QRectF& plotArea);
    [[nodiscard]] PlotMapping mapping() const;

    QValueAxis* m_xAxis;
    QValueAxis* m_yAxis;
    std::array<Style, kParamLines> m_styles;
    QRectF m_plotArea;
    ParamLines m_values;
    std::array<bool, kParamLines> m_visible{};
};

} // namespace valta9
