/*
 * Shows records side by side in a table whose column count follows its width: the constructor
 * fixes the row height and grid height, setColumnWidthFor measures the widest value, and
 * fitColumns, run again on every show and resize, picks the count and makes sure every cell has an
 * item, so that setColumn and clearColumns can write into any cell. Selection is by whole columns;
 * markColumn sets it without emitting signals. Wheel turns and the paging keys become
 * scrollRequested and endRequested rather than moving inside the table.
 */
#include "views/record_grid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

namespace valta9 {

namespace {

// One notch of an ordinary wheel.
constexpr int kNotch = 120;

} // namespace

RecordGrid::RecordGrid(QWidget* parent, const char* name, int rows, int designColumns,
                       int fewestColumns, const QString& widestValue)
    : QTableWidget(rows, designColumns, parent),
      m_rowPixels(std::max(17, fontMetrics().height() + 4)), m_designColumns(designColumns),
      m_fewestColumns(std::min(fewestColumns, designColumns)) {
    setObjectName(QString::fromLatin1(name));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(m_rowPixels);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectColumns);
    viewport()->setCursor(Qt::PointingHandCursor);
    // Rows stay fixed, so the grid never scrolls vertically and shows every row whole.
    setFixedHeight(rows * m_rowPixels + 2 * frameWidth());
    setColumnWidthFor(widestValue);
}

void RecordGrid::setColumnWidthFor(const QString& widestValue) {
    // A cell keeps the style's focus margin and a pixel on each side of its text, and the grid
    // line: with less, the value is cut short with an ellipsis.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    // With a focus margin of 2, margins is 6; a 40-pixel value gives a tight width of 48 and a
    // column width of 54.
    m_tightWidth = QFontMetrics(font()).horizontalAdvance(widestValue) + margins + 2;
    // More columns than the design's come in only with some room to spare.
    m_columnWidth = m_tightWidth + margins;
    horizontalHeader()->setMinimumSectionSize(m_tightWidth);
    horizontalHeader()->setDefaultSectionSize(m_columnWidth);
    setMinimumWidth(m_fewestColumns * m_tightWidth + 2 * frameWidth());
    updateGeometry();
    fitColumns();
}

QSize RecordGrid::sizeHint() const {
    return {m_designColumns * m_columnWidth + 2 * frameWidth(), height()};
}

void RecordGrid::clearColumns() {
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            // Assumes an item in every cell, which fitColumns creates for every column it keeps.
            item(r, c)->setText(QString());
        }
    }
}

void RecordGrid::markColumn(int column) {
    // Blocks the current-cell and selection signals, so listeners do not take this as the user's
    // pick.
    const QSignalBlocker quiet(this);
    if (column < 0 || column >= columnCount()) {
        clearSelection();
        setCurrentCell(-1, -1);
    } else {
        // Under SelectColumns, making a cell current selects its whole column.
        setCurrentCell(std::max(currentRow(), 0), column);
    }
    viewport()->update();
}

int RecordGrid::markedColumn() const {
    // A current column alone does not count as marked; without a selection the grid reports -1.
    return selectedItems().isEmpty() ? -1 : currentColumn();
}

QVBoxLayout* RecordGrid::captions(QWidget* parent,
                                  std::initializer_list<std::pair<const char*, const char*>> rows) {
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    // The frame's width above and below keeps each label level with its row inside the frame.
    column->setContentsMargins(0, frameWidth(), 0, frameWidth());
    for (const auto& [name, caption] : rows) {
        auto* label = new QLabel(QString::fromUtf8(caption), parent);
        label->setObjectName(QString::fromLatin1(name));
        label->setFixedHeight(m_rowPixels);
        column->addWidget(label);
    }
    return column;
}

void RecordGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    fitColumns();
}

void RecordGrid::showEvent(QShowEvent* event) {
    QTableWidget::showEvent(event);
    fitColumns();
}

void RecordGrid::fitColumns() {
    // A grid not on the screen has no width of its own yet: it keeps the design's columns.
    const int room = viewport()->width();
    // With design 8, fewest 4 and widths 48/54: 300 pixels give max(4, min(8, 6), 5) = 6 columns;
    // 600 give max(4, 8, 11) = 11, more than the design only once the looser width fits.
    const int fits =
        !isVisible() ? m_designColumns
                     : std::max({m_fewestColumns, std::min(m_designColumns, room / m_tightWidth),
                                 room / m_columnWidth});
    const bool changed = fits != columnCount();
    const int marked = markedColumn();
    // Shrinking drops the items of the cut columns; only new cells get fresh, empty items below.
    setColumnCount(fits);
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < fits; ++c) {
            if (item(r, c) == nullptr) {
                auto* cell = new QTableWidgetItem;
                cell->setTextAlignment(Qt::AlignCenter);
                setItem(r, c, cell);
            }
        }
    }
    if (changed) {
        // Keeps the marked column when it still exists, moves it to the last one otherwise; -1
        // stays -1 and clears.
        markColumn(std::min(marked, fits - 1));
        emit columnsChanged(fits);
    }
}

void RecordGrid::wheelEvent(QWheelEvent* event) {
    // Either wheel moves through the records; a notch is one record.
    const QPoint angle = event->angleDelta();
    m_wheelRest += std::abs(angle.y()) >= std::abs(angle.x()) ? angle.y() : angle.x();
    const int steps = m_wheelRest / kNotch;
    // The remainder keeps its sign, so three turns of 40 make one step and a turn back undoes
    // partial progress.
    m_wheelRest -= steps * kNotch;
    if (steps != 0) {
        // A turn away from the user (positive) moves towards the oldest records.
        emit scrollRequested(-steps);
    }
    event->accept();
}

void RecordGrid::keyPressEvent(QKeyEvent* event) {
    const int column = currentColumn();
    switch (event->key()) {
    case Qt::Key_Left:
        // At the first column, or with no current column, the window moves instead of the cell.
        if (column <= 0) {
            emit scrollRequested(-1);
            return;
        }
        break;
    case Qt::Key_Right:
        if (column < 0 || column >= columnCount() - 1) {
            emit scrollRequested(1);
            return;
        }
        break;
    case Qt::Key_PageUp:
        emit scrollRequested(-columnCount());
        return;
    case Qt::Key_PageDown:
        emit scrollRequested(columnCount());
        return;
    case Qt::Key_Home:
        emit endRequested(false);
        return;
    case Qt::Key_End:
        emit endRequested(true);
        return;
    default:
        break;
    }
    // Other keys, and arrows inside the window, move the current cell as the table does.
    QTableWidget::keyPressEvent(event);
}

} // namespace valta9
