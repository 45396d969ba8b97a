#include "favorite_discounts_state.h"

#include "discounts_state.h"

#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/min_duration.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth {

FavoriteDiscountsState::FavoriteDiscountsState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)) {}

DiscountsState* FavoriteDiscountsState::discountsState() const {
    return m_c.discounts ? m_c.discounts() : nullptr;
}

QList<CmsDiscount> FavoriteDiscountsState::favoriteDiscounts() const {
    DiscountsState* pool = discountsState();
    return pool ? pool->favoriteDiscount() : QList<CmsDiscount>();
}

QCoro::Task<void> FavoriteDiscountsState::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    auto loading = loadFavorites(true);
    co_await std::move(loading);
}

QCoro::Task<void> FavoriteDiscountsState::loadFavorites(bool isInitialLoad) {
    if (isLoading() || (!canLoadMore() && !isInitialLoad))
        co_return;
    CmsFavoritesRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    if (!repository || !discountsState())
        co_return;
    const auto guard = m_lifetime.guard();
    // A first load starts the counting again: the list may have been emptied since.
    if (isInitialLoad)
        m_delivered = 0;
    {
        PropertyBatch batch;
        setLoading(true);
        clearError();
    }
    auto loading = repository->loadDiscounts(pageIndex());
    const ListLoadResult<CmsDiscount> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    DiscountsState* pool = discountsState();
    PropertyBatch batch;
    if (pool)
        pool->handleLoadDiscountsResponse(result, true, [this, guard] {
            if (guard.alive())
                spawn(this, loadFavorites(true), "FavoriteDiscountsState::loadFavorites");
        });
    if (result.isSuccess()) {
        m_delivered += int(result.items ? result.items->size() : 0);
        m_totalCount = int(std::max<std::int64_t>(0, result.total));
    } else {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
    setLoading(false);
}

QCoro::Task<void> FavoriteDiscountsState::refresh() {
    const auto guard = m_lifetime.guard();
    auto refreshing = withMinDuration<void>(
        [this, guard]() -> QCoro::Task<void> {
            if (!guard.alive())
                co_return;
            m_totalCount = 0;
            m_delivered = 0;
            if (DiscountsState* pool = discountsState())
                pool->favoritesRefresh();
            auto loading = loadFavorites(true);
            co_await std::move(loading);
        },
        kMinRefreshDuration);
    co_await std::move(refreshing);
}

void FavoriteDiscountsState::dispose() {
    m_lifetime.end();
    m_lifetime.restart();
    m_delivered = 0;
    PropertyBatch batch;
    setLoading(false);
    m_totalCount = 0;
}

QString FavoriteDiscountsState::toString() const {
    QStringList ids;
    for (const CmsDiscount& discount : favoriteDiscounts())
        ids << QString::number(discount.id);
    return QStringList{
        QStringLiteral("totalCount: ") + QString::number(m_totalCount.value()),
        QStringLiteral("favoriteDiscounts: [") + ids.join(QStringLiteral(", ")) + QLatin1Char(']'),
        QStringLiteral("pageIndex: ") + QString::number(pageIndex()),
        QStringLiteral("canLoadMore: ") + (canLoadMore() ? QStringLiteral("true") : QStringLiteral("false")),
    }
        .join(QLatin1Char('\n'));
}

} // namespace zanth
