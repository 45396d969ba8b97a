/*
 * Gathers the events of several queries into one pool without duplicates and keeps a loaded count
 * for each filter. Replies are merged by id into that pool, and the filtered, grouped and
 * favourite lists are worked out from it on request. loadActivities() loads pages for the current
 * filter, while initialize() and refresh() fetch the grouped main page; a page load asked for
 * during either waits in m_pendingLoad. Changes that belong together sit in a PropertyBatch, and a
 * guard taken before a wait tells whether dispose() came in between.
 */
#include "activities_state.h"

#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/cms_events_repository.h"
#include "zanth_common/stores/base/filter_paging.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/min_duration.h"
#include "zanth_common/utils/async/spawn.h"

#include <QHash>

namespace zanth {

namespace {

QString idsText(const QList<BaseCmsActivity>& list) {
    QStringList ids;
    for (const BaseCmsActivity& activity : list)
        ids << QString::number(activity.id);
    return QLatin1Char('[') + ids.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// QMap walks its keys in sorted order, so equal maps give equal text, such as "{art: 5, music:
// 2}".
QString countsText(const QMap<QString, int>& counts) {
    QStringList entries;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        entries << it.key() + QStringLiteral(": ") + QString::number(it.value());
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace

ActivitiesState::ActivitiesState(RepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {
    const auto pool = [this](std::int64_t id) { return pooled(id); };
    m_liked = std::make_unique<LikedActivitiesLocalState>(
        m_repository, CmsEventsFilter(true, std::nullopt, std::nullopt), pool);
    CmsCardSwiperState::Collaborators deck;
    deck.repository = m_repository;
    deck.pooled = pool;
    deck.updateActivity = [this](const BaseCmsActivity& activity) { updateActivity(activity); };
    deck.liked = [this] { return m_liked.get(); };
    m_swiper = std::make_unique<CmsCardSwiperState>(std::move(deck),
                                                    CmsEventsFilter(false, std::nullopt, std::nullopt));
    // Paging needs a section that is already a known category; a filter with a tag alone gives
    // false. With 50 events counted of 120 it is true, with 120 of 120 false. The properties read
    // here are tracked, so a change to the filter, categories, counts or total works it out again.
    m_canLoadMore.setBinding([this] {
        const CmsEventsFilter filter = m_currentFilter.value();
        if (!filter.section || !m_activityCategories.value().contains(*filter.section))
            return false;
        return m_activitiesCounts.value().value(filter.uId(), 0) < m_currentFilterTotalCount.value();
    });
}

ActivitiesState::~ActivitiesState() = default;

// Walks the pool and hands out a copy, which still shares its summary with the pooled event; an
// unknown id gives nullopt.
std::optional<BaseCmsActivity> ActivitiesState::pooled(std::int64_t id) const {
    for (const BaseCmsActivity& activity : m_activities.value())
        if (activity.id == id)
            return activity;
    return std::nullopt;
}

QList<BaseCmsActivity> ActivitiesState::filteredActivities() const {
    const CmsEventsFilter filter = m_currentFilter.value();
    const QList<BaseCmsActivity> pool = m_activities.value();
    if (!filter.tag && !filter.section)
        return pool;
    QList<BaseCmsActivity> passing;
    // A tag outranks the section: with both set, an event of another section passes if it carries
    // the tag. The section is dereferenced only without a tag, when the check above has made sure
    // of it.
    for (const BaseCmsActivity& activity : pool)
        if (filter.tag ? activity.tags.contains(*filter.tag) : activity.section == *filter.section)
            passing.push_back(activity);
    return passing;
}

// Walks the whole pool once for each category, so 10 categories over 2000 events make 20000
// comparisons. An event whose section is not a known category appears in no group.
QList<QPair<QString, QList<BaseCmsActivity>>> ActivitiesState::activitiesByCategory() const {
    QList<QPair<QString, QList<BaseCmsActivity>>> groups;
    const QList<BaseCmsActivity> pool = m_activities.value();
    for (const QString& category : m_activityCategories.value()) {
        QList<BaseCmsActivity> inCategory;
        for (const BaseCmsActivity& activity : pool)
            if (activity.section == category)
                inCategory.push_back(activity);
        groups.push_back({category, inCategory});
    }
    return groups;
}

QList<BaseCmsActivity> ActivitiesState::favoriteActivities() const {
    QList<BaseCmsActivity> favourites;
    for (const BaseCmsActivity& activity : m_activities.value())
        if (activity.summary->isFavourite())
            favourites.push_back(activity);
    return favourites;
}

QList<BaseCmsActivity> ActivitiesState::takePool() {
    // The property lets go of its list, so the caller's copy is the only one and changes in place
    // instead of copying thousands of events; the caller puts it back in the same batch.
    QList<BaseCmsActivity> pool = m_activities.value();
    m_activities.setValue(QList<BaseCmsActivity>());
    return pool;
}

void ActivitiesState::merge(QList<BaseCmsActivity>& pool, BaseCmsActivity incoming) const {
    auto found =
        std::find_if(pool.begin(), pool.end(), [&](const BaseCmsActivity& a) { return a.id == incoming.id; });
    mergeAt(pool, found == pool.end() ? -1 : qsizetype(found - pool.begin()), std::move(incoming));
}

void ActivitiesState::mergeAt(QList<BaseCmsActivity>& pool, qsizetype at, BaseCmsActivity incoming) const {
    if (at < 0) {
        pool.push_back(std::move(incoming));
        return;
    }
    BaseCmsActivity& held = pool[at];
    // Pictures already shown stay: a reply of another query may carry none.
    if (incoming.attributes && incoming.attributes != held.attributes) {
        // The attributes may be shared with other copies of the event, so the pictures go into a
        // new object and the incoming one stays untouched.
        auto attributes = std::make_shared<CmsAttributes>(*incoming.attributes);
        attributes->imageHeader = held.attributes ? held.attributes->image() : std::nullopt;
        attributes->meshImageHeader = held.attributes ? held.attributes->oldImage() : std::nullopt;
        incoming.attributes = attributes;
    }
    held = std::move(incoming);
}

// A page into a large pool: one look-up table instead of a walk of the pool per event.
void ActivitiesState::mergeAll(QList<BaseCmsActivity>& pool, const QList<BaseCmsActivity>& incoming) const {
    if (incoming.size() < 4) {
        for (const BaseCmsActivity& activity : incoming)
            merge(pool, activity);
        return;
    }
    filter_paging::mergeById(pool, incoming, [this](QList<BaseCmsActivity>& list, qsizetype at,
                                                    const BaseCmsActivity& activity) { mergeAt(list, at, activity); });
}

void ActivitiesState::updateActivity(const BaseCmsActivity& activity) {
    // The property keeps its list while this copy changes, so the pool is copied once per call.
    // takePool() would avoid that, but without a batch here readers would see an empty pool in
    // between.
    QList<BaseCmsActivity> pool = m_activities.value();
    merge(pool, activity);
    m_activities = pool;
}

QCoro::Task<void> ActivitiesState::initialize() {
    // Has to come before the guard is taken: a guard of an ended lifetime would be dead from the
    // start, and the first load would be thrown away.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    if (!m_isFirstLoaded) {
        m_liked->initialize();
        auto loading = loadActivitiesForMainPage();
        co_await std::move(loading);
        if (!guard.alive())
            co_return;
    }
    // Set once the load is over, even when it failed, so a later initialize() does not load again
    // until dispose() clears it.
    m_isFirstLoaded = true;
}

QCoro::Task<void> ActivitiesState::loadActivitiesForMainPage() {
    CmsEventsRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    auto loading = repository->loadEventsWithCategories();
    const ListLoadResult<CmsActivitiesByCategory> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    {
        PropertyBatch batch;
        handleEventsWithCategoriesResponse(result);
        setLoading(false);
    }
    // loadActivities() left this note because the main page was loading. Loading must be off by
    // now, or the call would only set the note again.
    if (m_pendingLoad) {
        m_pendingLoad = false;
        spawn(this, loadActivities(), "ActivitiesState::loadActivities");
    }
}

void ActivitiesState::handleEventsWithCategoriesResponse(
    const ListLoadResult<CmsActivitiesByCategory>& result) {
    const auto guard = m_lifetime.guard();
    PropertyBatch batch;
    if (result.isSuccess() && result.items) {
        QStringList categories = m_activityCategories.value();
        QMap<QString, int> totals = m_totalByCategory.value();
        QList<BaseCmsActivity> pool = takePool();
        for (const CmsActivitiesByCategory& group : *result.items) {
            if (group.category.isEmpty())
                continue;
            if (!categories.contains(group.category))
                categories.push_back(group.category);
            // Replaces the old total rather than adding to it; a negative total becomes 0.
            totals[group.category] = int(std::max<std::int64_t>(0, group.total));
            mergeAll(pool, group.content);
        }
        m_activityCategories = categories;
        m_totalByCategory = totals;
        m_activities = pool;
    } else if (result.noConnection) {
        // The guard dates from before the event was posted, so a retry called after dispose() does
        // nothing.
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard] {
            if (guard.alive())
                spawn(this, loadActivitiesForMainPage(), "ActivitiesState::loadActivitiesForMainPage");
        }));
    } else {
        AppException failure;
        failure.message = result.errorMessage();
        failure.show = false;
        EventBus::instance().post(failure);
    }
}

QCoro::Task<void> ActivitiesState::loadActivities() {
    // The flag holds one request, however many come: three calls during a load lead to one further
    // load.
    if (isLoading()) {
        m_pendingLoad = true;
        co_return;
    }
    const auto guard = m_lifetime.guard();
    auto loading = withMinDuration<void>([this] { return loadPage(); }, kMinLoadDuration);
    co_await std::move(loading);
    if (!guard.alive())
        co_return;
    // loadPage() turns loading on but not off. It ends here, ahead of the check below, because the
    // repeated call would otherwise only queue itself.
    setLoading(false);
    if (m_pendingLoad) {
        m_pendingLoad = false;
        auto again = loadActivities();
        co_await std::move(again);
    }
}

QCoro::Task<void> ActivitiesState::loadPage() {
    CmsEventsRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    clearError();
    const CmsEventsFilter filter = m_currentFilter.value();
    // A section not met yet becomes a category before its page arrives: the m_canLoadMore binding
    // gives false for unknown sections, and the grouped list would leave its events out.
    if (filter.section && !m_activityCategories.value().contains(*filter.section)) {
        QStringList categories = m_activityCategories.value();
        categories.push_back(*filter.section);
        m_activityCategories = categories;
    }
    const int page = filter_paging::nextPage(m_activitiesCounts.value(), filter.uId(), kPageSize);
    auto loading = repository->loadCmsEvents(filter, page, kPageSize);
    const ListLoadResult<BaseCmsActivity> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    handleLoadActivitiesResponse(result, false, [this, guard] {
        if (guard.alive())
            spawn(this, loadActivities(), "ActivitiesState::loadActivities");
    });
}

void ActivitiesState::handleLoadActivitiesResponse(const ListLoadResult<BaseCmsActivity>& result,
                                                   bool handleFavorite, std::function<void()> retry) {
    PropertyBatch batch;
    clearError();
    if (result.isSuccess() && result.items) {
        QList<BaseCmsActivity> pool = takePool();
        mergeAll(pool, *result.items);
        m_activities = pool;
        // With handleFavorite the events enter the pool but not the paging count, so the current
        // filter's next page stays the same.
        if (!handleFavorite)
            filter_paging::addPage(m_activitiesCounts, m_currentFilterTotalCount, m_currentFilter.value().uId(),
                                   result.items->size(), result.total);
        return;
    }
    if (result.noConnection) {
        // An empty std::function throws when called, so a caller that gave no retry gets one that
        // does nothing.
        EventBus::instance().post(NoInternetConnectionException::make(m_lifetime.guard(), retry ? retry : [] {}));
        return;
    }
    // A success without a list of items ends here too, as an error.
    setError(result.errorMessage());
}

QCoro::Task<void> ActivitiesState::loadMore() {
    // Returns during a load, where loadActivities() would queue another one; repeated calls thus
    // do not fetch an extra page.
    if (isLoading() || !m_canLoadMore)
        co_return;
    auto loading = loadActivities();
    co_await std::move(loading);
}

QCoro::Task<void> ActivitiesState::refresh() {
    {
        PropertyBatch batch;
        // The filter and the totals by category stay; the reply overwrites the totals of the
        // categories it names.
        m_activitiesCounts = QMap<QString, int>();
        m_currentFilterTotalCount = 0;
        m_activities = QList<BaseCmsActivity>();
        m_activityCategories = QStringList();
    }
    const auto guard = m_lifetime.guard();
    auto loading = loadActivitiesForMainPage();
    co_await std::move(loading);
    if (!guard.alive())
        co_return;
    // The deck and the liked list reload only after the main page is done, and not at all if
    // dispose() came during it.
    m_swiper->reload();
    m_liked->reload();
}

QCoro::Task<void> ActivitiesState::refreshByCurrentFilter() {
    {
        PropertyBatch batch;
        const CmsEventsFilter filter = m_currentFilter.value();
        filter_paging::restart(m_activitiesCounts, m_currentFilterTotalCount, filter.uId());
        filter_paging::dropSection(m_activities, filter.section);
    }
    auto loading = loadActivities();
    co_await std::move(loading);
}

QCoro::Task<void> ActivitiesState::setCurrentFilter(CmsEventsFilter filter, bool loadContent) {
    {
        PropertyBatch batch;
        // An equal filter is not assigned, but its paging still starts over, so choosing it again
        // loads it anew; with loadContent false just the filter and counters change.
        if (!(m_currentFilter.value() == filter))
            m_currentFilter = filter;
        filter_paging::restart(m_activitiesCounts, m_currentFilterTotalCount, filter.uId());
    }
    if (loadContent) {
        auto loading = loadActivities();
        co_await std::move(loading);
    }
}

void ActivitiesState::favoritesRefresh() {
    // Writes through the shared summaries and leaves the list itself alone, so m_activities
    // reports no change; copies held elsewhere see the flag cleared.
    for (const BaseCmsActivity& activity : m_activities.value())
        activity.summary->setIsFavourite(false);
}

void ActivitiesState::dispose() {
    // Replies still on their way belong to the emptied pool; loads asked for from now on count.
    m_lifetime.end();
    m_lifetime.restart();
    // Interrupted loads return at their guard check without clearing the pending note or the
    // loading flag, so both are cleared here.
    m_pendingLoad = false;
    PropertyBatch batch;
    m_isFirstLoaded = false;
    setLoading(false);
    m_activities = QList<BaseCmsActivity>();
    m_activityCategories = QStringList();
    m_activitiesCounts = QMap<QString, int>();
    m_totalByCategory = QMap<QString, int>();
}

QString ActivitiesState::toString() const {
    QStringList byCategory;
    for (const auto& [category, list] : activitiesByCategory())
        byCategory << category + QStringLiteral(": ") + idsText(list);
    const CmsEventsFilter filter = m_currentFilter.value();
    QStringList lines{
        QStringLiteral("currentSection: ") + QString::number(pageIndex()),
        QStringLiteral("isFirstLoaded: ") +
            (m_isFirstLoaded ? QStringLiteral("true") : QStringLiteral("false")),
        QStringLiteral("activities: ") + idsText(m_activities.value()),
        QStringLiteral("activitiesCounts: ") + countsText(m_activitiesCounts.value()),
        QStringLiteral("currentFilter: ") + filter.uId(),
        QStringLiteral("currentFilterTotalCount: ") + QString::number(m_currentFilterTotalCount.value()),
        QStringLiteral("activitiesTotalCountByCategory: ") + countsText(m_totalByCategory.value()),
        QStringLiteral("pageIndex: ") + QString::number(pageIndex()),
        QStringLiteral("canLoadMore: ") +
            (m_canLoadMore.value() ? QStringLiteral("true") : QStringLiteral("false")),
        QStringLiteral("activitiesByCategory: {") + byCategory.join(QStringLiteral(", ")) + QLatin1Char('}'),
        QStringLiteral("favoriteActivities: ") + idsText(favoriteActivities()),
        QStringLiteral("filteredActivities: ") + idsText(filteredActivities()),
    };
    return lines.join(QLatin1Char('\n'));
}

} // namespace zanth
