#pragma once

#include <QDialog>
#include <optional>

#include "presentation/print_lists.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace valta9 {

class Prompts;

// "Вывод кадров на печать": the first and the last frame of the operative-information sheet.
// "Ok", or Enter in a field, takes the range only when both fields hold whole numbers, the first
// below the last and both in the ring; otherwise it says why and the dialog stays open.
// "Отмена", Escape and the window's close button take nothing. It opens with the range last
// taken. Laid out as one sentence over the buttons, so that it reads in any font.
class TForm_Kadr1 : public QDialog {
    Q_OBJECT
public:
    TForm_Kadr1(Prompts& prompts, QWidget* parent, FrameRange initial = {0, 200});

    // The range "Ok" took, or nothing while no range was taken.
    [[nodiscard]] std::optional<FrameRange> range() const { return m_range; }

    void B_OkClick();
    void B_CancelClick();

protected:
    // Neither button is the default: Enter in a field means "Ok", on a button presses it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Prompts& m_prompts;
    std::optional<FrameRange> m_range;
    QLabel* Label1;
    QLineEdit* E_Home;
    QLabel* Label2;
    QLineEdit* E_End;
    QLabel* Label3;
    QPushButton* B_Ok;
    QPushButton* B_Cancel;
};

} // namespace valta9
