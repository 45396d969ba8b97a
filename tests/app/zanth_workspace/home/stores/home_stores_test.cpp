// The home page's loads over spy sources: which neighbour is asked for what, when, and in which
// order, in each flavour; and the home tabs.

#include "app/zanth_workspace/home/spy_home_sources.h"
#include "common/manual_timers.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "zanth_common/stores/global_time_state.h"
#include "zanth_common/utils/async/spawn.h"

#include <QCoreApplication>
#include <QProperty>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace zanth;
using namespace zanth::workspace;
using testing_support::runSync;
using namespace home_testing;

namespace {

// For loads whose order among themselves doesn't matter. Works on its own copy, and keeps
// duplicates, so a load asked for twice still fails the comparison.
QStringList sorted(QStringList calls) {
    std::sort(calls.begin(), calls.end());
    return calls;
}

// Compares the whole set of calls for each flavour, so an extra load fails as surely as a missing
// one. Of the order it checks one thing: on a first load, the news and stories inits come before
// the stories' data.
TEST(HomePageLoads, EachFlavourAsksItsNeighboursForWhatTheHomePageShows) {
    struct Case {
        const char* name;
        bool vesk;
        bool initial;
        QStringList expected;
    };
    // The init calls alone; the office case below adds the data loads that follow them.
    const QStringList officeFirst = {"calendar init", "tasks init preload", "news init", "stories init preload",
                                     "score init"};
    const QStringList officeRefresh = {"stories",       "dazez check",         "calendar preload no clear",
                                       "mail preload",  "appeals no initial",  "swiper",
                                       "score"};
    const Case cases[] = {
        {"office, the first load", false, true,
         officeFirst + QStringList{"stories", "news", "dazez check", "calendar preload no clear", "mail preload",
                                   "tasks", "appeals initial", "swiper", "error texts", "score"}},
        // A pull-to-refresh leaves the news, the tasks and the error texts alone.
        {"office, a refresh", false, false, officeRefresh},
        {"Vesk, the first load", true, true,
         {"news init", "stories init preload", "stories", "news", "appeals initial", "swiper"}},
        {"Vesk, a refresh", true, false, {"stories", "appeals no initial", "swiper"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so the log starts empty.
        HomeRig rig(c.vesk);
        if (c.initial)
            runSync(rig.home->initialize());
        else
            runSync(rig.home->fetchDatas());
        // The message prints the log unsorted, to show the real order when a case fails.
        EXPECT_EQ(sorted(rig.calls.log), sorted(c.expected)) << rig.calls.log.join(", ").toStdString();
        if (c.initial) {
            // The stores' first loads end before any data is asked for.
            const qsizetype lastInit = std::max(rig.calls.log.lastIndexOf("news init"),
                                                rig.calls.log.lastIndexOf("stories init preload"));
            // List lookups match whole entries, so "stories" doesn't find "stories init preload".
            // With the inits at places 0 and 1, the first data load may stand at 2 or later.
            EXPECT_LT(lastInit, rig.calls.log.indexOf("stories"));
        }
    }
}

TEST(HomePageLoads, TheCalendarAndTheMailWaitForThePasswordCheckAndTheMailForTheCalendar) {
    HomeRig rig;
    // Left incomplete, the gate holds the password check open for as long as the test needs.
    rig.calls.dazezGate = std::make_shared<Completer>();
    bool done = false;
    // The coroutine reaches `rig` and `done` through the closure, so the lambda is kept in a named
    // local that outlives the run.
    auto fetching = [&]() -> QCoro::Task<void> {
        auto all = rig.home->fetchDatas();
        co_await std::move(all);
        done = true;
    };
    // Runs at once up to its first suspension, so this call returns while the refresh is still
    // waiting.
    auto running = fetching();
    // Lets whatever isn't held by the gate go on; otherwise the calendar's line could be missing
    // only because an event was still queued.
    QCoreApplication::processEvents();
    EXPECT_TRUE(rig.calls.log.contains("dazez check"));
    EXPECT_FALSE(rig.calls.log.contains("calendar preload no clear"));
    EXPECT_FALSE(done);
    rig.calls.dazezGate->complete();
    // At most five rounds, so a refresh that never ends fails the assertion below and doesn't hang
    // the test.
    for (int i = 0; i < 5 && !done; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(done);
    const qsizetype check = rig.calls.log.indexOf("dazez check");
    const qsizetype calendar = rig.calls.log.indexOf("calendar preload no clear");
    const qsizetype mail = rig.calls.log.indexOf("mail preload");
    // A missing line has the index -1, which would fail here too: the check is known to be in the
    // log, so its place is 0 or more.
    EXPECT_LT(check, calendar);
    EXPECT_LT(calendar, mail);
}

TEST(HomePageLoads, AFailingLoadStopsNoOtherAndTheRefreshStillEnds) {
    QStringList reports;
    // The hook refers to the local `reports`, so the former one has to be put back before this
    // test returns.
    const AsyncFailureHook before =
        setAsyncFailureHook([&](const AsyncFailure& failure) { reports << failure.message; });
    HomeRig rig;
    rig.calls.failing = QStringLiteral("stories");
    // Returns normally: the failure goes to the hook and not to whoever awaits the refresh.
    runSync(rig.home->fetchDatas());
    EXPECT_TRUE(rig.calls.log.contains("appeals no initial"));
    EXPECT_TRUE(rig.calls.log.contains("score"));
    EXPECT_TRUE(rig.calls.log.contains("mail preload"));
    // Exactly one: the failure is neither swallowed nor reported twice.
    EXPECT_EQ(reports.filter("the spy's load failed").size(), 1);
    setAsyncFailureHook(before);
}

TEST(HomePageLoads, WithoutSourcesNothingIsLoadedAndEveryValueReadsEmpty) {
    // Declared before the page store, which keeps a pointer to it.
    HomeTabsState tabs({});
    HomePageState::Collaborators c;
    c.tabs = &tabs;
    HomePageState home(std::move(c));
    // That these four calls end at all is part of the check, as there is no log to look at here.
    runSync(home.initialize());
    runSync(home.fetchDatas());
    runSync(home.loadEvents());
    runSync(tabs.setCurrentTab(1));
    EXPECT_EQ(home.newsCount(), 0);
    EXPECT_FALSE(home.newsLoading() || home.storiesLoading() || home.tasksLoading() || home.appealsLoading() ||
                 home.dazezEventsLoading());
    // With no source to ask about a password, none counts as required, so the mail and the board
    // stay enabled.
    EXPECT_TRUE(home.isMailEnabled());
    EXPECT_TRUE(home.isMyBoardEnabled());
}

TEST(HomePageLoads, TheHomePageShowsAtMostThreeNewsAndTheSilentEventsReloadStartsOver) {
    HomeRig rig;
    rig.news->count = 5;
    EXPECT_EQ(rig.home->newsCount(), 3);
    rig.news->count = 2;
    EXPECT_EQ(rig.home->newsCount(), 2);
    runSync(rig.home->loadEvents());
    // The opposite flags to a refresh, which logs "calendar preload no clear".
    EXPECT_EQ(rig.calls.log, QStringList({"calendar no preload clear"}));
    rig.calls.log.clear();
    runSync(rig.home->loadNews(true));
    runSync(rig.home->loadNews(false));
    // Two calls, one line: one value of the flag leaves the source alone.
    EXPECT_EQ(rig.calls.log, QStringList({"news"}));
}

TEST(HomeTabs, ChoosingATabLoadsOnlyWhatItShows) {
    struct Case {
        const char* name;
        bool passRequired;
        bool showMail;
        // Tapped one after another on the same rig, which starts on tab 0.
        QList<int> taps;
        QStringList expected;
        // The place in the bar and not the kind of tab: 1 is the mail, or the news when the mail
        // is hidden.
        int tabIndex;
    };
    const Case cases[] = {
        {"the current tab again", false, true, {0}, {}, 0},
        {"the news", false, true, {2}, {}, 2},
        {"the mail, then the calendar", false, true, {1, 0},
         {"mail no preload", "calendar no preload no clear"}, 0},
        // Without the password the stores are only told to stop showing their spinners.
        {"the mail and the calendar, the password required", true, true, {1, 0},
         {"mail flag dropped", "calendar flag dropped"}, 0},
        // With the mail hidden the bar's second tab is the news: nothing loads behind it.
        {"the second tab, the mail hidden", false, false, {1}, {}, 1},
        {"an index past the tabs", false, true, {3, -1}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeRig rig(false, c.showMail);
        rig.dazezNotes->required = c.passRequired;
        // The spies never raise these themselves. They start true so that the password case can
        // show them dropped.
        rig.calendar->loading = true;
        rig.mail->loading = true;
        // Each tap runs to its end before the next, so the log can be compared unsorted.
        for (const int tap : c.taps)
            runSync(rig.homeTabs->setCurrentTab(tap));
        EXPECT_EQ(rig.calls.log, c.expected);
        // The taps 3 and -1 are ignored and not clamped: the index stays 0 and nothing is logged.
        EXPECT_EQ(rig.homeTabs->tabIndex(), c.tabIndex);
        if (c.passRequired) {
            EXPECT_FALSE(rig.calendar->loading.value());
            EXPECT_FALSE(rig.mail->loading.value());
            // `showMail` is true in this case, so it is the password alone that disables the mail.
            EXPECT_FALSE(rig.home->isMailEnabled());
        }
    }
}

TEST(HomeTabs, AfterLogoutTheNextUserStartsOnTheCalendar) {
    HomeRig rig;
    // Moves off the calendar first; otherwise the reset below would have nothing to show.
    runSync(rig.homeTabs->setCurrentTab(2));
    ASSERT_EQ(rig.homeTabs->currentTab(), HomeTabType::news);
    rig.homeTabs->dispose();
    EXPECT_EQ(rig.homeTabs->currentTab(), HomeTabType::calendar);
    // The next sign-in's start loads as the first did.
    runSync(rig.homeTabs->initialize());
    // Leaves only the refresh's own calls to compare, here in order: the calendar before the mail.
    rig.calls.log.clear();
    runSync(rig.homeTabs->refresh());
    EXPECT_EQ(rig.calls.log, QStringList({"calendar preload no clear", "mail preload"}));
}

TEST(HomeTabs, TheVeskFlavourHasNoMailAndLoadsNoCalendar) {
    HomeRig rig(true);
    EXPECT_FALSE(rig.homeTabs->isMailEnabled());
    runSync(rig.homeTabs->initialize());
    // The refresh and the two taps are the steps that load the calendar and the mail in the office
    // flavour.
    runSync(rig.homeTabs->refresh());
    runSync(rig.homeTabs->setCurrentTab(1));
    runSync(rig.homeTabs->setCurrentTab(0));
    EXPECT_TRUE(rig.calls.log.isEmpty()) << rig.calls.log.join(", ").toStdString();
}

} // namespace

TEST(HomePageLoads, WhenTheAppClocksDayTurnsThePageReloadsAsAPullWould) {
    // From 23:58 one minute leads to 23:59, still the same day, and two more to 00:01 on the 21st.
    testing_support::ManualTimers timers(QDateTime(QDate(2024, 3, 20), QTime(23, 58)));
    GlobalTimeState clock;
    clock.initialize();
    HomeRig rig;
    // A second page store over the same spies, with the clock's date added. The rig's own store
    // has no date to follow, so the reload comes from this one.
    HomePageState::Collaborators p;
    p.sources = rig.sources;
    p.tabs = rig.homeTabs.get();
    p.currentDate = clock.bindableCurrentDate();
    // Declared after the clock and the rig, so it is destroyed before the date and the sources it
    // uses.
    HomePageState home(std::move(p));
    // A minute within the day moves nothing.
    timers.advance(std::chrono::minutes(1));
    QCoreApplication::processEvents();
    EXPECT_TRUE(rig.calls.log.isEmpty()) << rig.calls.log.join(", ").toStdString();
    timers.advance(std::chrono::minutes(2));
    // The change of date starts the reload, so there is no task to await; the log is polled for up
    // to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&rig] { return rig.calls.log.contains("score"); }, 5000));
    EXPECT_EQ(sorted(rig.calls.log), sorted({"stories", "dazez check", "calendar preload no clear",
                                             "mail preload", "appeals no initial", "swiper", "score"}));
}
