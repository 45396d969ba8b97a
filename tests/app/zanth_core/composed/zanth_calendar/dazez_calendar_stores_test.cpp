// The calendar's stores over the stand's calendar at the stand's day 12 March 2024 in Moscow: the
// month window merged into the day index and its collapsed lists, the answers and their network
// states, the root store's view mode and update line, and the assistants' calendars.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "app/zanth_common/stores/assistants_fixture.h"
#include "common/manual_timers.h"
#include "zanth_calendar/repository/dazez_calendar_repository.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_schedule_state_local.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/stores/global_time_state.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/utils/clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <ctime>

namespace zanth::calendar {
namespace {

// The result is in the process's local zone, so its instant depends on the TZ in force when it is
// called. SetUp therefore sets TZ before the first use, and expectations built with it share the
// zone of the stores under test.
QDateTime local(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// The fixture wires the stores by hand over the signed-in stand: the repositories take the api,
// the assistants' state takes its repository, and the root store takes raw pointers to all of
// them. The repository asks back through callbacks who is signed in and whose calendar is viewed.
// Every test starts from an initialized root store and an empty request log, with no month loaded
// yet.
class CalendarStoresStand : public testing_support::SignedInStand {
protected:
    // The order matters: zone first, then the manual clock, then the signed-in stand, then the
    // stores. The clock's start is built with local(), so setting TZ after it would move 14:05 to
    // another instant.
    void SetUp() override {
        m_oldTz = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
        timers = std::make_unique<testing_support::ManualTimers>(local(2024, 3, 12, 14, 5));
        SignedInStand::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the lines below would run against a stand that did not come up.
        if (HasFatalFailure())
            return;
        // The stand gets the same day and zone as the manual clock, which is what makes a relative
        // start such as "today-19 22:00" land on a known date. The zone name is spliced between
        // two pieces of JSON, so it must need no escaping.
        stand.control("PUT", "/_stand/clock", QByteArray(R"({"today": "2024-03-12", "zone": ")") + zone + "\"}");
        ZanthUser me;
        me.upn = QStringLiteral("ivan.petrov@go.lumo.test");
        // The email differs from the upn in letter case. The participation checks below look the
        // user up by the lower-case form.
        me.email = QStringLiteral("Ivan.Petrov@go.lumo.test");
        me.surname = QStringLiteral("Петров");
        settings->setUser(me);
        assistantsRepository = std::make_unique<AssistantsRepository>(api(), userErrors());
        assistants = testing_support::makeAssistantsState(*settings, *assistantsRepository);
        DazezCalendarRepository::Collaborators c;
        c.api = &api();
        c.userErrors = &userErrors();
        c.currentUser = [this] { return settings->zanthUser(); };
        // No upn means the user's own calendar. That holds while the root store is not built,
        // while the assistants are not initialized, when nobody is selected and when the selected
        // user is the signed-in one. The lambda reads root when it is called, because the
        // repository is built before the root store exists.
        c.viewedUpn = [this]() -> std::optional<QString> {
            const auto viewed = assistants->selectedUser();
            if (!root || !root->isAssistantsInitialized() || !viewed || viewed->upn == settings->zanthUser()->upn)
                return std::nullopt;
            return viewed->upn;
        };
        c.productionCalendarIds = [] { return std::pair<QString, QString>(); };
        repository = std::make_unique<DazezCalendarRepository>(std::move(c));
        settingsRepository = std::make_unique<UserSettingsRepository>(api(), userErrors());
        DazezCalendarState::Collaborators rc;
        rc.settingsRepository = settingsRepository.get();
        rc.repository = repository.get();
        rc.settings = settings.get();
        rc.assistants = assistants.get();
        root = std::make_unique<DazezCalendarState>(std::move(rc));
        // Installed after the root store is made, since the assistants' state is built first and
        // cannot be given it. Selecting another user runs this and reloads the events through the
        // root store.
        assistants->setReloadEvents([this] {
            return LoadEventsMixin({[] { return nullptr; }, [this] { return root.get(); }}).loadEvents(true, true, true);
        });
        runSync(root->initialize());
        // Initialization may send requests of its own. Dropping them lets a test count requests
        // and read the last window as the result of its own steps.
        stand.clearRequests();
    }
    // The root store goes first because it holds raw pointers to the repositories, the settings
    // and the assistants; the assistants go before the base tears down the settings and the api
    // they were built over. The clock outlives the stand's teardown, and the zone is put back
    // last, with tzset making the C library read it again.
    void TearDown() override {
        root.reset();
        assistants.reset();
        SignedInStand::TearDown();
        timers.reset();
        qputenv("TZ", m_oldTz);
        tzset();
    }

    DazezCalendarEventsState& events() { return *root->eventsState(); }
    // Collects matches from the store as it is now and sorts them by start, so first() is the
    // earliest occurrence of a repeating meeting. The list is a snapshot: after an answer or a
    // reload a test must call this again to see the change, and can compare with the size of the
    // older list.
    QList<DazezCalendarEvent> titled(const QString& title) {
        QList<DazezCalendarEvent> out;
        for (const DazezCalendarEvent& e : events().allEvents().values())
            if (e.title() == title)
                out << e;
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
        return out;
    }
    // The query of the latest event request. With none sent it is an empty query, so a comparison
    // fails with a readable message and back() is not called on an empty list.
    QUrlQuery lastWindow() {
        const auto sent = stand.requests("/lumo-calendar/api/v1/event");
        return sent.empty() ? QUrlQuery() : QUrlQuery(sent.back().query);
    }
    // Every event of the index stands once, under its start's day, as allEvents holds it.
    void expectIndexFollowsAllEvents() {
        // The membership check finds index entries that allEvents has dropped, and the count finds
        // events that the index has missed. Both are needed, because a delete or a move must
        // change the two structures together.
        qsizetype indexed = 0;
        for (const QString& key : events().eventsByDays().keys()) {
            for (const DazezCalendarEvent& e : events().eventsByDays().list(key)) {
                EXPECT_EQ(e.start.toLocalTime().date().toString("yyyy.MM.dd"), key);
                EXPECT_TRUE(events().allEvents().contains(e.uniqId())) << e.title().toStdString();
                ++indexed;
            }
        }
        EXPECT_EQ(indexed, events().allEvents().size());
    }

    // Read by SetUp, so a derived fixture can replace it in its constructor, which runs earlier.
    const char* zone = "Europe/Moscow";
    std::unique_ptr<testing_support::ManualTimers> timers;
    std::unique_ptr<AssistantsRepository> assistantsRepository;
    std::unique_ptr<AssistantsState> assistants;
    std::unique_ptr<DazezCalendarRepository> repository;
    std::unique_ptr<UserSettingsRepository> settingsRepository;
    std::unique_ptr<DazezCalendarState> root;

private:
    QByteArray m_oldTz;
};

TEST_F(CalendarStoresStand, AMonthWindowMergesIndexesAndCollapsesOnceNotified) {
    EXPECT_TRUE(events().loadNetworkState().isLoading()) << "loading from its making";
    int notified = 0;
    // The notifier is unsubscribed when this object is destroyed, so it has to be kept in a
    // variable for the count to work. It is registered before the load, so a revision bump for
    // each event or for each step of the merge would show as more than one.
    const QPropertyNotifier counting = events().eventsByDays().bindableRevision().addNotifier([&] { ++notified; });
    runSync(events().loadEventsForMonth(2024, 3));
    EXPECT_EQ(notified, 1) << "one window load notifies once";
    const QUrlQuery window = lastWindow();
    // Moscow is at UTC+3, so 21:00 UTC on 22 February is local midnight of the 23rd. The window
    // runs from seven days before 1 March to 8 April, seven days after 1 April.
    EXPECT_EQ(window.queryItemValue("since", QUrl::FullyDecoded), "2024-02-22T21:00:00.000Z");
    EXPECT_EQ(window.queryItemValue("before", QUrl::FullyDecoded), "2024-04-07T21:00:00.000Z");
    EXPECT_FALSE(events().loadNetworkState().isLoading());
    // Both end days count: 7 days of February from the 23rd to the 29th in a leap year, 31 of
    // March and 8 of April make 46.
    EXPECT_EQ(events().daysCountInEvents(), 46);
    EXPECT_EQ(events().firstDateInEvents(), local(2024, 2, 23));
    EXPECT_EQ(events().lastSuccessUpdate(), local(2024, 3, 12, 14, 5));
    expectIndexFollowsAllEvents();
    // Today: four meetings hold 10:00; the day view shows two of them and a "+N".
    const QList<DazezCalendarEvent> today = events().collapsedEventsByDaysForDay().list("2024.03.12");
    ASSERT_FALSE(today.isEmpty());
    bool marker = false;
    // The collapsed list puts the overflow in as an entry of its own whose title begins with "+",
    // so it is found by title.
    for (const DazezCalendarEvent& e : today)
        marker = marker || e.title().startsWith('+');
    EXPECT_TRUE(marker);
    // The selected day's list is the full one, while the list read above is collapsed. Equal sizes
    // show that collapsing does not take events out of the day index.
    EXPECT_EQ(events().dayEvents().size(), events().eventsByDays().list("2024.03.12").size());
    EXPECT_LE(events().actualTodayEvents().size(), 2);

    // Deleted at the stand: one inside the window goes, one reaching out of it stays.
    const auto interview = titled("Интервью с кандидатом");
    ASSERT_EQ(interview.size(), 1);
    // Nineteen days before 12 March is 22 February. Starting at 22:00 and lasting 180 minutes, the
    // meeting ends at 01:00 on the 23rd, so it overlaps the window by an hour while its start lies
    // before it.
    stand.control("POST", "/_stand/calendar/events",
                  R"({"id": "EARLY", "title": "Ранний выезд", "organizer": "ivan.petrov", "start": "today-19 22:00", "minutes": 180})");
    runSync(events().loadEventsForMonth(2024, 3));
    ASSERT_EQ(titled("Ранний выезд").size(), 1);
    // Both deletes go through the repository, past the store, which still holds the two events
    // until the next load. That lets the reload below show what the merge itself removes.
    ASSERT_TRUE(runSync(repository->deleteEvent(interview.first())).isSuccess());
    ASSERT_TRUE(runSync(repository->deleteEvent(titled("Ранний выезд").first())).isSuccess());
    // Moved: it comes back under a new key.
    DazezCalendarEvent retro = titled("Встреча один на один").value(0, interview.first());
    auto moved = titled("Личное время");
    ASSERT_EQ(moved.size(), 1);
    // Kept from before the move, because the key changes with the start and can no longer be
    // computed from the stored event afterwards.
    const QString oldKey = moved.first().uniqId();
    DazezCalendarEvent later = moved.first().copyWith();
    // Start and end shift by the same 7200 seconds, so the length is kept: 13:00 becomes the 15:00
    // expected below.
    later.start = later.start.addSecs(7200);
    later.end = later.end.addSecs(7200);
    ASSERT_TRUE(runSync(repository->updateEvent(later, true)).isSuccess());
    runSync(events().loadEventsForMonth(2024, 3));
    EXPECT_TRUE(titled("Интервью с кандидатом").isEmpty());
    EXPECT_EQ(titled("Ранний выезд").size(), 1) << "it started before the window";
    // If the merge only added what the reply holds, the old key would stay beside the new one and
    // the meeting would show at both hours.
    EXPECT_FALSE(events().allEvents().contains(oldKey));
    ASSERT_EQ(titled("Личное время").size(), 1);
    EXPECT_EQ(titled("Личное время").first().start, local(2024, 3, 12, 15));
    expectIndexFollowsAllEvents();
    Q_UNUSED(retro);
}

TEST_F(CalendarStoresStand, EachAnswerChangesTheStoreAndKeepsItsOwnError) {
    runSync(events().loadEventsForMonth(2024, 3));
    // This snapshot is passed to both answers below. The statuses are read from a fresh lookup
    // each time, since the store's event is what has to change.
    const auto presentation = titled("Презентация нового продукта");
    ASSERT_EQ(presentation.size(), 1);
    runSync(events().acceptInvite(presentation.first()));
    EXPECT_EQ(titled("Презентация нового продукта").first().participationStatuses().value("ivan.petrov@go.lumo.test"),
              DazezEventParticipationStatus::ACCEPTED);
    runSync(events().tentativelyAcceptInvite(presentation.first()));
    EXPECT_EQ(titled("Презентация нового продукта").first().participationStatuses().value("ivan.petrov@go.lumo.test"),
              DazezEventParticipationStatus::TENTATIVE);

    const auto english = titled("Английский язык");
    ASSERT_GE(english.size(), 2);
    ASSERT_EQ(english.first().noticeType, "I");
    runSync(events().declineInvite(english.first()));
    const auto sent = stand.requests("/lumo-calendar/api/v1/action");
    ASSERT_FALSE(sent.empty());
    // Without a recurrenceId the answer is for the whole series, which is why all of its
    // occurrences must leave the store, although only the first was passed in.
    EXPECT_FALSE(QJsonDocument::fromJson(sent.back().body).object().contains("recurrenceId"));
    EXPECT_TRUE(titled("Английский язык").isEmpty()) << "every occurrence of its id leaves";
    expectIndexFollowsAllEvents();

    const auto standUps = titled("Ежедневная планёрка");
    ASSERT_GE(standUps.size(), 2);
    // In contrast to the declined series, a cancel with false takes out the one occurrence it was
    // given. The size taken before the call serves as the base for the comparison.
    runSync(events().cancelEvent(standUps.first(), false));
    EXPECT_EQ(titled("Ежедневная планёрка").size(), standUps.size() - 1) << "one key";

    const auto release = titled("Ночной релиз");
    ASSERT_EQ(release.size(), 1);
    ASSERT_EQ(release.first().noticeType, "A");
    // With the second argument true, the answer goes out as a DELETE on the event's own path,
    // where the earlier decline used the action path.
    runSync(events().declineInvite(release.first(), true));
    const auto deletes = stand.requests("/lumo-calendar/api/v1/event/" + release.first().id);
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes.front().method, "DELETE");
    EXPECT_TRUE(titled("Ночной релиз").isEmpty());

    // The organiser cannot decline their own meeting: the decline's state holds the error alone.
    const auto demo = titled("Интервью с кандидатом");
    ASSERT_EQ(demo.size(), 1);
    runSync(events().declineInvite(demo.first()));
    // Accept, decline and cancel each have their own network state. A shared one would show this
    // refusal beside an action that did not fail.
    EXPECT_FALSE(events().declineNetworkState().error().isEmpty());
    EXPECT_TRUE(events().acceptNetworkState().error().isEmpty());
    EXPECT_TRUE(events().cancelNetworkState().error().isEmpty());
    EXPECT_EQ(titled("Интервью с кандидатом").size(), 1) << "a failed answer changes nothing";
}

// A stored view is read at initialization and an unknown one falls back, a changed view is kept
// even if the save fails, and the update line follows the manual clock from the last successful
// load.
TEST_F(CalendarStoresStand, TheRootStoresViewModeAndUpdateLine) {
    struct Stored {
        std::optional<QString> preference;
        CalendarView view;
    };
    // An unknown value and a missing one differ: "X" gives DAY, while no preference gives
    // TIMETABLE. Initialization is run again for each row, because that is when the stored value
    // is read.
    for (const Stored& s : {Stored{QStringLiteral("DAY"), CalendarView::DAY}, Stored{QStringLiteral("X"), CalendarView::DAY},
                            Stored{QStringLiteral("WEEK5"), CalendarView::WEEK5}, Stored{std::nullopt, CalendarView::TIMETABLE}}) {
        settings->setCalendarType(s.preference);
        runSync(root->initialize());
        EXPECT_EQ(root->calendarView(), s.view) << s.preference.value_or("none").toStdString();
    }
    const QString savePath = QStringLiteral("/lumo-user-params/api/v1/save");
    // Scripted for one call, so the first save is refused and the second reaches the stand's usual
    // answer.
    stand.script({.method = "PATCH", .path = savePath, .status = 500, .json = R"({"success": false})", .times = 1});
    runSync(root->changeCalendarView(CalendarView::WEEK7));
    EXPECT_EQ(root->calendarView(), CalendarView::WEEK7) << "kept when refused";
    EXPECT_FALSE(root->error().isEmpty());
    runSync(root->changeCalendarView(CalendarView::WEEK7));
    // The loop compares every save that was sent, but would also pass over an empty list. The flag
    // makes sure that at least one was there.
    bool patched = false;
    for (const auto& r : stand.requests(savePath)) {
        patched = true;
        EXPECT_EQ(QJsonDocument::fromJson(r.body).object(),
                  QJsonDocument::fromJson(R"({"serviceName": "mobile-app", "paramGroup": "CALENDAR", "params": {"VIEWTYPE": "WEEK7"}})").object());
    }
    EXPECT_TRUE(patched);

    EXPECT_EQ(root->lastSuccessUpdateHumanize(), "Обновлено: неизвестно");
    EXPECT_FALSE(root->isUpdateLast10Minutes());
    runSync(events().loadEventsForMonth(2024, 3));
    EXPECT_EQ(root->lastSuccessUpdateHumanize(), "Обновлено: Сегодня, 14:05");
    // The limit is inclusive. The load was at 14:05, so 14:15 is exactly ten minutes and still
    // counts, and 14:16 does not.
    timers->advance(std::chrono::minutes(10));
    EXPECT_TRUE(root->isUpdateLast10Minutes()) << "14:15";
    timers->advance(std::chrono::minutes(1));
    EXPECT_FALSE(root->isUpdateLast10Minutes()) << "14:16";
    EXPECT_EQ(DazezCalendarState::humanize(local(2024, 3, 5, 14, 5)), "Обновлено: 5 марта, 14:05");

    // The selected day's invitations, not the user's own meetings.
    root->selectedDay().set(local(2024, 3, 13, 9));
    // The selection is 13 March while the clock stays on the 12th, so despite its name the list
    // has to follow the selected day.
    QStringList unanswered;
    for (const DazezCalendarEvent& e : root->todayUnacceptedEvents())
        unanswered << e.title();
    EXPECT_TRUE(unanswered.contains("Презентация нового продукта")) << unanswered.join(", ").toStdString();
    for (const DazezCalendarEvent& e : root->todayUnacceptedEvents())
        EXPECT_NE(e.organizator->upn, "ivan.petrov@go.lumo.test");
}

TEST_F(CalendarStoresStand, AnAssistantOpensTheCalendarsOfThoseWhoMadeThemOne) {
    runSync(assistants->loadData());
    // The request log was emptied at the end of SetUp, so the one request counted here comes from
    // loadData.
    ASSERT_EQ(stand.requests("/lumo-calendar/api/v1/user/calendars").size(), 1u);
    QStringList upns;
    for (const ZanthUser& u : assistants->userCalendars())
        upns << u.upn.value_or(QString());
    EXPECT_EQ(upns, (QStringList{"ivan.petrov@go.lumo.test", "olga.smirnova@go.lumo.test"}));
    const ZanthUser olga = assistants->userCalendars().at(1);
    // The selection runs the reload callback from SetUp. By then viewedUpn returns her upn,
    // because she differs from the signed-in user, and the event request carries it.
    runSync(assistants->setSelectedUser(olga));
    EXPECT_TRUE(lastWindow().queryItemValue("upn", QUrl::FullyDecoded) == "olga.smirnova@go.lumo.test")
        << lastWindow().toString().toStdString();
    EXPECT_EQ(titled("Совет директоров").size(), 1) << "her meeting without me";

    // Nobody else's calendar: the list stays as it was.
    stand.script({.method = "GET", .path = "/lumo-calendar/api/v1/user/calendars",
                  .json = R"({"success": true, "data": [], "total": 0})", .times = 1});
    runSync(assistants->loadUserCalendars());
    // The reply succeeds with no rows. The two calendars stay and no error is set, so an empty
    // answer is not taken as an order to clear the list.
    EXPECT_EQ(assistants->userCalendars().size(), 2);
    EXPECT_TRUE(assistants->error().isEmpty());
}

TEST_F(CalendarStoresStand, ADaySwipeToTheWindowsLastPageLoadsThatMonth) {
    root->selectedDay().set(local(2024, 3, 12, 9));
    runSync(events().loadEventsForSelectedMonth());
    DazezCalendarSwipeState& swipe = root->selectedDay().swipeState();
    swipe.initDayController();
    ASSERT_TRUE(swipe.dayPageController());
    // No pager widget is shown here, so the controller is marked as attached by hand before its
    // page is read.
    swipe.dayPageController()->setAttached(true);
    EXPECT_EQ(swipe.dayPageController()->page(), 18) << "23 February + 18 days";
    stand.clearRequests();
    swipe.onSwipeDay(18);
    EXPECT_TRUE(stand.requests("/lumo-calendar/api/v1/event").empty()) << "the selected day's own page";
    // Pages count from zero, so the last of 46 is 45, and 23 February plus 45 days is 8 April.
    // That page is the edge of the loaded window, which makes the store ask for April.
    swipe.onSwipeDay(events().daysCountInEvents() - 1);
    EXPECT_EQ(root->selectedDay().value(), local(2024, 4, 8, 0));
    QDeadlineTimer deadline(10000);
    // The swipe returns nothing to wait for, so the event loop is turned until the request shows
    // up. The ten seconds are real time, not the manual clock's, and bound the wait if no request
    // is sent; the check below then fails.
    while (events().lastSuccessUpdate() == QDateTime() || stand.requests("/lumo-calendar/api/v1/event").empty()) {
        if (deadline.hasExpired())
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    bool april = false;
    // April's window also begins seven days early: 25 March at local midnight is 21:00 UTC on the
    // 24th.
    for (const auto& r : stand.requests("/lumo-calendar/api/v1/event"))
        april = april || QUrlQuery(r.query).queryItemValue("since", QUrl::FullyDecoded) == "2024-03-24T21:00:00.000Z";
    EXPECT_TRUE(april);
}

TEST_F(CalendarStoresStand, TheModuleWiresTheRootStoreToTheClockAndTheLogout) {
    // The app clock's change of date reaches the events store's own day.
    GlobalTimeState clock;
    DazezCalendarEventsState* eventsState = root->eventsState();
    // The callback holds the events store by raw pointer. The clock is disposed before the root
    // store below, because disposing and initializing the root replaces that store.
    clock.setSelectCalendarDay([eventsState](const QDateTime& now) { eventsState->todayDayState().set(now); });
    clock.initialize();
    // From 14:05 on 12 March, twelve hours lead to 02:05 on the 13th, past one midnight.
    timers->advance(std::chrono::hours(12));
    EXPECT_EQ(root->currentDay().date(), QDate(2024, 3, 13));
    clock.dispose();
    runSync(root->dispose());
    EXPECT_FALSE(root->isInitialized());
    EXPECT_EQ(root->eventsState()->allEvents().size(), 0);
    runSync(root->initialize());
    EXPECT_TRUE(root->isInitialized());
    EXPECT_NE(root->eventsState(), eventsState) << "a fresh family";
}

TEST_F(CalendarStoresStand, AnAssistantAddedOnTheProfileMayOpenTheOwnersCalendarAtOnce) {
    ZanthUser elena;
    elena.upn = QStringLiteral("elena.orlova@lumo-corvane.test");
    elena.surname = QStringLiteral("Орлова");
    runSync(assistants->addAssistants({elena}));
    ASSERT_TRUE(assistants->error().isEmpty()) << assistants->error().toStdString();

    // The assistant is added while the owner is signed in; only then does the session pass to her.
    // Her list is loaded after that, so it shows what the service grants her and not what the
    // owner's stores remember.
    const auto signedIn = runSync(ServiceRegistry::instance().get<AuthRepository>().login(
        QStringLiteral("elena.orlova@lumo-corvane.test"), QStringLiteral("Orlova-2025")));
    ASSERT_TRUE(signedIn.isSuccess()) << signedIn.errorMessage().toStdString();
    // The repository compares the viewed upn with the user in the settings. With the owner still
    // there, choosing his calendar would count as his own and the request would carry no upn.
    settings->setUser(elena);
    runSync(assistants->loadUserCalendars());
    QStringList upns;
    for (const ZanthUser& u : assistants->userCalendars())
        upns << u.upn.value_or(QString());
    // The signed-in user's own calendar comes first, so the owner is at index 1.
    EXPECT_EQ(upns, (QStringList{"elena.orlova@lumo-corvane.test", "ivan.petrov@go.lumo.test"}));
    runSync(assistants->setSelectedUser(assistants->userCalendars().value(1)));
    EXPECT_EQ(lastWindow().queryItemValue("upn", QUrl::FullyDecoded), "ivan.petrov@go.lumo.test");
    EXPECT_TRUE(events().loadNetworkState().error().isEmpty()) << events().loadNetworkState().error().toStdString();
    EXPECT_FALSE(titled("Ночной релиз").isEmpty()) << "his own meeting";
}

class CalendarStoresBerlin : public CalendarStoresStand {
protected:
    // The member already holds the base's default when this body runs, and SetUp reads it later,
    // so the assignment sets the zone for the whole stand.
    CalendarStoresBerlin() { zone = "Europe/Berlin"; }
};

TEST_F(CalendarStoresBerlin, TheWindowStartsAtLocalMidnightAcrossTheClockChange) {
    runSync(events().loadEventsForMonth(2025, 4));
    // The two ends have different offsets. 25 March is still at UTC+1, so its midnight is 23:00
    // UTC; 8 May is at UTC+2, so its midnight is 22:00 UTC.
    EXPECT_EQ(lastWindow().queryItemValue("since", QUrl::FullyDecoded), "2025-03-24T23:00:00.000Z");
    EXPECT_EQ(lastWindow().queryItemValue("before", QUrl::FullyDecoded), "2025-05-07T22:00:00.000Z");
    // The pager's last day is the window's last, whole calendar days counted.
    EXPECT_EQ(events().firstDateInEvents().date(), QDate(2025, 3, 25));
    EXPECT_EQ(events().lastDateInEvents().date(), QDate(2025, 5, 8));
    // 7 days of March, 30 of April and 8 of May make 45. The clock change leaves the span one hour
    // short of 44 full days, so dividing elapsed hours by 24 would round down and lose the last
    // page.
    EXPECT_EQ(events().daysCountInEvents(), 45);
}

} // namespace
} // namespace zanth::calendar
