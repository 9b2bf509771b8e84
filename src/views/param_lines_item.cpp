#include "views/param_lines_item.h"

#include <QChart>
#include <QPainter>
#include <QPolygonF>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <utility>

namespace valta9 {

namespace {

// Above the grid and the axes, below the relay marks' level.
constexpr qreal kLinesZValue = 5;

// Distance of `p` from the segment a-b.
double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t =
        length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// Appends the stretch of one line between `first` and `last` (frames) to `out`, broken where a
// value is not a number. With fewer frames than twice the pixel columns every point is drawn;
// with more, each column keeps its first, lowest, highest and last value, which draws the same.
void appendLine(std::vector<QPolygonF>& out, const std::vector<double>& values, int first, int last,
                const PlotMapping& map, double pixelsPerUnit) {
    QPolygonF run;
    const auto flush = [&] {
        if (run.size() > 1) {
            out.push_back(run);
        }
        run.clear();
    };
    const double columns = map.area.width() * pixelsPerUnit;
    if (last - first + 1 <= 2 * columns) {
        for (int f = first; f <= last; ++f) {
            const double v = values[static_cast<std::size_t>(f)];
            if (std::isnan(v)) {
                flush();
                continue;
            }
            run << map.pixel(f, v);
        }
        flush();
        return;
    }
    long column = -1;
    double firstValue = 0;
    double low = 0;
    double high = 0;
    double lastValue = 0;
    double x = 0;
    const auto emitColumn = [&] {
        if (column >= 0) {
            run << QPointF(x, map.yPixel(firstValue)) << QPointF(x, map.yPixel(low))
                << QPointF(x, map.yPixel(high)) << QPointF(x, map.yPixel(lastValue));
        }
    };
    for (int f = first; f <= last; ++f) {
        const double v = values[static_cast<std::size_t>(f)];
        if (std::isnan(v)) {
            emitColumn();
            column = -1;
            flush();
            continue;
        }
        const double px = map.xPixel(f);
        const long c = std::lround(std::floor((px - map.area.left()) * pixelsPerUnit));
        if (c != column) {
            emitColumn();
            column = c;
            x = map.area.left() + (static_cast<double>(c) + 0.5) / pixelsPerUnit;
            firstValue = low = high = v;
        }
        low = std::min(low, v);
        high = std::max(high, v);
        lastValue = v;
    }
    emitColumn();
    flush();
}

// The frames from the one left of `leftPx` to the one right of `rightPx`, within the line.
std::pair<int, int> framesAcross(const PlotMapping& map, double leftPx, double rightPx,
                                 std::size_t frames) {
    const int last = static_cast<int>(frames) - 1;
    return {std::clamp(static_cast<int>(std::floor(map.xAt(leftPx))), 0, last),
            std::clamp(static_cast<int>(std::ceil(map.xAt(rightPx))), 0, last)};
}

} // namespace

ParamLinesItem::ParamLinesItem(QChart* chart, QValueAxis* xAxis, QValueAxis* yAxis,
                               const std::array<Style, kParamLines>& styles)
    : QGraphicsObject(chart), m_xAxis(xAxis), m_yAxis(yAxis), m_styles(styles) {
    setZValue(kLinesZValue);
    // The page looks clicks up itself, so that the chart view's rubber band still starts.
    setAcceptedMouseButtons(Qt::NoButton);
    m_visible.fill(true);
    connect(chart, &QChart::plotAreaChanged, this, &ParamLinesItem::setPlotArea);
    connect(xAxis, &QValueAxis::rangeChanged, this, [this] { update(); });
    connect(yAxis, &QValueAxis::rangeChanged, this, [this] { update(); });
    setPlotArea(chart->plotArea());
}

void ParamLinesItem::setValues(ParamLines values) {
    m_values = std::move(values);
    update();
}

void ParamLinesItem::setLineVisible(std::size_t line, bool visible) {
    m_visible[line] = visible;
    update();
}

void ParamLinesItem::setPlotArea(const QRectF& plotArea) {
    prepareGeometryChange();
    m_plotArea = plotArea;
    update();
}

PlotMapping ParamLinesItem::mapping() const {
    return PlotMapping::of(m_plotArea, *m_xAxis, *m_yAxis);
}

QRectF ParamLinesItem::boundingRect() const {
    return m_plotArea;
}

QPointF ParamLinesItem::pointOf(std::size_t line, int frame) const {
    return mapping().pixel(frame, m_values[line].at(static_cast<std::size_t>(frame)));
}

std::optional<int> ParamLinesItem::frameAt(QPointF chartPos) const {
    const PlotMapping map = mapping();
    if (!map.valid() || !m_plotArea.contains(chartPos)) {
        return std::nullopt;
    }
    std::optional<int> best;
    double bestDistance = kHitPixels;
    for (std::size_t line = 0; line < kParamLines; ++line) {
        const std::vector<double>& values = m_values[line];
        if (!m_visible[line] || values.empty()) {
            continue;
        }
        const int last = static_cast<int>(values.size()) - 1;
        const auto [from, to] =
            framesAcross(map, chartPos.x() - kHitPixels, chartPos.x() + kHitPixels, values.size());
        for (int f = from; f <= to; ++f) {
            const int next = std::min(f + 1, last);
            const double a = values[static_cast<std::size_t>(f)];
            const double b = values[static_cast<std::size_t>(next)];
            if (std::isnan(a) || std::isnan(b)) {
                continue;
            }
            const double distance =
                distanceToSegment(chartPos, map.pixel(f, a), map.pixel(next, b));
            if (distance <= bestDistance) {
                bestDistance = distance;
                best = std::clamp(static_cast<int>(std::lround(map.xAt(chartPos.x()))), f, next);
            }
        }
    }
    return best;
}

void ParamLinesItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const PlotMapping map = mapping();
    if (!map.valid()) {
        return;
    }
    // Device pixels per chart unit, so that a print at the printer's resolution keeps its
    // detail.
    const QTransform device = painter->deviceTransform();
    const double pixelsPerUnit = std::max(1.0, std::hypot(device.m11(), device.m12()));
    painter->save();
    painter->setClipRect(m_plotArea);
    painter->setRenderHint(QPainter::Antialiasing, true);
    std::vector<QPolygonF> runs;
    for (std::size_t line = 0; line < kParamLines; ++line) {
        const std::vector<double>& values = m_values[line];
        if (!m_visible[line] || values.empty()) {
            continue;
        }
        // A frame beyond each edge, so that the line runs to the border.
        const double frameWidth = map.area.width() / (map.xMax - map.xMin);
        const auto [from, to] = framesAcross(map, m_plotArea.left() - frameWidth,
                                             m_plotArea.right() + frameWidth, values.size());
        runs.clear();
        appendLine(runs, values, from, to, map, pixelsPerUnit);
        painter->setPen(QPen(m_styles[line].colour, m_styles[line].width));
        for (const QPolygonF& run : runs) {
            painter->drawPolyline(run);
        }
    }
    painter->restore();
}

} // namespace valta9
