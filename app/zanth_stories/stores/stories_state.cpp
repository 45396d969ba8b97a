/*
 * Holds the loaded stories in one list and derives from it, by bindings, the stories that pass the
 * current filter, the favourites and whether more can be loaded. Page replies go through
 * handleLoadStoriesResponse to updateStories, which merges by id, and to countDelivered, which
 * moves the current filter on to its next page. Requests take a guard before they wait and check
 * it before touching the store again; page loads also compare a generation, so an overtaken reply
 * is dropped. A new filter leaves the held stories in place, whereas a successful refresh or
 * dispose empties the list first.
 */
#include "stories_state.h"

#include "favorite_stories_state.h"

#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/free_on_worker.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_stories/repository/cms_stories_repository.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace zanth::stories {

namespace {

// A story without attributes has no category and so fails both section filters.
bool hasCategory(const CmsStory& story, StoriesCategory category) {
    return story.storyAttributes && story.storyAttributes->category == category;
}

QString flagText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString storiesText(const QList<CmsStory>& list) {
    QStringList ids;
    for (const CmsStory& story : list)
        ids << QString::number(story.id);
    return QLatin1Char('[') + ids.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

StoriesState::StoriesState(RepositoryLookup repository, FavoritesLookup favorites, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)), m_favorites(std::move(favorites)) {
    // Reads the filter and the stories through their properties, so a change of either recomputes
    // the list.
    m_filteredStories.setBinding([this] {
        const CmsStoriesFilter filter = m_currentFilter.value();
        const QList<CmsStory> all = m_stories.value();
        // The strip's filter mostly passes every story: the held list is then shared, not copied
        // story by story (and freed story by story when it is replaced).
        qsizetype passed = 0;
        while (passed < all.size() && passes(all.at(passed), filter))
            ++passed;
        if (passed == all.size())
            return all;
        // The story at index passed is known to fail, so the test resumes one after it: if the
        // third of five fails, passed is 2, the first two are copied untested and the test goes on
        // at index 3.
        QList<CmsStory> passing(all.constBegin(), all.constBegin() + passed);
        for (qsizetype i = passed + 1; i < all.size(); ++i)
            if (passes(all.at(i), filter))
                passing.push_back(all.at(i));
        return passing;
    });
    m_favoriteStories.setBinding([this] {
        QList<CmsStory> favourites;
        for (const CmsStory& story : m_stories.value())
            if (story.summary->isFavourite())
                favourites.push_back(story);
        return favourites;
    });
    // Compares what was delivered for this filter, not what is held: with a total of 45, a count
    // of 40 gives true and 45 gives false. A filter not yet counted stands at 0.
    m_canLoadMore.setBinding([this] {
        return m_storiesCounts.value().value(m_currentFilter.value().uId(), 0) < m_currentFilterTotalCount.value();
    });
}

// The order of the rules matters: a favourites filter ignores section and main page, and a section
// it knows wins over the main page flag.
bool StoriesState::passes(const CmsStory& story, const CmsStoriesFilter& filter) {
    if (filter.isFavoriteContent.value_or(false))
        return story.summary->isFavourite();
    if (filter.section == QStringLiteral("sport"))
        return hasCategory(story, StoriesCategory::competitions);
    if (filter.section == QStringLiteral("volunteering"))
        return hasCategory(story, StoriesCategory::volunteering);
    if (filter.isMainPage.value_or(false))
        return story.isMainPage;
    // Reached with isMainPage unset or false. Without a section and with the flag unset, every
    // story passes; an unknown section, or the flag set to false, lets none through.
    return !filter.isMainPage.has_value() && !filter.section.has_value();
}

CmsStoriesFilter StoriesState::mainPageFilter() {
    CmsStoriesFilter filter = cmsStoriesFilter();
    filter.isMainPage = true;
    return filter;
}

// The first rule of passes decides on the favourite flag alone. Setting isMainPage, even to false,
// still matters: it keeps isCurrentFilterEmpty from reporting this filter as empty.
CmsStoriesFilter StoriesState::favoritesFilter() {
    CmsStoriesFilter filter = cmsStoriesFilter();
    filter.isMainPage = false;
    filter.isFavoriteContent = true;
    return filter;
}

bool StoriesState::isCurrentFilterEmpty() const {
    const CmsStoriesFilter filter = m_currentFilter.value();
    return !filter.isMainPage.has_value() && !filter.section.has_value();
}

// Searches the filtered list, so a held story that fails the current filter is not found.
// setActiveStoryId relies on this answer to decide whether to fetch.
std::optional<CmsStory> StoriesState::activeStory() const {
    const auto id = m_activeStoryId.value();
    if (!id)
        return std::nullopt;
    for (const CmsStory& story : m_filteredStories.value())
        if (story.id == *id)
            return story;
    return std::nullopt;
}

// The position is that in the filtered list, from 0; -1 stands for no active id as well as for a
// story the filter hides.
int StoriesState::activeStoryIndex() const {
    const auto id = m_activeStoryId.value();
    const QList<CmsStory> shown = m_filteredStories.value();
    for (int i = 0; id && i < shown.size(); ++i)
        if (shown[i].id == *id)
            return i;
    return -1;
}

// Starts no request itself. After showPreload the loading flag is up, so a plain loadStories()
// returns at once; loadStories(true) and refresh() still send theirs.
QCoro::Task<void> StoriesState::initialize(bool showPreload) {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    m_indicator = IndicatorCommand::resume;
    if (showPreload)
        setLoading(true);
    co_return;
}

QCoro::Task<void> StoriesState::setCurrentFilter(CmsStoriesFilter filter, bool loadContent) {
    {
        // Filter, total and count change as one, so canLoadMore is not computed from the new
        // filter with the total of the old one.
        PropertyBatch batch;
        m_currentFilter = filter;
        m_currentFilterTotalCount = 0;
        QMap<QString, int> counts = m_storiesCounts.value();
        // Going back to a filter starts its paging over: a count of 30 from an earlier visit would
        // ask for page 3, while 0 asks for page 0. The stories still held are then merged by id.
        counts[filter.uId()] = 0;
        m_storiesCounts = counts;
    }
    if (loadContent) {
        auto loading = loadStories();
        co_await std::move(loading);
    }
}

QCoro::Task<void> StoriesState::loadStories(bool fromRefresh) {
    if (isLoading() && !fromRefresh)
        co_return;
    CmsStoriesRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    const auto guard = m_lifetime.guard();
    // If this load takes generation 4 and a refresh then takes 5, the late reply finds 4 != 5 and
    // leaves without clearing the loading flag, which by then belongs to the refresh.
    const quint64 generation = ++m_loadGeneration;
    setLoading(true);
    const CmsStoriesFilter filter = m_currentFilter.value();
    // Pages count from 0, so 20 delivered stories at 10 a page ask for page 2, the third.
    const int page = m_storiesCounts.value().value(filter.uId(), 0) / int(CmsStoriesRepository::kPageSize);
    auto loading = repository->loadStories(filter, page);
    ListLoadResult<CmsStory> result = co_await std::move(loading);
    // A refresh or a logout since then owns the list now.
    if (!guard.alive() || generation != m_loadGeneration)
        co_return;
    // Held here until the lists computed from the stories have read the new ones: thousands of
    // replaced stories are then freed on a worker, not by whichever binding lets go of them last.
    QList<CmsStory> replaced = m_stories.value();
    {
        PropertyBatch batch;
        handleLoadStoriesResponse(std::move(result));
        setLoading(false);
    }
    freeOnWorker(std::move(replaced));
}

// Shared by page loads, refreshes and the favourites store. A lost connection posts an event with
// a retry and records no error; other failures, and a success without items, are recorded on the
// store. The held stories stay as they are in both cases.
void StoriesState::handleLoadStoriesResponse(ListLoadResult<CmsStory> result, bool handleFavorite) {
    PropertyBatch batch;
    clearError();
    if (result.isSuccess() && result.items) {
        // Taken before the items are moved out, and counts what the reply brought, including
        // stories already held: the page number depends on deliveries, not on how many were new.
        const int delivered = int(result.items->size());
        updateStories(std::move(*result.items));
        if (!handleFavorite)
            countDelivered(delivered, result.total);
        return;
    }
    if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(m_lifetime.guard(), [this, guard = m_lifetime.guard()] {
            if (guard.alive())
                spawn(this, loadStories(), "StoriesState::loadStories");
        }));
        return;
    }
    setError(result.errorMessage());
    setRequestId(result.requestId.value_or(QString()));
}

void StoriesState::countDelivered(int delivered, std::int64_t total) {
    // The map is changed in a copy and set back whole, as that is what makes the property notify
    // canLoadMore.
    QMap<QString, int> counts = m_storiesCounts.value();
    const QString key = m_currentFilter.value().uId();
    counts[key] = counts.value(key, 0) + delivered;
    m_storiesCounts = counts;
    m_currentFilterTotalCount = int(total);
}

bool StoriesState::takeInPlace(const QList<CmsStory>& held, QList<CmsStory>& list) {
    if (list.size() < held.size())
        return false;
    // Held 1, 2 accepts 1, 2, 3 but not 2, 1, 3 and not 1 alone. Only ids are compared; the other
    // fields may have changed.
    for (qsizetype i = 0; i < held.size(); ++i)
        if (held.at(i).id != list.at(i).id)
            return false;
    QSet<std::int64_t> ids;
    ids.reserve(list.size());
    for (const CmsStory& story : std::as_const(list))
        ids.insert(story.id);
    // An id that comes twice makes the set smaller than the list, as in 1, 2, 2; such a reply
    // needs the merge by id. All refusals come before the first write to the list.
    if (ids.size() != list.size())
        return false;
    for (qsizetype i = 0; i < held.size(); ++i) {
        const CmsStory& was = held.at(i);
        CmsStory& incoming = list[i];
        const auto& kept = was.storyAttributes ? was.storyAttributes->meshPreviewImage : std::nullopt;
        // Copied only where a preview is to be carried over or dropped, not for every story.
        if (!incoming.storyAttributes || (!kept && !incoming.storyAttributes->meshPreviewImage))
            continue;
        // The attributes are reached through a shared pointer, so the preview is set on a copy,
        // which leaves other holders of the old object unaffected.
        auto attributes = std::make_shared<CmsStoryAttributes>(*incoming.storyAttributes);
        attributes->meshPreviewImage = kept;
        // Both pointers have to move to the new object together, or the story would carry two
        // differing sets of attributes.
        incoming.storyAttributes = attributes;
        incoming.attributes = attributes;
    }
    return true;
}

// Merges by id: a held story is replaced where it stands and a new one goes to the end, so stories
// on screen keep their order. Three ways lead there, the cheap ones first: take the list whole,
// take it in place, or merge story by story.
void StoriesState::updateStories(QList<CmsStory> list) {
    QList<CmsStory> held = m_stories.value();
    if (held.isEmpty()) {
        // A first page or a refresh: the reader's list is taken whole when no id comes twice
        // (a story is not moved but copied, field by field).
        QSet<std::int64_t> ids;
        ids.reserve(list.size());
        for (const CmsStory& story : std::as_const(list))
            ids.insert(story.id);
        // Stories taken whole keep the previews they came with. With a repeated id, as in 5, 7, 5,
        // the merge below gives 5, 7, where the last 5 has replaced the first.
        if (ids.size() == list.size()) {
            m_stories = std::move(list);
            return;
        }
    }
    if (takeInPlace(held, list)) {
        m_stories = std::move(list);
        // Still full when it equals the held list, which the property then keeps.
        freeOnWorker(std::move(list));
        return;
    }
    // By id: a reply of thousands of stories merges in one pass, not one search of the list a story.
    QHash<std::int64_t, qsizetype> at;
    at.reserve(held.size() + list.size());
    for (qsizetype i = 0; i < held.size(); ++i)
        if (!at.contains(held[i].id))
            at.insert(held[i].id, i);
    // The stories are moved in, not copied: a reply of thousands is the reader's own list.
    for (CmsStory& incoming : list) {
        const auto place = at.constFind(incoming.id);
        if (place == at.cend()) {
            // The index is noted before the push, when the size is still the place the story will
            // get: with 3 held it is 3. A later story with the same id then finds it.
            at.insert(incoming.id, held.size());
            held.push_back(std::move(incoming));
            continue;
        }
        // Looked up afresh for each story, since a push_back may move the list's storage and leave
        // an older iterator dangling.
        const auto found = held.begin() + *place;
        // The held old-format preview survives: a reply of another kind may lack it.
        if (incoming.storyAttributes) {
            auto attributes = std::make_shared<CmsStoryAttributes>(*incoming.storyAttributes);
            attributes->meshPreviewImage =
                found->storyAttributes ? found->storyAttributes->meshPreviewImage : std::nullopt;
            incoming.storyAttributes = attributes;
            incoming.attributes = attributes;
        }
        *found = std::move(incoming);
    }
    m_stories = std::move(held);
}

// Does not wait for a running load but overtakes it, and asks for the first page of the current
// filter.
QCoro::Task<void> StoriesState::refresh() {
    CmsStoriesRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    const auto guard = m_lifetime.guard();
    // Any load under way is overtaken: its page would land on the fresh list.
    const quint64 generation = ++m_loadGeneration;
    setLoading(true);
    auto loading = repository->loadStories(m_currentFilter.value(), 0);
    ListLoadResult<CmsStory> result = co_await std::move(loading);
    // The guard is asked first, so the store's generation is read only while the lifetime still
    // runs.
    if (!guard.alive() || generation != m_loadGeneration)
        co_return;
    // The strip keeps what it shows until the first page takes its place; a failed refresh keeps
    // it, with the error.
    QList<CmsStory> replaced;
    if (result.isSuccess() && result.items) {
        // The old list goes in a batch of its own: a list computed from the stories then compares
        // thousands with none, not thousands of stories with thousands, field by field.
        PropertyBatch batch;
        // The counts of all filters go, not just the current one, because the stories they counted
        // are dropped too. The reply is then counted from 0: 10 stories give 10, and the next load
        // asks for page 1.
        m_storiesCounts = QMap<QString, int>();
        m_currentFilterTotalCount = 0;
        replaced = m_stories.value();
        m_stories = QList<CmsStory>();
    }
    {
        PropertyBatch batch;
        handleLoadStoriesResponse(std::move(result));
        setLoading(false);
    }
    // The bindings have read the new list by now; thousands of replaced stories are not freed here.
    freeOnWorker(std::move(replaced));
}

// Goes to the event bus with show off and leaves the store's own error as it was, unlike setError.
void StoriesState::postHidden(const QString& text) {
    AppException failure;
    failure.message = text;
    failure.show = false;
    EventBus::instance().post(failure);
}

// Sets the id at once, fetches the story if the filtered list lacks it, then marks it viewed.
// Without a repository only the id changes.
QCoro::Task<void> StoriesState::setActiveStoryId(std::int64_t id) {
    const auto guard = m_lifetime.guard();
    m_isChanging = true;
    m_activeStoryId = id;
    CmsStoriesRepository* repository = m_repository ? m_repository() : nullptr;
    if (!activeStory() && repository) {
        setLoading(true);
        auto fetching = repository->fetchStoryById(id);
        const LoadResult<CmsStory> result = co_await std::move(fetching);
        if (!guard.alive())
            co_return;
        if (result.noConnection) {
            EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, id] {
                if (guard.alive())
                    spawn(this, setActiveStoryId(id), "StoriesState::setActiveStoryId");
            }));
        } else if (!result.isSuccess() || !result.data) {
            postHidden(result.isSuccess() ? QStringLiteral("Не удалось загрузить историю, возможно она была удалена.")
                                          : result.errorMessage());
        } else {
            QList<CmsStory> held = m_stories.value();
            if (std::find(held.begin(), held.end(), *result.data) == held.end()) {
                held.push_back(*result.data);
                m_stories = held;
            }
        }
        setLoading(false);
    }
    // Asked again because the fetch may have added the story. If the current filter hides it,
    // there is still no active story and nothing is marked viewed.
    const std::optional<CmsStory> active = activeStory();
    if (active && !active->summary->isViewed() && repository) {
        auto marking = repository->setViewed(active->id, CmsContentType::stories);
        const LoadResult<bool> result = co_await std::move(marking);
        if (!guard.alive())
            co_return;
        if (result.noConnection)
            EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, id] {
                // The retry runs the whole method again; a story that is in the filtered list by
                // then is not fetched a second time, so it goes straight to the mark.
                if (guard.alive())
                    spawn(this, setActiveStoryId(id), "StoriesState::setActiveStoryId");
            }));
        else if (result.isSuccess())
            active->summary->setIsViewed(true);
        else
            postHidden(result.errorMessage());
    }
    m_isChanging = false;
}

QCoro::Task<void> StoriesState::loadAppUpdateStory() {
    CmsStoriesRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    auto fetching = repository->fetchAppUpdateStory();
    const LoadResult<std::optional<CmsStory>> result = co_await std::move(fetching);
    if (!guard.alive())
        co_return;
    if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard] {
            if (guard.alive())
                spawn(this, loadAppUpdateStory(), "StoriesState::loadAppUpdateStory");
        }));
    } else if (!result.isSuccess()) {
        // A failure is posted; a success whose inner value is empty matches no branch, so the list
        // stays unchanged and no error is posted.
        postHidden(result.errorMessage());
    } else if (result.data && *result.data) {
        QList<CmsStory> held = m_stories.value();
        if (std::find(held.begin(), held.end(), **result.data) == held.end()) {
            held.push_back(**result.data);
            m_stories = held;
        }
    }
    setLoading(false);
}

// Shows the new like before the service answers and takes it back if the request fails.
QCoro::Task<void> StoriesState::triggerLike(CmsStory story) {
    CmsStoriesRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    const auto guard = m_lifetime.guard();
    clearError();
    const bool like = !story.summary->isLiked();
    // This shared pointer keeps the summary reachable after the wait, even if the store has
    // dropped its list by then.
    const auto summary = story.summary;
    summary->setIsLiked(like);
    summary->setLikesCount(summary->likesCount() + (like ? 1 : -1));
    auto request = like ? repository->setLike(story.id, CmsContentType::stories)
                        : repository->unsetLike(story.id, CmsContentType::stories);
    const LoadResult<bool> result = co_await std::move(request);
    if (result.isSuccess())
        co_return;
    // The summary is the story's own: undone even after a logout, nothing else is touched then.
    summary->setIsLiked(!like);
    // Steps back from the count as it is now, not from a saved one, so a change made during the
    // wait survives: 12 becomes 13 and returns to 12, or goes from 20 to 19 if an update set 20
    // meanwhile.
    summary->setLikesCount(summary->likesCount() + (like ? -1 : 1));
    if (!guard.alive())
        co_return;
    if (result.noConnection) {
        // The like is already undone here, so the retry reads the old mark again and sends the
        // same request, not its opposite.
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, story] {
            if (guard.alive())
                spawn(this, triggerLike(story), "StoriesState::triggerLike");
        }));
    } else {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
}

// The mark at the time of the call picks the direction; FavoriteStoriesState writes the new mark
// after the reply, and nothing is changed here.
QCoro::Task<void> StoriesState::triggerFavorite(CmsStory story) {
    FavoriteStoriesState* favorites = m_favorites ? m_favorites() : nullptr;
    if (!favorites)
        co_return;
    if (story.summary->isFavourite()) {
        auto removing = favorites->removeStory(story);
        co_await std::move(removing);
    } else {
        auto adding = favorites->makeStoryFavorite(story);
        co_await std::move(adding);
    }
}

// Writes to the shared summaries and leaves the list itself alone, so the stories stay held and
// just lose their mark.
void StoriesState::favoritesRefresh() {
    for (const CmsStory& story : m_stories.value())
        story.summary->setIsFavourite(false);
}

QCoro::Task<void> StoriesState::dispose() {
    m_lifetime.end();
    // Makes a page load sent before the dispose stale by generation too, so its reply stays out
    // even if initialize restarts the lifetime.
    ++m_loadGeneration;
    // This copy keeps the stories alive while the property is emptied; freeing them is left to the
    // worker after the batch.
    QList<CmsStory> dropped = m_stories.value();
    {
        PropertyBatch batch;
        setLoading(false);
        m_stories = QList<CmsStory>();
        m_storiesCounts = QMap<QString, int>();
        m_indicator = IndicatorCommand::pause;
    }
    freeOnWorker(std::move(dropped));
    co_return;
}

// The active id and the active story can differ: an id of 7 that the filter hides prints
// activeStoryId: 7, activeStoryIndex: -1 and activeStory: null.
QString StoriesState::toString() const {
    QStringList counts;
    const QMap<QString, int> held = m_storiesCounts.value();
    for (auto it = held.begin(); it != held.end(); ++it)
        counts << it.key() + QStringLiteral(": ") + QString::number(it.value());
    const auto active = activeStory();
    const auto id = m_activeStoryId.value();
    return QStringList{
        QStringLiteral("stories: ") + storiesText(m_stories.value()),
        QStringLiteral("currentFilterTotalCount: ") + QString::number(m_currentFilterTotalCount.value()),
        QStringLiteral("storiesCounts: {") + counts.join(QStringLiteral(", ")) + QLatin1Char('}'),
        QStringLiteral("currentFilter: ") + m_currentFilter.value().uId(),
        QStringLiteral("activeStoryId: ") + (id ? QString::number(*id) : QStringLiteral("null")),
        QStringLiteral("isChanging: ") + flagText(m_isChanging.value()),
        QStringLiteral("favoriteStories: ") + storiesText(m_favoriteStories.value()),
        QStringLiteral("isCurrentFilterEmpty: ") + flagText(isCurrentFilterEmpty()),
        QStringLiteral("filteredStories: ") + storiesText(m_filteredStories.value()),
        QStringLiteral("canLoadMore: ") + flagText(m_canLoadMore.value()),
        QStringLiteral("activeStoryIndex: ") + QString::number(activeStoryIndex()),
        QStringLiteral("activeStory: ") + (active ? QString::number(active->id) : QStringLiteral("null")),
    }.join(QLatin1Char('\n'));
}

} // namespace zanth::stories
