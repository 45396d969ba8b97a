#include "zanth_page.h"

#include "will_pop_scope_wrapper.h"

#include <QResizeEvent>

namespace zanth {

ZanthPage::ZanthPage(RouterPage page, QWidget* screen, QWidget* parent)
    : QWidget(parent), m_page(std::move(page)), m_screen(screen) {
    setObjectName(QStringLiteral("page:") + name());
    QWidget* content = screen;
    if (screen && m_page.flags.withBackHandler && !m_page.isShell) {
        m_wrapper = new WillPopScopeWrapper(screen, false, this);
        m_wrapper->setInsideShell(m_page.navigator == NavigatorKind::workspace);
        content = m_wrapper;
    }
    if (content)
        content->setParent(this);
    m_content = content;
    if (isTransparent())
        setAttribute(Qt::WA_TranslucentBackground);
}

void ZanthPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_content)
        return;
    if (isTransparent()) {
        // The popup's screen keeps its own size, at most the page's, in the middle.
        QSize size = m_content->sizeHint().boundedTo(this->size());
        if (!size.isValid() || size.isEmpty())
            size = this->size() * 0.9;
        QRect box(QPoint(), size);
        box.moveCenter(rect().center());
        m_content->setGeometry(box);
    } else {
        m_content->setGeometry(rect());
    }
}

} // namespace zanth
