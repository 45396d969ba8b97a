/*
 * Shows the favourites as a tab bar over a stack of lists, one FavoritesTabView for each tab of
 * the store. A view follows its source's loading flag and count, and picks placeholders, the empty
 * result or cards from them. The page connects the bar, the stack and the route, and turns a
 * source's network error into a dialog. Bar, views, stack and store tabs share one order, so a
 * single index addresses them all. The lists start loading at the end of the page's constructor,
 * when the views and error watches exist.
 */
#include "favorites_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_profile/favorites/ui/expo_event_short_view_skeleton.h"

#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::profile {

namespace {


ZanthSkeletonCards* skeletonCards(KitContext& kit, int count, double height, QWidget* parent) {
    ZanthSkeletonCards::Settings cards;
    cards.count = count;
    cards.cardHeight = height;
    cards.radius = 16;
    cards.spacing = 12;
    auto* skeletons = new ZanthSkeletonCards(kit, cards, parent);
    skeletons->setAccessibleName(QStringLiteral("Загрузка"));
    return skeletons;
}

} // namespace

FavoritesTabView::FavoritesTabView(KitContext& kit, FavoritesTab tab, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_tab(std::move(tab)) {
    setObjectName(QStringLiteral("FavoritesTab-") + m_tab.key);
    m_stack = new QStackedLayout(this);
    // The pages join the stack in the order of Shows, placeholders, empty result, list, because
    // update() uses the enum's value as the stack index.
    m_stack->addWidget(makePlaceholders(this));
    ZanthEmptyResult::Settings empty;
    empty.title = m_tab.emptyText;
    auto* emptyView = new ZanthEmptyResult(kit, empty, nullptr);
    emptyView->setObjectName(QStringLiteral("FavoritesEmpty"));
    emptyView->setAccessibleName(m_tab.emptyText);
    emptyView->setContentsMargins(24, 0, 24, 0);
    auto* emptyArea = layout::transparentScrollArea(emptyView, this);
    m_stack->addWidget(emptyArea);
    auto* list = new QWidget();
    m_column = new QVBoxLayout(list);
    m_column->setContentsMargins(0, 16, 0, 24);
    m_column->setSpacing(0);
    m_more = m_tab.key == QLatin1String("events") ? static_cast<QWidget*>(new ExpoEventShortViewSkeleton(kit, list))
                                                   : skeletonCards(kit, 1, 156, list);
    m_more->setContentsMargins(24, 8, 24, 8);
    m_column->addWidget(m_more);
    // Placeholder and stretch stay at the end of the column; cards are inserted ahead of them.
    m_column->addStretch();
    auto* listArea = layout::transparentScrollArea(list, this);
    m_stack->addWidget(listArea);
    std::shared_ptr<FavoritesTabSource> source = m_tab.source;
    const QColor spinner = qcolor(kit.theme().colors().brandGreen);
    // The callback holds the shared pointer itself, so the source stays alive as long as a pull
    // can still call it.
    const auto refresh = [source]() { return source->refresh(); };
    auto* emptyPull = new PullToRefresh(emptyArea, refresh, spinner);
    auto* listPull = new PullToRefresh(listArea, refresh, spinner);
    // The empty area and the list area are separate scroll areas, so both pulls are given the same
    // gesture object to work from when the stack switches between them.
    auto gesture = std::make_shared<PullToRefresh::WheelGesture>();
    emptyPull->shareWheelGesture(gesture);
    listPull->shareWheelGesture(gesture);
    bindAll(this, {source->bindableLoading(), source->bindableCount()}, [this] { update(); });
    // Sets the first state from the source's present values, without waiting for a change.
    update();
}

QWidget* FavoritesTabView::makePlaceholders(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 24, 24, 24);
    if (m_tab.key == QLatin1String("events")) {
        // The event skeleton brings its own side margins of 24, so the column drops its own.
        column->setContentsMargins(0, 16, 0, 0);
        for (int i = 0; i < 4; ++i)
            column->addWidget(new ExpoEventShortViewSkeleton(m_kit, holder));
    } else if (m_tab.key == QLatin1String("stories")) {
        column->addWidget(skeletonCards(m_kit, 4, 100, holder));
    } else if (m_tab.key == QLatin1String("discounts")) {
        column->addWidget(skeletonCards(m_kit, 5, 156, holder));
    } else {
        column->addWidget(skeletonCards(m_kit, 3, 120, holder));
    }
    column->addStretch();
    return holder;
}

// Leaves out cards that were deleted elsewhere, so an index here need not match the source's.
QList<QWidget*> FavoritesTabView::cards() const {
    QList<QWidget*> shown;
    for (const auto& card : m_cards) {
        if (card)
            shown << card.data();
    }
    return shown;
}

void FavoritesTabView::update() {
    FavoritesTabSource& source = *m_tab.source;
    // A negative count is treated as an empty list.
    const int count = std::max(0, source.bindableCount().value());
    const bool loading = source.bindableLoading().value();
    // Cards are remade from the first one when their number differs from the count. While the two
    // match, a notification keeps the present widgets.
    if (count != m_cards.size()) {
        for (const auto& card : m_cards)
            delete card.data();
        m_cards.clear();
        for (int i = 0; i < count; ++i) {
            QWidget* card = source.makeCard(i, m_column->parentWidget());
            if (!card)
                continue;
            // With cards 0 to i - 1 in place, index i falls right before the placeholder.
            m_column->insertWidget(i, card);
            m_cards << card;
        }
    }
    m_more->setVisible(loading && count > 0);
    // Cards win over loading: count 12 during a load shows the list with the placeholder under it,
    // count 0 during a load shows the placeholders, and count 0 without one the empty result.
    m_shows = count > 0 ? Shows::list : loading ? Shows::loading : Shows::empty;
    m_stack->setCurrentIndex(static_cast<int>(m_shows));
}

FavoritesPage::FavoritesPage(FavoritesPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("FavoritesPage"));
    // The context's kit is dereferenced at once, so it must be set.
    KitContext& kit = *m_context.kit;
    m_state = new FavoritesPageStateLocal(m_context.tabs, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Избранное");
    layout->addWidget(new ZanthAppBar(kit, bar, this));
    // A missing or unknown tab key opens the first tab.
    m_index = m_state->indexOf(m_context.tabKey);
    ZanthTabBar::Settings tabs;
    for (const FavoritesTab& tab : m_state->tabs())
        tabs.titles << tab.title;
    tabs.selectedIndex = m_index;
    tabs.onTap = [this](int index) { selectTab(index); };
    tabs.padding = QMargins(16, 0, 16, 0);
    m_tabBar = new ZanthTabBar(kit, tabs, this);
    m_tabBar->setObjectName(QStringLiteral("@idTabBarIndex"));
    for (int i = 0; i < m_tabBar->tabCount(); ++i) {
        if (InkSurface* surface = m_tabBar->tab(i)) {
            surface->setObjectName(QStringLiteral("@idTabBarBtn"));
            surface->setAccessibleName(tabs.titles[i]);
        }
    }
    auto* header = new QWidget(this);
    header->setFixedHeight(56);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(m_tabBar);
    layout->addWidget(header);
    m_pages = new QStackedLayout();
    for (const FavoritesTab& tab : m_state->tabs()) {
        auto* view = new FavoritesTabView(kit, tab, this);
        m_views << view;
        m_pages->addWidget(view);
        // Watched before initialize() below, so a failure of the first load is noticed too.
        watchErrors(tab);
    }
    layout->addLayout(m_pages, 1);
    m_pages->setCurrentIndex(m_index);
    m_state->initialize();
}

FavoritesPage::~FavoritesPage() {
    // The store is a child of the page, and children are deleted only after this body has run, so
    // it is still valid here.
    m_state->dispose();
}

void FavoritesPage::selectTab(int index) {
    if (index < 0 || index >= m_views.size() || index == m_index)
        return;
    // Stored before the bar and the stack are told, so a nested call with the same index returns
    // at once. The route is replaced last, and only on a real change.
    m_index = index;
    m_tabBar->setSelectedIndex(index);
    m_pages->setCurrentIndex(index);
    if (m_context.replaceTab)
        m_context.replaceTab(m_state->tabs()[index].key);
}

void FavoritesPage::watchErrors(const FavoritesTab& tab) {
    std::shared_ptr<FavoritesTabSource> source = tab.source;
    QPointer<FavoritesPage> self(this);
    bind(this, source->bindableHasNetworkError(), [self, source](bool failed) {
        if (!failed)
            return;
        // Puts the dialog off to the next turn of the event loop and then checks the flag again,
        // as the error may be cleared by then. With the page as the timer's context, the call is
        // dropped if the page is deleted first.
        QTimer::singleShot(0, self, [self, source] {
            if (!self || !source->bindableHasNetworkError().value() || !self->m_context.showError)
                return;
            // Text and request id are copied now, so the dialog keeps this failure's details even
            // if the source changes while it is open.
            spawn(self, [source, show = self->m_context.showError, error = source->error(),
                         requestId = source->requestId()]() -> QCoro::Task<void> {
                auto showing = show(error, requestId);
                co_await std::move(showing);
                // Runs after the dialog has closed, so the error stays set while the user reads
                // it.
                source->clearError();
            }, "FavoritesPage: error dialog");
        });
    });
}

} // namespace zanth::profile
