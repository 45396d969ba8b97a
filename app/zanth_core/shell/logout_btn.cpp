#include "logout_btn.h"

#include "zanth_common/ui/kit/zanth_icon_button.h"

namespace zanth {

LogoutBtn::LogoutBtn(KitContext& kit, std::function<void()> logout, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LogoutBtn"));
    ZanthIconButton::Settings settings;
    settings.onTap = std::move(logout);
    settings.icon = 59713;
    settings.iconSize = 20;
    settings.padding = QMargins(8, 8, 8, 8);
    settings.semanticLabel = QStringLiteral("@idAuthLogOutBtn");
    settings.tooltip = QStringLiteral("Выйти");
    m_button = new ZanthIconButton(kit, settings, this);
}

QSize LogoutBtn::sizeHint() const {
    return m_button->sizeHint();
}

void LogoutBtn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_button->setGeometry(rect());
}

} // namespace zanth
