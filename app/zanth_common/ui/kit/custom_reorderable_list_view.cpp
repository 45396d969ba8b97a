/*
 * Holds items and the separators between them in one child list, items at even positions and
 * separators at odd ones, and lets an item be dragged with the left button. An event filter on the
 * children runs the drag: a press notes the position, a long enough move puts a floating snapshot
 * in place of the item, and the release turns the pointer's height into an insertion position.
 * itemMove() translates that into item indices for the callback. The list does not rearrange its
 * own children.
 */
#include "custom_reorderable_list_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

#include <cstdlib>

namespace zanth {

CustomReorderableListView::CustomReorderableListView(OnReorder onReorder, ProxyDecorator proxyDecorator,
                                                     QWidget* parent)
    : QWidget(parent), m_onReorder(std::move(onReorder)), m_proxyDecorator(std::move(proxyDecorator)) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

CustomReorderableListView* CustomReorderableListView::separated(ItemBuilder itemBuilder, int itemCount,
                                                                OnReorder onReorder,
                                                                ProxyDecorator proxyDecorator,
                                                                SeparatorBuilder separatorBuilder,
                                                                QWidget* parent) {
    auto* list = new CustomReorderableListView(std::move(onReorder), std::move(proxyDecorator), parent);
    // Three items make 2 * 3 - 1 = 5 children. The item builder gets the item index, 0 to 2, but
    // the separator builder gets the child position, here 1 and 3.
    const int children = itemCount > 0 ? 2 * itemCount - 1 : 0;
    for (int position = 0; position < children; ++position) {
        QWidget* child = nullptr;
        if (position % 2 == 0) {
            child = itemBuilder ? itemBuilder(position / 2) : nullptr;
        } else {
            child = separatorBuilder ? separatorBuilder(position) : nullptr;
            if (child) {
                const QString key = QStringLiteral("ReorderableSeparator%1Key").arg(position);
                // A name given by the builder is kept, and the key then goes into a property.
                if (child->objectName().isEmpty())
                    child->setObjectName(key);
                else
                    child->setProperty("key", key);
                child->setAttribute(Qt::WA_TransparentForMouseEvents);
            }
        }
        // A builder that returns nothing still fills its position, since a gap would turn later
        // items into separators.
        if (!child)
            child = new QWidget;
        child->installEventFilter(list);
        list->m_layout->addWidget(child);
        list->m_children.push_back(child);
    }
    return list;
}

// Both arguments are child positions, and the target counts the dragged item as still in place,
// hence the decrement when moving down. With three items, 0 to 5 becomes target 4 and gives (0,
// 2). Moving up, an odd target is rounded to the item after it: 4 to 1 becomes 2 and gives (2, 1).
// A move that just crosses the neighbouring separator gives nothing, as does one that starts on a
// separator. An item dropped on itself gives equal indices: 2 to 3 gives (1, 1).
std::optional<std::pair<int, int>> CustomReorderableListView::itemMove(int from, int to) {
    if (from < to)
        --to;
    if (from % 2 != 0 || std::abs(from - to) == 1)
        return std::nullopt;
    if (to < from && to % 2 != 0)
        ++to;
    return std::make_pair(from / 2, to / 2);
}

QWidget* CustomReorderableListView::childAt(int position) const {
    if (position < 0 || position >= childCount())
        return nullptr;
    return m_children[static_cast<std::size_t>(position)];
}

// Counts the children whose middle lies above y, so the result runs from 0 to the child count.
// With items 40 high and separators 10 high, y = 80 is past the middles of the first three
// children and gives 3.
int CustomReorderableListView::insertionAt(int y) const {
    int position = 0;
    for (const auto& child : m_children) {
        if (child && y > child->geometry().center().y())
            ++position;
    }
    return position;
}

void CustomReorderableListView::reorder(int from, int to) {
    if (const auto move = itemMove(from, to); move && m_onReorder)
        m_onReorder(move->first, move->second);
}

int CustomReorderableListView::positionOf(QObject* child) const {
    for (int i = 0; i < childCount(); ++i) {
        if (m_children[static_cast<std::size_t>(i)] == child)
            return i;
    }
    return -1;
}

bool CustomReorderableListView::eventFilter(QObject* watched, QEvent* event) {
    const int position = positionOf(watched);
    // Separators and unknown objects start no drag.
    if (position < 0 || position % 2 != 0)
        return QWidget::eventFilter(watched, event);
    auto* child = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = position;
            // Kept in the list's coordinates, so that later moves can be compared with it. The
            // press itself still goes on to the item.
            m_pressAt = child->mapTo(this, mouse->position().toPoint());
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_pressed != position || !(mouse->buttons() & Qt::LeftButton))
            break;
        const QPoint at = child->mapTo(this, mouse->position().toPoint());
        // Until the pointer has travelled the platform's drag distance, the gesture may still be a
        // click.
        if (!m_proxy && (at - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            // The item's own painting only: what lies under it stays the list's.
            const qreal ratio = child->devicePixelRatioF();
            // Allocated in device pixels: a 300 by 60 item at ratio 2 needs 600 by 120, or the
            // snapshot would look blurred.
            QPixmap snapshot(child->size() * ratio);
            snapshot.setDevicePixelRatio(ratio);
            snapshot.fill(Qt::transparent);
            child->render(&snapshot, QPoint(), QRegion(), QWidget::DrawChildren);
            auto* picture = new QLabel;
            picture->setPixmap(snapshot);
            QWidget* proxy = m_proxyDecorator ? m_proxyDecorator(picture, position / 2) : picture;
            proxy->setParent(this);
            proxy->setAttribute(Qt::WA_TransparentForMouseEvents);
            proxy->resize(child->size());
            proxy->show();
            proxy->raise();
            m_proxy = proxy;
            // The item leaves its place empty while it travels.
            QSizePolicy policy = child->sizePolicy();
            // Without the retained size the layout would close the gap, and the positions
            // insertionAt() measures would shift.
            policy.setRetainSizeWhenHidden(true);
            child->setSizePolicy(policy);
            m_dragged = child;
            // Queued, so the item is not hidden in the middle of handling its own mouse event.
            QMetaObject::invokeMethod(child, &QWidget::hide, Qt::QueuedConnection);
        }
        // The snapshot moves vertically and keeps the grabbed point under the pointer: an item at
        // y = 100 pressed at 110 is drawn at 140 when the pointer reaches 150.
        if (m_proxy)
            m_proxy->move(0, child->y() + at.y() - m_pressAt.y());
        return m_proxy != nullptr;
    }
    case QEvent::MouseButtonRelease: {
        if (m_pressed != position)
            break;
        const int from = m_pressed;
        // Cleared before the test for a drag, so a plain click also ends the press, and its
        // release goes on to the item.
        m_pressed = -1;
        if (!m_proxy)
            break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int to = insertionAt(child->mapTo(this, mouse->position().toPoint()).y());
        m_proxy->deleteLater();
        m_proxy = nullptr;
        if (m_dragged)
            m_dragged->show();
        m_dragged = nullptr;
        // The callback comes last, when the snapshot is dismissed, the item is visible again and
        // the drag state is cleared.
        reorder(from, to);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zanth
