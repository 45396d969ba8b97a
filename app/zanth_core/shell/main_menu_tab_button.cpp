#include "main_menu_tab_button.h"

#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_badge_count.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/key_press.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QMouseEvent>

namespace zanth {

bool isMinimalSupportSreenWidth(int layoutWidth) {
    return layoutWidth <= 360;
}

namespace {

ZanthBadgeCount::Settings badgeOf(int count) {
    ZanthBadgeCount::Settings settings;
    settings.count = count;
    return settings;
}

} // namespace

QString MainMenuTabButton::title(Tabs tab) {
    switch (tab) {
    case Tabs::home:
        return QStringLiteral("Главный");
    case Tabs::chat:
        return QStringLiteral("Чаты");
    case Tabs::calendar:
        return QStringLiteral("Календарь");
    case Tabs::services:
        return QStringLiteral("Сервисы");
    case Tabs::contacts:
        return QStringLiteral("Контакты");
    }
    return {};
}

char32_t MainMenuTabButton::glyph(Tabs tab) {
    switch (tab) {
    case Tabs::home:
        return 59523;
    case Tabs::chat:
        return 59522;
    case Tabs::calendar:
        return 59512;
    case Tabs::services:
        return 59525;
    case Tabs::contacts:
        return 59526;
    }
    return 0;
}

MainMenuTabButton::MainMenuTabButton(KitContext& kit, WorkspaceState& workspace, Settings settings,
                                     QWidget* parent)
    : QWidget(parent), m_kit(kit), m_workspace(workspace), m_settings(std::move(settings)) {
    if (!m_settings.semanticLabel.isEmpty()) {
        setObjectName(m_settings.semanticLabel);
        setAccessibleName(m_settings.semanticLabel);
    }
    setToolTip(title(m_settings.tab));
    setCursor(Qt::PointingHandCursor);
    const double iconSize = m_settings.tab == Tabs::chat ? 22 : 24;
    m_icon = new GlyphIcon(ZanthTheme::iconFamily(), m_settings.icon.value_or(glyph(m_settings.tab)),
                           iconSize, Qt::black, this);
    TextStyle style = kit.theme().text(TextRole::labelSmall);
    m_title = new TextView(title(m_settings.tab), style, this);
    m_title->setMaxLines(1);
    m_title->setEllipsis(true);
    m_title->setAlignment(Qt::AlignHCenter);
    m_badge = new ZanthBadgeCount(kit, badgeOf(m_settings.count), this);
    m_badge->setVisible(m_settings.count > 0);
    // The rail is the way between the workspaces: a keyboard or a screen reader reaches every tab.
    KeyPress::attach(
        this,
        [this] {
            if (m_settings.onTap)
                m_settings.onTap();
        },
        QAccessible::PageTab, 12);
    bind(this, workspace.bindableCurrentTab(), [this](Tabs) { applyColour(); });
    connect(&kit, &KitContext::themeChanged, this, &MainMenuTabButton::applyColour);
    resize(sizeHint());
}

QColor MainMenuTabButton::colour() const {
    if (m_workspace.currentTab() == m_settings.tab)
        return qcolor(m_kit.theme().colors().accentText);
    return qcolor(m_kit.theme().pick(0xFF2E3234, 0xFFEBEDF0));
}

void MainMenuTabButton::applyColour() {
    const QColor c = colour();
    m_icon->setColour(c);
    TextStyle style = m_title->style();
    style.colour = c;
    m_title->setStyle(style);
}

void MainMenuTabButton::setCount(int count) {
    if (m_settings.count == count)
        return;
    m_settings.count = count;
    delete m_badge;
    m_badge = new ZanthBadgeCount(m_kit, badgeOf(count), this);
    m_badge->setVisible(count > 0);
    place();
}

void MainMenuTabButton::setLayoutWidth(int width) {
    if (m_layoutWidth == width)
        return;
    m_layoutWidth = width;
    updateGeometry();
    resize(sizeHint());
}

void MainMenuTabButton::place() {
    const QSize icon = m_icon->sizeHint();
    const int titleHeight = m_title->heightForWidth(width());
    const int total = icon.height() + 4 + titleHeight;
    const int top = std::max(0, (height() - total) / 2);
    m_icon->setGeometry((width() - icon.width()) / 2, top, icon.width(), icon.height());
    m_title->setGeometry(0, top + icon.height() + 4, width(), titleHeight);
    if (m_badge) {
        const QSize badge = m_badge->sizeHint();
        m_badge->setGeometry(m_icon->geometry().right() - badge.width() / 2, top - badge.height() / 2 + 2,
                             badge.width(), badge.height());
        m_badge->raise();
    }
}

void MainMenuTabButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void MainMenuTabButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_settings.onTap)
        m_settings.onTap();
    QWidget::mouseReleaseEvent(event);
}

} // namespace zanth
