#pragma once

#include "home_sources.h"

#include <functional>
#include <utility>

namespace zanth {

// A favourites tab over a store that pages its favourites (the events', the discounts'). The
// favourites page has no paging of its own, so the first load follows the pages while the service
// reports more; the feature gives the count and the cards.
template <typename Favorites>
class PagedFavoritesTab : public FavoritesTabSource {
public:
    // The store is looked up when it is used, as a route's builder does.
    explicit PagedFavoritesTab(std::function<Favorites&()> favorites) : m_favorites(std::move(favorites)) {}

    QCoro::Task<void> initialize() override {
        Favorites& favorites = m_favorites();
        auto loading = favorites.initialize();
        co_await std::move(loading);
        while (favorites.canLoadMore() && !favorites.hasNetworkError()) {
            const int page = favorites.pageIndex();
            auto more = favorites.loadFavorites();
            co_await std::move(more);
            // A page that did not move the index would be asked for again forever.
            if (favorites.pageIndex() <= page)
                break;
        }
    }
    QCoro::Task<void> refresh() override { return m_favorites().refresh(); }
    QBindable<bool> bindableLoading() override { return m_favorites().bindableIsLoading(); }
    QBindable<bool> bindableHasNetworkError() override { return m_favorites().bindableHasNetworkError(); }
    QString error() const override { return m_favorites().error(); }
    QString requestId() const override { return m_favorites().requestId(); }
    void clearError() override { m_favorites().clearError(); }

private:
    std::function<Favorites&()> m_favorites;
};

} // namespace zanth
