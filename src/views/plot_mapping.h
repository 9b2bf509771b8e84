#pragma once

#include <QPointF>
#include <QRectF>
#include <QValueAxis>

namespace valta9 {

// Where a value pair of a chart lies on its plot area, and back, for items that draw on a chart
// themselves: the same mapping a series of the chart would use.
struct PlotMapping {
    QRectF area;
    double xMin = 0;
    double xMax = 1;
    double yMin = 0;
    double yMax = 1;

    [[nodiscard]] static PlotMapping of(const QRectF& area, const QValueAxis& x,
                                        const QValueAxis& y) {
        return {area, x.min(), x.max(), y.min(), y.max()};
    }
    [[nodiscard]] bool valid() const {
        return xMax > xMin && yMax > yMin && area.width() > 0 && area.height() > 0;
    }
    [[nodiscard]] double xPixel(double x) const {
        return area.left() + (x - xMin) * area.width() / (xMax - xMin);
    }
    [[nodiscard]] double yPixel(double y) const {
        return area.bottom() - (y - yMin) * area.height() / (yMax - yMin);
    }
    [[nodiscard]] QPointF pixel(double x, double y) const { return {xPixel(x), yPixel(y)}; }
    // The x value at a horizontal position of the chart.
    [[nodiscard]] double xAt(double pixelX) const {
        return xMin + (pixelX - area.left()) * (xMax - xMin) / area.width();
    }
};

} // namespace valta9
