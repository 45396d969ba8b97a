/*
 * Decides which home page loads run and when, and answers the page's questions by reading straight
 * through to the sources. Loads are gathered as functions returning tasks and run together by
 * allOf(). initialize() awaits the sources' first loads and then calls fetchDatas(true); a new day
 * calls fetchDatas() with the flag false. A coroutine that has more work to do after a co_await
 * checks its lifetime guard first.
 */
#include "home_page_state.h"

#include "home_tabs_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_workspace/utils/all_of.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <algorithm>

namespace zanth::workspace {

namespace {

using Load = std::function<QCoro::Task<void>()>;

// A load of a source that may be missing: none when it is.
template <typename Source, typename Call> Load loadOf(const std::shared_ptr<Source>& source, Call call) {
    // An empty function still goes into the list, so allOf() has to cope with empty entries.
    if (!source)
        return {};
    // The shared pointer is captured by value, which keeps the source alive for as long as the
    // load function exists.
    return [source, call] { return call(*source); };
}

} // namespace

// The day notifier is held in m_dayChange and goes away with this object, so its captured `this`
// stays valid. Without a valid currentDate there is no reload at the turn of the day.
HomePageState::HomePageState(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_c(std::move(collaborators)) {
    reserveBindingStorage(this, m_dynamicBackground);
    // The clock publishes its date only when the day turns.
    if (m_c.currentDate.isValid())
        m_dayChange =
            m_c.currentDate.addNotifier([this] { spawn(this, fetchDatas(), "HomePageState::fetchDatas"); });
}

int HomePageState::newsCount() const {
    if (!m_c.sources.news)
        return 0;
    // A count of 5 gives 3, 2 stays 2, and a negative one gives 0.
    return std::clamp(m_c.sources.news->bindableImportantCount().value(), 0, kHomeNewsLimit);
}

bool HomePageState::newsLoading() const {
    return m_c.sources.news && m_c.sources.news->bindableLoading().value();
}

bool HomePageState::storiesLoading() const {
    return m_c.sources.stories && m_c.sources.stories->bindableLoading().value();
}

bool HomePageState::tasksLoading() const {
    return m_c.sources.tasks && m_c.sources.tasks->bindableLoading().value();
}

QString HomePageState::tasksLoadingError() const {
    return m_c.sources.tasks ? m_c.sources.tasks->loadingError() : QString();
}

bool HomePageState::appealsLoading() const {
    return m_c.sources.appeals && m_c.sources.appeals->bindableLoading().value();
}

bool HomePageState::dazezEventsLoading() const {
    return m_c.tabs && m_c.tabs->dazezEventsLoading();
}

// True without a Dazez Notes source too. HomeTabsState::isMailEnabled() answers a different
// question, from the flavour and the mail preference.
bool HomePageState::isMailEnabled() const {
    return !(m_c.sources.dazezNotes && m_c.sources.dazezNotes->bindablePassEntryRequired().value());
}

// With no preference supplied the board counts as enabled.
bool HomePageState::isMyBoardEnabled() const {
    return !m_c.showMyBoard || m_c.showMyBoard();
}

QCoro::Task<void> HomePageState::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    // Taken after the possible restart, so that it watches the lifetime these loads run in.
    const auto guard = m_lifetime.guard();
    const FeatureSources& s = m_c.sources;
    std::vector<Load> first;
    if (m_c.tabs)
        first.push_back([tabs = m_c.tabs] { return tabs->initialize(); });
    if (!m_c.isVesk)
        first.push_back(loadOf(s.tasks, [](HomeTasksSource& t) { return t.initialize(true); }));
    first.push_back(loadOf(s.news, [](HomeNewsSource& n) { return n.initialize(); }));
    first.push_back(loadOf(s.stories, [](HomeStoriesSource& st) { return st.initialize(true); }));
    if (!m_c.isVesk)
        first.push_back(loadOf(s.score, [](HomeScoreSource& sc) { return sc.initialize(); }));
    auto starting = allOf(std::move(first));
    co_await std::move(starting);
    // The lifetime may have ended during the wait; fetchDatas() would then work on a store no
    // longer in use.
    if (!guard.alive())
        co_return;
    auto fetching = fetchDatas(true);
    co_await std::move(fetching);
}

// With isInitialLoad false, loadNews() and loadActualTasks() return at once and the error texts
// are not queued, while stories, Dazez data, appeals, events and score load either way. Vesk
// queues four entries: stories, news, appeals and events. Otherwise there are seven, or eight on
// the first load with reloadUserErrors set.
QCoro::Task<void> HomePageState::fetchDatas(bool isInitialLoad) {
    const FeatureSources& s = m_c.sources;
    std::vector<Load> loads;
    loads.push_back([this] { return loadStories(); });
    loads.push_back([this, isInitialLoad] { return loadNews(isInitialLoad); });
    if (!m_c.isVesk) {
        loads.push_back([this] { return loadDazezData(); });
        loads.push_back([this, isInitialLoad] { return loadActualTasks(isInitialLoad); });
    }
    loads.push_back([this, isInitialLoad] { return loadAppeals(isInitialLoad); });
    loads.push_back(loadOf(s.eventsSwiper, [](HomeEventsSwiperSource& e) { return e.initialize(); }));
    if (!m_c.isVesk) {
        if (isInitialLoad && m_c.reloadUserErrors)
            loads.push_back(m_c.reloadUserErrors);
        loads.push_back([this] { return loadScoreMotivationIntroState(); });
    }
    auto all = allOf(std::move(loads));
    co_await std::move(all);
}

QCoro::Task<void> HomePageState::loadEvents() {
    if (!m_c.tabs)
        co_return;
    // The first argument must be true, or HomeTabsState::loadEvents() returns without loading. The
    // others ask for no preload and for the old events to be cleared.
    auto loading = m_c.tabs->loadEvents(true, false, true);
    co_await std::move(loading);
}

QCoro::Task<void> HomePageState::loadNews(bool isInitialLoad) {
    if (!isInitialLoad || !m_c.sources.news)
        co_return;
    auto fetching = m_c.sources.news->fetchRecentNews();
    co_await std::move(fetching);
}

QCoro::Task<void> HomePageState::loadStories() {
    if (!m_c.sources.stories)
        co_return;
    auto refreshing = m_c.sources.stories->refreshMainPage();
    co_await std::move(refreshing);
}

QCoro::Task<void> HomePageState::loadActualTasks(bool isInitialLoad) {
    if (!isInitialLoad || m_c.isVesk || !m_c.sources.tasks)
        co_return;
    auto loading = m_c.sources.tasks->loadActualTasks();
    co_await std::move(loading);
}

QCoro::Task<void> HomePageState::loadAppeals(bool isInitialLoad) {
    if (!m_c.sources.appeals)
        co_return;
    // Unlike news and tasks, appeals load every time; the flag is only passed on to the source.
    auto loading = m_c.sources.appeals->loadAppeals(isInitialLoad);
    co_await std::move(loading);
}

QCoro::Task<void> HomePageState::loadScoreMotivationIntroState() {
    if (m_c.isVesk || !m_c.sources.score)
        co_return;
    auto refreshing = m_c.sources.score->refresh();
    co_await std::move(refreshing);
}

QCoro::Task<void> HomePageState::loadDazezData() {
    if (m_c.isVesk)
        co_return;
    const auto guard = m_lifetime.guard();
    if (m_c.sources.dazezNotes) {
        // The password check must finish before the tabs refresh, because refresh() reads its
        // result to choose between loading events and mail and merely clearing their loading
        // state.
        auto checking = m_c.sources.dazezNotes->checkPasswordRequirement();
        co_await std::move(checking);
        if (!guard.alive())
            co_return;
    }
    if (!m_c.tabs)
        co_return;
    auto refreshing = m_c.tabs->refresh();
    co_await std::move(refreshing);
}

} // namespace zanth::workspace
