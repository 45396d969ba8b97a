/*
 * Lists the favourite employees from the store and follows its changes. The users, the loading
 * flag and the paging flag lead to fill, which picks skeletons, the empty result or rows; in
 * return the list asks for the next page through its nextPage action, and pulling down runs the
 * store's refresh.
 */
#include "favorite_contact_list.h"

#include "zanth_common/stores/favorites/favorite_contacts_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_workspace/contacts/ui/contacts_rows_list.h"

#include <QVBoxLayout>

namespace zanth::workspace {

FavoriteContactList::FavoriteContactList(KitContext& kit, FavoriteContactsState& state,
                                         std::function<void(const ZanthUser&)> openUser, int bottomPadding,
                                         QWidget* parent)
    : QWidget(parent), m_state(&state), m_bottomPadding(bottomPadding) {
    setObjectName(QStringLiteral("FavoriteContactList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The callbacks hold this pointer instead of the reference, so they find null once the store
    // is gone.
    QPointer<FavoriteContactsState> favourites(&state);
    ContactsRowsList::Actions actions;
    actions.openUser = std::move(openUser);
    // The list asks without knowing the store, so a running load or a last page is ruled out here.
    actions.nextPage = [favourites] {
        if (favourites && !favourites->isLoading() && favourites->canLoadMore())
            spawn(favourites, favourites->loadMoreFavorites(), "FavoriteContactList: next page");
    };
    m_rows = new ContactsRowsList(kit, std::move(actions), this);
    layout->addWidget(m_rows);
    new PullToRefresh(
        m_rows->list(),
        [favourites]() -> QCoro::Task<void> {
            if (!favourites)
                co_return;
            auto refreshing = favourites->refresh();
            co_await std::move(refreshing);
        },
        qcolor(kit.theme().colors().brandGreen));
    bindAll(this, {state.bindableUsers(), state.bindableIsLoading(), state.bindableCanLoadMore()},
            [this] { fill(); });
}

void FavoriteContactList::fill() {
    if (!m_state)
        return;
    const QList<ZanthUser> users = m_state->users();
    // Skeletons appear only while there is no employee yet; a reload over existing ones keeps the
    // rows.
    if (users.isEmpty()) {
        if (m_state->isLoading())
            m_rows->showLoading(5, 12);
        else
            m_rows->showEmpty(QStringLiteral("Избранные пользователи не найдены"));
        return;
    }
    // With 20 employees and more to come this gives 21 rows, the last a skeleton; the bottom
    // padding then adds a gap row.
    const QList<ContactsRow> rows = userRows(users, m_state->canLoadMore());
    m_rows->showRows(rows, 0, m_bottomPadding);
}

} // namespace zanth::workspace
