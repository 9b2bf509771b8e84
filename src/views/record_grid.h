#pragma once

#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <optional>
#include <string>

namespace valta9 {

// A transposed record table: one record per column, one field per row, no headers; the row
// captions stand in a column of labels beside it, each as high as a row. It shows as many
// columns as its width holds: the design's count where there is room for it, more with room to
// spare, fewer (down to `fewestColumns`) on a narrow screen rather than widen the page past
// it. It turns the wheel and the keys that page through records into requests to move its
// window.
class RecordGrid : public QTableWidget {
    Q_OBJECT
public:
    // Columns are as wide as `widestValue` needs in the grid's font.
    RecordGrid(QWidget* parent, const char* name, int rows, int designColumns, int fewestColumns,
               const QString& widestValue);

    template <std::size_t N>
    void setColumn(int column, const std::optional<std::array<std::string, N>>& texts) {
        for (int row = 0; row < rowCount(); ++row) {
            item(row, column)
                ->setText(texts ? QString::fromStdString((*texts)[static_cast<std::size_t>(row)])
                                : QString());
        }
    }
    void clearColumns();
    // Columns as wide as `widestValue` needs in the grid's font as it is now.
    void setColumnWidthFor(const QString& widestValue);
    // Highlights a column as the one the page describes, or none for -1, without announcing it
    // as the user's choice.
    void markColumn(int column);
    [[nodiscard]] int markedColumn() const;
    [[nodiscard]] int rowPixels() const { return m_rowPixels; }
    // As wide as the design's columns.
    [[nodiscard]] QSize sizeHint() const override;

    // The caption labels, in a layout that keeps each one level with its row.
    [[nodiscard]] QVBoxLayout*
    captions(QWidget* parent, std::initializer_list<std::pair<const char*, const char*>> rows);

signals:
    // The width now holds a different number of columns; they are empty until refilled.
    void columnsChanged(int count);
    // Move the window by `records` (negative: towards the oldest).
    void scrollRequested(int records);
    // Move the window to the first (false) or the last (true) records.
    void endRequested(bool last);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitColumns();

    int m_rowPixels;
    int m_designColumns;
    int m_fewestColumns;
    int m_tightWidth = 1;  // the least a column takes
    int m_columnWidth = 1; // what a column takes before another one comes in
    int m_wheelRest = 0;   // eighths of a degree not yet turned into a step
};

} // namespace valta9
