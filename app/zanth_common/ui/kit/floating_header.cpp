#include "floating_header.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace zanth {

FloatingHeader::FloatingHeader(QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content ? content : new QWidget) {
    m_content->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(0);
}

void FloatingHeader::follow(QAbstractScrollArea* area) {
    disconnect(m_following);
    disconnect(m_ranging);
    m_area = area;
    m_rangeMoved = false;
    if (!area)
        return;
    QScrollBar* bar = area->verticalScrollBar();
    m_last = bar->value();
    m_following = connect(bar, &QScrollBar::valueChanged, this, &FloatingHeader::scrolledTo);
    // The header's own shrinking lengthens the list, whose range then pulls its value back at the
    // end: that move is no scroll of the user's and must not bring the header back.
    m_ranging = connect(bar, &QScrollBar::rangeChanged, this, [this] {
        m_rangeMoved = true;
        QTimer::singleShot(0, this, [this] {
            m_rangeMoved = false;
            if (m_area) {
                m_last = m_area->verticalScrollBar()->value();
                showWholeAtTop();
            }
        });
    });
    // Another area (the list's empty page, its error) starts where it stands: at its top, whole.
    showWholeAtTop();
}

void FloatingHeader::showWholeAtTop() {
    if (!m_area || m_area->verticalScrollBar()->value() > m_area->verticalScrollBar()->minimum() || m_extent == m_full)
        return;
    m_extent = m_full;
    place();
}

void FloatingHeader::setFullHeight(int height) {
    height = std::max(0, height);
    if (height == m_full)
        return;
    const bool wholly = m_extent == m_full;
    m_full = height;
    m_extent = wholly ? m_full : std::min(m_extent, m_full);
    place();
}

void FloatingHeader::scrolledTo(int value) {
    if (m_rangeMoved) {
        m_last = value;
        // The range's move may still land at the top, where the header is whole.
        showWholeAtTop();
        return;
    }
    const int delta = value - m_last;
    m_last = value;
    // At the list's top it is always whole: nothing is left to scroll it back with.
    m_extent = value <= 0 ? m_full : std::clamp(m_extent - delta, 0, m_full);
    place();
}

void FloatingHeader::place() {
    if (height() != m_extent)
        setFixedHeight(m_extent);
    m_content->setGeometry(0, m_extent - m_full, width(), m_full);
}

void FloatingHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_content->setGeometry(0, m_extent - m_full, width(), m_full);
}

} // namespace zanth
