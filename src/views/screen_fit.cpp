#include "views/screen_fit.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace valta9 {

QMargins frameAround(const QWidget& window, bool told) {
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    // A window whose frame the system has not told yet (or has no title bar in it) takes the
    // allowance rather than the screen's very edges.
    if (!told || !window.isVisible() || frame.top() <= 0) {
        return kFrameAllowance;
    }
    return frame;
}

namespace {

QRect roomFor(const QWidget& window) {
    const QScreen* shown = window.screen();
    return shown != nullptr ? shown->availableGeometry() : QRect();
}

} // namespace

void fitToScreen(QWidget& window, bool told) {
    const QRect room = roomFor(window);
    if (room.isEmpty()) {
        return;
    }
    const QMargins frame = frameAround(window, told);
    const QSize most = room.size().shrunkBy(frame);
    if (window.width() > most.width() || window.height() > most.height()) {
        // A window that set its own size (a message box sets it fixed, as wide as the screen
        // for a long line) gives way too: its content scrolls or wraps inside.
        window.setMinimumSize(window.minimumSize().boundedTo(most));
        window.resize(window.size().boundedTo(most));
    }
    if (!window.isVisible() && !window.testAttribute(Qt::WA_Moved)) {
        return; // the dialog or the window system places it, inside the room
    }
    const QRect outer(window.pos(), window.size().grownBy(frame));
    const int x = std::clamp(outer.left(), room.left(),
                             std::max(room.left(), room.right() + 1 - outer.width()));
    const int y = std::clamp(outer.top(), room.top(),
                             std::max(room.top(), room.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != outer.topLeft()) {
        window.move(x, y);
    }
}

void centreOnScreen(QWidget& window, const QWidget* over) {
    const QRect room = roomFor(window);
    if (room.isEmpty()) {
        return;
    }
    fitToScreen(window);
    const QSize outer = window.size().grownBy(frameAround(window));
    const QRect middleOf = over != nullptr ? over->frameGeometry() : room;
    window.move(middleOf.center() - QPoint(outer.width() / 2, outer.height() / 2));
    fitToScreen(window);
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        const Qt::WindowType type = window->windowType();
        if (window->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool)) {
            fitToScreen(*window);
            // Again once the window has set its own size on being shown (a message box does),
            // and once framed, when the window system tells what the title bar really takes.
            QTimer::singleShot(0, window, [window] { fitToScreen(*window); });
            QTimer::singleShot(250, window, [window] { fitToScreen(*window, true); });
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace valta9
