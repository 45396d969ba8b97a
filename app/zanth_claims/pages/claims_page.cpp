/*
 * Shows the claims of one entry in status tabs and keeps the widgets in step with the claims
 * store. The constructor builds the widgets, points the store at the entry, starts a refresh and
 * binds to the store's properties; those bindings lead to showTab, which works out the page's look
 * afresh from the store and the selected tab. A tab tap goes through selectTab, which changes the
 * store's filter and fetches when needed, then calls showTab. Rows are numbered as in the selected
 * tab's model, so drafts hidden outside their own tab still count as rows.
 */
#include "claims_page.h"

#include "zanth_claims/stores/claims_state.h"
#include "zanth_claims/ui/claim_card.h"
#include "zanth_claims/ui/claim_skeleton.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_paged_list.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::claims {

QString tabTitle(ClaimFilterType tab) {
    switch (tab) {
    case ClaimFilterType::all:
        return QStringLiteral("Все");
    case ClaimFilterType::inWork:
        return QStringLiteral("В работе");
    case ClaimFilterType::draft:
        return QStringLiteral("Черновик");
    case ClaimFilterType::containsViruses:
        return QStringLiteral("Проверка не пройдена");
    case ClaimFilterType::check:
        return QStringLiteral("Идет проверка");
    case ClaimFilterType::completed:
        return QStringLiteral("Исполнена");
    }
    // Reached only by a value without a case above; the title is then a null string.
    return {};
}

QString entryTitle(ClaimsEntryType entry) {
    switch (entry) {
    case ClaimsEntryType::materialAid:
        return QStringLiteral("Заявка на материальную помощь");
    case ClaimsEntryType::supplyRequests:
        return QStringLiteral("Заявки на снабжение");
    case ClaimsEntryType::request8888:
        return QStringLiteral("8888");
    case ClaimsEntryType::recruitment:
        return QStringLiteral("Заявка на подбор персонала");
    case ClaimsEntryType::workAndSalary:
        return QStringLiteral("Справки");
    case ClaimsEntryType::feedbackRequests:
        return QStringLiteral("Обратная связь");
    }
    return {};
}

QString createButtonText(ClaimsEntryType entry) {
    return entry == ClaimsEntryType::workAndSalary ? QStringLiteral("Заказать справку") : QStringLiteral("Создать заявку");
}

// The kit and the state are dereferenced at once, so both pointers must be set. The lambdas below
// hold the state by reference, so the store has to outlive the page and the tasks it spawns.
ClaimsPage::ClaimsPage(ClaimsPagesContext context, ClaimsEntryType entry, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_entry(entry), m_tabs(tabsOfEntry(entry)) {
    setObjectName(QStringLiteral("ClaimsPage"));
    KitContext& kit = *m_context.kit;
    ClaimsState& state = *m_context.state;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = entryTitle(entry);
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    layout->addWidget(new ZanthAppBar(kit, bar, this));

    // Until the store knows the offered types the whole body is the page's skeleton; the tabs, the
    // button and the lists come with them.
    m_pageSkeleton = new ClaimSkeleton(kit);
    m_pageSkeletonArea = scrolling(m_pageSkeleton, this);
    layout->addWidget(m_pageSkeletonArea, 1);
    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // The skeleton area and the body both take the full stretch; showTab keeps exactly one of them
    // visible.
    layout->addWidget(m_body, 1);

    ZanthTabBar::Settings tabs;
    for (ClaimFilterType tab : m_tabs)
        tabs.titles << tabTitle(tab);
    // The index is a position in m_tabs, because the titles were appended in that order.
    tabs.onTap = [this](int index) { selectTab(index); };
    tabs.padding = QMargins(16, 0, 16, 0);
    m_tabBar = new ZanthTabBar(kit, tabs, m_body);
    m_tabBar->setObjectName(QStringLiteral("ClaimsTabs"));
    for (int i = 0; i < m_tabBar->tabCount(); ++i) {
        if (InkSurface* surface = m_tabBar->tab(i)) {
            surface->setObjectName(QStringLiteral("ClaimsTab-%1").arg(i));
            surface->setAccessibleName(tabTitle(m_tabs[i]));
        }
    }
    body->addWidget(m_tabBar);

    ZanthActionButton::Settings button;
    button.text = createButtonText(entry);
    button.semanticLabel = createButtonText(entry);
    button.onTap = [this] {
        if (m_context.create)
            m_context.create(m_entry);
    };
    auto* create = new ZanthActionButton(kit, button, m_body);
    create->setObjectName(QStringLiteral("ClaimsCreateButton"));
    auto* buttonRow = new QVBoxLayout();
    buttonRow->setContentsMargins(24, 16, 24, 16);
    buttonRow->addWidget(create);
    body->addLayout(buttonRow);

    ZanthSkeletonCards::Settings cards;
    cards.count = 5;
    cards.cardHeight = 120;
    cards.radius = 16;
    cards.spacing = 12;
    m_skeleton = new ZanthSkeletonCards(kit, cards);
    m_skeleton->setObjectName(QStringLiteral("ClaimsLoading"));
    m_skeleton->setAccessibleName(QStringLiteral("Загрузка"));
    m_skeleton->setContentsMargins(24, 0, 24, 0);
    ZanthEmptyResult::Settings empty;
    empty.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
    empty.title = QStringLiteral("Заявки не найдены");
    m_empty = new ZanthEmptyResult(kit, empty);
    m_empty->setObjectName(QStringLiteral("zanthEmptyResultKey-0"));
    m_empty->setAccessibleName(QStringLiteral("Заявки не найдены"));
    // Copied from the first-page cards so that the loading row has the same height and radius as
    // they do.
    ZanthSkeletonCards::Settings one = cards;
    one.count = 1;
    one.spacingAfterLast = false;
    m_moreSkeleton = new ZanthSkeletonCards(kit, one);
    m_moreSkeleton->setObjectName(QStringLiteral("ClaimsLoadingMore"));
    m_moreSkeleton->setAccessibleName(QStringLiteral("Загрузка"));
    m_moreSkeleton->setContentsMargins(24, 0, 24, 16);
    ZanthPagedList::Settings paging;
    paging.placeholders = m_skeleton;
    paging.empty = m_empty;
    paging.loadingRow = m_moreSkeleton;
    // The 120 of the card plus the bottom margin of 16 set on m_moreSkeleton, 136 in all; the
    // three numbers have to change together.
    paging.loadingRowHeight = 120 + 16;
    paging.loadMore = [this] { maybeLoadMore(); };
    // A failed first page is asked for again as a pull would ask.
    paging.retry = [this, &state] { spawn(this, [&state] { return state.refresh(); }, "ClaimsPage::retry"); };
    m_paged = new ZanthPagedList(kit, paging, m_body);
    m_paged->setObjectName(QStringLiteral("ClaimsPaged"));
    m_emptyArea = m_paged->emptyArea();
    m_emptyArea->setObjectName(QStringLiteral("ClaimsEmptyArea"));
    body->addWidget(m_paged, 1);

    // The list builds the cards in view only and binds them to the claims that scroll by.
    m_list = m_paged->list();
    m_list->setObjectName(QStringLiteral("ClaimsList"));
    m_list->setAccessibleName(entryTitle(entry));
    // A hidden draft gets height 0 instead of being filtered out, so list rows and model rows stay
    // the same numbers. The result depends on the selected tab as well as on the claim.
    m_list->setRowHeightFunction(
        [this](int row, int) { return shownAt(row) ? ClaimCard::kHeight + ClaimCard::kGap : 0; });
    m_list->setWidgetRows(
        [this, &kit, &state](QWidget* parent) {
            // Cards are reused for other rows, so the tap handler takes the claim the card hands
            // over and captures no row.
            auto* card = new ClaimCard(kit, state, parent);
            card->setOnTap([this](const ClaimPtr& claim) { open(claim); });
            return card;
        },
        [this](QWidget* widget, int row) { static_cast<ClaimCard*>(widget)->setClaim(claimAt(row), shownAt(row)); });
    // One Tab stop: the arrows walk the cards (over the empty slots of drafts), Enter or Space opens one.
    m_list->setKeyboardRows(true);
    connect(m_list, &VirtualList::rowActivated, this, [this](int row) {
        if (shownAt(row))
            open(claimAt(row));
    });
    connect(m_list, &VirtualList::currentRowChanged, this, [this](int row) { skipEmptySlot(row); });
    connect(m_list, &VirtualList::rowCountChanged, this, [this] { showTab(); });
    const QColor spinner = qcolor(kit.theme().app().colorScheme.primary);
    // The list, the empty view and the error block are separate scroll areas, so each needs its
    // own pull; all three run the same refresh.
    m_pull = new PullToRefresh(m_list, [&state] { return state.refresh(); }, spinner);
    m_emptyPull = new PullToRefresh(m_emptyArea, [&state] { return state.refresh(); }, spinner);
    m_errorPull = new PullToRefresh(m_paged->errorArea(), [&state] { return state.refresh(); }, spinner);
    // One gesture object goes to all three pulls, so they work on common wheel state when one area
    // takes another's place.
    auto gesture = std::make_shared<PullToRefresh::WheelGesture>();
    m_pull->shareWheelGesture(gesture);
    m_emptyPull->shareWheelGesture(gesture);
    m_errorPull->shareWheelGesture(gesture);

    for (ClaimFilterType tab : m_tabs)
        state.claimsFilter(tab)->setDisplay([this](const ClaimPtr& claim) -> QVariant {
            return ClaimCard::readerText(*m_context.state, *claim);
        });

    // Set before the refresh is spawned, so that the load starts from this entry and the "all"
    // filter and not from whatever the store held before.
    state.changeFilter({false, entry, std::nullopt, ClaimFilterType::all});
    spawn(this, [&state] { return state.refresh(); }, "ClaimsPage::refresh");
    // Every tab is bound, not just the selected one. A change in a background tab is harmless,
    // since showTab reads the selected tab only.
    for (ClaimFilterType tab : m_tabs) {
        FilterContextState& context = state.tabContext(tab);
        bindAll(this,
                {context.bindableIsFirstLoaded(), context.bindableIsLoading(), context.bindableIsLoadingMore(),
                 context.bindableTotal()},
                [this] { showTab(); });
    }
    bind(this, state.bindableIsInitialized(), [this](bool) { showTab(); });
    bind(this, state.bindableError(), [this](const QString&) { showTab(); });
    bind(this, state.bindableHasNetworkError(), [this](bool failed) {
        // Put off to the next turn of the event loop, so the store can finish its current update
        // first; maybeShowError then reads the state anew. With the page as context, the timer is
        // dropped if the page is destroyed.
        if (failed)
            QTimer::singleShot(0, this, [this] { maybeShowError(); });
    });
}

QScrollArea* ClaimsPage::scrolling(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(content);
    // Has to follow setWidget, which turns the content's autoFillBackground on; it also makes the
    // area the content's owner.
    content->setAutoFillBackground(false);
    return area;
}

// Looks the row up in the selected tab's model. A missing model or a row outside 0 to rowCount - 1
// gives a null pointer, which callers test for.
ClaimPtr ClaimsPage::claimAt(int row) const {
    const ClaimsModel* model = m_context.state->claimsFilter(m_tabs.value(m_selected, ClaimFilterType::all));
    return model && row >= 0 && row < model->rowCount() ? model->item(row) : ClaimPtr();
}

bool ClaimsPage::shownAt(int row) const {
    // A draft keeps its slot empty outside the drafts' tab.
    const ClaimPtr claim = claimAt(row);
    // With a draft in row 3, the "all" tab gives false and the row collapses, while the draft tab
    // gives true. A row without a claim is never shown.
    return claim && (claim->status != ClaimStatus::draft || m_tabs.value(m_selected) == ClaimFilterType::draft);
}

void ClaimsPage::open(const ClaimPtr& claim) {
    if (claim && m_context.openClaim)
        m_context.openClaim(claim->id, m_entry);
}

// Keeps keyboard movement on visible cards. Say rows 3 and 4 are hidden drafts: moving down from 2
// arrives at 3, tries 4, and lands on 5; moving up from 5 arrives at 4 and lands on 2.
void ClaimsPage::skipEmptySlot(int row) {
    if (row < 0 || shownAt(row)) {
        m_current = row;
        return;
    }
    // The current row went onto an empty slot: on to the next card the way it went, else back.
    const int count = m_list->rowCount();
    // After a model change m_current is -1, so the first move counts as going down.
    const int step = row >= m_current ? 1 : -1;
    for (const int direction : {step, -step}) {
        for (int next = row + direction; next >= 0 && next < count; next += direction) {
            if (shownAt(next)) {
                // m_current is not stored here: the change of row comes back through
                // currentRowChanged, and that call records it.
                m_list->setCurrentRow(next);
                return;
            }
        }
    }
    // No row in either direction can be shown, so the current row stays where it is and no further
    // move is made.
    m_current = row;
}

void ClaimsPage::maybeShowError() {
    ClaimsState& state = *m_context.state;
    // The checks run when the timer fires, not when the failure was reported, so an error cleared
    // meanwhile opens nothing.
    if (m_dialogShowing || !state.hasNetworkError() || !m_context.showError)
        return;
    // Raised before the task is spawned, so a second failure can't open another dialog on top.
    m_dialogShowing = true;
    // The page may be destroyed while the dialog is open, so the task holds a guarded pointer. The
    // error text and request id are copied in, and later store changes don't alter what is shown.
    QPointer<ClaimsPage> self(this);
    spawn(this, [self, &state, show = m_context.showError, error = state.error(),
                 requestId = state.requestId()]() -> QCoro::Task<void> {
        auto showing = show(error, requestId);
        co_await std::move(showing);
        if (!self)
            co_return;
        self->m_dialogShowing = false;
        // Cleared only after the dialog closes. The page's flag is already down by then, so a new
        // failure can open the dialog again.
        state.clearError();
    }, "ClaimsPage::showError");
}

void ClaimsPage::selectTab(int index) {
    if (index < 0 || index >= m_tabs.size())
        index = 0;
    // Assigned before the store is touched, because changeFilter can set off the bindings, and
    // showTab reads m_selected.
    m_selected = index;
    const ClaimFilterType tab = m_tabs[index];
    ClaimsState& state = *m_context.state;
    // Tapping the tab the store is already filtered by starts no new fetch; the page is just
    // brought up to date.
    if (tab != state.currentFilter().filterType) {
        state.changeFilter({false, m_entry, std::nullopt, tab});
        spawn(this, [&state] { return state.fetchList(); }, "ClaimsPage::fetchList");
    }
    showTab();
}

void ClaimsPage::showTab() {
    ClaimsState& state = *m_context.state;
    const ClaimFilterType tab = m_tabs.value(m_selected, ClaimFilterType::all);
    ClaimsModel* model = state.claimsFilter(tab);
    // The model is replaced only when the tab's model differs, so ordinary store changes leave the
    // paging and the current row alone. Row numbers mean nothing in another model, hence the reset
    // of m_current.
    if (m_list->model() != model) {
        m_current = -1;
        m_paged->restart();
        m_list->setModel(model);
    }
    const bool initialized = state.isInitialized();
    m_pageSkeletonArea->setVisible(!initialized);
    m_body->setVisible(initialized);
    FilterContextState* context = state.filterContext(tab);
    ZanthPagedList::Status status;
    // A missing context counts as loading: with none, isLoading is true, error is empty and loaded
    // is false, so the tab isn't taken for an empty one.
    status.isLoading = !initialized || !context || context->isLoading();
    status.canLoadMore = initialized && state.canLoadMore(tab);
    // The list's failure is the store's: only a load of this list sets it.
    status.error = status.isLoading ? QString() : state.error();
    status.loaded = initialized && context && context->isFirstLoaded();
    m_paged->setStatus(status);
}

// Called by the paged list when it wants another page; the request is dropped while the tab is
// loading or has nothing more to give.
void ClaimsPage::maybeLoadMore() {
    ClaimsState& state = *m_context.state;
    const ClaimFilterType tab = m_tabs.value(m_selected, ClaimFilterType::all);
    FilterContextState* context = state.filterContext(tab);
    if (!context || context->isLoading() || !state.canLoadMore(tab))
        return;
    // The tab is captured by value, so the load stays with the tab that asked for it even if
    // another is selected meanwhile.
    spawn(this, [&state, tab] { return state.loadMore(tab); }, "ClaimsPage::loadMore");
}

} // namespace zanth::claims
