#include "views/record_grid.h"

#include <QHeaderView>
#include <QLabel>

namespace valta9 {

RecordGrid::RecordGrid(QWidget* parent, const char* name, int rows, int columns, int columnWidth)
    : QTableWidget(rows, columns, parent), m_rowPixels(std::max(17, fontMetrics().height() + 4)) {
    setObjectName(QString::fromLatin1(name));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(columnWidth);
    horizontalHeader()->setDefaultSectionSize(columnWidth);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(m_rowPixels);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    viewport()->setCursor(Qt::PointingHandCursor);
    const int height = rows * m_rowPixels + 2 * frameWidth();
    setFixedHeight(height);
    setMinimumWidth(columns * columnWidth + 2 * frameWidth());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignCenter);
            setItem(r, c, cell);
        }
    }
}

void RecordGrid::clearColumns() {
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            item(r, c)->setText(QString());
        }
    }
}

QVBoxLayout* RecordGrid::captions(QWidget* parent,
                                  std::initializer_list<std::pair<const char*, const char*>> rows) {
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, frameWidth(), 0, frameWidth());
    for (const auto& [name, caption] : rows) {
        auto* label = new QLabel(QString::fromUtf8(caption), parent);
        label->setObjectName(QString::fromLatin1(name));
        label->setFixedHeight(m_rowPixels);
        column->addWidget(label);
    }
    return column;
}

} // namespace valta9
