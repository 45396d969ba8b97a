/*
 * Keeps one filtered, paged list of ideas and derives from it what the tab shows. A change of
 * filter or search term sets m_currentFilter and refreshes; reset() empties the list and
 * loadIdeas() fetches from page 0, each later call adding a page until m_canLoadMore turns false.
 * Replies are merged by id in handleIdeas(), and single ideas come through handleIdea(),
 * updateIdeaBy() and removeIdeaBy(). Tabs, loading states and row count are bindings over these
 * properties, so no method updates them by hand. The lifetime guards drop replies that arrive
 * after dispose() or destruction.
 */
#include "your_ideas_filtered_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_ideas/services/ideas_repository.h"

#include <QHash>
#include <QPointer>

#include <algorithm>

namespace zanth::ideas {

namespace {

// A term of three characters, or any number (an idea's number), is worth a search.
bool worthSearching(const QString& text) {
    const QString trimmed = text.trimmed();
    bool isNumber = false;
    trimmed.toLongLong(&isNumber);
    // Surrounding spaces do not count: "ab" is too short, "abc" passes, and " 7 " passes as a
    // number.
    return trimmed.size() >= 3 || (isNumber && !trimmed.isEmpty());
}

} // namespace

// Built on first use and shared by every store, so the returned references stay valid after the
// call. The other presets work the same way.
const YourIdeaFilter& YourIdeasFilteredState::allIdeasPreset() {
    static const YourIdeaFilter filter = YourIdeaFilter::preset(TypeFilter::all);
    return filter;
}
const YourIdeaFilter& YourIdeasFilteredState::myIdeasPreset() {
    static const YourIdeaFilter filter = YourIdeaFilter::preset(TypeFilter::myIdeas);
    return filter;
}
const YourIdeaFilter& YourIdeasFilteredState::exceptMyRegionIdeasPreset() {
    static const YourIdeaFilter filter = YourIdeaFilter::preset(TypeFilter::exceptMyRegionIdeas);
    return filter;
}
const YourIdeaFilter& YourIdeasFilteredState::myRegionIdeasPreset() {
    static const YourIdeaFilter filter = YourIdeaFilter::preset(TypeFilter::myRegionIdeas);
    return filter;
}

YourIdeasFilteredState::YourIdeasFilteredState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)),
      m_model(std::make_unique<IdeasModel>([](const IdeaPtr& idea) { return qint64(idea ? idea->id : 0); })) {
    // Equal contents count as the same idea even in different objects; two nulls are equal, and a
    // null never equals an idea.
    m_model->setEquality([](const IdeaPtr& a, const IdeaPtr& b) { return a == b || (a && b && *a == *b); });
    m_model->follow(bindableIdeas());
    m_currentFilter = allIdeasPreset();
    m_canLoadMore.setBinding([this] {
        const std::optional<qint64> total = m_totalCount.value();
        if (m_pagingEnded.value())
            return false;
        // An unknown total counts as more to load, otherwise the first page could never be
        // requested. With a total of 45, 40 ideas give true and 45 give false.
        return !total || m_ideas.value().size() < *total;
    });
    m_filters.setBinding([this] {
        QList<YourIdeaFilter> tabs;
        // The custom filter goes first and shifts the presets: "all ideas" has index 0 without it
        // and 1 with it. removeCustomFilter() relies on this order.
        if (const auto custom = m_customFilter.value())
            tabs << *custom;
        tabs << allIdeasPreset() << myIdeasPreset() << exceptMyRegionIdeasPreset() << myRegionIdeasPreset();
        return tabs;
    });
    m_activeTabIndex.setBinding([this] {
        const QList<YourIdeaFilter> tabs = m_filters.value();
        const std::optional<TypeFilter> type = m_currentFilter.value().type;
        // Compares the type alone, so a filter that differs from its tab in the search term still
        // finds it. With no match the index is -1.
        for (int i = 0; i < tabs.size(); ++i)
            if (tabs[i].type == type)
                return i;
        return -1;
    });
    // These handles refer to the base class's properties. Reading them inside the bindings below
    // makes the bindings run again when loading or the error changes.
    QBindable<bool> loading = bindableIsLoading();
    QBindable<bool> failed = bindableHasNetworkError();
    m_isFirstLoading.setBinding([this, loading] { return m_ideas.value().isEmpty() && loading.value(); });
    m_isFirstLoadingError.setBinding(
        [this, loading, failed] { return !loading.value() && failed.value() && m_ideas.value().isEmpty(); });
    // Five rows during the first load and a single one for an error or an empty list. Otherwise
    // there is a row per idea plus one while more can be loaded: 20 ideas of 45 make 21 rows, all
    // 45 make 45.
    m_renderItemCount.setBinding([this] {
        if (m_isFirstLoading.value())
            return 5;
        if (m_isFirstLoadingError.value() || m_ideas.value().isEmpty())
            return 1;
        return int(m_ideas.value().size()) + (m_canLoadMore.value() ? 1 : 0);
    });
}

YourIdeasFilteredState::~YourIdeasFilteredState() { m_lifetime.end(); }

void YourIdeasFilteredState::setIdeas(QList<IdeaPtr> ideas) { m_ideas = std::move(ideas); }

QCoro::Task<void> YourIdeasFilteredState::initialize() {
    // dispose() ends the lifetime, so a store used again has to restart it before taking a guard.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    // Every visit watches the field anew and searches once: a field that stopped being watched
    // (the list was shown without a visit, or the store was disposed and loaded again) would
    // otherwise never search while typing again, and Enter would be the only way left.
    auto searching = initializeSearch(false, &worthSearching);
    co_await std::move(searching);
    if (!guard.alive())
        co_return;
    // A filled list without an error is kept, so returning to the tab does not throw away the
    // pages already loaded.
    if (!m_ideas.value().isEmpty() && !hasNetworkError())
        co_return;
    auto loading = loadIdeas();
    co_await std::move(loading);
}

QCoro::Task<void> YourIdeasFilteredState::loadIdeas() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    // Remembered from before the wait, so that the reply can be matched against the filter shown
    // when it arrives.
    const YourIdeaFilter filter = m_currentFilter.value();
    if (!canLoadMore())
        co_return;
    // With no total yet, a load in progress is fetching the first page, and a second call would
    // ask for the same one.
    if (!m_totalCount.value() && isLoading())
        co_return;
    setLoading(true);
    clearError();
    // Integer division gives a zero-based page: an empty list asks for 0, two full pages ask for
    // 2. One and a half pages ask for 1 again, and handleIdeas() merges the repeated ideas.
    const qint64 page = m_ideas.value().size() / IdeasRepository::kPageSize;
    IdeasRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    ListLoadResult<IdeaPtr> result;
    if (repository) {
        auto fetching = repository->fetchIdeas(filter, page);
        result = co_await std::move(fetching);
    } else {
        result = ListLoadResult<IdeaPtr>::failure(QStringLiteral("Не удалось загрузить идеи"));
    }
    if (!guard.alive())
        co_return;
    // A reply for a filter no longer shown: the newer request owns the loading flag.
    if (!(m_currentFilter.value() == filter))
        co_return;
    if (result.isSuccess()) {
        const qsizetype before = m_ideas.value().size();
        handleIdeas(result.items.value_or(QList<IdeaPtr>()));
        m_totalCount = result.total;
        // A total above what the server delivers would ask the same page again and again.
        if (m_ideas.value().size() == before && before < result.total)
            m_pagingEnded = true;
        setLoading(false);
        co_return;
    }
    QPointer<YourIdeasFilteredState> self(this);
    finish(result, [self] {
        if (self)
            spawn(self, self->loadIdeas(), "YourIdeasFilteredState::loadIdeas retry");
    });
}

QCoro::Task<void> YourIdeasFilteredState::refresh() {
    // Clearing the total and m_pagingEnded makes canLoadMore() true again, without which
    // loadIdeas() would return at once, and the emptied list leads it back to page 0.
    reset();
    auto loading = loadIdeas();
    co_await std::move(loading);
}

void YourIdeasFilteredState::startRefresh() { spawn(this, refresh(), "YourIdeasFilteredState::refresh"); }

void YourIdeasFilteredState::changeFilter(const YourIdeaFilter& filter) {
    YourIdeaFilter next = filter;
    // The term in the search field is carried over to the new filter before the comparison, so
    // tapping the active tab during a search does not reload it.
    if (!term().isEmpty())
        next = filter.copyWith(term());
    if (next == m_currentFilter.value())
        return;
    // Set before the refresh, because loadIdeas() reads the filter from here, and a pending reply
    // for the old filter is recognised by the difference.
    m_currentFilter = next;
    startRefresh();
}

// Keeps the current and custom filters and the fields cache; dispose() is what clears those.
void YourIdeasFilteredState::reset() {
    PropertyBatch batch;
    clearState();
    setIdeas({});
    m_totalCount = std::nullopt;
    m_pagingEnded = false;
}

int YourIdeasFilteredState::indexOfIdeaById(std::int64_t id) const {
    const QList<IdeaPtr> list = m_ideas.value();
    for (int i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->id == id)
            return i;
    return -1;
}

// Adds an unknown idea or replaces the one with the same id. It does not ask
// belongsToCurrentFilter(), so that check is left to the caller.
void YourIdeasFilteredState::handleIdea(const IdeaPtr& idea) {
    if (!idea)
        return;
    if (indexOfIdeaById(idea->id) < 0) {
        QList<IdeaPtr> list = m_ideas.value();
        list.append(idea);
        setIdeas(std::move(list));
        sortIdeas();
        return;
    }
    updateIdeaBy(idea);
}

void YourIdeasFilteredState::handleIdeas(const QList<IdeaPtr>& ideas) {
    QList<IdeaPtr> list = m_ideas.value();
    QHash<std::int64_t, qsizetype> at;
    at.reserve(list.size() + ideas.size());
    // Maps each id to its position once, instead of scanning the list for every incoming idea. No
    // null check is needed as long as the list holds none; handleIdea() and this method both skip
    // null ideas, and sortList() depends on that too.
    for (qsizetype i = 0; i < list.size(); ++i)
        at.insert(list[i]->id, i);
    for (const IdeaPtr& idea : ideas) {
        if (!idea)
            continue;
        if (const auto found = at.constFind(idea->id); found != at.cend()) {
            list[*found] = idea;
        } else {
            // The size before appending is the index the idea is about to get. Recording it means
            // that an id repeated within one reply replaces its first copy instead of adding a
            // second row.
            at.insert(idea->id, list.size());
            list.append(idea);
        }
    }
    // Sorting once at the end leaves the order sorting after each would: the sort is stable and
    // the user's own list keeps the reply's order.
    sortList(list);
    setIdeas(std::move(list));
}

void YourIdeasFilteredState::updateIdeaBy(const IdeaPtr& idea) {
    if (!idea)
        return;
    const int at = indexOfIdeaById(idea->id);
    if (at < 0)
        return;
    QList<IdeaPtr> list = m_ideas.value();
    list[at] = idea;
    setIdeas(std::move(list));
    // The new copy may carry another creation date, so its place can change.
    sortIdeas();
}

void YourIdeasFilteredState::removeIdeaBy(const IdeaPtr& idea) {
    if (!idea)
        return;
    // Matches by id, so another copy of the same idea removes the row as well.
    const int at = indexOfIdeaById(idea->id);
    if (at < 0)
        return;
    QList<IdeaPtr> list = m_ideas.value();
    list.removeAt(at);
    setIdeas(std::move(list));
    sortIdeas();
}

void YourIdeasFilteredState::sortList(QList<IdeaPtr>& list) const {
    // The user's own ideas keep the server's order (by status).
    if (m_currentFilter.value().type == TypeFilter::myIdeas)
        return;
    // Newest first. The strict comparison treats equal dates as ties, and the stable sort leaves
    // those in the order they had.
    std::stable_sort(list.begin(), list.end(),
                     [](const IdeaPtr& a, const IdeaPtr& b) { return a->createdDate > b->createdDate; });
}

void YourIdeasFilteredState::sortIdeas() {
    QList<IdeaPtr> list = m_ideas.value();
    sortList(list);
    setIdeas(std::move(list));
}

// Judges by the filter's type alone: a search term or chosen fields are not considered, and a
// filter without a type accepts everything. Without a viewer callback, ownership is tested against
// a default IdeaViewer.
bool YourIdeasFilteredState::belongsToCurrentFilter(const Idea& idea) const {
    const std::optional<TypeFilter> type = m_currentFilter.value().type;
    if (!type || *type == TypeFilter::all)
        return true;
    switch (*type) {
    case TypeFilter::myIdeas:
        return idea.isMine(m_c.viewer ? m_c.viewer() : IdeaViewer{});
    case TypeFilter::myRegionIdeas:
        return idea.isMyRegion;
    case TypeFilter::exceptMyRegionIdeas:
        return !idea.isMyRegion;
    case TypeFilter::all:
        return true;
    }
    return false;
}

void YourIdeasFilteredState::setCustomFilter(const std::optional<YourIdeaFilter>& filter) {
    // Stored before the switch, so the custom tab is already in m_filters when the active index is
    // worked out. An empty value removes the tab but leaves the current filter as it was.
    m_customFilter = filter;
    if (filter)
        changeFilter(*filter);
}

void YourIdeasFilteredState::removeCustomFilter() {
    const std::optional<TypeFilter> currentType = m_currentFilter.value().type;
    const std::optional<YourIdeaFilter> custom = m_customFilter.value();
    // Both types are read before the custom filter is cleared, since afterwards there is nothing
    // left to compare with. The list moves to the first remaining tab, "all ideas", if the custom
    // type was the current one; on another tab it stays put.
    const std::optional<TypeFilter> customType = custom ? custom->type : std::nullopt;
    setCustomFilter(std::nullopt);
    if (custom && !m_filters.value().isEmpty() && currentType == customType)
        changeFilter(m_filters.value().first());
}

QCoro::Task<void> YourIdeasFilteredState::search() {
    auto remembering = SearchActions::search();
    co_await std::move(remembering);
    // Assigned directly and not through changeFilter(), which ignores an equal filter: repeating a
    // search for the same term therefore loads the list again.
    m_currentFilter = m_currentFilter.value().copyWith(term());
    startRefresh();
}

QCoro::Task<void> YourIdeasFilteredState::clearSearch(bool searchAfter) {
    auto clearing = SearchActions::clearSearch(searchAfter);
    co_await std::move(clearing);
    m_currentFilter = m_currentFilter.value().copyWith(QString());
    startRefresh();
}

void YourIdeasFilteredState::dispose() {
    // Comes first so that pending loads find their guard ended and cannot refill the list. The
    // filters below are assigned directly because changeFilter() would start a new load.
    m_lifetime.end();
    disposeSearch();
    searchController().clear();
    reset();
    m_customFilter = std::nullopt;
    m_currentFilter = allIdeasPreset();
    m_filterFieldsCache.clear();
}

} // namespace zanth::ideas
