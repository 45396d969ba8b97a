// The event's card and its answers over the stand's calendar of ivan.petrov, on Wednesday
// 5 March 2025 at 08:00 in Moscow: the card's rows by the event's kind, the actions by kind,
// notice and organiser, and an answer sent from the card, refused, and sent without a connection.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "common/manual_timers.h"
#include "support/ui/surface_taps.h"
#include "zanth_calendar/module/calendar_routes.h"
#include "zanth_calendar/pages/unaccepted_dazez_events_page.h"
#include "zanth_calendar/stores/dazez_calendar_alert_dialog_state_local.h"
#include "zanth_calendar/stores/dazez_calendar_current_event_state.h"
#include "zanth_calendar/stores/dazez_calendar_delegate_state.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/ui/calendar_select_user_button.h"
#include "zanth_calendar/ui/calendar_view_context.h"
#include "zanth_calendar/ui/dazez_calendar_answer_dialogs.h"
#include "zanth_calendar/ui/dazez_calendar_delegate_event_page.h"
#include "zanth_calendar/ui/dazez_calendar_event_info_dialog.h"
#include "zanth_calendar/ui/dazez_calendar_event_item.h"
#include "zanth_calendar/ui/dazez_calendar_events_dialog.h"
#include "zanth_calendar/ui/dazez_calendar_unaccepted.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/assistants_state.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/stores/calendar/dazez_notes_state.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/bottom_sheet_swiper.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/zanth_info_banner.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_snack_bar.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUrl>
#include <QTest>

#include <ctime>

namespace zanth::calendar {
namespace {

using testsupport::settle;
using testsupport::textsShowing;

// Opens event cards, answer dialogs, the list of unanswered invitations and the owner sheet in a
// hidden window, taps them, and compares what they show with the requests the stand recorded.
// EventInfoStand fixes the time zone and the clock, signs in, installs the modals on its own
// window and loads March 2025. AnswerDialogsStand adds lookups for the answer dialogs, while the
// two plain TESTs need no stand. The usual path is to open a card, wait until it is initialized,
// tap an action, process events until a notice or dialog appears, and then count the requests.
// Requests are cleared at chosen points, so the counts depend on that order.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// The login with the test domain serves as both upn and e-mail, so the result can be matched by
// either. Cases that need the two to differ, or one to be missing, fill a ZanthUser by hand.
ZanthUser person(const QString& login, const QString& first, const QString& last) {
    ZanthUser user;
    user.upn = login + QStringLiteral("@go.lumo.test");
    user.email = user.upn;
    user.name = first;
    user.surname = last;
    return user;
}

// By default an unanswered invitation to a meeting. Each one has the same id and title, and none
// is put into the store, so a card shows it just as it was built.
DazezCalendarEvent meeting(QDateTime start, QDateTime end, const QString& notice = "I",
                           DazezCalendarCreatedEventType type = DazezCalendarCreatedEventType::meeting) {
    DazezCalendarEvent e(std::move(start), std::move(end));
    e.id = QStringLiteral("E1");
    e.setTitle(QStringLiteral("Встреча"));
    e.noticeType = notice;
    e.eventType = type;
    return e;
}

// Prepares the signed-in program with a loaded calendar for each test. Its helpers find widgets
// again at each call instead of keeping pointers, because cards and dialogs close while a test
// runs.
class EventInfoStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        // The zone is changed first: at() builds local times, so the start time given to the
        // timers below is Moscow's 08:00 only once TZ is set. tzset makes the C library read the
        // new value.
        m_oldTz = qgetenv("TZ");
        qputenv("TZ", "Europe/Moscow");
        tzset();
        timers = std::make_unique<testing_support::ManualTimers>(at(2025, 3, 5, 8, 0));
        SignedInStand::SetUp();
        // The base set-up may have failed fatally, and that does not stop this method by itself;
        // the lines below need the stand and the settings it prepares.
        if (HasFatalFailure())
            return;
        // The stand gets the same day and zone as the program's timers. If they differed, the
        // stand's events would lie on other days than the tests expect.
        stand.control("PUT", "/_stand/clock", R"({"today": "2025-03-05", "zone": "Europe/Moscow"})");
        // The e-mail differs from the login in its capitals, so recognising one's own events has
        // to ignore the letter case.
        settings->setUser(boost::json::object{{"userPrincipalName", "ivan.petrov@go.lumo.test"},
                                              {"email", "Ivan.Petrov@go.lumo.test"}});
        registry().get<DazezNotesState>().setAuthStatus(DazezNotesAuthStatus::authorized);
        window.resize(1000, 760);
        // The window is the parent and owns the host, so the member is a plain pointer.
        host = new ZanthOverlayHost(registry().get<KitContext>(), &window);
        // Modals registered earlier would not open on this window's host. They are taken out
        // before the new ones are registered under the same type.
        if (registry().isRegistered<ZanthModals>())
            registry().unregister<ZanthModals>();
        registry().registerSingleton<ZanthModals>(std::make_shared<ZanthModals>(registry().get<KitContext>(), *host));
        // Set before show(): the window and its children then count as visible, which the lookups
        // below rely on, yet nothing appears on the screen.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        runSync(root().initialize());
        // events() dereferences this state without a check, so the set-up stops here if
        // initialization did not create it.
        ASSERT_TRUE(root().eventsState());
        // The day and the month are chosen explicitly, so the tests start with March 2025 loaded
        // and the 5th selected.
        root().selectedDay().setValue(at(2025, 3, 5));
        runSync(events().loadEventsForMonth(2025, 3));
        // The requests of the set-up itself are dropped, so that a test counts those it caused.
        stand.clearRequests();
    }
    // The base goes first, while the timers and the zone it ran with are still in place. The old
    // zone is put back last.
    void TearDown() override {
        SignedInStand::TearDown();
        timers.reset();
        qputenv("TZ", m_oldTz);
        tzset();
    }
    static ServiceRegistry& registry() { return ServiceRegistry::instance(); }
    static DazezCalendarState& root() { return registry().get<DazezCalendarState>(); }
    static DazezCalendarEventsState& events() { return *root().eventsState(); }
    // Processes events until the condition holds or the time runs out, and does not say which. A
    // test therefore checks the condition again afterwards. A condition that already holds returns
    // at once, with no events processed.
    static void settleUntil(const std::function<bool()>& done, int ms = 10000) {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Returns a copy, so the result stays valid when a reload replaces the stored events. A
    // function with a return value cannot use ASSERT, so a missing title is recorded as a failure
    // and a zero-length meeting is returned to let the test go on.
    static DazezCalendarEvent stored(const QString& title) {
        for (const DazezCalendarEvent& e : events().allEvents().values())
            if (e.title() == title)
                return e;
        ADD_FAILURE() << "no " << title.toStdString();
        return meeting(at(2025, 3, 5), at(2025, 3, 5));
    }
    // A closed card may stay a child of the window until it is deleted, so only a visible one
    // counts as open.
    DazezCalendarEventInfoDialog* dialog() const {
        for (auto* d : window.findChildren<DazezCalendarEventInfoDialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Opens the card the way the program does and waits for it to appear. The result is null when
    // none came in time, and the card may still be loading when it is returned.
    DazezCalendarEventInfoDialog* open(const DazezCalendarEvent& event, bool showPreload = false) {
        openDazezEventInfo(calendarServices(registry()), event, showPreload);
        settleUntil([&] { return dialog() != nullptr; });
        return dialog();
    }
    // The titles in the order the rows are found, read from the accessible names. Hidden rows are
    // left out, and with no open card the list is empty.
    QStringList actions() const {
        QStringList titles;
        if (DazezCalendarEventInfoDialog* d = dialog())
            for (auto* row : d->findChildren<InkSurface*>("DazezCalendarEventInfoDialog__action"))
                if (row->isVisibleTo(d))
                    titles << row->accessibleName();
        return titles;
    }
    // Looks the row up afresh and gives null when it is absent or hidden, for example after the
    // card has closed. A tap needs a non-null result.
    InkSurface* action(const QString& title) const {
        for (auto* row : window.findChildren<InkSurface*>("DazezCalendarEventInfoDialog__action"))
            if (row->isVisibleTo(&window) && row->accessibleName() == title)
                return row;
        return nullptr;
    }
    std::vector<testsupport::RecordedRequest> answers() { return stand.requests("/lumo-calendar/api/v1/action"); }
    // Counts the loads of a whole month. The fetch of a single event has its identifier after
    // "/event/", so its path does not end in "/event" and is not counted.
    int monthLoads() {
        int loads = 0;
        for (const auto& r : stand.requests("/lumo-calendar/api/v1/event"))
            loads += r.path.endsWith("/event") ? 1 : 0;
        return loads;
    }
    ZanthSnackBar* snack() { return registry().get<ZanthModals>().currentSnackBar(); }
    // The first visible alert. While one alert gives way to another, compare the pointers to tell
    // them apart.
    ZanthAlertDialog* alert() const {
        for (ZanthAlertDialog* d : window.findChildren<ZanthAlertDialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }

    // The program's clock for the test; created after the zone is set and released in TearDown
    // before the zone is put back.
    std::unique_ptr<testing_support::ManualTimers> timers;
    QWidget window;
    ZanthOverlayHost* host = nullptr;

private:
    QByteArray m_oldTz;
};

// One table covers which rows a card has and what they say, with each case built as a card of its
// own.
TEST_F(EventInfoStand, TheCardsRowsFollowTheEventsKind) {
    const ZanthUser olga = person("olga.smirnova", "Ольга", "Смирнова");
    // Has a login but neither name, so as the organiser it must be shown by the fallback text.
    ZanthUser nameless;
    nameless.upn = QStringLiteral("x@go.lumo.test");
    const QList<ZanthUser> five{olga, person("a", "Анна", "Соколова"), person("b", "Борис", "Ильин"),
                                person("c", "Вера", "Орлова"), nameless};
    struct Case {
        const char* name;
        DazezCalendarEvent event;
        QString date;
        std::optional<QString> initiator; // none: no row
        int avatars;                      // -1: no participants row
        QString more;
        std::optional<QString> place;
    };
    // Takes the event by value, fills in the people and the place and returns it, so each case is
    // written as one expression.
    auto with = [](DazezCalendarEvent e, std::optional<ZanthUser> organiser, QList<ZanthUser> people,
                   std::optional<QString> place) {
        e.organizator = std::move(organiser);
        e.setParticipants(people);
        e.conversationRoom = std::move(place);
        return e;
    };
    // Ten times 1024 characters, far more than the card shows: the place is expected to be cut to
    // its first 2000.
    const QString longPlace = QString(10 * 1024, QLatin1Char('x'));
    // Up to three avatars are shown and the rest are counted: five participants give 3 and "+2",
    // three give 3 and no counter. An event that ends on another day takes two lines, each with
    // its own date. A place of blanks gets no row, and kinds other than a meeting get no
    // participants row even when they have participants, as the appointment shows.
    const QList<Case> cases{
        {"a meeting of five in a room", with(meeting(at(2025, 3, 5, 10), at(2025, 3, 5, 11, 30)), olga, five, "Большой зал"),
         "5 марта 2025, 10:00 - 11:30", olga.shortName(), 3, "+2", "Большой зал"},
        {"over midnight, one participant, a blank place",
         with(meeting(at(2025, 3, 5, 23), at(2025, 3, 6, 1)), nameless, {olga}, "   "),
         "5 марта 2025, 23:00\n6 марта 2025, 01:00", "Неизвестно", 1, "", std::nullopt},
        {"three participants", with(meeting(at(2025, 3, 5, 10), at(2025, 3, 5, 11)), std::nullopt, five.mid(0, 3), longPlace),
         "5 марта 2025, 10:00 - 11:00", std::nullopt, 3, "", longPlace.left(2000)},
        {"an appointment has no participants row",
         with(meeting(at(2025, 3, 5, 10), at(2025, 3, 5, 11), "A", DazezCalendarCreatedEventType::appointment), olga, five, {}),
         "5 марта 2025, 10:00 - 11:00", olga.shortName(), -1, "", std::nullopt},
        {"an all-day event",
         with(meeting(at(2025, 3, 5), at(2025, 3, 6), "A", DazezCalendarCreatedEventType::allDay), std::nullopt, {}, {}),
         "5 марта 2025", std::nullopt, -1, "", std::nullopt},
        {"a reminder",
         with(meeting(at(2025, 3, 5, 9, 15), at(2025, 3, 5, 9, 15), "A", DazezCalendarCreatedEventType::reminder),
              std::nullopt, {}, {}),
         "5 марта 2025, 09:15", std::nullopt, -1, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Not in the store: shown as given, fetched never.
        DazezCalendarEventInfoDialog card(calendarServices(registry()), c.event, false);
        // Each card is a window of its own here, so it needs the attribute as well, before it is
        // shown.
        card.setAttribute(Qt::WA_DontShowOnScreen);
        card.show();
        settle();
        EXPECT_TRUE(card.state().isInitialized());
        // Finds the views by name as a list, so that a row built twice is noticed as well as one
        // that is missing.
        auto one = [&](const char* name) { return card.findChildren<TextView*>(name); };
        ASSERT_EQ(one("DazezCalendarEventInfoDialog__date").size(), 1);
        EXPECT_EQ(one("DazezCalendarEventInfoDialog__date").first()->text(), c.date);
        const auto initiator = one("DazezCalendarEventInfoDialog__initiator");
        EXPECT_EQ(initiator.size(), c.initiator ? 1 : 0);
        // The size check above does not stop the test, so the first element is read only if there
        // is one.
        if (c.initiator && !initiator.isEmpty()) {
            EXPECT_EQ(initiator.first()->text(), *c.initiator);
        }
        const auto strip = card.findChildren<QWidget*>("DazezCalendarEventInfoDialog__participants");
        EXPECT_EQ(strip.size(), c.avatars < 0 ? 0 : 1);
        if (!strip.isEmpty()) {
            const auto avatars = strip.first()->findChildren<Avatar*>();
            EXPECT_EQ(avatars.size(), c.avatars);
            // The avatars must be reachable with the Tab key, whatever other ways of taking the
            // focus they have.
            for (Avatar* avatar : avatars)
                EXPECT_EQ(avatar->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
            const auto more = strip.first()->findChildren<TextView*>("DazezCalendarEventInfoDialog__more");
            EXPECT_EQ(more.isEmpty() ? QString() : more.first()->text(), c.more);
        }
        const auto place = one("DazezCalendarEventInfoDialog__place");
        EXPECT_EQ(place.size(), c.place ? 1 : 0);
        if (c.place && !place.isEmpty()) {
            EXPECT_EQ(place.first()->text(), *c.place);
        }
        // Holds for the case with the 2000-character place too: a long text must not push the
        // card's height to 1000 or more.
        EXPECT_LT(card.sizeHint().height(), 1000);
    }
}

TEST_F(EventInfoStand, TheActionsFollowKindNoticeOrganiserAndTime) {
    const ZanthUser me = person("ivan.petrov", "Иван", "Петров");
    // Has an e-mail alone, in other capitals than the user's, so the event can be recognised as
    // one's own by that e-mail and nothing else.
    ZanthUser meByMail;
    meByMail.email = QStringLiteral("IVAN.PETROV@go.lumo.test");
    const ZanthUser olga = person("olga.smirnova", "Ольга", "Смирнова");
    // A series offers its own decline under the same title; which one runs is tapped below.
    const QStringList single{"Принять", "Отклонить", "Делегировать", "Предварительно принять"};
    // Equal by intent: the titles do not tell a series from a single meeting, so this table cannot
    // show which decline runs.
    const QStringList series = single;
    struct Case {
        const char* name;
        DazezCalendarCreatedEventType type;
        QString notice;
        std::optional<ZanthUser> organiser;
        QDateTime start, end;
        bool inSeries;
        QStringList expected;
    };
    // From two to three hours after the fixture's 08:00, so the event has not ended. The case that
    // ended at 07:59 differs in its time and gets no actions.
    const QDateTime later = at(2025, 3, 5, 10), laterEnd = at(2025, 3, 5, 11);
    using T = DazezCalendarCreatedEventType;
    // Each case after the first few changes one thing about an invitation that offers all four
    // answers: the organiser, the notice, the time or the kind. "I" and "U" both count as
    // unanswered, "A" and "T" as answered.
    const QList<Case> cases{
        {"someone's invitation", T::meeting, "I", olga, later, laterEnd, false, single},
        {"another unanswered notice", T::meeting, "U", olga, later, laterEnd, false, single},
        {"no organiser", T::meeting, "I", std::nullopt, later, laterEnd, false, single},
        {"a series", T::meeting, "I", olga, later, laterEnd, true, series},
        {"my own meeting", T::meeting, "I", me, later, laterEnd, false, {}},
        {"mine by mail in other letters", T::meeting, "I", meByMail, later, laterEnd, false, {}},
        {"accepted", T::meeting, "A", olga, later, laterEnd, false, {}},
        {"tentative", T::meeting, "T", olga, later, laterEnd, false, {}},
        {"ended a minute ago", T::meeting, "I", olga, at(2025, 3, 5, 7), at(2025, 3, 5, 7, 59), false, {}},
        {"an appointment", T::appointment, "I", olga, later, laterEnd, false, {}},
        {"an all-day event", T::allDay, "I", olga, at(2025, 3, 5), at(2025, 3, 6), false, {}},
        {"a reminder", T::reminder, "I", olga, later, later, false, {}},
    };
    // The widget handed to the actions as their owner; it lives outside the loop and so outlasts
    // each list made with it.
    QWidget owner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DazezCalendarEvent e = meeting(c.start, c.end, c.notice, c.type);
        e.organizator = c.organiser;
        if (c.inSeries)
            e.seriesEventID = QStringLiteral("S1");
        QStringList titles;
        // The titles are collected in the order offered, so the comparison fixes the order as well
        // as the set.
        for (const ActionData& a : dazezCalendarEventQuickActions(&owner, calendarServices(registry()), e, events(), false))
            titles << a.title;
        EXPECT_EQ(titles, c.expected);
    }
}

TEST_F(EventInfoStand, AnInvitationsCardIsRefetchedAndItsAcceptReachesTheStand) {
    ASSERT_TRUE(root().assistantsState());
    // A copy taken before the answer: the stored event is replaced by the reload at the end.
    const DazezCalendarEvent presentation = stored("Презентация нового продукта");
    ASSERT_EQ(presentation.noticeType, "I");
    ASSERT_TRUE(presentation.notificationId.has_value());
    // The old notification id is used when there is one and the current id otherwise; the
    // assertion above guarantees that the second exists.
    EXPECT_EQ(DazezCalendarCurrentEventState::fetchIdentifier(presentation),
              presentation.notificationIdOld.value_or(*presentation.notificationId));
    {
        // While the refetch runs the initiator, participants and place rows hold placeholders.
        DazezCalendarEventInfoDialog card(calendarServices(registry()), presentation, false);
        // Checked without processing events, since the placeholders are there just until the
        // refetch answers.
        EXPECT_TRUE(card.state().isLoading());
        EXPECT_EQ(card.findChildren<SkeletonShapes*>("DazezCalendarEventInfoDialog__placeholder").size(), 3);
        settleUntil([&] { return card.state().isInitialized(); });
        settle();
        EXPECT_TRUE(card.findChildren<SkeletonShapes*>("DazezCalendarEventInfoDialog__placeholder").isEmpty());
    }
    // The card in the block above has fetched the event already; without this the count of one
    // below would be two.
    stand.clearRequests();
    DazezCalendarEventInfoDialog* shown = open(presentation);
    ASSERT_TRUE(shown);
    settleUntil([&] { return shown->state().isInitialized(); });
    settle();
    const auto fetched = stand.requests("/lumo-calendar/api/v1/event/" + DazezCalendarCurrentEventState::fetchIdentifier(presentation));
    // Opening the card fetches the event once, however many rows wait for it.
    EXPECT_EQ(fetched.size(), 1u);
    EXPECT_FALSE(textsShowing(&window, "Большой зал").isEmpty());
    ASSERT_TRUE(shown->showsActions());
    EXPECT_EQ(actions(), (QStringList{"Принять", "Отклонить", "Делегировать", "Предварительно принять"}));

    // Taken before the answer is sent, so the reload can be checked as exactly one load more.
    const int loadsBefore = monthLoads();
    InkSurface* accept = action("Принять");
    ASSERT_TRUE(accept);
    // Enter runs the focused action; a second press while it is sent sends nothing.
    accept->setFocus();
    QTest::keyClick(accept, Qt::Key_Return);
    // The action may already be gone after the first press, in which case there is nothing to
    // press again. Either way a single request may follow.
    if (InkSurface* again = action("Принять"))
        QTest::keyClick(again, Qt::Key_Return);
    settleUntil([&] { return snack() != nullptr; });
    const auto sent = answers();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().method, "PUT");
    const QJsonObject body = QJsonDocument::fromJson(sent.front().body).object();
    EXPECT_EQ(body.value("reactionType").toString(), "accept");
    // The answer carries the notice's own type and id, which is how the stand knows what is being
    // answered.
    EXPECT_EQ(body.value("noticeType").toString(), "I");
    EXPECT_TRUE(body.contains("noticeId"));
    ASSERT_TRUE(snack());
    EXPECT_FALSE(textsShowing(snack(), "Встреча принята").isEmpty());
    // With no colour set, the default QColor is compared and fails the check; nothing is
    // dereferenced.
    EXPECT_EQ(snack()->settings().backgroundColour.value_or(QColor()).rgba(), 0xFF78B979u);
    settleUntil([&] { return dialog() == nullptr; });
    EXPECT_EQ(dialog(), nullptr);
    // The reload replaces the stored invitation with the stand's answered one.
    const auto reloaded = [&] {
        for (const DazezCalendarEvent& e : events().allEvents().values())
            if (e.title() == "Презентация нового продукта")
                return e.noticeType == "A";
        return false;
    };
    // The stand records the request before the program has applied its reply, so both the count
    // and the stored event have to be waited for.
    settleUntil([&] { return monthLoads() > loadsBefore && reloaded(); });
    EXPECT_EQ(monthLoads(), loadsBefore + 1);
    EXPECT_EQ(stored("Презентация нового продукта").noticeType, "A") << "the stand holds the answer";
}

// The two ways of failing differ: a refusal closes the card and shows a dialog, while a lost
// connection leaves the card open and hands out a callback to try again.
TEST_F(EventInfoStand, ARefusalShowsItsDialogAndALostConnectionReportsNothing) {
    const DazezCalendarEvent presentation = stored("Презентация нового продукта");
    // The answer is refused with a server error and a request id in the headers. The failure
    // dialog is then expected to offer a copy button.
    stand.script({.method = "PUT", .path = "/lumo-calendar/api/v1/action", .status = 500,
                  .headers = {{"x-request-id", "req-42"}}, .json = R"({"success": false, "message": "нет"})"});
    ASSERT_TRUE(open(presentation));
    settleUntil([&] { return dialog()->state().isInitialized(); });
    settle();
    testsupport::tap(action("Принять"));
    settleUntil([&] { return alert() != nullptr; });
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->settings().title, "Не удалось принять встречу.");
    EXPECT_FALSE(textsShowing(alert(), "Хорошо").isEmpty());
    EXPECT_FALSE(alert()->findChildren<CopyToClipboardButton*>().isEmpty());
    settleUntil([&] { return dialog() == nullptr; });
    EXPECT_EQ(dialog(), nullptr) << "the card closes before the failure shows";
    // A failed answer must not show the notice of success beside the dialog.
    EXPECT_EQ(snack(), nullptr);
    testsupport::tapText(alert(), "Хорошо");
    // The error is cleared after the dialog has closed, not by the tap itself, hence the wait.
    settleUntil([&] { return events().acceptNetworkState().error().isEmpty(); });
    EXPECT_TRUE(events().acceptNetworkState().error().isEmpty()) << "closing the failure clears it";

    // Without a connection: no notice, no reload, the card stays; the notice's retry sends again.
    std::function<void()> retry;
    // The program publishes the lost connection as an event with a callback. The test keeps the
    // callback in place of the page that would offer it to the user.
    auto subscription = EventBus::instance().subscribe<NoInternetConnectionException>(
        &window, [&](const NoInternetConnectionException& e) { retry = e.callback; });
    // The fault has to last until removeScript below takes it away, because one tap may cause more
    // than one attempt.
    const auto dropId = stand.script({.method = "PUT", .path = "/lumo-calendar/api/v1/action",
                                      .fault = testsupport::StandFault::Drop, .times = 0});
    ASSERT_TRUE(open(presentation));
    settleUntil([&] { return dialog()->state().isInitialized(); });
    settle();
    // Counted anew after the refusal, whose request is still among the recorded ones.
    const std::size_t before = answers().size();
    const int loadsBefore = monthLoads();
    testsupport::tap(action("Предварительно принять"));
    settleUntil([&] { return bool(retry); });
    ASSERT_TRUE(retry);
    settle();
    EXPECT_EQ(snack(), nullptr);
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(monthLoads(), loadsBefore);
    stand.removeScript(dropId);
    // The stand records dropped attempts too. Their number is not fixed, so the check is that
    // there were more and not how many.
    const std::size_t dropped = answers().size();
    EXPECT_GT(dropped, before);
    // Called once the fault is removed, or the new attempt would be dropped as well.
    retry();
    // Waits for the recorded request and also for the end of the sending, so that the test does
    // not finish with an answer still under way.
    settleUntil([&] { return answers().size() > dropped && !events().tentativeNetworkState().isLoading(); });
    EXPECT_EQ(answers().size(), dropped + 1);
}

} // namespace
} // namespace zanth::calendar

namespace zanth::calendar {
namespace {

// The meetings are passed in the order 11:00, 9:30, 10:00, so a list that merely kept the given
// order would fail.
TEST_F(EventInfoStand, TheEventsDialogListsItsCardsByStartSpacedApart) {
    KitContext& kit = registry().get<KitContext>();
    goToDazezConflictEventsPage(registry().get<ZanthModals>(), kit, calendarViewHooks(registry()),
                                {meeting(at(2025, 3, 5, 11), at(2025, 3, 5, 12)), meeting(at(2025, 3, 5, 9, 30), at(2025, 3, 5, 10)),
                                 meeting(at(2025, 3, 5, 10), at(2025, 3, 5, 11))});
    QList<DazezCalendarEventItem*> cards;
    settleUntil([&] {
        // Emptied on each poll: the list must hold the cards of the last look alone, and cards
        // from an earlier one may be gone.
        cards.clear();
        for (auto* card : window.findChildren<DazezCalendarEventItem*>())
            if (card->isVisibleTo(&window))
                cards << card;
        return cards.size() == 3;
    });
    ASSERT_EQ(cards.size(), 3);
    // The order in which children are found says nothing about the layout, so the cards are sorted
    // by their top edge in the window's coordinates.
    std::sort(cards.begin(), cards.end(), [&](QWidget* a, QWidget* b) {
        return a->mapTo(&window, QPoint()).y() < b->mapTo(&window, QPoint()).y();
    });
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cards.at(i)->event().start.time(), (QList<QTime>{QTime(9, 30), QTime(10, 0), QTime(11, 0)}).at(i));
        if (i > 0) {
            // The top of a card minus the bottom of the one before it, where the bottom is its top
            // plus its height.
            const int gap = cards.at(i)->mapTo(&window, QPoint()).y() -
                            (cards.at(i - 1)->mapTo(&window, QPoint()).y() + cards.at(i - 1)->height());
            EXPECT_EQ(gap, 12) << i;
        }
    }
}

TEST_F(EventInfoStand, TheBannerCountsTheDaysInvitationsAndThePageAnswersThem) {
    CalendarViewContext context{registry().get<KitContext>(), root(), calendarViewHooks(registry())};
    // The program's own hook must exist before the test replaces it, or the replacement would hide
    // that it was missing.
    ASSERT_TRUE(context.hooks.openUnacceptedEvents);
    QList<QDateTime> opened;
    // Records the day instead of opening the page, so the tap below can be checked without leaving
    // the banner.
    context.hooks.openUnacceptedEvents = [&](const QDateTime& day) { opened << day; };
    root().selectedDay().setValue(at(2025, 3, 10));
    DazezCalendarBanner__unacceptedEvents banner(context, QMargins(24, 12, 24, 12));
    // Jumps to the end of the animation, since heights read in the middle of it would vary.
    banner.finishAnimation();
    EXPECT_EQ(banner.count(), 0) << "nothing on the 10th";
    EXPECT_EQ(banner.height(), 0);

    root().selectedDay().setValue(at(2025, 3, 6));
    settle();
    // Taken from the state and not written as a number, so the checks follow the stand's calendar.
    // At least one invitation is needed for the rest of the test.
    const int count = int(root().todayUnacceptedEvents().size());
    ASSERT_GE(count, 1);
    for (const DazezCalendarEvent& e : root().todayUnacceptedEvents())
        EXPECT_FALSE(e.organizator && e.organizator->upn == "ivan.petrov@go.lumo.test") << "my own never counts";
    EXPECT_EQ(banner.count(), count);
    banner.finishAnimation();
    // With invitations the banner takes its full height, and on the empty day it took none.
    EXPECT_EQ(banner.height(), 96);
    EXPECT_EQ(banner.banner()->messageView()->text(),
              QStringLiteral("Неподтвержденные встречи (%1)").arg(count));
    // The ground follows a switch of the theme made while the banner shows.
    KitContext& kit = registry().get<KitContext>();
    kit.setBrightness(Brightness::dark);
    // Built through a QColor with its alpha set as a fraction, so that the expected value is
    // rounded in the same way as the banner's.
    QColor darkGround = qcolor(0xFFFF881B);
    darkGround.setAlphaF(0.12f);
    EXPECT_EQ(banner.banner()->decoration().fill.value_or(QColor()).rgba(), darkGround.rgba());
    kit.setBrightness(Brightness::light);
    EXPECT_EQ(banner.banner()->decoration().fill.value_or(QColor()).rgba(), 0xFFFDF1E5u);
    banner.banner()->setFocus();
    testsupport::tap(banner.banner());
    ASSERT_EQ(opened.size(), 1);
    // The banner hands on the selected day, the 6th, and not the 5th on which the clock stands.
    EXPECT_EQ(opened.first().date(), QDate(2025, 3, 6));

    // Shares its state with the banner, so one answer is expected to change both.
    UnacceptedDazezEventsPage page(calendarServices(registry()));
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.resize(900, 700);
    page.show();
    settle();
    ASSERT_EQ(page.look(), UnacceptedDazezEventsPage::Look::cards);
    EXPECT_EQ(page.findChildren<UnacceptedDazezCalendarEventCard*>().size(), count);
    EXPECT_FALSE(textsShowing(&page, "Презентация нового продукта").isEmpty());
    EXPECT_FALSE(textsShowing(&page, "Дата и время").isEmpty());
    // Beside the cards lies the theme's page colour, the dark one in the dark theme.
    for (const Brightness brightness : {Brightness::dark, Brightness::light}) {
        // The dark theme comes first and the light one last, so the rest of the test goes on in
        // the light theme again.
        kit.setBrightness(brightness);
        settle();
        // Samples a point 4 pixels from the left and bottom edges, where no card lies.
        EXPECT_EQ(page.grab().toImage().pixelColor(4, page.height() - 4).rgba(), QRgb(kit.theme().colors().background))
            << (brightness == Brightness::dark ? "dark" : "light");
    }

    // Answered from the page: placeholders while it is sent and the month reloads, then the
    // invitation has left the list.
    openDazezEventInfo(calendarServices(registry()), stored("Презентация нового продукта"), true);
    settleUntil([&] { return dialog() && dialog()->state().isInitialized(); });
    settle();
    testsupport::tap(action("Принять"));
    // Kept short on purpose: the placeholders have to be seen before the answer and the reload
    // have ended.
    settle(2);
    EXPECT_EQ(page.look(), UnacceptedDazezEventsPage::Look::skeletons);
    EXPECT_EQ(page.findChildren<AbstractItemSkeletons*>().size(), 1);
    // The notice alone is not enough, because the month may still be loading and the page would
    // still show its placeholders.
    settleUntil([&] { return snack() && !events().loadNetworkState().isLoading(); });
    settle();
    EXPECT_EQ(banner.count(), count - 1);
    // If this was the day's last invitation the page turns to its empty look, otherwise the
    // remaining cards come back.
    EXPECT_EQ(page.look(), count == 1 ? UnacceptedDazezEventsPage::Look::empty : UnacceptedDazezEventsPage::Look::cards);
    if (count == 1) {
        EXPECT_FALSE(textsShowing(&page, "Непринятые встречи остутствуют").isEmpty());
    }
}

} // namespace
} // namespace zanth::calendar

namespace zanth::calendar {
namespace {

// Works on the state object alone, without widgets or the stand.
TEST(DazezCalendarAlertDialogChoice, TheTwoOptionsAreExclusiveAndMayBothBeOff) {
    // Steps: 's' / 'o' the series / the occurrence with its value, '-' no value; then both switches.
    struct Step {
        char option;
        std::optional<bool> value;
        bool series, occurrence;
    };
    // Switching one option on switches the other off, as in steps 2 and 3. Switching one off
    // leaves the other alone: in step 4 the occurrence goes off and the series stays on. A step
    // without a value changes nothing, whether both are off (step 1) or one is on (step 7).
    const QList<Step> steps{
        {'s', std::nullopt, false, false}, {'o', true, false, true}, {'s', true, true, false},
        {'o', false, true, false},         {'s', false, false, false}, {'o', true, false, true},
        {'o', std::nullopt, false, true},  {'o', false, false, false},
    };
    DazezCalendarAlertDialogStateLocal state;
    EXPECT_FALSE(state.isChoiceMade());
    int i = 0;
    for (const Step& step : steps) {
        // Names the step by its index, as the same option and value occur more than once.
        SCOPED_TRACE(i++);
        if (step.option == 's')
            state.triggerSeriesOfEvents(step.value);
        else
            state.triggerCurrentEvent(step.value);
        EXPECT_EQ(state.isSeriesOfEvents(), step.series);
        EXPECT_EQ(state.isCurrentEvent(), step.occurrence);
        EXPECT_EQ(state.isChoiceMade(), step.series || step.occurrence);
    }
}

// The rule is a static function of the event, the candidate and a test for the user, so it is
// checked without opening the page.
TEST(DazezCalendarDelegateEventPageOffers, NeitherMeTheInitiatorNorAParticipant) {
    const auto user = [](std::optional<QString> upn, std::optional<QString> mail) {
        ZanthUser u;
        u.upn = std::move(upn);
        u.email = std::move(mail);
        return u;
    };
    DazezCalendarEvent event(at(2025, 3, 5, 10), at(2025, 3, 5, 11));
    event.organizator = user("olga.smirnova@go.lumo.test", "Olga.Smirnova@go.lumo.test");
    // The second participant has no e-mail and can be recognised by login alone, while the first
    // can be matched by either.
    event.setParticipants({user("emp01@go.lumo.test", "emp01@go.lumo.test"), user("emp04@go.lumo.test", std::nullopt)});
    // The user is recognised by login here. The case for "me" has a different e-mail, so just this
    // function can rule it out.
    const auto isMe = [](const ZanthUser& u) { return u.upn == QStringLiteral("ivan.petrov@go.lumo.test"); };
    struct Case {
        const char* name;
        ZanthUser candidate;
        bool offered;
    };
    // A candidate who shares a login or e-mail with someone at the event is left out, whatever the
    // letter case. The last two show that a candidate also needs an e-mail which is more than
    // blanks.
    const QList<Case> cases{
        {"me", user("ivan.petrov@go.lumo.test", "other@go.lumo.test"), false},
        {"the initiator by mail, other letters", user("x@go.lumo.test", "olga.smirnova@GO.lumo.test"), false},
        {"a participant by mail", user("y@go.lumo.test", "emp01@go.lumo.test"), false},
        {"a participant by login alone", user("emp04@go.lumo.test", "emp04.mail@go.lumo.test"), false},
        {"a colleague", user("anna.sokolova@go.lumo.test", "anna.sokolova@go.lumo.test"), true},
        {"a colleague without mail", user("emp09@go.lumo.test", std::nullopt), false},
        {"a colleague with a blank mail", user("emp09@go.lumo.test", " "), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DazezCalendarDelegateEventPage::offers(event, c.candidate, isMe), c.offered);
    }
    // Without an initiator a colleague without mail is still not offered.
    event.organizator.reset();
    // The same person is asked about twice, without and with an e-mail, so nothing else can make
    // the difference.
    EXPECT_FALSE(DazezCalendarDelegateEventPage::offers(event, user("z@go.lumo.test", std::nullopt), isMe));
    EXPECT_TRUE(DazezCalendarDelegateEventPage::offers(event, user("z@go.lumo.test", "z@go.lumo.test"), isMe));
}

// Adds what the tests of the answer dialogs share: finding an open dialog by its type, tapping an
// answer on a card and reading the last answer sent.
class AnswerDialogsStand : public EventInfoStand {
protected:
    // The first visible dialog of the given type, or null. One that has been hidden or closed but
    // not yet deleted is passed over.
    template <class T>
    T* shown() const {
        for (T* d : window.findChildren<T*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Searches the whole window by accessible name. A dialog left open from earlier in a test
    // could match as well, so just one should be visible.
    InkSurface* choiceRow(const QString& text) const {
        for (auto* row : window.findChildren<InkSurface*>("DazezCalendarAlertDialogs__choice"))
            if (row->isVisibleTo(&window) && row->accessibleName() == text)
                return row;
        return nullptr;
    }
    DazezCalendarEvent english() const {
        // The lesson is part of a series, so its title can occur on several days; the date picks
        // the occurrence on the 5th.
        for (const DazezCalendarEvent& e : events().allEvents().values())
            if (e.title() == "Английский язык" && e.start.date() == QDate(2025, 3, 5))
                return e;
        ADD_FAILURE() << "no lesson on the 5th";
        return meeting(at(2025, 3, 5), at(2025, 3, 5));
    }
    // Opens the card, waits for its refetch and taps the named answer. An assertion in here
    // returns to the caller, which goes on, so callers still check what the tap should have led
    // to.
    void openCardAndTap(const DazezCalendarEvent& e, const QString& title) {
        ASSERT_TRUE(open(e));
        settleUntil([&] { return dialog()->state().isInitialized(); });
        settle();
        ASSERT_TRUE(action(title)) << title.toStdString();
        testsupport::tap(action(title));
        // A short settling, so that the caller can still look at the state right after the tap.
        settle(2);
    }
    QJsonObject lastAnswer() {
        const auto sent = answers();
        // With no answer sent the object is empty, so a comparison on it fails in the ordinary way
        // and back() is not called on an empty list.
        return sent.empty() ? QJsonObject() : QJsonDocument::fromJson(sent.back().body).object();
    }
};

// An invitation to a series that has not been answered can be declined as a whole only. The
// question is still asked, but its choice is made in advance.
TEST_F(AnswerDialogsStand, AnUnansweredSeriesIsDeclinedWholeFromItsLockedChoice) {
    const DazezCalendarEvent lesson = english();
    ASSERT_TRUE(lesson.isSeriesOrException());
    // Both conditions lead to the locked form, so the test stops here if the stand's calendar no
    // longer provides such a lesson.
    ASSERT_EQ(lesson.noticeType, "I");
    openCardAndTap(lesson, "Отклонить");
    EXPECT_TRUE(answers().empty()) << "a series asks first";
    settleUntil([&] { return shown<DazezCalendarAlertDialog>() != nullptr; });
    DazezCalendarAlertDialog* ask = shown<DazezCalendarAlertDialog>();
    ASSERT_TRUE(ask);
    // The card has to be gone before the question is shown, so that the two do not lie on top of
    // each other.
    EXPECT_EQ(dialog(), nullptr) << "the card closed first";
    for (const char* text : {"Отклонить встречу", "Как применить эти изменения к записи?", "Только это вхождение",
                             "Для всех вхождений", "Отмена"})
        EXPECT_FALSE(textsShowing(ask, QString::fromUtf8(text)).isEmpty()) << text;
    // Locked: the series is ticked, neither row reacts, the confirm is enabled at once.
    EXPECT_TRUE(ask->state().isSeriesOfEvents());
    ASSERT_TRUE(ask->confirmButton());
    EXPECT_TRUE(ask->confirmButton()->showsEnabled());
    // A tap on the other option must change neither switch, which the two checks below confirm.
    testsupport::tap(choiceRow("Только это вхождение"));
    settle();
    EXPECT_FALSE(ask->state().isCurrentEvent());
    EXPECT_TRUE(ask->state().isSeriesOfEvents());
    // A locked row also leaves the keyboard order, so it cannot be reached with Tab and changed
    // from there.
    EXPECT_EQ(choiceRow("Для всех вхождений")->focusPolicy(), Qt::NoFocus);

    // Two taps with no events processed in between, as with a fast double click: the second one
    // meets an answer that is still being sent.
    testsupport::tap(ask->confirmButton());
    testsupport::tap(ask->confirmButton());
    // The result is an alert as well, so it is told from others by its title.
    settleUntil([&] { return alert() && alert()->settings().title == "Встреча отклонена"; });
    ASSERT_EQ(answers().size(), 1u) << "a second confirm while it is sent does nothing";
    EXPECT_EQ(lastAnswer().value("reactionType").toString(), "decline");
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->settings().description.value_or(QString()), "Для всех вхождений");
    EXPECT_EQ(shown<DazezCalendarAlertDialog>(), nullptr);
}

TEST_F(AnswerDialogsStand, UnlockedTheConfirmWaitsForAChoiceAndTheCardsSingleDeclineAsksNothing) {
    // Filled in by hand, without anything that locks the choice, which leaves both rows free to
    // change.
    DazezCalendarAlertDialog::Inputs inputs;
    inputs.event = english();
    inputs.title = QStringLiteral("Отклонить встречу");
    inputs.confirmText = QStringLiteral("Отклонить");
    // Lives on the stack with the window as its parent. It is destroyed at the end of the test,
    // before the window, and so is not deleted twice.
    DazezCalendarAlertDialog ask(calendarServices(registry()), inputs, &window);
    ask.resize(500, 600);
    ask.show();
    settle();
    // Searches this dialog alone, so rows elsewhere in the window cannot be taken for its own.
    const auto row = [&](const char* text) {
        for (auto* r : ask.findChildren<InkSurface*>("DazezCalendarAlertDialogs__choice"))
            if (r->accessibleName() == QString::fromUtf8(text))
                return r;
        // The cast gives both returns the same type, which a lambda without a declared return type
        // requires.
        return static_cast<InkSurface*>(nullptr);
    };
    EXPECT_FALSE(ask.confirmButton()->showsEnabled());
    testsupport::tap(row("Только это вхождение"));
    settle();
    EXPECT_TRUE(ask.confirmButton()->showsEnabled());
    testsupport::tap(row("Для всех вхождений"));
    settle();
    EXPECT_TRUE(ask.state().isSeriesOfEvents());
    EXPECT_FALSE(ask.state().isCurrentEvent()) << "ticking the other option unticks the first";
    // A second tap on a ticked row takes the tick away, and with no choice left the confirm is
    // disabled again.
    testsupport::tap(row("Для всех вхождений"));
    settle();
    EXPECT_FALSE(ask.confirmButton()->showsEnabled()) << "nothing ticked, nothing to confirm";
    // The dialog is a child of the window, so if it stayed visible the lookup below would find it
    // and the check that no question was asked would fail.
    ask.hide();

    // A single meeting is declined at once, with the red notice.
    openCardAndTap(stored("Презентация нового продукта"), "Отклонить");
    settleUntil([&] { return snack() != nullptr; });
    ASSERT_EQ(answers().size(), 1u);
    EXPECT_EQ(lastAnswer().value("reactionType").toString(), "decline");
    // From its card a single meeting is declined without a question, unlike the series in the test
    // before.
    EXPECT_EQ(shown<DazezCalendarAlertDialog>(), nullptr);
    ASSERT_TRUE(snack());
    EXPECT_FALSE(textsShowing(snack(), "Встреча отклонена").isEmpty());
    EXPECT_EQ(snack()->settings().backgroundColour.value_or(QColor()).rgba(), 0xFFF16C6Cu);
}

TEST_F(AnswerDialogsStand, TheDeclineOfASingleMeetingAsksToConfirmAndItsBarrierDoesNothing) {
    // Started directly, because the card's own decline of a single meeting does not ask. The
    // window is passed as the owner of the running task.
    spawn(&window, DazezCalendarShowDialogReactions::onDeclineEvent(calendarServices(registry()), events(), stored("Презентация нового продукта")),
          "the decline's question");
    settleUntil([&] { return alert() != nullptr; });
    ZanthAlertDialog* ask = alert();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->settings().title, "Отклонить встречу");
    EXPECT_EQ(ask->settings().description.value_or(QString()), "Вы действительно хотите отклонить встречу?");
    // A click beside the dialog must not count as an answer, so the user has to choose a button.
    EXPECT_FALSE(ask->settings().barrierDismissible);
    EXPECT_TRUE(answers().empty());
    testsupport::tapText(ask, "Отклонить");
    // The question and the result are both alerts, so the wait is for one that is not the object
    // tapped above.
    settleUntil([&] { return alert() && alert() != ask; });
    ASSERT_EQ(answers().size(), 1u);
    EXPECT_EQ(lastAnswer().value("reactionType").toString(), "decline");
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->settings().title, "Встреча отклонена");
}

// Follows a delegation from the card through the search to the stand, and then checks the
// colleague's side in the stand's own calendar.
TEST_F(AnswerDialogsStand, ADelegationGoesToTheColleagueChosenInTheSearch) {
    const DazezCalendarEvent lesson = english();
    openCardAndTap(lesson, "Делегировать");
    settleUntil([&] { return shown<DazezCalendarDelegateEventPage>() != nullptr; });
    DazezCalendarDelegateEventPage* page = shown<DazezCalendarDelegateEventPage>();
    ASSERT_TRUE(page);
    for (const char* text : {"Кому делегировать\nприглашение?", "Участники", "добавить участника", "Отмена",
                             "Отправить", "Для всех вхождений"})
        EXPECT_FALSE(textsShowing(page, QString::fromUtf8(text)).isEmpty()) << text;
    // With no colleague chosen there is nobody to send the invitation to, so sending is disabled.
    EXPECT_FALSE(page->sendButton()->showsEnabled());

    auto* field = page->findChild<InkSurface*>("DazezCalendarDelegateEventPage__field");
    ASSERT_TRUE(field);
    testsupport::tap(field);
    // The selector exists just while the search is open, and its pointer is used below both to
    // wait for it and to see it close.
    settleUntil([&] { return page->selector() != nullptr; });
    QWidget* selector = page->selector();
    ASSERT_TRUE(selector);
    auto* input = selector->findChild<SearchInput*>();
    ASSERT_TRUE(input);
    input->lineEdit()->setFocus();
    // Typed letter by letter, as a keyboard does (QTest types Latin letters only).
    for (const QChar letter : QStringLiteral("Смирнова")) {
        // The event has a text but no key code, and the text is what a line edit inserts.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
        QCoreApplication::sendEvent(input->lineEdit(), &press);
    }
    QTest::keyClick(input->lineEdit(), Qt::Key_Return);
    // Looks again at each call, since the results arrive and change while the test waits. Both
    // names must stand in one text of the tile. The return type is spelled out because the
    // branches return a null and a pointer.
    const auto olgaRow = [&]() -> ZanthListTile* {
        if (!page->selector())
            return nullptr;
        for (auto* tile : page->selector()->findChildren<ZanthListTile*>())
            for (TextView* text : tile->findChildren<TextView*>())
                if (text->text().contains("Ольга") && text->text().contains("Смирнова"))
                    return tile;
        return nullptr;
    };
    // Collects what the search did show, for the message of the assertion below if the colleague
    // is missing.
    const auto tileTexts = [&] {
        QStringList texts;
        if (page->selector())
            for (auto* tile : page->selector()->findChildren<ZanthListTile*>())
                for (TextView* text : tile->findChildren<TextView*>())
                    texts << text->text();
        return texts.join(" | ").toStdString();
    };
    settleUntil([&] { return olgaRow() != nullptr; });
    ASSERT_TRUE(olgaRow()) << "the search offers Olga: " << tileTexts();
    testsupport::tap(olgaRow());
    settleUntil([&] { return page->selector() == nullptr; });
    EXPECT_EQ(page->selector(), nullptr) << "a choice closes the search";
    ASSERT_TRUE(page->state().selectedUser());
    // The page shows the chosen colleague by the short name after the search has closed.
    EXPECT_FALSE(textsShowing(page, page->state().selectedUser()->shortName()).isEmpty());
    ASSERT_TRUE(page->sendButton()->showsEnabled());

    testsupport::tap(page->sendButton());
    settleUntil([&] { return snack() != nullptr; });
    ASSERT_EQ(answers().size(), 1u);
    const QJsonObject body = lastAnswer();
    EXPECT_EQ(body.value("reactionType").toString(), "delegate");
    // Compared in lower case, so the check does not depend on how the directory writes the
    // address.
    EXPECT_EQ(body.value("delegateTo").toString().toLower(), "olga.smirnova@go.lumo.test");
    ASSERT_TRUE(snack());
    EXPECT_FALSE(textsShowing(snack(), "Делегирование успешно назначено").isEmpty());
    EXPECT_EQ(shown<DazezCalendarDelegateEventPage>(), nullptr);
    // Asks the stand for its calendar: the request could look right and still not have led to an
    // invitation for the colleague.
    const QJsonObject state = QJsonDocument::fromJson(stand.control("GET", "/_stand/calendar")).object();
    bool invited = false;
    for (const QJsonValue& e : state.value("events").toArray())
        if (e.toObject().value("title").toString() == "Английский язык")
            invited = e.toObject().value("attendees").toObject().value("olga.smirnova").toString() == "needs-action";
    EXPECT_TRUE(invited) << "the invitation waits in Olga's calendar";
}

// Shows both sides of the rule that a colleague needs an e-mail: one person is known to the
// directory but not offered, another is offered and gets the invitation.
TEST_F(AnswerDialogsStand, TheSearchOffersNoColleagueWithoutMailAndTheChosenOneGetsItByMail) {
    openCardAndTap(stored("Презентация нового продукта"), "Делегировать");
    settleUntil([&] { return shown<DazezCalendarDelegateEventPage>() != nullptr; });
    DazezCalendarDelegateEventPage* page = shown<DazezCalendarDelegateEventPage>();
    ASSERT_TRUE(page);
    ContactsState* contacts = page->state().contacts();
    ASSERT_TRUE(contacts);
    // Opens the search if it is closed, replaces the text and waits until the directory has
    // answered that text. It can be called again while the search is open, as happens below.
    const auto search = [&](const QString& text) {
        if (!page->selector())
            testsupport::tap(page->findChild<InkSurface*>("DazezCalendarDelegateEventPage__field"));
        settleUntil([&] { return page->selector() != nullptr; });
        auto* input = page->selector()->findChild<SearchInput*>();
        input->lineEdit()->clear();
        input->lineEdit()->setFocus();
        for (const QChar letter : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
            QCoreApplication::sendEvent(input->lineEdit(), &press);
        }
        QTest::keyClick(input->lineEdit(), Qt::Key_Return);
        // The directory answered the text: it holds the people of that name only.
        settleUntil([&] {
            // A non-empty list in which each surname starts with the text means that the results
            // of the previous search have been replaced.
            const QList<ZanthUser> found = contacts->allUsers();
            return !found.isEmpty() && std::all_of(found.begin(), found.end(), [&](const ZanthUser& u) {
                return u.surname.startsWith(text);
            });
        });
        // The state is filled before the tiles are rebuilt, so the view gets time to follow it.
        settle();
    };
    // Takes visible texts alone. A tile is listed once for each text that contains the surname, so
    // the list is good for "none" or "the first" and not for counting people.
    const auto rows = [&](const QString& surname) {
        QList<ZanthListTile*> found;
        if (page->selector())
            for (auto* tile : page->selector()->findChildren<ZanthListTile*>())
                for (TextView* text : tile->findChildren<TextView*>())
                    if (text->text().contains(surname) && text->isVisibleTo(page->selector()))
                        found << tile;
        return found;
    };
    search(QStringLiteral("Котова"));
    bool veraWithoutMail = false;
    // Makes sure that the directory did return the person. Without this an empty list of rows
    // could also mean that the search had found nobody.
    for (const ZanthUser& u : contacts->allUsers())
        veraWithoutMail |= u.surname == QStringLiteral("Котова") && !u.email;
    ASSERT_TRUE(veraWithoutMail) << "the directory knows Vera, without an e-mail";
    EXPECT_TRUE(rows(QStringLiteral("Котова")).isEmpty()) << "she is not offered";

    search(QStringLiteral("Тарасов"));
    settleUntil([&] { return !rows(QStringLiteral("Тарасов")).isEmpty(); });

    ASSERT_FALSE(rows(QStringLiteral("Тарасов")).isEmpty());
    testsupport::tap(rows(QStringLiteral("Тарасов")).first());
    settleUntil([&] { return page->selector() == nullptr; });
    ASSERT_TRUE(page->sendButton()->showsEnabled());
    testsupport::tap(page->sendButton());
    settleUntil([&] { return snack() != nullptr; });
    ASSERT_EQ(answers().size(), 1u);
    // The delegation is addressed by the e-mail of the colleague picked from the list.
    EXPECT_EQ(lastAnswer().value("delegateTo").toString(), "emp03@go.lumo.test");
    ASSERT_TRUE(snack());
    EXPECT_FALSE(textsShowing(snack(), "Делегирование успешно назначено").isEmpty());
}

// An answer lost with the connection and sent again from the no-connection page's "Обновить" ends
// as one sent at once: the notice, the month reloaded, the unanswered invitations without it, even
// when the card that sent it was closed meanwhile.
TEST_F(AnswerDialogsStand, AnAnswerSentAgainFromTheNoConnectionPageEndsAsADirectOne) {
    std::function<void()> retry;
    auto subscription = EventBus::instance().subscribe<NoInternetConnectionException>(
        &window, [&](const NoInternetConnectionException& e) { retry = e.callback; });
    // Asks the day's list of unanswered invitations, which is kept apart from the stored events
    // that the next lambda reads.
    const auto unanswered = [&](const QString& title) {
        for (const DazezCalendarEvent& e : root().todayUnacceptedEvents())
            if (e.title() == title)
                return true;
        return false;
    };
    // Gives the stored notice type, or nothing when the event is no longer there, so that
    // "declined and gone" can be compared like the other outcomes.
    const auto holds = [&](const QString& title) -> std::optional<QString> {
        for (const DazezCalendarEvent& e : events().allEvents().values())
            if (e.title() == title)
                return e.noticeType;
        return std::nullopt;
    };
    // Sends with the connection down, then again with it back; true once the retry was offered.
    const auto sendOfflineThenRetry = [&](const std::function<void()>& send, bool closeCard) {
        // Cleared first, because the callback of the previous case would otherwise end the wait at
        // once.
        retry = nullptr;
        const auto drop = stand.script({.method = "PUT", .path = "/lumo-calendar/api/v1/action",
                                        .fault = testsupport::StandFault::Drop, .times = 0});
        const int loadsBefore = monthLoads();
        send();
        settleUntil([&] { return bool(retry); });
        // The connection is back from here on, also when no callback came and the lambda returns
        // early.
        stand.removeScript(drop);
        if (!retry)
            return false;
        settle();
        EXPECT_EQ(monthLoads(), loadsBefore) << "nothing reloads for an answer never heard";
        // Closes the card before the retry, so the answer has to be completed without the widget
        // that sent it.
        if (closeCard && dialog())
            modalPop(registry().get<KitContext>(), dialog());
        settle();
        // From here the counts start at zero, so one answer and one month load are exactly what
        // the retry may cause.
        stand.clearRequests();
        retry();
        return true;
    };
    // One row for each answer that is given straight from the card, with the notice it ends in and
    // what the store holds afterwards.
    struct Case {
        const char* title;
        const char* action;
        const char* notice;
        std::optional<QString> after; // the stored notice type after the reload; none: gone
    };
    const Case cases[] = {
        {"Подготовка к релизу", "Принять", "Встреча принята", QStringLiteral("A")},
        // The stand answers a tentative one as heard ("A"), shown transparent.
        {"Вечерний созвон с подрядчиком", "Предварительно принять", "Встреча предварительно принята",
         QStringLiteral("A")},
        {"Обсуждение бюджета", "Отклонить", "Встреча отклонена", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const QString title = QString::fromUtf8(c.title);
        ASSERT_TRUE(unanswered(title));
        // Copied before the answer, as the reload may replace or remove the stored event.
        const DazezCalendarEvent invitation = stored(title);
        // The opening of the card happens inside the send step, so it runs with the connection
        // already down; the fault concerns the answer's path, and the card itself still loads.
        ASSERT_TRUE(sendOfflineThenRetry([&] { openCardAndTap(invitation, QString::fromUtf8(c.action)); }, true));
        // Four things end at different moments: the notice appears, its text is the one for this
        // answer, the month is requested and the store takes in the reply. All of them must hold,
        // since a notice from the previous case could still be showing.
        settleUntil([&] {
            return snack() && !textsShowing(snack(), QString::fromUtf8(c.notice)).isEmpty() && monthLoads() == 1 &&
                   holds(title) == c.after;
        });
        EXPECT_EQ(answers().size(), 1u);
        EXPECT_EQ(monthLoads(), 1);
        ASSERT_TRUE(snack());
        EXPECT_FALSE(textsShowing(snack(), QString::fromUtf8(c.notice)).isEmpty());
        EXPECT_EQ(holds(title), c.after);
        EXPECT_FALSE(unanswered(title));
        EXPECT_EQ(dialog(), nullptr);
    }

    // A delegation: the dialog stays over the no-connection page and closes once it was heard.
    const DazezCalendarEvent presentation = stored("Презентация нового продукта");
    openCardAndTap(presentation, "Делегировать");
    settleUntil([&] { return shown<DazezCalendarDelegateEventPage>() != nullptr; });
    DazezCalendarDelegateEventPage* page = shown<DazezCalendarDelegateEventPage>();
    ASSERT_TRUE(page);
    ZanthUser alexey = person("emp03", "Алексей", "Тарасов");
    // Sets the colleague directly in the page's state; the search has its own tests.
    page->state().setUser(alexey);
    settle();
    ASSERT_TRUE(page->sendButton()->showsEnabled());
    // The dialog is left open this time, and after the retry it has to close by itself.
    ASSERT_TRUE(sendOfflineThenRetry([&] { testsupport::tap(page->sendButton()); }, false));
    settleUntil([&] {
        return snack() && !textsShowing(snack(), "Делегирование успешно назначено").isEmpty() && monthLoads() == 1 &&
               shown<DazezCalendarDelegateEventPage>() == nullptr;
    });
    ASSERT_EQ(answers().size(), 1u);
    EXPECT_EQ(lastAnswer().value("delegateTo").toString(), "emp03@go.lumo.test");
    EXPECT_EQ(monthLoads(), 1);
    EXPECT_EQ(shown<DazezCalendarDelegateEventPage>(), nullptr);
}

// Switches the calendar's owner through the sheet and shows that the load, the selected owner and
// the offered answers all follow.
TEST_F(AnswerDialogsStand, TheOwnerSheetSwitchesToOlgasCalendarWhichOffersNoAnswers) {
    AssistantsState* assistants = root().assistantsState();
    ASSERT_TRUE(assistants);
    CalendarViewContext context{registry().get<KitContext>(), root(), calendarViewHooks(registry())};
    CalendarSelectUserButton button(context, QMargins(4, 4, 4, 4), true, &window);
    settle();
    // Whether the other calendars have been loaded by now is not fixed, so the hidden selector is
    // checked only while there are none.
    if (assistants->userCalendars().isEmpty()) {
        EXPECT_FALSE(button.isVisibleTo(&window)) << "no other calendars, no selector";
    }
    // Loads them and waits, so that from here the selector must be shown.
    runSync(assistants->loadUserCalendars());
    settle();
    ASSERT_EQ(assistants->userCalendars().size(), 2);
    ASSERT_TRUE(button.isVisibleTo(&window));
    // The button is in no layout here, so it has to take its proper size itself before it is
    // tapped.
    button.adjustSize();
    testsupport::tap(button.button());
    // Visible rows only, so an empty list also tells that the sheet has closed.
    const auto rows = [&] {
        QList<InkSurface*> found;
        for (auto* row : window.findChildren<InkSurface*>("CalendarSelectUserButton__row"))
            if (row->isVisibleTo(&window))
                found << row;
        return found;
    };
    settleUntil([&] { return rows().size() == 2; });
    ASSERT_EQ(rows().size(), 2);
    // The sheet is reached through a row's parent and is then used to search for the title and the
    // handle.
    QWidget* sheet = rows().first()->parentWidget();
    EXPECT_FALSE(textsShowing(sheet, "Календарь пользователя").isEmpty());
    // The sheet's drag handle above its title.
    auto* handle = sheet->findChild<BottomSheetSwiper*>("CalendarSelectUserButton__handle");
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->isVisibleTo(&window));
    // The handle's lower edge must lie above the top of the title, with the title's position
    // mapped to the sheet's coordinates.
    EXPECT_LT(handle->geometry().bottom(), textsShowing(sheet, "Календарь пользователя").first()->mapTo(sheet, QPoint()).y());
    EXPECT_FALSE(textsShowing(rows().at(0), "Мой календарь").isEmpty());
    // The tick marks the calendar being shown, which is the user's own before the switch, and no
    // other row has one.
    EXPECT_TRUE(rows().at(0)->findChild<GlyphIcon*>("CalendarSelectUserButton__check")) << "the shown calendar";
    EXPECT_FALSE(rows().at(1)->findChild<GlyphIcon*>("CalendarSelectUserButton__check"));

    // Drops the earlier loads, which were made for the user's own calendar.
    stand.clearRequests();
    testsupport::tap(rows().at(1));
    settleUntil([&] { return !stand.requests("/lumo-calendar/api/v1/event").empty() && rows().isEmpty(); });
    bool hers = false;
    // The query is decoded before the search, since the address in it may be percent-encoded.
    for (const auto& r : stand.requests("/lumo-calendar/api/v1/event"))
        hers = hers || QUrl::fromPercentEncoding(r.query.toUtf8()).contains("upn=olga.smirnova");
    EXPECT_TRUE(hers) << "the load asks for Olga's calendar";
    ASSERT_TRUE(assistants->selectedUser());
    EXPECT_EQ(assistants->selectedUser()->upn.value_or(QString()).toLower(), "olga.smirnova@go.lumo.test");
    // An unanswered meeting without an organiser, a kind that offers all four answers in the
    // user's own calendar. That none are shown here is therefore due to the owner chosen above.
    DazezCalendarEventInfoDialog card(calendarServices(registry()), meeting(at(2025, 3, 5, 10), at(2025, 3, 5, 11)), false);
    EXPECT_FALSE(card.showsActions());
}

} // namespace
} // namespace zanth::calendar
