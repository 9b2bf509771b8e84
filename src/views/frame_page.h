#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/loaded_image.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;

namespace valta9 {

class Lamp;
class Prompts;
class RecordGrid;

// The inner page "Общая": frames side by side (three at least, as many as the width holds),
// the scroll bar that moves them through the selection, the lamps of the inputs and relays, and
// the selection conditions. The highlighted column, the lamps and the count always describe
// what the table shows.
class FramePage : public QWidget {
    Q_OBJECT
public:
    FramePage(Prompts& prompts, QWidget* parent = nullptr);

    // After an open: the whole ring is the selection and the window shows its newest frames.
    void showRing(std::shared_ptr<const LoadedImage> image, const std::string& point);
    // Back to the design: nothing selected, lamps unlit. The conditions stay as the user set them.
    void clear();
    // The selection conditions back to their defaults: threshold 0, both boxes clear.
    void resetConditions();
    // Moves the window; the table is refreshed also when the position stays the same.
    void setPosition(int position);
    // Shows ring frame `frame` in the first column where the window's end allows it, marked,
    // with the lamps set for it. A frame outside the selection brings the whole ring back first.
    // False when no dump is open or there is no such frame.
    bool showFrame(int frame);

    // Rebuilds the selection from the conditions; false when the threshold is not a number,
    // which leaves the selection and the table as they were.
    bool SelectFrames();

    [[nodiscard]] int selectionCount() const { return static_cast<int>(m_selection.size()); }
    // How many frame columns the table shows now.
    [[nodiscard]] int shownColumns() const;
    // The ring frame the lamps show; nothing when they show none.
    [[nodiscard]] std::optional<int> lampsFrame() const { return m_lampsFrame; }

signals:
    // "Отобразить КЗ": the charts of the frames were asked for.
    void chartsRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScrollBar_CiklChange(int position);
    void StringGrid_O_OtbSelectCell(int column);
    void ShowFrameWindow(int position);
    void ShowFrameSignals(int column);
    void setThresholdColour(Qt::GlobalColor colour);
    // The selection becomes `numbers`; the count and the scroll bar's range follow it.
    void setSelection(std::vector<int> numbers);
    void updateScrollRange();
    // The ring frame a column shows and whether its checksum holds; nothing for an empty one.
    [[nodiscard]] std::optional<std::pair<int, bool>> frameIn(int column) const;
    // Marks `preferred`'s column when it shows a sound frame, else the first column that does.
    void markAfterMove(std::optional<int> preferred);
    void setLamps(std::optional<int> frame);

    Prompts& m_prompts;
    std::shared_ptr<const LoadedImage> m_image;
    std::string m_point = ".";
    std::vector<int> m_selection; // ring numbers
    std::optional<int> m_lampsFrame;
    std::optional<int> m_wanted; // the frame the next window move is to mark

    RecordGrid* StringGrid_O_Otb;
    QScrollBar* ScrollBar_Cikl;
    QLabel* Label_O_OtbZap;
    QLineEdit* Edit_O_M;
    QCheckBox* CheckBox_Error;
    QCheckBox* CheckBox_SLim;
    QPushButton* Button_Find;
    QMenu* PopupMenu_Grafik;
    QLabel* Label_LampsFrame;
    std::array<Lamp*, 8> m_lamps{}; // L_D8 L_D7 L_D6 L_D5 L_D4 L_V8 L_V7 L_V6
};

} // namespace valta9
