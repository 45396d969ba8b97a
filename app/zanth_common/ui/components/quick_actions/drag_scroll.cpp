/*
 * Turns drag events over an edge zone into start, stop and accept calls on a scroll state that
 * several zones can share. The hovered flag records that this zone accepted the current drag, and
 * leave and drop act on the state only when it is set.
 */
#include "drag_scroll.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace zanth {

DragScroll::DragScroll(QString mimeType, TypeScroll type, DragScrollStateLocal& state, QWidget* child,
                       QWidget* parent)
    : QWidget(parent), m_mimeType(std::move(mimeType)), m_type(type), m_state(&state), m_child(child) {
    setAcceptDrops(true);
    if (m_child)
        m_child->setParent(this);
}

QSize DragScroll::sizeHint() const {
    return m_child ? m_child->sizeHint() : QSize(0, 0);
}

void DragScroll::resizeEvent(QResizeEvent*) {
    if (m_child)
        m_child->setGeometry(rect());
}

void DragScroll::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_state || !event->mimeData() || !event->mimeData()->hasFormat(m_mimeType)) {
        event->ignore();
        return;
    }
    m_hovered = true;
    m_state->stopScroll();
    m_state->startScroll(m_type);
    event->acceptProposedAction();
}

void DragScroll::dragLeaveEvent(QDragLeaveEvent*) {
    // A leave without an accepted drag must not stop scrolling that another zone started.
    if (m_hovered && m_state)
        m_state->stopScroll();
    m_hovered = false;
}

void DragScroll::dropEvent(QDropEvent* event) {
    if (!m_hovered || !m_state) {
        event->ignore();
        return;
    }
    m_hovered = false;
    event->acceptProposedAction();
    // This stops the stepping too, so the drop needs no stopScroll() of its own.
    m_state->accept(this);
}

} // namespace zanth
