#pragma once

#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <optional>
#include <string>

namespace valta9 {

// A transposed record table: one record per column, one field per row, no headers; the row
// captions stand in a column of labels beside it, each as high as a row.
class RecordGrid : public QTableWidget {
public:
    RecordGrid(QWidget* parent, const char* name, int rows, int columns, int columnWidth);

    template <std::size_t N>
    void setColumn(int column, const std::optional<std::array<std::string, N>>& texts) {
        for (int row = 0; row < rowCount(); ++row) {
            item(row, column)
                ->setText(texts ? QString::fromStdString((*texts)[static_cast<std::size_t>(row)])
                                : QString());
        }
    }
    void clearColumns();
    [[nodiscard]] int rowPixels() const { return m_rowPixels; }

    // The caption labels, in a layout that keeps each one level with its row.
    [[nodiscard]] QVBoxLayout*
    captions(QWidget* parent, std::initializer_list<std::pair<const char*, const char*>> rows);

private:
    int m_rowPixels;
};

} // namespace valta9
