#include "left_column_messenger_wrap.h"

#include "logout_btn.h"
#include "zanth_common/router/placeholder_page.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QLinearGradient>
#include <QPainter>

namespace zanth {

LeftColumnMessengerWrap::LeftColumnMessengerWrap(KitContext& kit, QWidget* child, Hooks hooks,
                                                 QWidget* parent)
    : QWidget(parent), m_kit(kit), m_child(child) {
    setObjectName(QStringLiteral("leftColumnMessengerWrap"));
    m_title = themedText(
        kit, QStringLiteral("Брайтдеск"),
        [](const ZanthTheme& theme) {
            return theme.text(TextRole::headlineSmall).withColour(qcolor(theme.colors().accentText));
        },
        this);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    ZanthIconButton::Settings profile;
    profile.onTap = hooks.openProfile;
    profile.icon = 59427;
    profile.iconSize = 20;
    profile.tooltip = QStringLiteral("Профиль");
    m_profile = new ZanthIconButton(kit, profile, this);
    m_profile->setObjectName(QStringLiteral("appBarProfileBtn"));
    m_logout = new LogoutBtn(kit, hooks.logout, this);
    m_column = hooks.messengerPage ? hooks.messengerPage() : nullptr;
    if (!m_column)
        m_column = new PlaceholderPage(kit, QStringLiteral("Мессенджер"));
    m_column->setParent(this);
    m_column->setObjectName(QStringLiteral("messengerColumn"));
    if (m_child)
        m_child->setParent(this);
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

void LeftColumnMessengerWrap::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int bar = kAppBarHeight;
    m_title->setGeometry(kColumnWidth / 2, 0, std::max(0, width() - kColumnWidth), bar);
    m_title->setGeometry(0, (bar - m_title->heightForWidth(width())) / 2, width(),
                         m_title->heightForWidth(width()));
    const QSize profile = m_profile->sizeHint();
    m_profile->setGeometry(8, (bar - profile.height()) / 2, profile.width(), profile.height());
    const QSize logout = m_logout->sizeHint();
    m_logout->setGeometry(width() - 8 - logout.width(), (bar - logout.height()) / 2, logout.width(),
                          logout.height());
    const int bodyHeight = std::max(0, height() - bar);
    // One pixel of the column is its grey line.
    m_column->setGeometry(0, bar, kColumnWidth - 1, bodyHeight);
    if (m_child)
        m_child->setGeometry(kColumnWidth, bar, std::max(0, width() - kColumnWidth), bodyHeight);
    m_title->raise();
    m_profile->raise();
    m_logout->raise();
}

void LeftColumnMessengerWrap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ThemeColors& colors = m_kit.theme().colors();
    painter.fillRect(rect(), qcolor(colors.background));
    painter.fillRect(QRect(kColumnWidth - 1, kAppBarHeight, 1, height() - kAppBarHeight),
                     qcolor(colors.outline));
    // The app bar's shadow, drawn over the body's top edge.
    if (!m_kit.theme().isDark()) {
        QLinearGradient shadow(0, kAppBarHeight, 0, kAppBarHeight + 8);
        shadow.setColorAt(0, QColor(0, 0, 0, 28));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(QRect(0, kAppBarHeight, width(), 8), shadow);
    }
}

} // namespace zanth
