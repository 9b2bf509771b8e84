/*
 * Helps value-axis charts zoom sensibly. roundTickStep() picks a round tick step for a range, and
 * keepRoundTicks() reapplies it each time the axis range changes. ChartZoomGuard sits on a chart
 * view's viewport as an event filter that tames mouse buttons during rubber-band zoom, and it adds
 * a Home-key action to the view's context menu. The guard is parented to the view. resetAction()
 * hands the action out; nothing here connects it.
 */
#include "views/chart_zoom.h"

#include <QApplication>
#include <QChartView>
#include <QMouseEvent>
#include <QRubberBand>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace valta9 {

double roundTickStep(double span, int ticks, double minStep) {
    // A non-positive span or tick count falls back to a step of 1, still raised to minStep.
    double step = 1;
    if (span > 0 && ticks > 0) {
        const double raw = span / ticks;
        const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
        const double mantissa = raw / magnitude;
        // Example: span 100 over 7 ticks gives raw 14.29, magnitude 10 and mantissa 1.43, so the
        // step is 10. Span 37 over 5 gives raw 7.4 and mantissa 7.4, so the step is 5.
        const double round = mantissa < 1.5 ? 1 : mantissa < 3.5 ? 2 : mantissa < 7.5 ? 5 : 10;
        step = round * magnitude;
    }
    return std::max(step, minStep);
}

void keepRoundTicks(QValueAxis* axis, int ticks, double minStep) {
    axis->setTickType(QValueAxis::TicksDynamic);
    // Anchoring at zero puts the ticks on multiples of the step, so they stay on round values
    // after any zoom.
    axis->setTickAnchor(0);
    const auto apply = [axis, ticks, minStep](qreal min, qreal max) {
        axis->setTickInterval(roundTickStep(max - min, ticks, minStep));
    };
    QObject::connect(axis, &QValueAxis::rangeChanged, axis, apply);
    // Applied once now, because rangeChanged only reports later changes.
    apply(axis->min(), axis->max());
}

ChartZoomGuard::ChartZoomGuard(QChartView* view)
    : QObject(view), m_view(view), m_viewport(view->viewport()),
      m_reset(new QAction(QStringLiteral("Показать весь график"), view)) {
    m_reset->setShortcut(Qt::Key_Home);
    // The shortcut acts only while focus is inside this view, so each chart view's Home key resets
    // that view alone.
    m_reset->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view->addAction(m_reset);
    // The view's actions, the reset among them, become its context menu.
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_viewport->installEventFilter(this);
}

bool ChartZoomGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_viewport) {
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) {
        return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
        return true; // the context menu comes separately; QChartView would zoom out on release
    }
    if (mouse->button() != Qt::LeftButton) {
        return false;
    }
    const QPoint pos = mouse->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        // The press point is remembered so that a release closer to it than the drag distance
        // counts as a click, not a zoom.
        m_pressPos = pos;
    } else if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance()) {
        // A hidden band makes QChartView pass the release on as a plain click.
        if (auto* band = m_view->findChild<QRubberBand*>()) {
            band->hide();
        }
    }
    return false;
}

} // namespace valta9
