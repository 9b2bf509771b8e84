#pragma once

#include <QMargins>
#include <QObject>

class QWidget;

namespace valta9 {

// Room for a window's title bar and borders before the window system has told what they take:
// as much as common desktops give them at any scale, in the window's own pixels.
inline constexpr QMargins kFrameAllowance{4, 32, 4, 4};

// What the frame takes around `window`: kFrameAllowance, or what the window system tells once
// the window is shown with its frame when `told` is true.
[[nodiscard]] QMargins frameAround(const QWidget& window, bool told = false);

// Makes `window`, frame and title bar included, fit the room its screen leaves to windows
// (beside panels and task bars): smaller where it is larger, never larger than it is; and moves
// it inside that room when it has a place of its own (it was moved, or it is shown). `told`:
// see frameAround().
void fitToScreen(QWidget& window, bool told = false);

// Places `window` at the middle of `over` (or of the screen), inside the room of the screen.
void centreOnScreen(QWidget& window, const QWidget* over = nullptr);

// Fits every window of the program to its screen as it comes up, dialogs and the toolkit's own
// (message boxes, file and print dialogs) included, and once more when the window system has
// framed it; installed on the application.
class ScreenFit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace valta9
