#pragma once

#include <QWidget>
#include <array>
#include <string>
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

// The inner page "Общая": three frames side by side, the scroll bar that moves them through the
// selection, the lamps of the inputs and relays, and the selection conditions.
class FramePage : public QWidget {
    Q_OBJECT
public:
    FramePage(Prompts& prompts, QWidget* parent = nullptr);

    // After an open: the whole ring is the selection and the window shows its newest frames.
    void showRing(const LoadedImage& image, const std::string& point);
    // Back to the design: nothing selected, lamps unlit. The conditions stay as the user set them.
    void clear();
    // The selection conditions back to their defaults: threshold 0, both boxes clear.
    void resetConditions();
    // Moves the window; the table is refreshed also when the position stays the same.
    void setPosition(int position);

    // Rebuilds the selection from the conditions; false when the threshold is not a number,
    // which leaves the selection and the table as they were.
    bool SelectFrames();

    [[nodiscard]] int selectionCount() const { return static_cast<int>(m_selection.size()); }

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

    Prompts& m_prompts;
    const LoadedImage* m_image = nullptr;
    std::string m_point = ".";
    std::vector<int> m_selection; // ring numbers

    RecordGrid* StringGrid_O_Otb;
    QScrollBar* ScrollBar_Cikl;
    QLabel* Label_O_OtbZap;
    QLineEdit* Edit_O_M;
    QCheckBox* CheckBox_Error;
    QCheckBox* CheckBox_SLim;
    QPushButton* Button_Find;
    QMenu* PopupMenu_Grafik;
    std::array<Lamp*, 8> m_lamps{}; // L_D8 L_D7 L_D6 L_D5 L_D4 L_V8 L_V7 L_V6
};

} // namespace valta9
