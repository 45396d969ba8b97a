#include "main_menu_phone.h"

#include "main_menu_actions.h"
#include "main_menu_tab_button.h"
#include "zanth_common/stores/main_menu_state.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <QLinearGradient>
#include <QPainter>

#include <utility>

namespace zanth {

MainMenuPhone::MainMenuPhone(KitContext& kit, ZanthRouter& router, WorkspaceState& workspace,
                             MainMenuState* menu, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_menu(menu) {
    setObjectName(QStringLiteral("mainMenuPhone"));
    // Contacts stand before services here, unlike the rail.
    const QList<std::pair<Tabs, QString>> order = {
        {Tabs::home, QStringLiteral("@idMainMenuHomeBtn")},
        {Tabs::chat, QStringLiteral("@idMainMenuMessengerBtn")},
        {Tabs::calendar, QStringLiteral("@idMainMenuCalendarBtn")},
        {Tabs::contacts, QStringLiteral("@idMainMenuContactsBtn")},
        {Tabs::services, QStringLiteral("@idMainMenuServiceBtn")},
    };
    const QList<AppTab> tabs = shownTabs(workspace);
    for (const auto& [tab, label] : order) {
        if (!findTab(tabs, tab))
            continue;
        MainMenuTabButton::Settings settings;
        settings.tab = tab;
        settings.semanticLabel = label;
        settings.onTap = [this, &router, &workspace, tab] {
            if (m_menu && m_menu->animationValue() < 0.5)
                return;
            tapMainMenuTab(router, workspace, tab);
        };
        m_buttons << new MainMenuTabButton(kit, workspace, settings, this);
    }
    if (menu)
        bind(this, menu->bindableAnimationValue(), [this, built = false](double) mutable {
            // The bar was laid out for the value it was built at.
            if (!std::exchange(built, true))
                return;
            updateGeometry();
            relayout();
        });
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

int MainMenuPhone::shownHeight() const {
    const double v = m_menu ? m_menu->animationValue() : 1.0;
    // From the bottom inset (none on the desktop) to the full height.
    return static_cast<int>(std::lround(v * (kBarHeight + kBottomPadding)));
}

QSize MainMenuPhone::sizeHint() const {
    return m_built ? QSize(360, shownHeight()) : QSize(0, 0);
}

void MainMenuPhone::setChatCount(int count) {
    for (MainMenuTabButton* button : m_buttons)
        if (button->tab() == Tabs::chat)
            button->setCount(count);
}

void MainMenuPhone::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void MainMenuPhone::relayout() {
    const bool built = width() < 640;
    if (built != m_built) {
        m_built = built;
        updateGeometry();
    }
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_built || (m_menu && m_menu->animationValue() < 0.5));
    if (m_buttons.isEmpty())
        return;
    for (MainMenuTabButton* button : m_buttons) {
        button->setVisible(m_built);
        button->setLayoutWidth(width());
    }
    if (!m_built)
        return;
    // Evenly spaced in one row, above the bottom padding.
    const int side = m_buttons.constFirst()->side();
    const int gap = std::max(0, (width() - side * static_cast<int>(m_buttons.size())) /
                                    static_cast<int>(m_buttons.size() + 1));
    int x = gap;
    const int top = std::max(0, (height() - kBottomPadding - side) / 2);
    for (MainMenuTabButton* button : m_buttons) {
        button->setGeometry(x, top, side, side);
        x += side + gap;
    }
}

void MainMenuPhone::paintEvent(QPaintEvent*) {
    if (!m_built)
        return;
    QPainter painter(this);
    const double v = m_menu ? m_menu->animationValue() : 1.0;
    painter.setOpacity(v);
    QLinearGradient shadow(0, 0, 0, 6);
    shadow.setColorAt(0, QColor(0, 0, 0, 0));
    shadow.setColorAt(1, QColor(0, 0, 0, 24));
    painter.fillRect(QRect(0, 0, width(), 6), shadow);
    painter.fillRect(rect().adjusted(0, 4, 0, 0), qcolor(m_kit.theme().colors().background));
}

} // namespace zanth
