/*
 * Shows one tab page above a bottom bar and replaces both when the selected index in the shared
 * MotivationState changes. A tap on the bar only writes the new index to the state; the binding
 * made in the constructor then calls showTab, so taps and changes from elsewhere take the same
 * path. The layout holds the tab with all the spare height and the bar below it.
 */
#include "motivation_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/custom_bottom_navigation_bar.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/motivation_styles.h"
#include "zanth_motivation/stores/motivation_state.h"

#include <QVBoxLayout>

namespace zanth::motivation {

MotivationPage::MotivationPage(MotivationPagesContext context, int tabIndex, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("MotivationPage"));
    MotivationState& state = *m_context.state;
    // Entering the module again only switches the tab.
    if (state.isContentLoaded())
        state.changePageIndex(tabIndex);
    else
        state.initialize(tabIndex);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bind(this, state.bindableSelectedPageIndex(), [this](int index) { showTab(index); });
}

void MotivationPage::showTab(int index) {
    // m_shown starts at -1, so the first index builds a tab, while a repeated one keeps the page
    // with its scroll and contents.
    if (index == m_shown)
        return;
    m_shown = index;
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // The switch may have started in the old bar's own tap handler, so the old widgets are freed
    // from the event loop and not under a running call.
    if (m_tab)
        m_tab->deleteLater();
    if (m_bar)
        m_bar->deleteLater();
    switch (static_cast<MotivationTabs>(index)) {
    case MotivationTabs::market:
        m_tab = makeMarketTab(m_context, this);
        break;
    case MotivationTabs::profile:
        m_tab = makeProfileTab(m_context, this);
        break;
    // An index outside the enum lands on the campaigns too.
    case MotivationTabs::campaigns:
    default:
        m_tab = makeCampaignsTab(m_context, this);
        break;
    }
    layout->insertWidget(0, m_tab, 1);
    CustomBottomNavigationBar::Settings bar;
    bar.selectedIndex = index;
    bar.items = {{QStringLiteral("Кампании"), 0xE822}, {QStringLiteral("Ярмарка"), 0xE8F7}, {QStringLiteral("Профиль"), 0xE823}};
    MotivationState* state = m_context.state;
    bar.onTap = [state](int i) { state->changePageIndex(i); };
    m_bar = new CustomBottomNavigationBar(*m_context.kit, bar, this);
    m_bar->setObjectName(QStringLiteral("MotivationTabs"));
    for (int i = 0; i < m_bar->itemCount(); ++i) {
        if (InkSurface* item = m_bar->item(i)) {
            item->setObjectName(QStringLiteral("MotivationTab-%1").arg(i));
            item->setAccessibleName(m_bar->itemLabel(i));
        }
    }
    layout->addWidget(m_bar);
    m_tab->show();
}

} // namespace zanth::motivation
