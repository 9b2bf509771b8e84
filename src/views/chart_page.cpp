/*
 * Gives chart pages two shared behaviours: fitting the chart title onto one or two lines for the
 * viewport's width, and turning a left press on the viewport into frameClicked.
 * pickFramesOnPress() names the view and makes this page the viewport's event filter. The filter
 * refits the title whenever the viewport is resized or shown, and setChartTitle() stores the text
 * and fits it at once. Until a view is named, fitting does nothing.
 */
#include "views/chart_page.h"

#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QMouseEvent>

#include "presentation/chart_data.h"
#include "views/qs.h"

namespace valta9 {

void ChartPage::pickFramesOnPress(QChartView* view) {
    m_pickedView = view;
    view->viewport()->installEventFilter(this);
}

void ChartPage::setChartTitle(const QString& oneLine) {
    m_title = oneLine;
    fitTitle();
}

void ChartPage::fitTitle() {
    if (m_pickedView == nullptr || m_pickedView->chart() == nullptr) {
        return;
    }
    QChart* shown = m_pickedView->chart();
    const QMarginsF margins = shown->margins();
    // The title's room is the viewport width less the chart's left and right margins.
    const qreal room = m_pickedView->viewport()->width() - margins.left() - margins.right();
    const std::string title = m_title.toStdString();
    // npos means no break point, and the title then stays on one line whatever the width.
    const std::size_t at = chartTitleBreak(title);
    // A view not on the screen has no width of its own yet.
    const bool fits = !m_pickedView->isVisible() ||
                      QFontMetricsF(shown->titleFont()).horizontalAdvance(m_title) <= room;
    // The halves are HTML-escaped because the <br> makes the title rich text; the character at the
    // break itself is dropped.
    shown->setTitle(fits || at == std::string::npos
                        ? m_title
                        : qs(title.substr(0, at)).toHtmlEscaped() + QStringLiteral("<br>") +
                              qs(title.substr(at + 1)).toHtmlEscaped());
}

bool ChartPage::eventFilter(QObject* watched, QEvent* event) {
    if (m_pickedView != nullptr && watched == m_pickedView->viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        fitTitle();
    }
    if (m_pickedView != nullptr && watched == m_pickedView->viewport() &&
        event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // The press is mapped from viewport to scene to chart coordinates, which is what
            // frameAt() takes.
            const QPointF scenePos = m_pickedView->mapToScene(mouse->position().toPoint());
            if (const std::optional<int> frame =
                    frameAt(m_pickedView->chart()->mapFromScene(scenePos))) {
                emit frameClicked(*frame);
            }
        }
    }
    // The base result is returned, so the press still reaches the view and can start its rubber
    // band.
    return QWidget::eventFilter(watched, event);
}

} // namespace valta9
