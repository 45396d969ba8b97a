#include "main_menu_tablet.h"

#include "main_menu_actions.h"
#include "main_menu_tab_button.h"
#include "zanth_common/stores/main_menu_state.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <QPainter>

namespace zanth {

MainMenuTablet::MainMenuTablet(KitContext& kit, ZanthRouter& router, WorkspaceState& workspace,
                               QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("mainMenuTablet"));
    const QList<AppTab> tabs = shownTabs(workspace);
    // Services stand before contacts here, unlike the phone bar.
    const QList<std::pair<Tabs, QString>> order = {
        {Tabs::home, QStringLiteral("@idMainMenuHomeBtn")},
        {Tabs::chat, QStringLiteral("@idMainMenuMessengerBtn")},
        {Tabs::calendar, QStringLiteral("@idMainMenuCalendarBtn")},
        {Tabs::services, QStringLiteral("@idMainMenuServiceBtn")},
        {Tabs::contacts, QStringLiteral("@idMainMenuContactsBtn")},
    };
    for (const auto& [tab, label] : order) {
        if (!findTab(tabs, tab))
            continue;
        MainMenuTabButton::Settings settings;
        settings.tab = tab;
        if (tab == Tabs::calendar)
            settings.icon = 59718;
        settings.semanticLabel = label;
        settings.onTap = [&router, &workspace, tab] { tapRailTab(router, workspace, tab); };
        auto* button = new MainMenuTabButton(kit, workspace, settings, this);
        // Found by its label, read out by its title.
        button->setAccessibleName(MainMenuTabButton::title(tab));
        m_buttons << button;
    }
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

void MainMenuTablet::setChatCount(int count) {
    for (MainMenuTabButton* button : m_buttons)
        if (button->tab() == Tabs::chat)
            button->setCount(count);
}

void MainMenuTablet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    int y = 10;
    for (MainMenuTabButton* button : m_buttons) {
        const int side = button->side();
        button->setGeometry((width() - side) / 2, y, side, side);
        y += side;
    }
}

void MainMenuTablet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(m_kit.theme().colors().background));
    if (!m_kit.theme().isDark()) {
        painter.setPen(QColor(0, 0, 0, 20));
        painter.drawLine(width() - 1, 0, width() - 1, height());
    }
}

AppWrapTablet::AppWrapTablet(KitContext& kit, ZanthRouter& router, WorkspaceState& workspace,
                             MainMenuState& menu, QWidget* child, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_menu(menu), m_child(child) {
    setObjectName(QStringLiteral("appWrapTablet"));
    m_rail = new MainMenuTablet(kit, router, workspace, this);
    if (m_child)
        m_child->setParent(this);
    bind(this, menu.bindableIsViewMainMenuTablet(), [this](bool) { relayout(); });
}

void AppWrapTablet::relayout() {
    const bool rail = m_menu.isViewMainMenuTablet();
    m_rail->setVisible(rail);
    m_rail->setGeometry(0, 0, MainMenuTablet::kWidth, height());
    // A child taken into another frame is that frame's to place: a late resize of this one (a
    // frame on its way out) must not squeeze it.
    if (m_child && m_child->parentWidget() == this)
        m_child->setGeometry(
            rail ? QRect(MainMenuTablet::kWidth, 0, std::max(0, width() - MainMenuTablet::kWidth), height())
                 : rect());
}

void AppWrapTablet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void AppWrapTablet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(m_kit.theme().colors().background));
}

} // namespace zanth
