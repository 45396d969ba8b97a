/*
 * Lets tests drive the home stores without real sources: each fake source turns a call into a line
 * of text in one shared log, which a test compares with the calls it expects. The loads go through
 * one coroutine, which can also throw on a chosen line or hold the password check at a gate. State
 * goes the other way, through plain properties: a test assigns one, and the stores read it through
 * the bindable the source hands out. The rig builds the spies, then the tabs store, then the page
 * store over both; it must stay where it was built, since spies and callbacks point back into it.
 */
#pragma once

// Spies of every home source: each call is written to one log; the widgets they make are named
// for the tests to find.

#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/utils/completer.h"
#include "zanth_workspace/home/stores/home_page_state.h"
#include "zanth_workspace/home/stores/home_tabs_state.h"

#include <QProperty>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <stdexcept>

namespace home_testing {

using namespace zanth;
using namespace zanth::workspace;

// The parent owns the widget, so a caller that passes one deletes nothing. The minimum height
// gives the otherwise empty widget room in a layout.
inline QWidget* made(QWidget* parent, const QString& name) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(name);
    widget->setMinimumHeight(40);
    return widget;
}

// What every spy writes its calls to; a gated call waits for its gate.
struct Calls {
    // In the order the calls were made. Tests compare whole entries, so rewording one breaks their
    // expectations.
    QStringList log;
    // Null by default, and then the check goes straight through. Only the "dazez check" call looks
    // at it.
    std::shared_ptr<Completer> dazezGate;
    // The whole log line of the load that is to throw. The match is exact: "stories" fails the
    // refresh but leaves "stories init preload" alone.
    QString failing;

    // The text is taken by value so that it lives in the coroutine's frame; a reference to the
    // caller's temporary would dangle once the gate suspends the call. The task starts at once, so
    // the line is logged when the source is called, not when the task is awaited.
    QCoro::Task<void> record(QString call) {
        // Logged before the failure and the gate, so a load that throws or is still waiting shows
        // as asked for.
        log << call;
        if (call == failing)
            throw std::runtime_error("the spy's load failed");
        // A gate that is already complete is passed without suspending.
        if (call == QLatin1String("dazez check") && dazezGate && !dazezGate->isCompleted()) {
            auto waiting = dazezGate->wait();
            co_await waiting;
        }
    }
};

// flag("clear", false) gives "no clear", so a flag that is off shows in the log as plainly as one
// that is on.
inline QString flag(const char* name, bool on) {
    return on ? QString::fromLatin1(name) : QStringLiteral("no ") + QString::fromLatin1(name);
}

// The spy keeps a reference to the log, so the Calls object has to outlive it; the same holds for
// the spies below. No load touches `loading`: it changes only when a test assigns it.
struct SpyTasks : HomeTasksSource {
    explicit SpyTasks(Calls& c) : calls(c) {}
    // Hands on the task of `record` itself, so a failure or a wait in there reaches whoever awaits
    // this load.
    QCoro::Task<void> initialize(bool preload) override { return calls.record("tasks init " + flag("preload", preload)); }
    QCoro::Task<void> loadActualTasks() override { return calls.record("tasks"); }
    QBindable<bool> bindableLoading() override { return &loading; }
    QString loadingError() const override { return {}; }
    Calls& calls;
    QProperty<bool> loading{false};
};

struct SpyNews : HomeNewsSource {
    explicit SpyNews(Calls& c) : calls(c) {}
    QCoro::Task<void> initialize() override { return calls.record("news init"); }
    QCoro::Task<void> fetchRecentNews() override { return calls.record("news"); }
    QBindable<bool> bindableLoading() override { return &loading; }
    QBindable<bool> bindableHasNetworkError() override { return &failed; }
    QBindable<int> bindableImportantCount() override { return &count; }
    // The index goes into the name, so a test can look for one card: index 2 makes "NewsCard2".
    QWidget* makeCard(int index, QWidget* parent) override { return made(parent, "NewsCard" + QString::number(index)); }
    QWidget* makeSkeleton(QWidget* parent) override { return made(parent, "NewsSkeleton"); }
    Calls& calls;
    QProperty<bool> loading{false};
    QProperty<bool> failed{false};
    // The source's own number, not yet cut to what the page shows: with 5 here the page store
    // reports 3.
    QProperty<int> count{0};
};

struct SpyStories : HomeStoriesSource {
    explicit SpyStories(Calls& c) : calls(c) {}
    QCoro::Task<void> initialize(bool preload) override { return calls.record("stories init " + flag("preload", preload)); }
    QCoro::Task<void> refreshMainPage() override { return calls.record("stories"); }
    QBindable<bool> bindableLoading() override { return &loading; }
    QBindable<int> bindableCount() override { return &count; }
    QWidget* makeRow(QWidget* parent) override { return made(parent, "StoriesRow"); }
    Calls& calls;
    QProperty<bool> loading{false};
    QProperty<int> count{0};
};

struct SpyAppeals : HomeAppealsSource {
    explicit SpyAppeals(Calls& c) : calls(c) {}
    QCoro::Task<void> loadAppeals(bool initial) override { return calls.record("appeals " + flag("initial", initial)); }
    QBindable<bool> bindableLoading() override { return &loading; }
    QBindable<bool> bindableShowPreloader() override { return &preloader; }
    QBindable<QStringList> bindableAppealIds() override { return &ids; }
    Calls& calls;
    QProperty<bool> loading{false};
    QProperty<bool> preloader{false};
    QProperty<QStringList> ids;
};

struct SpyScore : HomeScoreSource {
    explicit SpyScore(Calls& c) : calls(c) {}
    QCoro::Task<void> initialize() override { return calls.record("score init"); }
    QCoro::Task<void> refresh() override { return calls.record("score"); }
    QBindable<bool> bindableHaveScoreCurrentQuarter() override { return &quarter; }
    QWidget* makeSection(QWidget* parent) override { return made(parent, "ScoreSection"); }
    Calls& calls;
    QProperty<bool> quarter{false};
};

struct SpyDazezNotes : HomeDazezNotesSource {
    explicit SpyDazezNotes(Calls& c) : calls(c) {}
    QCoro::Task<void> checkPasswordRequirement() override { return calls.record("dazez check"); }
    QBindable<bool> bindablePassEntryRequired() override { return &required; }
    Calls& calls;
    QProperty<bool> required{false};
};

struct SpyCalendar : HomeCalendarSource {
    explicit SpyCalendar(Calls& c) : calls(c) {}
    QCoro::Task<void> initialize() override { return calls.record("calendar init"); }
    QCoro::Task<void> loadEvents(bool preload, bool clear) override {
        // loadEvents(true, false) logs "calendar preload no clear", the refresh's form;
        // loadEvents(false, true) logs "calendar no preload clear", the silent reload's.
        return calls.record("calendar " + flag("preload", preload) + " " + flag("clear", clear));
    }
    // Leaves two traces, the log line and the dropped property, so a test can check the call and
    // its effect separately. It is no load, so neither the gate nor `failing` touches it.
    void clearEventsLoading() override {
        calls.log << "calendar flag dropped";
        loading = false;
    }
    QBindable<bool> bindableEventsLoading() override { return &loading; }
    QBindable<bool> bindableEventsHasNetworkError() override { return &failed; }
    QBindable<QString> bindableEventsError() override { return &error; }
    QBindable<QList<HomeCalendarEvent>> bindableCurrentDayEvents() override { return &dayEvents; }
    QBindable<QDateTime> bindableLastSuccessUpdate() override { return &lastSuccess; }
    QBindable<bool> bindableHasUserCalendars() override { return &hasCalendars; }
    QWidget* makeUserSelector(QWidget* parent) override { return made(parent, "CalendarUserSelector"); }
    void openCalendar() override { calls.log << "open calendar"; }
    void openEvent(const QString& id) override { calls.log << "open event " + id; }
    void showEventInfo(const QString& id) override { calls.log << "event info " + id; }
    Calls& calls;
    QProperty<bool> loading{false};
    QProperty<bool> failed{false};
    QProperty<QString> error;
    QProperty<QList<HomeCalendarEvent>> dayEvents;
    QProperty<QDateTime> lastSuccess;
    QProperty<bool> hasCalendars{false};
};

struct SpyMail : HomeMailSource {
    explicit SpyMail(Calls& c) : calls(c) {}
    QCoro::Task<void> refresh(bool preload) override { return calls.record("mail " + flag("preload", preload)); }
    // Has its own line, apart from "mail preload" and "mail no preload", so a reload of the inbox
    // alone can't pass for a full refresh.
    QCoro::Task<void> refreshInbox() override { return calls.record("mail inbox"); }
    void clearLoading() override {
        calls.log << "mail flag dropped";
        loading = false;
    }
    QBindable<bool> bindableLoading() override { return &loading; }
    QBindable<bool> bindableHasNetworkError() override { return &failed; }
    QBindable<QString> bindableError() override { return &error; }
    QBindable<bool> bindableHasMailbox() override { return &hasMailbox; }
    QBindable<QDateTime> bindableLastSuccessUpdate() override { return &lastSuccess; }
    QBindable<QList<MailboxMessage>> bindableRecentInbox() override { return &recent; }
    void openMessage(const QString& href) override { calls.log << "open message " + href; }
    void openMailbox() override { calls.log << "open mailbox"; }
    Calls& calls;
    QProperty<bool> loading{false};
    QProperty<bool> failed{false};
    QProperty<QString> error;
    // Starts true, unlike the calendar's `hasCalendars`; a test of a user without a mailbox has to
    // clear it.
    QProperty<bool> hasMailbox{true};
    QProperty<QDateTime> lastSuccess;
    QProperty<QList<MailboxMessage>> recent;
};

struct SpySwiper : HomeEventsSwiperSource {
    explicit SpySwiper(Calls& c) : calls(c) {}
    QCoro::Task<void> initialize() override { return calls.record("swiper"); }
    QWidget* makeSection(QWidget* parent) override { return made(parent, "EventsSection"); }
    Calls& calls;
};

// Both home stores over a spy of every neighbour.
struct HomeRig {
    // The spies already exist here, made by their member initialisers, so the body only wires them
    // up. The defaults give the office flavour with the mail shown.
    explicit HomeRig(bool vesk = false, bool showMail = true) {
        sources.tasks = tasks;
        sources.news = news;
        sources.stories = stories;
        sources.appeals = appeals;
        sources.score = score;
        sources.dazezNotes = dazezNotes;
        sources.calendar = calendar;
        sources.mail = mail;
        sources.eventsSwiper = swiper;
        HomeTabsState::Collaborators t;
        // Plain pointers that own nothing: the rig's shared pointers keep the spies alive for as
        // long as the stores may ask.
        t.calendar = [this] { return calendar.get(); };
        t.mail = [this] { return mail.get(); };
        t.dazezNotes = [this] { return dazezNotes.get(); };
        t.isVesk = vesk;
        // Captured by value, as the parameter is gone by the time the tabs store calls this.
        t.showMail = [showMail] { return showMail; };
        homeTabs = std::make_unique<HomeTabsState>(std::move(t));
        HomePageState::Collaborators p;
        // A copy that shares the spies, so `sources` stays filled and a test can build another
        // page store from it.
        p.sources = sources;
        // The page store gets a bare pointer, so the tabs store has to be made first.
        p.tabs = homeTabs.get();
        p.isVesk = vesk;
        // The one load in the log that comes from a callback and not from a source.
        p.reloadUserErrors = [this] { return calls.record("error texts"); };
        home = std::make_unique<HomePageState>(std::move(p));
    }

    // Declared first because members are initialised in this order and each spy takes a reference
    // to it; it is also destroyed last.
    Calls calls;
    std::shared_ptr<SpyTasks> tasks = std::make_shared<SpyTasks>(calls);
    std::shared_ptr<SpyNews> news = std::make_shared<SpyNews>(calls);
    std::shared_ptr<SpyStories> stories = std::make_shared<SpyStories>(calls);
    std::shared_ptr<SpyAppeals> appeals = std::make_shared<SpyAppeals>(calls);
    std::shared_ptr<SpyScore> score = std::make_shared<SpyScore>(calls);
    std::shared_ptr<SpyDazezNotes> dazezNotes = std::make_shared<SpyDazezNotes>(calls);
    std::shared_ptr<SpyCalendar> calendar = std::make_shared<SpyCalendar>(calls);
    std::shared_ptr<SpyMail> mail = std::make_shared<SpyMail>(calls);
    std::shared_ptr<SpySwiper> swiper = std::make_shared<SpySwiper>(calls);
    FeatureSources sources;
    // Stands before `home`, so the page store, which points at it, is destroyed first.
    std::unique_ptr<HomeTabsState> homeTabs;
    std::unique_ptr<HomePageState> home;
};


} // namespace home_testing
