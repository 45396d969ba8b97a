#pragma once

#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>

#include <functional>

namespace zanth {
class CmsFavoritesRepository;
}

namespace zanth::news {

class CmsNewsRepository;
class NewsState;

// The user's favourite news: the favourite set of NewsState, paged in from the favourites service.
class FavoriteNewsState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<CmsFavoritesRepository*()> favorites;
        std::function<CmsNewsRepository*()> repository;
        std::function<NewsState*()> news;
    };

    explicit FavoriteNewsState(Collaborators collaborators, QObject* parent = nullptr);

    int totalCount() const { return m_totalCount; }
    QBindable<int> bindableTotalCount() { return &m_totalCount; }
    bool isChanging() const { return m_isChanging; }
    QBindable<bool> bindableIsChanging() { return &m_isChanging; }
    QList<CmsNews> news() const;
    // Held ÷ the favourites service's page size: the page a next load asks for.
    int pageIndex() const;
    bool canLoadMore() const;

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadFavorites(bool isInitialLoad = false);
    QCoro::Task<void> refresh();
    // True when the service took the change; the caller changes the item's own mark.
    QCoro::Task<bool> makeNewsFavorite(std::int64_t id);
    QCoro::Task<bool> removeNews(std::int64_t id);
    QCoro::Task<void> dispose();

    QString toString() const;

private:
    QCoro::Task<bool> change(std::int64_t id, bool favourite);

    Collaborators m_c;
    Lifetime m_lifetime;
    QProperty<int> m_totalCount{0};
    QProperty<bool> m_isChanging{false};
};

} // namespace zanth::news
