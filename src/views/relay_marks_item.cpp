/*
 * Draws the relay marks over a chart's plot area as a graphics item, and finds the frame whose
 * mark lies under a point. It maps a frame and a level to pixels through the chart's two value
 * axes and the current plot area. setMarks stores the frame lists of each level in ascending
 * order, because both paint and frameAt look up only the visible frame range with lower_bound. The
 * item's bounding rectangle follows the chart's plot area through plotAreaChanged, and any change
 * of axis range repaints it. Level index L sits at the y value L + 1.
 */
#include "views/relay_marks_item.h"

#include <QChart>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "views/plot_mapping.h"

namespace valta9 {

namespace {

// Above the grid, the axes and the (empty) series of the chart.
constexpr qreal kMarksZValue = 10;

} // namespace

RelayMarksItem::RelayMarksItem(QChart* chart, QValueAxis* xAxis, QValueAxis* yAxis)
    : QGraphicsObject(chart), m_xAxis(xAxis), m_yAxis(yAxis) {
    setZValue(kMarksZValue);
    setAcceptedMouseButtons(Qt::NoButton);
    connect(chart, &QChart::plotAreaChanged, this, &RelayMarksItem::setPlotArea);
    connect(xAxis, &QValueAxis::rangeChanged, this, [this] { update(); });
    connect(yAxis, &QValueAxis::rangeChanged, this, [this] { update(); });
    // The connection above reports only later changes, so this adopts the area the chart already
    // has.
    setPlotArea(chart->plotArea());
}

void RelayMarksItem::setMarks(RelayMarks marks) {
    m_marks = std::move(marks);
    // Painting and hit-testing search the frames, so a level must be in order.
    for (auto& frames : m_marks) {
        // Checking first skips the sort for levels that already arrive ascending.
        if (!std::is_sorted(frames.begin(), frames.end())) {
            std::sort(frames.begin(), frames.end());
        }
    }
    update();
}

void RelayMarksItem::clearMarks() {
    setMarks({});
}

void RelayMarksItem::setPlotArea(const QRectF& plotArea) {
    // QGraphicsItem requires this before boundingRect changes, so that the scene drops the old
    // extent.
    prepareGeometryChange();
    m_plotArea = plotArea;
    update();
}

QRectF RelayMarksItem::boundingRect() const {
    return m_plotArea;
}

QPointF RelayMarksItem::markCentre(double frame, std::size_t level) const {
    const PlotMapping map = PlotMapping::of(m_plotArea, *m_xAxis, *m_yAxis);
    // When the mapping is not valid, every mark collapses onto the plot area's top-left corner.
    // Level index 0 maps to y value 1 and index 7 to 8, inside the 0 to 9 axis.
    return map.valid() ? map.pixel(frame, static_cast<double>(level) + 1) : m_plotArea.topLeft();
}

qreal RelayMarksItem::halfHeight() const {
    // The pitch is the pixel distance between two adjacent levels. For example, a pitch of 50 px
    // gives 0.4 × 50 = 20, which is capped at 15; a pitch of 25 px gives 10; the result never
    // drops below 1 px.
    const qreal pitch = std::abs(markCentre(0, 1).y() - markCentre(0, 0).y());
    return std::min(kHalfHeight, std::max(qreal{1}, 0.4 * pitch));
}

double RelayMarksItem::frameAtPixel(double x) const {
    const PlotMapping map = PlotMapping::of(m_plotArea, *m_xAxis, *m_yAxis);
    return map.valid() ? map.xAt(x) : m_xAxis->min();
}

std::optional<int> RelayMarksItem::frameAt(QPointF chartPos) const {
    if (!m_plotArea.contains(chartPos)) {
        return std::nullopt; // the marks are clipped there
    }
    // The window is widened by half a mark on each side and rounded outward, so a mark whose
    // centre lies just off the point still counts.
    const double first = std::floor(frameAtPixel(chartPos.x() - kHalfWidth));
    const double last = std::ceil(frameAtPixel(chartPos.x() + kHalfWidth));
    std::optional<int> best;
    double bestDistance = 0;
    for (std::size_t level = 0; level < m_marks.size(); ++level) {
        const std::vector<int>& frames = m_marks[level];
        // Frame 0 is passed only to get this level's y. Rows that lie too far above or below the
        // point are skipped before any frame is searched.
        if (std::abs(markCentre(0, level).y() - chartPos.y()) > halfHeight()) {
            continue;
        }
        for (auto it = std::lower_bound(frames.begin(), frames.end(), first);
             it != frames.end() && *it <= last; ++it) {
            const QPointF centre = markCentre(*it, level);
            const QPointF d = centre - chartPos;
            if (std::abs(d.x()) > kHalfWidth) {
                continue;
            }
            const double distance = d.x() * d.x() + d.y() * d.y();
            // The strict comparison keeps the first of two equally near marks: the lower level
            // first, then the earlier frame.
            if (!best || distance < bestDistance) {
                best = *it;
                bestDistance = distance;
            }
        }
    }
    return best;
}

void RelayMarksItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (m_plotArea.isEmpty()) {
        return;
    }
    painter->save();
    // The marks are widened past the frame range, so the clip keeps their ends off the axes.
    painter->setClipRect(m_plotArea);
    painter->setPen(Qt::NoPen);
    const double first = std::floor(frameAtPixel(m_plotArea.left() - kHalfWidth));
    const double last = std::ceil(frameAtPixel(m_plotArea.right() + kHalfWidth));
    for (std::size_t level = 0; level < m_marks.size(); ++level) {
        painter->setBrush(QColor(kRelayLevelSeries[level].colour));
        // Rounding to whole pixels keeps the band's edges sharp.
        const double top = std::round(markCentre(0, level).y() - halfHeight());
        // Marks that touch are drawn as one band: at full view a frame is well under a pixel.
        double runLeft = 0;
        double runRight = 0;
        bool inRun = false;
        const auto flush = [&] {
            if (inRun) {
                const double left = std::round(runLeft);
                painter->drawRect(QRectF(left, top, std::round(runRight) - left, 2 * halfHeight()));
            }
        };
        const std::vector<int>& frames = m_marks[level];
        for (auto it = std::lower_bound(frames.begin(), frames.end(), first);
             it != frames.end() && *it <= last; ++it) {
            const double x = markCentre(*it, level).x();
            // Suppose the centres lie at x = 100 and 101.5. The second mark's left edge is 100.5,
            // which is not beyond runRight 101, so the run extends to 102.5. A centre at 104 has
            // its left edge at 103, which is past the run, so the run is flushed and a new one
            // starts.
            if (inRun && x - kHalfWidth <= runRight) {
                runRight = x + kHalfWidth;
                continue;
            }
            flush();
            runLeft = x - kHalfWidth;
            runRight = x + kHalfWidth;
            inRun = true;
        }
        // The last run of the level is still open after the loop.
        flush();
    }
    painter->restore();
}

} // namespace valta9
