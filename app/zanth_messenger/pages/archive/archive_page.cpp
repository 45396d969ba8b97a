/*
 * Shows the archived chats under an app bar and a search field, with a stack below that holds a
 * skeleton, the room list and a retry view. The archive store owns the data: user actions start
 * its coroutines, and changes of its loading flag, error or displayed rooms run applyState, which
 * picks the page of the stack. The store and the kit are used through plain pointers and must
 * outlive the page.
 */
#include "archive_page.h"

#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/stores/messenger_archived_state.h"
#include "zanth_messenger/ui/room_list/room_list.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace zanth::messenger {

ArchivePage::ArchivePage(ArchivePageContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("ArchivePage"));
    KitContext& kit = *m_context.kit;
    MessengerArchivedState& archive = *m_context.archive;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Архивные чаты");
    // The search is cleared on the way out because the store outlives the page; its text would
    // otherwise still filter the list at the next visit.
    bar.onBack = [this] {
        MessengerArchivedState* store = m_context.archive;
        spawn(store, store->clearSearch(), "ArchivePage: clear on back");
        if (m_context.back)
            m_context.back();
    };
    column->addWidget(new ZanthAppBar(kit, std::move(bar)));

    // The field edits a controller of its own that starts with the store's text, so a page opened
    // during a search shows what is being searched for. The mirroring then ties the two
    // controllers together.
    m_searchText = new TextEditingController(archive.searchController().text(), this);
    mirrorSearchText(this, *m_searchText, archive.searchController());
    SearchInput::Settings search;
    search.hint = QStringLiteral("Найти чат, группу или канал");
    search.onSearch = [this] {
        // Takes the focus from the field once the search is submitted.
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        MessengerArchivedState* store = m_context.archive;
        spawn(store, store->search(), "ArchivePage: search");
    };
    search.onClear = [this] {
        MessengerArchivedState* store = m_context.archive;
        spawn(store, store->clearSearch(), "ArchivePage: clear");
    };
    m_search = new SearchInput(kit, *m_searchText, search);
    m_search->setObjectName(QStringLiteral("ArchivePage__appBarSearch"));
    auto* strip = new QWidget;
    strip->setFixedHeight(68);
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(16, 12, 16, 12);
    stripLayout->addWidget(m_search);
    column->addWidget(strip);

    m_body = new QStackedWidget;
    m_skeleton = new RoomListSkeleton(kit);
    m_body->addWidget(m_skeleton);
    RoomList::Settings list;
    list.topPadding = 12;
    list.row.withActions = false;
    list.row.tile.showMarks = false;
    list.row.tile.onTap = [this](const RoomPtr& room) {
        if (room && m_context.openRoom)
            m_context.openRoom(room->id());
    };
    m_rooms = new RoomList(kit, std::move(list));
    m_rooms->setObjectName(QStringLiteral("archiveRooms"));
    m_rooms->follow(archive.bindableDisplayedRooms());
    new PullToRefresh(
        m_rooms->list(), [store = m_context.archive]() -> QCoro::Task<void> { return store->refresh(); },
        qcolor(kit.theme().colors().brandGreen));
    m_body->addWidget(m_rooms);
    m_retryHolder = new QWidget;
    auto* retryLayout = new QVBoxLayout(m_retryHolder);
    // Two stretches with nothing between them yet: applyState inserts the retry view at index 1,
    // which centres it vertically.
    retryLayout->addStretch();
    retryLayout->addStretch();
    m_body->addWidget(m_retryHolder);
    column->addWidget(m_body, 1);

    bindAll(this, {archive.bindableIsLoading(), archive.bindableError(), archive.bindableDisplayedRooms()},
            [this] { applyState(); });
}

QWidget* ArchivePage::currentBody() const {
    return m_body->currentWidget();
}

// Loading comes first, so the skeleton hides both an older error and the rooms. The error page
// needs an error, an empty list and no search in progress; in the remaining cases the list is
// shown, so a failed refresh leaves rooms already loaded on screen.
void ArchivePage::applyState() {
    MessengerArchivedState& archive = *m_context.archive;
    if (archive.isLoading()) {
        m_body->setCurrentWidget(m_skeleton);
        return;
    }
    // A failed load with nothing to show says so and offers to load again.
    if (!archive.error().isEmpty() && archive.displayedRooms().isEmpty() && !archive.isSearchInProgress()) {
        // The error text is given to the view when it is made, so each failure builds a new one.
        // The old one goes first, or the holder would collect one view per failure. Deleting null,
        // as at the first failure, does nothing.
        delete m_retry;
        ZanthRetryView::Settings retry;
        retry.errorText = archive.error();
        retry.onRetry = [this] {
            MessengerArchivedState* store = m_context.archive;
            spawn(store, store->refresh(), "ArchivePage: retry");
        };
        m_retry = new ZanthRetryView(*m_context.kit, retry);
        static_cast<QVBoxLayout*>(m_retryHolder->layout())->insertWidget(1, m_retry);
        m_body->setCurrentWidget(m_retryHolder);
        return;
    }
    m_body->setCurrentWidget(m_rooms);
}

} // namespace zanth::messenger
