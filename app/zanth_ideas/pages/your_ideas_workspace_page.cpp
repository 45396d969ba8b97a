/*
 * Holds the three tabs of the workspace in a stack above a bottom navigation bar. The selected
 * index lives in the shared state: a tap on the bar only reports to the state, and the binding to
 * that index then switches the stack and remakes the bar. A theme change remakes the bar as well.
 */
#include "zanth_ideas/pages/your_ideas_workspace_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/custom_bottom_navigation_bar.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/ideas_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_ideas/pages/your_ideas_filtered_page.h"
#include "zanth_ideas/pages/your_ideas_main_page.h"
#include "zanth_ideas/pages/your_ideas_vote_pages.h"
#include "zanth_ideas/stores/your_ideas_state.h"

#include <QApplication>
#include <QTimer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zanth::ideas {

YourIdeasWorkspacePage::YourIdeasWorkspacePage(YourIdeasPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("YourIdeas__workspace"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_stack = new QStackedWidget(this);
    m_main = new YourIdeasMainPage(m_context, m_stack);
    m_filtered = new YourIdeasFilteredPage(m_context, m_stack);
    m_stack->addWidget(m_main);
    m_stack->addWidget(m_filtered);
    // A copy, so the fallbacks below fill gaps for the voting tab without altering the page's own
    // context.
    YourIdeasVotingContext voting = m_context.voting;
    if (!voting.kit)
        voting.kit = m_context.kit;
    if (!voting.ideasState) {
        // Captures the pointer itself and not this, so the function does not depend on the page.
        YourIdeasState* held = m_context.state;
        voting.ideasState = [held] { return held; };
    }
    if (!voting.openFaq)
        voting.openFaq = m_context.openFaq;
    // Third in the stack. The order of adding has to match the bar's items and the state's
    // indexes: 0 main, 1 filtered, 2 voting.
    m_stack->addWidget(new YourIdeasVotingPage(std::move(voting), m_stack));
    layout->addWidget(m_stack, 1);
    YourIdeasState* state = m_context.state;
    bind(this, state->bindableSelectedTabIndex(), [this](int index) {
        // Anything but 1 and 2 opens the main tab: 2 stays 2, while 3 or -1 becomes 0.
        const int shown = index == 1 || index == 2 ? index : 0;
        m_stack->setCurrentIndex(shown);
        // Made anew once the tap that chose the tab has returned, never inside it.
        if (!m_bar)
            return rebuildBar(shown);
        // The index is read when the timer fires, so after two quick switches both calls draw the
        // tab that is really shown.
        QTimer::singleShot(0, this, [this] { rebuildBar(m_stack->currentIndex()); });
    });
    // The unselected items' colour is the theme's: the bar is made anew after a switch.
    connectThemeSwitch();
}

void YourIdeasWorkspacePage::connectThemeSwitch() {
    followTheme(*m_context.kit, this, [this](const ZanthTheme&) {
        // Before the first bar exists there is nothing to recolour; the binding builds it with the
        // current theme.
        if (m_bar)
            QTimer::singleShot(0, this, [this] { rebuildBar(m_stack->currentIndex()); });
    });
}

void YourIdeasWorkspacePage::rebuildBar(int selected) {
    // Must be made before the old bar is deleted, as it is given that bar, and is used again at
    // the end to restore the focus to the selected item.
    const FocusAcrossRebuild keyboard(m_bar);
    // Deleted at once, which also takes it out of the layout, so two bars never stand there
    // together. This is why the function must not run inside a tap on the bar.
    delete m_bar;
    KitContext& kit = *m_context.kit;
    CustomBottomNavigationBar::Settings settings;
    settings.selectedIndex = selected;
    settings.items = {{QStringLiteral("Главный"), char32_t(0xE810)},
                      {QStringLiteral("Все идеи"), char32_t(0xE95D)},
                      {QStringLiteral("Голосование"), char32_t(0xE87E)}}; // the outlined heart
    settings.selectedColour = qcolor(kit.theme().pick(kIdeasStyle.barSelected));
    settings.unselectedColour = qcolor(kit.theme().pick(kIdeasStyle.barUnselected));
    YourIdeasState* state = m_context.state;
    settings.onTap = [state](int index) { state->handleTabIndexChanging(index); };
    m_bar = new CustomBottomNavigationBar(kit, settings, this);
    m_bar->setObjectName(QStringLiteral("YourIdeasBottomBar"));
    for (int i = 0; i < m_bar->itemCount(); ++i)
        if (InkSurface* item = m_bar->item(i)) {
            item->setObjectName(QStringLiteral("YourIdeasBottomBar-%1").arg(i));
            item->setAccessibleName(m_bar->itemLabel(i));
        }
    // Added last, below the stack, whose stretch of 1 gives it the spare height.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_bar);
    keyboard.restoreTo(m_bar->item(selected));
}

} // namespace zanth::ideas
