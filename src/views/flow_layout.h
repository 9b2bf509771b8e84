#pragma once

#include <QLayout>
#include <QList>

namespace valta9 {

// Lays its items side by side while the width holds them at their least widths and on further
// rows when it does not, as words wrap in a paragraph. The room a row leaves over goes to the
// items short of the width they ask for, then to those that expand horizontally. Its height follows
// its width, so that a page which scrolls inside grows taller rather than wider on a narrow screen
// or at a large scale.
class FlowLayout : public QLayout {
public:
    // `rowAlignment` places an item lower than its row: Qt::AlignTop or Qt::AlignVCenter.
    explicit FlowLayout(QWidget* parent = nullptr, Qt::Alignment rowAlignment = Qt::AlignVCenter);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    [[nodiscard]] Qt::Orientations expandingDirections() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    // As narrow as the widest item allows, as high as the highest.
    [[nodiscard]] QSize minimumSize() const override;
    // Every item in one row.
    [[nodiscard]] QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect` (only measuring when `place` is false); the height it takes.
    int arrange(const QRect& rect, bool place) const;
    [[nodiscard]] int gap(Qt::Orientation orientation) const;

    QList<QLayoutItem*> m_items;
    Qt::Alignment m_rowAlignment;
};

} // namespace valta9
