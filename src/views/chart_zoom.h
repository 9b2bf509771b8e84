#pragma once

#include <QAction>
#include <QObject>
#include <QPoint>

class QChartView;
class QValueAxis;

namespace valta9 {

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
    // Kept apart: the filter sees events while the view is being destroyed, when asking the
    // view for its viewport is no longer allowed.
    QWidget* m_viewport;
    QAction* m_reset;
    QPoint m_pressPos;
};

} // namespace valta9
