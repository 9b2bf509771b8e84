/*
 * Lays items out in wrapping rows, breaking a row when the next item's minimum width would
 * overflow it, and makes each row as tall as its widest-given items need. arrange() does all the
 * work: it measures for heightForWidth() and places for setGeometry(), so the reported height and
 * the applied geometry come from one calculation. Hidden (empty) items are skipped in every size
 * calculation. The layout owns the items it is given and deletes them when destroyed.
 */
#include "views/flow_layout.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace valta9 {

namespace {

// An item whose height depends on its width gets that height, never below its minimum height; any
// other item gets the height of its size hint.
int heightAt(const QLayoutItem& item, int width) {
    return item.hasHeightForWidth()
               ? std::max(item.heightForWidth(width), item.minimumSize().height())
               : item.sizeHint().height();
}

} // namespace

FlowLayout::FlowLayout(QWidget* parent, Qt::Alignment rowAlignment)
    : QLayout(parent), m_rowAlignment(rowAlignment) {}

FlowLayout::~FlowLayout() {
    // takeAt(0) returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

int FlowLayout::count() const {
    return static_cast<int>(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const {
    for (const QLayoutItem* item : m_items) {
        // The layout reports horizontal expansion if any item expands horizontally; it never
        // reports vertical expansion.
        if ((item->expandingDirections() & Qt::Horizontal) != 0) {
            return Qt::Horizontal;
        }
    }
    return {};
}

int FlowLayout::heightForWidth(int width) const {
    // A rectangle of height zero is enough, because measuring reads only its width, left and top.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    // The height is what heightForWidth() tells: a scroll area takes the least height for one it
    // must always give, which would be that of every item on a row of its own.
    QSize least;
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty()) {
            least = least.expandedTo(item->minimumSize());
        }
    }
    const QMargins m = contentsMargins();
    return least.grownBy(m);
}

QSize FlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty()) {
            width += item->sizeHint().width();
            height = std::max(height, item->sizeHint().height());
            ++shown;
        }
    }
    const QMargins m = contentsMargins();
    // Gaps sit only between shown items, so n items add n - 1 gaps; with none shown, the width is
    // the margins alone.
    return {width + std::max(shown - 1, 0) * gap(Qt::Horizontal) + m.left() + m.right(),
            height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int across = gap(Qt::Horizontal);
    const int down = gap(Qt::Vertical);
    std::vector<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty()) {
            shown.push_back(item);
        }
    }
    int top = area.top();
    for (std::size_t first = 0; first < shown.size();) {
        // As many items as the row holds at the least widths they take; one at least.
        std::size_t end = first;
        int used = 0;
        while (end < shown.size()) {
            const int w = shown[end]->minimumSize().width();
            // The first item of a row always goes in, even if it is wider than the area, so every
            // row advances the loop. Example: with width 300, gap 6 and least widths 120, 100 and
            // 90, the row reaches 226, then 322 breaks it, and 90 starts the next row.
            if (end > first && used + across + w > area.width()) {
                break;
            }
            used += (end > first ? across : 0) + w;
            ++end;
        }
        // What the row leaves over goes first to the items short of the width they ask for,
        // then to those that expand.
        std::vector<int> widths;
        int expanding = 0;
        int wanting = 0;
        for (std::size_t i = first; i < end; ++i) {
            widths.push_back(shown[i]->minimumSize().width());
            wanting += std::max(shown[i]->sizeHint().width() - widths.back(), 0);
            expanding += (shown[i]->expandingDirections() & Qt::Horizontal) != 0 ? 1 : 0;
        }
        int spare = std::max(area.width() - used, 0);
        // Left-over room goes first to the items short of their hints, capped at what they want in
        // all. Example: 74 spare against 40 wanted gives 40 to the hints and leaves 34.
        const int toHints = std::min(spare, wanting);
        // (An item's sizeHint() is already bounded by its maximum, and an item that expands
        // has none.)
        for (std::size_t i = first; i < end && wanting > 0; ++i) {
            const int want = std::max(shown[i]->sizeHint().width() - widths[i - first], 0);
            // The product is taken in 64 bits so that it cannot overflow. Rounding each share down
            // can leave a few pixels in spare for the expanding items.
            const int share = static_cast<int>(static_cast<long long>(toHints) * want / wanting);
            widths[i - first] += share;
            spare -= share;
        }
        for (std::size_t i = first; i < end && expanding > 0; ++i) {
            if ((shown[i]->expandingDirections() & Qt::Horizontal) != 0) {
                // Dividing by the count still to serve, decremented each time, spreads the
                // remainder onto the last items. Example: 10 spare over three expanding items
                // gives 3, 3 and 4. With none expanding, the spare stays unused at the row's
                // right.
                const int share = spare / expanding--;
                widths[i - first] += share;
                spare -= share;
            }
        }
        int height = 0;
        for (std::size_t i = first; i < end; ++i) {
            height = std::max(height, heightAt(*shown[i], widths[i - first]));
        }
        if (place) {
            int x = area.left();
            for (std::size_t i = first; i < end; ++i) {
                QLayoutItem* item = shown[i];
                const int w = widths[i - first];
                const bool fills = (item->expandingDirections() & Qt::Vertical) != 0;
                // An item that expands vertically fills the row's height; any other keeps its own
                // height, capped at the row's.
                const int h = fills ? height : std::min(height, heightAt(*item, w));
                const int y =
                    (m_rowAlignment & Qt::AlignVCenter) != 0 ? top + (height - h) / 2 : top;
                item->setGeometry(QRect(x, y, w, h));
                x += w + across;
            }
        }
        top += height + down;
        first = end;
    }
    const QMargins m = contentsMargins();
    // Drops the gap added after the last row and adds the vertical margins back. Example: two rows
    // of 30 with gap 6 and margins 9 and 9 give 30 + 6 + 30 + 18 = 84.
    return top - (shown.empty() ? 0 : down) - area.top() + m.top() + m.bottom();
}

int FlowLayout::gap(Qt::Orientation orientation) const {
    const int set = spacing();
    // A spacing set on the layout wins; a negative value means none was set.
    if (set >= 0) {
        return set;
    }
    const QWidget* owner = parentWidget();
    if (owner == nullptr) {
        // Without a parent widget there is no style to ask, so a fixed 6 pixels is used.
        return 6;
    }
    const int metric = owner->style()->pixelMetric(orientation == Qt::Horizontal
                                                       ? QStyle::PM_LayoutHorizontalSpacing
                                                       : QStyle::PM_LayoutVerticalSpacing,
                                                   nullptr, owner);
    // A style without the metric spaces controls by their kinds; these are mostly fields and
    // buttons.
    return metric >= 0
               ? metric
               : owner->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                               orientation, nullptr, owner);
}

} // namespace valta9
