/*
 * Keeps a copy of the current section's header at the top of a scrolling viewport, once for a
 * scroll area with real header widgets and once for a virtual list with header rows. Scroll bar
 * changes and viewport resizes lead to relayout(), which finds the last header that has passed the
 * top edge, makes a copy through the callback if the header changed, and places it. The copy is a
 * child of the viewport, so its coordinates start at the visible top. Replacing the headers drops
 * the copy before the next layout.
 */
#include "sticky_headers.h"

#include "zanth_common/ui/primitives/virtual_list.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace zanth {

StickyHeaders::StickyHeaders(QScrollArea* area, MakePinned makePinned, QObject* parent)
    : QObject(parent ? parent : area), m_area(area), m_makePinned(std::move(makePinned)) {
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { relayout(); });
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { relayout(); });
    area->viewport()->installEventFilter(this);
}

void StickyHeaders::setHeaders(QList<QWidget*> headers) {
    m_headers.clear();
    for (QWidget* header : headers)
        m_headers << header;
    delete m_pinned;
    m_pinned = nullptr;
    m_pinnedIndex = -1;
    relayout();
}

int StickyHeaders::contentY(QWidget* header) const {
    // mapTo() needs the header to be a descendant of the scroll area's content widget.
    QWidget* content = m_area->widget();
    return content && header ? header->mapTo(content, QPoint(0, 0)).y() : 0;
}

void StickyHeaders::relayout() {
    // Pending layout changes are applied first, or the header positions read below could be stale.
    if (QWidget* content = m_area->widget(); content && content->layout())
        content->layout()->activate();
    const int top = m_area->verticalScrollBar()->value();
    int index = -1;
    // Later matches overwrite earlier ones, so the headers must be in content order. Deleted
    // headers are null here and skipped; one exactly at the top edge isn't pinned yet.
    for (int i = 0; i < m_headers.size(); ++i) {
        if (m_headers.at(i) && contentY(m_headers.at(i)) < top)
            index = i;
    }
    if (index < 0) {
        delete m_pinned;
        m_pinned = nullptr;
        m_pinnedIndex = -1;
        return;
    }
    // The copy is reused while the same header stays current; the null check also makes a new one
    // if it was deleted elsewhere.
    if (index != m_pinnedIndex || !m_pinned) {
        delete m_pinned;
        m_pinned = m_makePinned ? m_makePinned(m_headers.at(index), m_area->viewport()) : nullptr;
        m_pinnedIndex = index;
        if (!m_pinned)
            return;
    }
    const int height = m_headers.at(index)->height();
    // With the scroll at 100, a height of 40 and the next header at 130, y is min(0, 130 - 100 -
    // 40) = -10.
    int y = 0;
    // The next header pushes the pinned one up as it arrives at the top.
    if (index + 1 < m_headers.size() && m_headers.at(index + 1))
        y = std::min(0, contentY(m_headers.at(index + 1)) - top - height);
    m_pinned->setGeometry(0, y, m_area->viewport()->width(), height);
    m_pinned->show();
    m_pinned->raise();
}

bool StickyHeaders::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area->viewport() && event->type() == QEvent::Resize)
        relayout();
    // Only observes the resize: the viewport still has to handle it.
    return false;
}

VirtualListStickyHeaders::VirtualListStickyHeaders(VirtualList* list, IsHeader isHeader, MakePinned makePinned,
                                                   QObject* parent)
    : QObject(parent ? parent : list), m_list(list), m_isHeader(std::move(isHeader)),
      m_makePinned(std::move(makePinned)) {
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { relayout(); });
    connect(list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { relayout(); });
    list->viewport()->installEventFilter(this);
    if (QAbstractItemModel* model = list->model()) {
        // Connected after the list's own handlers, so the rows' places are new when these run.
        const auto again = [this] { refresh(); };
        connect(model, &QAbstractItemModel::modelReset, this, again);
        connect(model, &QAbstractItemModel::rowsInserted, this, again);
        connect(model, &QAbstractItemModel::rowsRemoved, this, again);
        connect(model, &QAbstractItemModel::rowsMoved, this, again);
        connect(model, &QAbstractItemModel::dataChanged, this, again);
        connect(model, &QAbstractItemModel::layoutChanged, this, again);
    }
    refresh();
}

// Collects the header rows in ascending order, which the binary search in relayout() relies on.
void VirtualListStickyHeaders::refresh() {
    m_rows.clear();
    const int count = m_list->rowCount();
    for (int row = 0; row < count; ++row)
        if (m_isHeader && m_isHeader(row))
            m_rows.push_back(row);
    // The rows under the pinned copy may be others now: it is made again.
    unpin();
    relayout();
}

void VirtualListStickyHeaders::unpin() {
    delete m_pinned;
    m_pinned = nullptr;
    m_pinnedRow = -1;
}

void VirtualListStickyHeaders::relayout() {
    const int topRow = m_list->rowAt(0);
    int index = -1;
    if (topRow >= 0) {
        // The last header at or above the top row whose own row has begun to scroll away.
        auto it = std::upper_bound(m_rows.begin(), m_rows.end(), topRow);
        // Steps back past a header lying exactly at the top. With headers 0, 5 and 9 and row 5 at
        // y 0, the search starts before 9, rejects 5 and picks 0, whose copy is then pushed fully
        // out of view.
        while (it != m_rows.begin()) {
            --it;
            if (m_list->rowRect(*it).top() < 0) {
                index = int(it - m_rows.begin());
                break;
            }
        }
    }
    if (index < 0) {
        unpin();
        return;
    }
    const int row = m_rows[std::size_t(index)];
    if (row != m_pinnedRow || !m_pinned) {
        delete m_pinned;
        m_pinned = m_makePinned ? m_makePinned(row, m_list->viewport()) : nullptr;
        // Stays -1 when the callback gives no widget, so the next relayout asks again.
        m_pinnedRow = m_pinned ? row : -1;
        if (!m_pinned)
            return;
    }
    // Row rectangles are already relative to the viewport, so no scroll value is subtracted here.
    const int height = m_list->rowRect(row).height();
    int y = 0;
    // The next header pushes the pinned one up as it arrives at the top.
    if (std::size_t(index) + 1 < m_rows.size())
        y = std::min(0, m_list->rowRect(m_rows[std::size_t(index) + 1]).top() - height);
    m_pinned->setGeometry(0, y, m_list->viewport()->width(), height);
    m_pinned->show();
    m_pinned->raise();
}

bool VirtualListStickyHeaders::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        relayout();
    return false;
}

} // namespace zanth
