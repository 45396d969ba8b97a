#pragma once

#include "cms_card_swiper_state.h"
#include "liked_activities_local_state.h"

#include "zanth_common/models/content/cms_events.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QProperty>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

class CmsEventsRepository;

// The poster's tabs, in the order of its segmented control.
enum class ActivitiesSection { all = 0, liked = 1, disliked = 2 };

// Every event the poster's queries loaded, once each in order of first arrival, the categories met
// so far and the paging counters of each filter, with the poster's deck and liked list. Events
// share their summary, so a like or a favourite made on one screen shows on all of them.
class ActivitiesState : public NetworkState {
    Q_OBJECT
public:
    using RepositoryLookup = std::function<CmsEventsRepository*()>;

    static constexpr int kPageSize = 50;
    static constexpr std::chrono::milliseconds kMinLoadDuration{300};

    explicit ActivitiesState(RepositoryLookup repository, QObject* parent = nullptr);
    ~ActivitiesState() override;

    // Built with the store and never replaced; they outlive dispose(), which leaves them be.
    CmsCardSwiperState& activitiesSwiperState() { return *m_swiper; }
    LikedActivitiesLocalState& likedActivitiesLocalState() { return *m_liked; }
    // The pool's event of that id.
    std::optional<BaseCmsActivity> pooled(std::int64_t id) const;

    ActivitiesSection currentSection() const { return m_currentSection; }
    QBindable<ActivitiesSection> bindableCurrentSection() { return &m_currentSection; }
    void setCurrentSection(ActivitiesSection section) { m_currentSection = section; }
    bool isFirstLoaded() const { return m_isFirstLoaded; }
    QBindable<bool> bindableIsFirstLoaded() { return &m_isFirstLoaded; }
    QList<BaseCmsActivity> activities() const { return m_activities; }
    QBindable<QList<BaseCmsActivity>> bindableActivities() { return &m_activities; }
    QStringList activityCategories() const { return m_activityCategories; }
    QBindable<QStringList> bindableActivityCategories() { return &m_activityCategories; }
    QMap<QString, int> activitiesCounts() const { return m_activitiesCounts; }
    CmsEventsFilter currentFilter() const { return m_currentFilter; }
    QBindable<CmsEventsFilter> bindableCurrentFilter() { return &m_currentFilter; }
    int currentFilterTotalCount() const { return m_currentFilterTotalCount; }
    QMap<QString, int> activitiesTotalCountByCategory() const { return m_totalByCategory; }
    QBindable<QMap<QString, int>> bindableActivitiesTotalCountByCategory() { return &m_totalByCategory; }

    // Computed.
    int pageIndex() const { return int(m_currentSection.value()); }
    bool canLoadMore() const { return m_canLoadMore; }
    QBindable<bool> bindableCanLoadMore() { return &m_canLoadMore; }
    // One entry a known category, in their order; an entry may be empty.
    QList<QPair<QString, QList<BaseCmsActivity>>> activitiesByCategory() const;
    QList<BaseCmsActivity> favoriteActivities() const;
    // Worked out when read: a binding over the pool would compare thousands of events at each change.
    QList<BaseCmsActivity> filteredActivities() const;

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadActivities();
    QCoro::Task<void> loadMore();
    QCoro::Task<void> refresh();
    QCoro::Task<void> refreshByCurrentFilter();
    QCoro::Task<void> setCurrentFilter(CmsEventsFilter filter, bool loadContent = true);
    void handleLoadActivitiesResponse(const ListLoadResult<BaseCmsActivity>& result,
                                      bool handleFavorite = false, std::function<void()> retry = {});
    // The grouped reply: its named categories in reply order, their totals and their events.
    void handleEventsWithCategoriesResponse(const ListLoadResult<CmsActivitiesByCategory>& result);
    void updateActivity(const BaseCmsActivity& activity);
    void favoritesRefresh();
    void dispose();

    // The log's picture of the store, one field a line.
    QString toString() const;

private:
    QCoro::Task<void> loadActivitiesForMainPage();
    QCoro::Task<void> loadPage();
    // Inside a batch only.
    QList<BaseCmsActivity> takePool();
    void merge(QList<BaseCmsActivity>& pool, BaseCmsActivity incoming) const;
    // Puts the event at `at` (keeping that one's pictures), or appends it for -1.
    void mergeAt(QList<BaseCmsActivity>& pool, qsizetype at, BaseCmsActivity incoming) const;
    void mergeAll(QList<BaseCmsActivity>& pool, const QList<BaseCmsActivity>& incoming) const;

    RepositoryLookup m_repository;
    std::unique_ptr<LikedActivitiesLocalState> m_liked;
    std::unique_ptr<CmsCardSwiperState> m_swiper;
    Lifetime m_lifetime;
    // A load asked for while another ran: it runs once that one ends, for the filter current then.
    bool m_pendingLoad = false;
    QProperty<ActivitiesSection> m_currentSection{ActivitiesSection::all};
    QProperty<bool> m_isFirstLoaded{false};
    QProperty<QList<BaseCmsActivity>> m_activities;
    QProperty<QStringList> m_activityCategories;
    QProperty<QMap<QString, int>> m_activitiesCounts;
    QProperty<CmsEventsFilter> m_currentFilter;
    QProperty<int> m_currentFilterTotalCount{0};
    QProperty<QMap<QString, int>> m_totalByCategory;
    QProperty<bool> m_canLoadMore{false};
};

} // namespace zanth
