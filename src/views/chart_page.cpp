#include "views/chart_page.h"

#include <QChart>
#include <QChartView>
#include <QMouseEvent>

namespace valta9 {

void ChartPage::pickFramesOnPress(QChartView* view) {
    m_pickedView = view;
    view->viewport()->installEventFilter(this);
}

bool ChartPage::eventFilter(QObject* watched, QEvent* event) {
    if (m_pickedView != nullptr && watched == m_pickedView->viewport() &&
        event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QPointF scenePos = m_pickedView->mapToScene(mouse->position().toPoint());
            if (const std::optional<int> frame =
                    frameAt(m_pickedView->chart()->mapFromScene(scenePos))) {
                emit frameClicked(*frame);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace valta9
