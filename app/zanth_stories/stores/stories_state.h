#pragma once

#include "zanth_common/models/content/cms_story.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::stories {

class CmsStoriesRepository;
class FavoriteStoriesState;

// What the story viewer's slide timer is told.
enum class IndicatorCommand { pause, resume };

// Every story loaded since sign-in, whatever filter loaded it; each screen sees those that pass
// the current filter. Marks live in each story's shared summary, which the tiles follow.
class StoriesState : public NetworkState {
    Q_OBJECT
public:
    using RepositoryLookup = std::function<CmsStoriesRepository*()>;
    using FavoritesLookup = std::function<FavoriteStoriesState*()>;

    StoriesState(RepositoryLookup repository, FavoritesLookup favorites, QObject* parent = nullptr);

    QList<CmsStory> stories() const { return m_stories; }
    QBindable<QList<CmsStory>> bindableStories() { return &m_stories; }
    int currentFilterTotalCount() const { return m_currentFilterTotalCount; }
    QMap<QString, int> storiesCounts() const { return m_storiesCounts.value(); }
    CmsStoriesFilter currentFilter() const { return m_currentFilter; }
    QBindable<CmsStoriesFilter> bindableCurrentFilter() { return &m_currentFilter; }
    std::optional<std::int64_t> activeStoryId() const { return m_activeStoryId.value(); }
    bool isChanging() const { return m_isChanging; }
    QBindable<bool> bindableIsChanging() { return &m_isChanging; }
    IndicatorCommand indicator() const { return m_indicator; }
    QBindable<IndicatorCommand> bindableIndicator() { return &m_indicator; }
    void setIndicator(IndicatorCommand command) { m_indicator = command; }

    // Computed.
    QList<CmsStory> filteredStories() const { return m_filteredStories; }
    QBindable<QList<CmsStory>> bindableFilteredStories() { return &m_filteredStories; }
    bool canLoadMore() const { return m_canLoadMore; }
    QBindable<bool> bindableCanLoadMore() { return &m_canLoadMore; }
    QList<CmsStory> favoriteStories() const { return m_favoriteStories; }
    QBindable<QList<CmsStory>> bindableFavoriteStories() { return &m_favoriteStories; }
    bool isCurrentFilterEmpty() const;
    std::optional<CmsStory> activeStory() const;
    int activeStoryIndex() const;

    // Whether a story passes a filter, by the first rule that applies.
    static bool passes(const CmsStory& story, const CmsStoriesFilter& filter);
    static CmsStoriesFilter mainPageFilter();
    static CmsStoriesFilter favoritesFilter();

    QCoro::Task<void> initialize(bool showPreload = false);
    QCoro::Task<void> setCurrentFilter(CmsStoriesFilter filter, bool loadContent = true);
    QCoro::Task<void> loadStories(bool fromRefresh = false);
    void handleLoadStoriesResponse(ListLoadResult<CmsStory> result, bool handleFavorite = false);
    void updateStories(QList<CmsStory> list);
    QCoro::Task<void> refresh();
    QCoro::Task<void> setActiveStoryId(std::int64_t id);
    QCoro::Task<void> loadAppUpdateStory();
    QCoro::Task<void> triggerLike(CmsStory story);
    QCoro::Task<void> triggerFavorite(CmsStory story);
    void favoritesRefresh();
    QCoro::Task<void> dispose();

    // The log's picture of the store, one field a line.
    QString toString() const;

private:
    void countDelivered(int delivered, std::int64_t total);
    // A reply that names the held stories first, in their order, and then only stories not held
    // (the first page again after the filter changed) is the merged list itself: its stories take
    // their places as they are, each keeping its held old-format preview. False, and `list` left
    // as it was, for any other reply.
    static bool takeInPlace(const QList<CmsStory>& held, QList<CmsStory>& list);
    void postHidden(const QString& text);

    RepositoryLookup m_repository;
    FavoritesLookup m_favorites;
    Lifetime m_lifetime;
    // A refresh starts a new generation: the reply of a load it overtook is dropped.
    quint64 m_loadGeneration = 0;
    QProperty<QMap<QString, int>> m_storiesCounts;
    QProperty<int> m_currentFilterTotalCount{0};
    QProperty<std::optional<std::int64_t>> m_activeStoryId;
    QProperty<QList<CmsStory>> m_stories;
    QProperty<CmsStoriesFilter> m_currentFilter{cmsStoriesFilter()};
    QProperty<bool> m_isChanging{false};
    QProperty<IndicatorCommand> m_indicator{IndicatorCommand::resume};
    QProperty<QList<CmsStory>> m_filteredStories;
    QProperty<QList<CmsStory>> m_favoriteStories;
    QProperty<bool> m_canLoadMore{false};
};

} // namespace zanth::stories
