#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

class QAbstractItemModel;
class QChart;
class QTableView;
class QScrollBar;
class QLineEdit;
class QWidget;

namespace valta9 {

// Small builders shared by the pages: every widget carries its component name as objectName.

[[nodiscard]] QLabel* makeLabel(QWidget* parent, const char* name, const QString& text);
[[nodiscard]] QLineEdit* makeField(QWidget* parent, const char* name, const QString& text = {},
                                   bool readOnly = true);
// A table of whole rows over `model`, striped, without row numbers, its rows as high as a line
// of text needs so that many are in sight on a small screen.
[[nodiscard]] QTableView* makeTable(QWidget* parent, const char* name, QAbstractItemModel* model);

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

inline const QColor kLime{0x00, 0xFF, 0x00};
inline const QColor kRed{0xFF, 0x00, 0x00};
inline const QColor kNavy{0x00, 0x00, 0x80};

} // namespace valta9
