#pragma once

#include "zanth_common/models/content/cms_story.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>

#include <functional>

namespace zanth {
class CmsFavoritesRepository;
}

namespace zanth::stories {

class CmsStoriesRepository;
class StoriesState;

// The user's favourite stories: the held stories of StoriesState marked favourite, paged in from
// the favourites service.
class FavoriteStoriesState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<CmsFavoritesRepository*()> favorites;
        std::function<CmsStoriesRepository*()> repository;
        std::function<StoriesState*()> stories;
    };

    explicit FavoriteStoriesState(Collaborators collaborators, QObject* parent = nullptr);

    int totalCount() const { return m_totalCount; }
    QBindable<int> bindableTotalCount() { return &m_totalCount; }
    bool isChanging() const { return m_isChanging; }
    QBindable<bool> bindableIsChanging() { return &m_isChanging; }
    QList<CmsStory> favoriteStories() const;
    // Held ÷ the favourites service's page size: the page a next load asks for.
    int pageIndex() const;
    bool canLoadMore() const;

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadFavorites();
    QCoro::Task<void> refresh();
    QCoro::Task<void> makeStoryFavorite(CmsStory story);
    QCoro::Task<void> removeStory(CmsStory story);
    QCoro::Task<void> dispose();

    QString toString() const;

private:
    QCoro::Task<void> change(CmsStory story, bool favourite);

    Collaborators m_c;
    Lifetime m_lifetime;
    QProperty<int> m_totalCount{0};
    QProperty<bool> m_isChanging{false};
};

} // namespace zanth::stories
