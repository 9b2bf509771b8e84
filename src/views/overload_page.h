#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "model/loaded_image.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace valta9 {

class Prompts;
class RecordGrid;

// The inner page "Перегрузки": overload records side by side (eight at least, as many as the
// width holds), the scroll bar over the log, the largest overload of each winch, the
// lifted-mass totals and a selection of records by moment and date.
class OverloadPage : public QWidget {
    Q_OBJECT
public:
    OverloadPage(Prompts& prompts, QWidget* parent = nullptr);

    // After an open: the whole log, the window at its eight newest records. The labels come
    // with the rest of the window's texts.
    void showLog(std::shared_ptr<const LoadedImage> image, const std::string& point);
    // Back to the design: an empty table and count. The conditions stay as the user set them.
    void clear();
    // The selection conditions back to their defaults.
    void resetConditions();
    void setPosition(int position);

    // "Отобрать записи": false when a field holds no number or date; nothing changes then.
    bool SelectRecords();

    [[nodiscard]] int selectionCount() const { return static_cast<int>(m_selection.size()); }
    // How many record columns the table shows now.
    [[nodiscard]] int shownColumns() const;

private:
    void ScrollBar_PerChange(int position);
    void updateScrollRange();

    Prompts& m_prompts;
    std::shared_ptr<const LoadedImage> m_image;
    std::string m_point = ".";
    std::vector<int> m_selection; // ring numbers of the records the table browses

    RecordGrid* StringGrid_Per_Otb;
    QScrollBar* ScrollBar_Per;
    QLabel* Label_Per_OtbZap;
    QLineEdit* Edit_Per_M;
    QLineEdit* Edit_Per_Data0;
    QLineEdit* Edit_Per_Data1;
    QPushButton* Button3;
};

} // namespace valta9
