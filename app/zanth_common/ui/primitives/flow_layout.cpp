/*
 * Breaks a list of layout items into rows that fit a given width and stacks those rows downwards.
 * One routine, doLayout, does both the measuring and the placing: heightForWidth runs it without
 * touching the items, setGeometry runs it again to move them, so the height reported and the rows
 * drawn come from the same arithmetic. The setters change a value and invalidate the layout, so
 * that cached sizes are dropped and the rows are worked out afresh.
 */
#include "flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace zanth {

FlowLayout::FlowLayout(QWidget* parent, int spacing, int runSpacing)
    : QLayout(parent), m_spacing(spacing), m_runSpacing(runSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // The layout owns its items. takeAt unlinks each one before it is deleted and returns null
    // once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::setItemSpacing(int spacing) {
    m_spacing = spacing;
    invalidate();
}

void FlowLayout::setRunSpacing(int spacing) {
    m_runSpacing = spacing;
    invalidate();
}

void FlowLayout::setRunAlignment(Qt::Alignment alignment) {
    m_runAlignment = alignment;
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.push_back(item);
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const {
    // Row breaks depend on the width alone, so a rectangle of zero height will do.
    return doLayout(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    // The widest and the tallest single item set the minimum, since every item can wrap onto a row
    // of its own.
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // All on one row.
    int width = 0, height = 0, shown = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += hint.width() + (shown++ > 0 ? m_spacing : 0);
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

int FlowLayout::doLayout(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    struct Run {
        QList<QLayoutItem*> items;
        int width = 0;
        int height = 0;
    };
    QList<Run> runs;
    Run run;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        // An item wider than the area is cut to the area's width, so it fills a row instead of
        // running past the edge.
        const QSize hint = item->sizeHint().boundedTo(QSize(std::max(0, area.width()), QWIDGETSIZE_MAX));
        const int extra = run.items.isEmpty() ? hint.width() : m_spacing + hint.width();
        // With width 100, spacing 8 and three items 40 wide, the run grows 40, 88, then 136 would
        // not fit, so the third item opens a new row. The emptiness test keeps an empty run from
        // being stored.
        if (!run.items.isEmpty() && run.width + extra > area.width()) {
            runs.push_back(run);
            run = Run();
        }
        // Worked out again instead of using extra: the run may just have been reset, and a row's
        // first item carries no spacing.
        run.width += run.items.isEmpty() ? hint.width() : m_spacing + hint.width();
        run.height = std::max(run.height,
                              item->hasHeightForWidth() ? item->heightForWidth(hint.width()) : hint.height());
        run.items.push_back(item);
    }
    if (!run.items.isEmpty())
        runs.push_back(run);

    int y = area.top();
    for (int r = 0; r < runs.size(); ++r) {
        const Run& current = runs[r];
        if (apply) {
            int x = area.left();
            const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
            if (h & Qt::AlignHCenter)
                x += (area.width() - current.width) / 2;
            else if (h & Qt::AlignRight)
                x += area.width() - current.width;
            for (QLayoutItem* item : current.items) {
                // Must match the size used when the rows were broken, or items would not fit the
                // run's stored width and height.
                const QSize hint =
                    item->sizeHint().boundedTo(QSize(std::max(0, area.width()), QWIDGETSIZE_MAX));
                const int itemHeight =
                    item->hasHeightForWidth() ? item->heightForWidth(hint.width()) : hint.height();
                int itemY = y;
                if (m_runAlignment & Qt::AlignVCenter)
                    itemY += (current.height - itemHeight) / 2;
                else if (m_runAlignment & Qt::AlignBottom)
                    itemY += current.height - itemHeight;
                item->setGeometry(QRect(QPoint(x, itemY), QSize(hint.width(), itemHeight)));
                x += hint.width() + m_spacing;
            }
        }
        // Only gaps between rows count: rows of 30 and 20 with a gap of 8 give 58.
        y += current.height + (r + 1 < runs.size() ? m_runSpacing : 0);
    }
    const QMargins m = contentsMargins();
    return y - area.top() + m.top() + m.bottom();
}

} // namespace zanth
