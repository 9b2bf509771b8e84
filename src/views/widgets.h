#pragma once

#include <QColor>
#include <QLabel>
#include <QMargins>
#include <QObject>
#include <QString>

class QChart;
class QScrollBar;
class QLineEdit;
class QWidget;

namespace valta9 {

// Small builders shared by the pages: every widget carries its component name as objectName.

[[nodiscard]] QLabel* makeLabel(QWidget* parent, const char* name, const QString& text);
[[nodiscard]] QLineEdit* makeField(QWidget* parent, const char* name, const QString& text = {},
                                   bool readOnly = true);

// A lamp is a label whose background carries the state: the lit colour or the button face.
class Lamp : public QLabel {
public:
    Lamp(QWidget* parent, const char* name, const QString& caption, QColor litColour);
    void setLit(bool lit);
    [[nodiscard]] bool isLit() const { return m_lit; }

private:
    QColor m_litColour;
    bool m_lit = false;
};

// Moves a record table's scroll bar within its range. The table is shown anew also when the
// position stays the same, which setValue() alone would not announce.
void moveScrollBar(QScrollBar* bar, int position);

// Both charts use the whole page: square corners, thin margins, and a title font a step below the
// window's, so that the long one-line titles with both numbers fit at the design size.
void fitChartToPage(QChart* chart);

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

inline const QColor kLime{0x00, 0xFF, 0x00};
inline const QColor kRed{0xFF, 0x00, 0x00};
inline const QColor kNavy{0x00, 0x00, 0x80};

} // namespace valta9
