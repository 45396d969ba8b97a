#include "zanth_page.h"

#include "will_pop_scope_wrapper.h"

#include <QResizeEvent>

#include <utility>

namespace zanth {

ZanthPage::ZanthPage(RouterPage page, ScreenBuilder build, QWidget* parent)
    : QWidget(parent), m_page(std::move(page)), m_build(std::move(build)) {
    setObjectName(QStringLiteral("page:") + name());
    if (m_page.flags.withBackHandler && !m_page.isShell) {
        m_wrapper = new WillPopScopeWrapper(nullptr, false, this);
        m_wrapper->setInsideShell(m_page.navigator == NavigatorKind::workspace);
        m_content = m_wrapper;
    }
    if (isTransparent())
        setAttribute(Qt::WA_TranslucentBackground);
}

ZanthPage::ZanthPage(RouterPage page, QWidget* screen, QWidget* parent)
    : ZanthPage(std::move(page), ScreenBuilder([screen] { return screen; }), parent) {
    build();
}

QWidget* ZanthPage::screen() {
    build();
    return m_screen;
}

void ZanthPage::build() {
    if (!m_build)
        return;
    const ScreenBuilder make = std::exchange(m_build, {});
    QWidget* screen = make();
    m_screen = screen;
    if (!screen)
        return;
    if (m_wrapper)
        m_wrapper->setChild(screen);
    else
        m_content = screen;
    if (!m_wrapper)
        screen->setParent(this);
    placeContent();
    screen->show();
    if (auto onBuilt = std::exchange(m_onBuilt, {}))
        onBuilt(this);
}

void ZanthPage::showEvent(QShowEvent* event) {
    build();
    QWidget::showEvent(event);
}

void ZanthPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeContent();
}

void ZanthPage::placeContent() {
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
