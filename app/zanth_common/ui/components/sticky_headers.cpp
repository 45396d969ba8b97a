#include "sticky_headers.h"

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
    QWidget* content = m_area->widget();
    return content && header ? header->mapTo(content, QPoint(0, 0)).y() : 0;
}

void StickyHeaders::relayout() {
    if (QWidget* content = m_area->widget(); content && content->layout())
        content->layout()->activate();
    const int top = m_area->verticalScrollBar()->value();
    int index = -1;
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
    if (index != m_pinnedIndex || !m_pinned) {
        delete m_pinned;
        m_pinned = m_makePinned ? m_makePinned(m_headers.at(index), m_area->viewport()) : nullptr;
        m_pinnedIndex = index;
        if (!m_pinned)
            return;
    }
    const int height = m_headers.at(index)->height();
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
    return false;
}

} // namespace zanth
