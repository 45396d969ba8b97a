#include "hidden_logs_button.h"

#include <QApplication>
#include <QMouseEvent>

namespace zanth {

HiddenLogsButton::HiddenLogsButton(QWidget* page, Hooks hooks)
    : QObject(page), m_page(page), m_hooks(std::move(hooks)) {
    // Children of the page take their presses first: the application's filter sees them all.
    qApp->installEventFilter(this);
    page->installEventFilter(this);
}

HiddenLogsButton::~HiddenLogsButton() {
    if (qApp)
        qApp->removeEventFilter(this);
}

bool HiddenLogsButton::eventFilter(QObject* watched, QEvent* event) {
    if (!m_page)
        return false;
    if (watched == m_page && event->type() == QEvent::Hide) {
        m_count = 0;
        return false;
    }
    // Qt delivers the second of two quick presses as a double click instead of a press: each is a
    // tap of its own.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !(widget == m_page || m_page->isAncestorOf(widget)) || !m_page->isVisible())
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (m_seenAny && mouse->timestamp() == m_lastTimestamp && mouse->globalPosition() == m_lastGlobal)
        return false;
    m_seenAny = true;
    m_lastTimestamp = mouse->timestamp();
    m_lastGlobal = mouse->globalPosition();
    const QPoint local = m_page->mapFromGlobal(mouse->globalPosition()).toPoint();
    if (QRect(0, 0, kSize, kSize).contains(local))
        press();
    return false;
}

void HiddenLogsButton::press() {
    if (m_hooks.isAllowed && !m_hooks.isAllowed()) {
        m_count = 0;
        return;
    }
    if (++m_count < kTaps)
        return;
    m_count = 0;
    if (m_hooks.open)
        m_hooks.open();
}

} // namespace zanth
