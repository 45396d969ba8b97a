#pragma once

#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <chrono>
#include <functional>

namespace zanth {

class CmsFavoritesRepository;
class DiscountsState;

// The discounts the user marked as favourites, for the favourites page. It keeps no list of its
// own: they go into the discounts' list, and its list is that list's favourites.
class FavoriteDiscountsState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<CmsFavoritesRepository*()> repository;
        std::function<DiscountsState*()> discounts;
    };

    static constexpr int kPageSize = 30;
    static constexpr std::chrono::milliseconds kMinRefreshDuration{300};

    explicit FavoriteDiscountsState(Collaborators collaborators, QObject* parent = nullptr);

    int totalCount() const { return m_totalCount; }
    QBindable<int> bindableTotalCount() { return &m_totalCount; }
    QList<CmsDiscount> favoriteDiscounts() const;
    // The next page of this store's own: what its loads delivered, by 30. Favourites other lists
    // brought in are not counted, so no page is skipped.
    int pageIndex() const { return m_delivered / kPageSize; }
    bool canLoadMore() const { return m_delivered < m_totalCount.value(); }

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadFavorites(bool isInitialLoad = false);
    QCoro::Task<void> refresh();
    void dispose();

    QString toString() const;

private:
    DiscountsState* discountsState() const;

    Collaborators m_c;
    Lifetime m_lifetime;
    int m_delivered = 0;
    QProperty<int> m_totalCount{0};
};

} // namespace zanth
