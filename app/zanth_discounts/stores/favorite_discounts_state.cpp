/*
 * Pages the user's favourite discounts without keeping them itself. A fetched page is merged into
 * the shared DiscountsState, and the favourites are read back from there by their mark, so this
 * list and the section lists draw on the same entries. Without that pool the list is empty and
 * canLoad() is false.
 */
#include "favorite_discounts_state.h"

#include "discounts_state.h"

#include "zanth_common/services/repositories/cms_repositories.h"

namespace zanth {

FavoriteDiscountsState::FavoriteDiscountsState(Collaborators collaborators, QObject* parent)
    : FavoriteContentState(parent), m_c(std::move(collaborators)) {}

DiscountsState* FavoriteDiscountsState::discountsState() const {
    return m_c.discounts ? m_c.discounts() : nullptr;
}

QList<CmsDiscount> FavoriteDiscountsState::favoriteDiscounts() const {
    DiscountsState* pool = discountsState();
    return pool ? pool->favoriteDiscount() : QList<CmsDiscount>();
}

bool FavoriteDiscountsState::canLoad() const {
    return m_c.repository && m_c.repository() && discountsState();
}

QCoro::Task<FavoriteContentState::Page> FavoriteDiscountsState::fetchPage(int page) {
    CmsFavoritesRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    if (!repository)
        co_return Page{};
    auto loading = repository->loadDiscounts(page);
    auto reading = pageOf<CmsDiscount>(std::move(loading), [this](const ListLoadResult<CmsDiscount>& result,
                                                              std::function<void()> retry) {
        // The true keeps favourites out of the section paging: counting 5 of them would make the
        // current filter skip discounts it has not received.
        if (DiscountsState* pool = discountsState())
            pool->handleLoadDiscountsResponse(result, true, std::move(retry));
    });
    co_return co_await std::move(reading);
}

// Unmarks the discounts in the pool but keeps them there, so the section lists lose no entries.
void FavoriteDiscountsState::clearSharedMarks() {
    if (DiscountsState* pool = discountsState())
        pool->favoritesRefresh();
}

QString FavoriteDiscountsState::toString() const {
    QStringList ids;
    for (const CmsDiscount& item : favoriteDiscounts())
        ids << QString::number(item.id);
    return describe(QStringLiteral("favoriteDiscounts"), ids);
}

} // namespace zanth
