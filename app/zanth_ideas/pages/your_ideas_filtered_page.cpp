/*
 * Builds a page of idea cards on top of a state object and turns taps, typing and scrolling into
 * calls on that state. The state owns the filters, the rows and the loading flags; the page reads
 * them again whenever a bound value changes. Filter and tab index changes go through scheduleTabs
 * to rebuildTabs, while loading and error changes go through showRows, which sets the list's
 * status and then queues the error dialog. Loads and dialogs run as coroutines started with spawn.
 * The bindings come last in the constructor because their callbacks use the tabs' layout, the list
 * and the create button.
 */
#include "your_ideas_filtered_page.h"

#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_floating_action_button.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_paged_list.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/kit/zanth_rounded_tab_bar.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_ideas/stores/your_ideas_state.h"
#include "zanth_ideas/ui/centered_box.h"
#include "zanth_ideas/ui/idea_card.h"
#include "zanth_ideas/ui/your_ideas_faq_button.h"
#include "zanth_ideas/ui/your_ideas_filter_sheet.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::ideas {

namespace {
constexpr char32_t kFilterGlyph = 59509;
constexpr char32_t kCreateGlyph = 59425;
} // namespace

// The limit counts QString units without the dots: a title of 30 comes back unchanged, one of 31
// comes back as 30 plus three dots, 33 in all.
QString YourIdeasFilteredPage::tabLabel(const QString& title) {
    return title.size() > 30 ? title.left(30) + QStringLiteral("...") : title;
}

// The kit and the state in the context are dereferenced without a check, so both must be set. Many
// callbacks below capture the filtered state by reference, so it has to outlive the page.
YourIdeasFilteredPage::YourIdeasFilteredPage(YourIdeasPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("YourIdeasFilteredPage"));
    KitContext& kit = *m_context.kit;
    YourIdeasFilteredState& state = m_context.state->filteredState();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Все идеи");
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    bar.actions = {yourIdeasFaqButton(kit, m_context.openFaq)};
    layout->addWidget(new ZanthAppBar(kit, bar, this));

    auto* header = new QWidget(this);
    // The fixed vertical policy keeps the header at its own height, so the body, added with
    // stretch 1, takes the rest of the page.
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 12, 16, 8);
    headerColumn->setSpacing(12);
    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    // Starts from the text the state already holds, so a page made again shows the query in effect
    // and not a blank field.
    m_searchText = new TextEditingController(state.searchController().text(), this);
    mirrorSearchText(this, *m_searchText, state.searchController());
    SearchInput::Settings search;
    search.hint = QStringLiteral("Поиск по идеям");
    search.semanticLabel = QStringLiteral("Поиск по идеям");
    search.maxLength = 100;
    // Focus moves from the field to the page before the search starts.
    search.onSearch = [this, &state] {
        setFocus();
        spawn(this, state.search(), "YourIdeasFilteredPage::search");
    };
    search.onClear = [this, &state] { spawn(this, state.clearSearch(), "YourIdeasFilteredPage::clearSearch"); };
    m_search = new SearchInput(kit, *m_searchText, search, header);
    m_search->setObjectName(QStringLiteral("YourIdeasSearch"));
    searchRow->addWidget(m_search, 1);
    ZanthIconButton::Settings filter;
    filter.icon = kFilterGlyph;
    filter.iconSize = 22;
    filter.size = 44;
    filter.tooltip = QStringLiteral("Фильтр");
    filter.greyBorder = true;
    filter.onTap = [this] { openFilter(); };
    m_filterButton = new ZanthIconButton(kit, filter, header);
    m_filterButton->setObjectName(QStringLiteral("YourIdeasFilterButton"));
    m_filterButton->setAccessibleName(QStringLiteral("Фильтр"));
    searchRow->addWidget(m_filterButton);
    headerColumn->addLayout(searchRow);
    // The tab bar gets a layout of its own, so rebuildTabs can swap the bar in place without
    // disturbing the search row above it.
    m_tabsBox = new QVBoxLayout;
    m_tabsBox->setContentsMargins(0, 0, 0, 0);
    headerColumn->addLayout(m_tabsBox);
    layout->addWidget(header);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    layout->addLayout(m_body, 1);

    // Same height and gap as the real cards, so the content does not jump when they replace the
    // placeholders.
    ZanthSkeletonCards::Settings cards;
    cards.count = 5;
    cards.cardHeight = IdeaCard::kHeight;
    cards.radius = 16;
    cards.spacing = IdeaCard::kGap;
    m_placeholders = new ZanthSkeletonCards(kit, cards);
    m_placeholders->setObjectName(QStringLiteral("YourIdeasPlaceholders"));
    m_placeholders->setAccessibleName(QStringLiteral("Загрузка"));
    m_placeholders->setContentsMargins(24, 8, 24, 0);
    ZanthEmptyResult::Settings empty;
    empty.title = QStringLiteral("Идей не найдено");
    empty.semanticLabel = QStringLiteral("Идей не найдено");
    auto* emptyView = new ZanthEmptyResult(kit, empty);
    emptyView->setObjectName(QStringLiteral("YourIdeasEmpty"));
    ZanthSkeletonCards::Settings one;
    one.count = 1;
    one.cardHeight = IdeaCard::kHeight;
    one.radius = 16;
    // The gap after the card is left out because the bottom margin of 12 set below supplies it.
    one.spacingAfterLast = false;
    auto* more = new ZanthSkeletonCards(kit, one);
    more->setObjectName(QStringLiteral("YourIdeasLoadingMore"));
    more->setAccessibleName(QStringLiteral("Загрузка"));
    more->setContentsMargins(24, 0, 24, 12);
    ZanthPagedList::Settings paging;
    paging.placeholders = m_placeholders;
    paging.empty = centeredBox(emptyView);
    paging.loadingRow = more;
    // Card height plus the bottom margin of 12 given to the loading row above; the two numbers
    // have to change together.
    paging.loadingRowHeight = IdeaCard::kHeight + 12;
    // Goes through a guard that drops the request while a load runs or a network error stands. The
    // retry below calls loadIdeas directly, since that guard would refuse it for the very error it
    // is meant to retry.
    paging.loadMore = [this] { maybeLoadMore(); };
    // The failed page again, the first or a further one: the list's own retry.
    paging.retry = [this, &state] { spawn(this, state.loadIdeas(), "YourIdeasFilteredPage::retry"); };
    m_paged = new ZanthPagedList(kit, paging, this);
    m_paged->setObjectName(QStringLiteral("YourIdeasPaged"));
    m_body->addWidget(m_paged, 1);

    m_list = m_paged->list();
    m_list->setObjectName(QStringLiteral("YourIdeasList"));
    m_list->setAccessibleName(QStringLiteral("Идеи"));
    // The gap is part of the row, so a card must leave it free when it paints or lays itself out
    // in the row.
    m_list->setRowHeight(IdeaCard::kHeight + IdeaCard::kGap);
    m_list->setModel(&state.model());
    // Shared by the tap on a card and by keyboard activation of a row. A null idea or an unset
    // callback makes it do nothing.
    auto open = [this](const IdeaPtr& idea) {
        if (idea && m_context.openIdea)
            m_context.openIdea(idea->id, idea);
    };
    auto estimate = [this](const IdeaPtr& idea) {
        if (idea && m_context.openEstimate)
            m_context.openEstimate(idea);
    };
    // The first function makes a card and the second fills a card for a row. The handlers are set
    // once at creation, so they take the idea as an argument and do not capture a row.
    m_list->setWidgetRows(
        [&kit, open, estimate](QWidget* parent) {
            auto* card = new IdeaCard(kit, parent);
            card->setOnTap(open);
            card->setOnEstimate(estimate);
            return card;
        },
        [this, &state](QWidget* widget, int row) {
            // A row past the model's end gives a null idea, and then canEstimate is not called.
            // The viewer is asked for at each fill, so a changed viewer reaches a card the next
            // time it is filled.
            const IdeaPtr idea = row < state.model().rowCount() ? state.model().item(row) : IdeaPtr();
            const IdeaViewer viewer = m_context.viewer ? m_context.viewer() : IdeaViewer{};
            static_cast<IdeaCard*>(widget)->setIdea(idea, idea && idea->canEstimate(viewer));
        });
    m_list->setKeyboardRows(true);
    connect(m_list, &VirtualList::rowActivated, this, [this, &state, open](int row) {
        if (row >= 0 && row < state.model().rowCount())
            open(state.model().item(row));
    });
    m_pull = m_paged->addPullToRefresh([&state] { return state.refresh(); }, qcolor(kit.theme().app().colorScheme.primary))
                 .value(0);

    // The button is a child of the page but in no layout, so it can float over the list;
    // placeCreateButton sets its position.
    m_create = new ZanthFloatingActionButton(kit, [create = m_context.createIdea] {
        if (create)
            create();
    }, kCreateGlyph, this);
    m_create->setObjectName(QStringLiteral("YourIdeasCreateButton"));
    if (InkSurface* surface = m_create->surface())
        surface->setAccessibleName(QStringLiteral("Создать идею"));

    // Built at once and not scheduled, so tabBar() is not null once the constructor returns.
    rebuildTabs();
    // The bar is made anew after the tap that changed it has returned: a tab never goes away
    // inside its own tap.
    bind(this, state.bindableFilters(), [this](const QList<YourIdeaFilter>&) { scheduleTabs(); });
    bind(this, state.bindableActiveTabIndex(), [this](int) { scheduleTabs(); });
    // These are the values showRows reads for the list's status. The current filter is among them
    // because its title is part of the error text.
    bindAll(this,
            {state.bindableRenderItemCount(), state.bindableIsFirstLoading(), state.bindableIsFirstLoadingError(),
             state.bindableHasNetworkError(), state.bindableIsLoading(), state.bindableCanLoadMore(),
             state.bindableCurrentFilter()},
            [this] { showRows(); });
    // A new filter is a new list, from its top.
    bind(this, state.bindableCurrentFilter(), [this](const YourIdeaFilter&) { m_list->verticalScrollBar()->setValue(0); });
}

// Joins several changes into one rebuild: if the filters and the active index both change in one
// turn of the event loop, the second call finds the flag set and returns. The timer is tied to the
// page, so it does not fire after the page is gone.
void YourIdeasFilteredPage::scheduleTabs() {
    if (m_tabsPending)
        return;
    m_tabsPending = true;
    QTimer::singleShot(0, this, [this] {
        // Lowered before the rebuild, so a change made during it can schedule another.
        m_tabsPending = false;
        rebuildTabs();
    });
}

void YourIdeasFilteredPage::rebuildTabs() {
    YourIdeasFilteredState& state = m_context.state->filteredState();
    // Made while the old bar still exists, because the next line deletes the widgets that may hold
    // the focus; restoreTo at the end hands it to the new selected tab.
    const FocusAcrossRebuild keyboard(m_tabs);
    delete m_tabs;
    ZanthRoundedTabBar::Settings settings;
    const QList<YourIdeaFilter> filters = state.filters();
    for (const YourIdeaFilter& filter : filters) {
        ZanthRoundedTabBarItem item;
        item.title = tabLabel(filter.title());
        // Only the custom filter can be removed; the tabs of presets get no remove action.
        if (filter.isCustom) {
            item.removable = true;
            item.onRemove = [&state] { state.removeCustomFilter(); };
        }
        settings.items << item;
    }
    settings.selectedIndex = state.activeTabIndex();
    // The filters are captured by value, so a tapped index refers to the tabs drawn in this bar
    // even if the state's list has changed and the rebuild is still pending.
    settings.onTap = [&state, filters](int index) {
        if (index >= 0 && index < filters.size())
            state.changeFilter(filters[index]);
    };
    m_tabs = new ZanthRoundedTabBar(*m_context.kit, settings, this);
    m_tabs->setObjectName(QStringLiteral("YourIdeasTabs"));
    for (int i = 0; i < m_tabs->itemCount(); ++i)
        if (ZanthClickable* item = m_tabs->item(i)) {
            item->setObjectName(QStringLiteral("YourIdeasTab-%1").arg(i));
            item->inkSurface()->setAccessibleName(settings.items[i].title);
        }
    m_tabsBox->addWidget(m_tabs);
    // Made anew after the list, the tabs would come last on Tab: they go back between the
    // filter button and the list, where they are drawn.
    QList<QWidget*> chain{m_filterButton->surface()};
    for (int i = 0; i < m_tabs->itemCount(); ++i)
        if (ZanthClickable* item = m_tabs->item(i))
            chain << item->inkSurface();
    chain << m_list;
    chainTabOrder(chain);
    const int selected = settings.selectedIndex;
    // With a negative index or no such tab, the focus is not restored.
    if (selected >= 0 && m_tabs->item(selected))
        keyboard.restoreTo(m_tabs->item(selected)->inkSurface());
}

void YourIdeasFilteredPage::showRows() {
    YourIdeasFilteredState& state = m_context.state->filteredState();
    // A failed first page and a failed later page are joined here, since the list's status has one
    // error field.
    const bool failed = state.isFirstLoadingError() || state.hasNetworkError();
    ZanthPagedList::Status status;
    status.isLoading = state.isFirstLoading() || state.isLoading();
    status.canLoadMore = state.canLoadMore();
    // Loading wins over an error: during a retry whose old error flag is still set, isLoading is
    // true and the error text stays empty.
    if (failed && !status.isLoading)
        status.error = QStringLiteral("Не удалось загрузить идеи по фильтру: ") + state.currentFilter().title();
    m_paged->setStatus(status);
    placeCreateButton();
    // Runs in the next turn of the event loop and reads the state afresh, so an error cleared in
    // the meantime opens no dialog.
    QTimer::singleShot(0, this, [this] { maybeShowError(); });
}

QWidget* YourIdeasFilteredPage::stateRow() const {
    switch (m_paged->face()) {
    case ZanthPagedList::Face::error:
        return m_paged->errorArea();
    case ZanthPagedList::Face::empty:
        return m_paged->emptyArea();
    default:
        return nullptr;
    }
}

QWidget* YourIdeasFilteredPage::moreRow() const {
    return m_list->isEndRowShown() ? m_list->endRow() : nullptr;
}

void YourIdeasFilteredPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCreateButton();
}

// Keeps the button 24 from the right and bottom edges and above its siblings. With a side of 56, a
// page 400 wide would put it at x = 320. It runs on each resize because no layout moves it.
void YourIdeasFilteredPage::placeCreateButton() {
    m_create->raise();
    m_create->move(width() - ZanthFloatingActionButton::side - 24, height() - ZanthFloatingActionButton::side - 24);
}

void YourIdeasFilteredPage::maybeLoadMore() {
    YourIdeasFilteredState& state = m_context.state->filteredState();
    // The network error check keeps scrolling alone from asking for a failed page over and over;
    // loading goes on once the error is cleared.
    if (!state.canLoadMore() || state.isLoading() || state.hasNetworkError())
        return;
    spawn(this, state.loadIdeas(), "YourIdeasFilteredPage::loadIdeas");
}

// A first page's error is left to the list, which shows it in place of the cards. showRows may
// queue this several times for one error, and m_dialogShowing lets only the first call through.
void YourIdeasFilteredPage::maybeShowError() {
    YourIdeasFilteredState& state = m_context.state->filteredState();
    // A failed later page: once per error, and closing the dialog clears it.
    if (m_dialogShowing || !state.hasNetworkError() || state.isFirstLoadingError() || !m_context.showError)
        return;
    m_dialogShowing = true;
    // The page may be destroyed while the dialog is open, so the coroutine checks this pointer
    // before it touches the page or the store.
    QPointer<YourIdeasFilteredPage> self(this);
    YourIdeasFilteredState* store = &state;
    // The error and request id are copied now, so the dialog keeps this failure's details. The
    // captures live in the closure and not in the coroutine's frame, so the lambda itself is
    // handed to spawn uncalled.
    spawn(this, [self, store, show = m_context.showError, error = state.error(),
                 requestId = state.requestId()]() -> QCoro::Task<void> {
        auto showing = show(error, requestId);
        co_await std::move(showing);
        if (!self)
            co_return;
        self->m_dialogShowing = false;
        store->clearError();
    }, "YourIdeasFilteredPage::showError");
}

void YourIdeasFilteredPage::openFilter() {
    // Checked before the sheet is created: it is made without a parent and would have no one to
    // show it.
    if (m_sheetOpen || !m_context.showSheet)
        return;
    m_sheetOpen = true;
    auto* sheet = new YourIdeasFilterSheet(m_context, m_context.state->filteredState());
    QPointer<YourIdeasFilteredPage> self(this);
    spawn(this, [self, sheet, show = m_context.showSheet]() -> QCoro::Task<void> {
        auto showing = show(sheet);
        const QVariant result = co_await std::move(showing);
        if (!self)
            co_return;
        self->m_sheetOpen = false;
        // A result that holds no filter, such as an invalid QVariant, leaves the current one
        // alone. The page is not redrawn here; the constructor's bindings react to the state's
        // change.
        if (result.canConvert<YourIdeaFilter>())
            self->m_context.state->filteredState().setCustomFilter(result.value<YourIdeaFilter>());
    }, "YourIdeasFilteredPage::openFilter");
}

} // namespace zanth::ideas
