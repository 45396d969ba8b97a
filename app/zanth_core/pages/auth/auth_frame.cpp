#include "auth_frame.h"

#include "zanth_common/ui/kit/left_illustration_wrap.h"

#include <QVBoxLayout>

namespace zanth {

AuthFrame::AuthFrame(KitContext& kit, const QString& name, QWidget* content, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_name(name), m_content(content) {
    setObjectName(name);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, qcolor(kit.theme().colors().scaffoldBackground));
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    m_content->setObjectName(name + QStringLiteral("_minPhone"));
}

void AuthFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    choose();
}

void AuthFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    choose();
}

void AuthFrame::choose() {
    const QWidget* top = window();
    const bool wide = (top ? top->width() : width()) >= kWideWindow;
    if (m_chosen && wide == m_wide)
        return;
    m_chosen = true;
    m_wide = wide;
    auto* box = static_cast<QVBoxLayout*>(layout());
    if (wide) {
        box->removeWidget(m_content);
        m_content->setObjectName(m_name + QStringLiteral("_tablet"));
        m_wrap = new LeftIllustrationWrap(m_kit, m_content, this);
        box->addWidget(m_wrap);
        m_wrap->show();
    } else if (m_wrap) {
        m_content->setParent(this);
        m_content->setObjectName(m_name + QStringLiteral("_minPhone"));
        box->addWidget(m_content);
        m_content->show();
        delete m_wrap;
        m_wrap = nullptr;
    }
    Q_EMIT layoutChanged(wide);
}

} // namespace zanth
