// The decision rules of the desktop message notifications over a fake notifier and window.

#include "app/zanth_common/stores/desktop/fake_desktop.h"
#include "app/zanth_core/notifications/fake_notifier.h"
#include "app/zanth_messenger/models/messenger_fakes.h"
#include "common/run_sync.h"
#include "zanth_common/utils/screen_hooks.h"
#include "zanth_core/notifications/local_notification_desktop_state.h"
#include "zanth_core/notifications/local_notifications.h"
#include "zanth_core/notifications/notification_ids.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace zanth;
using notif_testing::FakeDesktopNotifier;
using testing_support::runSync;

namespace {

const QString kDeskRoom = QStringLiteral("!room:zanth.test");
// The same room with "--" in place of the colon. The open room is remembered in this form, while
// opening a room and the sync batches use the plain id.
const QString kDeskRoomEncoded = QStringLiteral("!room--zanth.test");
const QString kOther = QStringLiteral("@ivan:zanth.test");
// The signed-in user of these tests: messages from this sender count as the user's own and raise
// nothing.
const QString kNotifiedUser = QStringLiteral("@me:zanth.test");
// The clock's first value and so the start time of a new state. Message times are given as seconds
// from here; a negative offset makes a message older than the start.
const QDateTime kDeskStart = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

messenger::Event deskMessage(const QString& sender, const QString& msgtype, const QString& body,
                             int secondsAfterStart, const QString& type = QStringLiteral("m.room.message")) {
    // Counts on across tests, so no two events share an id: $e1, $e2 and so on.
    static int counter = 0;
    messenger::EventInit init;
    init.type = type;
    init.senderId = sender;
    init.eventId = QStringLiteral("$e%1").arg(++counter);
    init.roomId = kDeskRoom;
    init.originServerTsMs = kDeskStart.addSecs(secondsAfterStart).toMSecsSinceEpoch();
    init.content = boost::json::object{{"msgtype", msgtype.toStdString()}, {"body", body.toStdString()}};
    return messenger::Event(std::move(init));
}

// Ten seconds after the start by default, so the message counts as new unless a test moves the
// start time.
messenger::Event text(const QString& sender, const QString& body, int at = 10) {
    return deskMessage(sender, QStringLiteral("m.text"), body, at);
}

class DesktopNotificationsTest : public ::testing::Test {
public:
    DesktopNotificationsTest() { makeState(); }

    // Builds the state afresh over the same client and window, dropping the old one first so that
    // the two never exist together. The callbacks read the fixture's fields when they are called,
    // so a test can change a field such as muted or topRoute without building again; the start
    // time is the exception.
    void makeState() {
        state.reset();
        LocalNotificationDesktopState::Collaborators c;
        c.notifications = &client;
        c.window = window;
        c.room = [this](const QString& id) -> std::optional<LocalNotificationDesktopState::RoomFacts> {
            // Counted before the room is judged, so a lookup of an unknown room shows up as well.
            ++roomLookups;
            if (!roomKnown || id != kDeskRoom)
                return std::nullopt;
            return LocalNotificationDesktopState::RoomFacts{QStringLiteral("Отдел продаж"), muted};
        };
        c.isLogged = [this] { return logged; };
        c.lastRoomId = [this] { return lastRoomId; };
        c.setLastRoomId = [this](const QString& id) { lastRoomId = id; };
        c.notificationsDisabled = [this] { return disabled; };
        c.topRouteName = [this] { return topRoute; };
        c.openRoom = [this](const QString& id) { opened << id; };
        c.now = [this] { return now; };
        state = std::make_unique<LocalNotificationDesktopState>(std::move(c));
        runSync(state->initialize());
    }

    // The bodies of the Notify calls one batch made.
    QStringList deliver(QList<messenger::Event> messages) {
        // The notifier records everything since the test began, so only requests past this mark
        // belong to the batch.
        const qsizetype before = notifier->requests.size();
        messenger::MessengerSyncEvents batch;
        batch.roomId = kDeskRoom;
        batch.messages = std::move(messages);
        state->onSyncEvents(batch);
        // Lets the server's answers arrive, so that the next batch already knows the id it has to
        // replace.
        notif_testing::settleNotifications();
        QStringList bodies;
        for (qsizetype i = before; i < notifier->requests.size(); ++i)
            bodies << notifier->requests[i].body;
        return bodies;
    }

    // The order of these members matters: the client is built from the notifier, and the state,
    // which holds a pointer to the client, comes last and is destroyed first.
    messenger_testing::FakeRoot root;
    std::shared_ptr<FakeDesktopNotifier> notifier = std::make_shared<FakeDesktopNotifier>();
    LocalNotifications client{notifier, std::make_shared<testing_support::FakeTray>(),
                              LocalNotificationDesktopState::kAppName};
    std::shared_ptr<testing_support::FakeWindowManager> window =
        std::make_shared<testing_support::FakeWindowManager>();
    QDateTime now = kDeskStart;
    bool roomKnown = true;
    bool muted = false;
    bool logged = true;
    // Three cases: no value means that the store is not registered, an empty string that no room
    // is open, and otherwise it is the encoded id of the open room.
    std::optional<QString> lastRoomId = QString();
    // No value stands for a switch store that is not registered, which silences notifications just
    // as true does.
    std::optional<bool> disabled = false;
    std::optional<QString> topRoute;
    QStringList opened;
    int roomLookups = 0;
    std::unique_ptr<LocalNotificationDesktopState> state;
};

// A first sync hands over a batch for every room, all older than the program's start, and the
// user's own sends come back too: none of them costs a look at the room's title and push rules.
TEST_F(DesktopNotificationsTest, BatchesNoNotificationCanComeOfNeverLookUpTheirRoom) {
    // Sent an hour before the start, as the history in a first sync is.
    EXPECT_TRUE(deliver({text(kOther, "вчерашнее", -3600)}).isEmpty());
    EXPECT_TRUE(deliver({text(kNotifiedUser, "моё", 10)}).isEmpty());
    EXPECT_TRUE(deliver({}).isEmpty());
    EXPECT_EQ(roomLookups, 0);
    // The counterpart to the zero above: one message that can notify costs exactly one lookup, so
    // the counter does work.
    EXPECT_EQ(deliver({text(kOther, "новое", 10)}).size(), 1);
    EXPECT_EQ(roomLookups, 1);
}

TEST_F(DesktopNotificationsTest, AnotherUsersMessageRaisesOneNotificationWithTheRoomsTitle) {
    EXPECT_EQ(deliver({text(kOther, QStringLiteral("Привет!"))}), QStringList{QStringLiteral("Привет!")});
    ASSERT_EQ(notifier->requests.size(), 1);
    EXPECT_EQ(notifier->requests[0].appName, QStringLiteral("ЛУМО Мессенджер"));
    EXPECT_EQ(notifier->requests[0].summary, QStringLiteral("Отдел продаж"));
    // The room's next one replaces it.
    deliver({text(kOther, QStringLiteral("Ещё"))});
    // The server answers a replacement with the id it replaces, so lastServerId is still the id
    // given to the first notification.
    EXPECT_EQ(notifier->requests[1].replacesId, notifier->lastServerId);
}

TEST_F(DesktopNotificationsTest, DecisionRules) {
    struct Case {
        const char* name;
        std::function<void(DesktopNotificationsTest&)> arrange;
        bool notifies;
    };
    // The one combination that silences a known, unmuted room: it is open, the window has the
    // focus and its page is on top. The rows below start from it and break one condition each,
    // which brings the notification back.
    const auto openRoomFocused = [](DesktopNotificationsTest& t) {
        t.lastRoomId = kDeskRoomEncoded;
        t.window->focused = true;
        t.topRoute = QStringLiteral("room_page");
    };
    const std::vector<Case> cases = {
        {"plain", [](DesktopNotificationsTest&) {}, true},
        {"room open, focused, room page on top", openRoomFocused, false},
        {"room open, focused, details on top",
         [&](DesktopNotificationsTest& t) {
             openRoomFocused(t);
             t.topRoute = QStringLiteral("room_details_page");
         },
         true},
        {"room open, room page on top, minimised",
         [&](DesktopNotificationsTest& t) {
             // Called first, because it sets all three conditions and would overwrite the changes
             // made below.
             openRoomFocused(t);
             t.window->focused = false;
             t.window->minimized = true;
         },
         true},
        {"another room open, focused",
         [&](DesktopNotificationsTest& t) {
             openRoomFocused(t);
             t.lastRoomId = QStringLiteral("!else--zanth.test");
         },
         true},
        {"muted room", [](DesktopNotificationsTest& t) { t.muted = true; }, false},
        {"unknown room", [](DesktopNotificationsTest& t) { t.roomKnown = false; }, false},
        {"switched off", [](DesktopNotificationsTest& t) { t.disabled = true; }, false},
        {"switch store not registered", [](DesktopNotificationsTest& t) { t.disabled.reset(); }, false},
        {"open-room store not registered", [](DesktopNotificationsTest& t) { t.lastRoomId.reset(); }, false},
        {"logged out", [](DesktopNotificationsTest& t) { t.logged = false; }, false},
        {"sent before the start", [](DesktopNotificationsTest& t) { t.now = kDeskStart.addSecs(60); }, false},
    };
    for (const Case& c : cases) {
        // A fresh store per row: the start time is taken at creation.
        roomKnown = true;
        muted = false;
        logged = true;
        lastRoomId = QString();
        disabled = false;
        topRoute.reset();
        // The window is shared between the rows and not rebuilt by makeState(), so its flags are
        // reset by hand like the fields above.
        window->focused = false;
        window->minimized = false;
        now = kDeskStart;
        // Has to come before makeState() for the row that moves the clock: the state then starts
        // at +60 seconds, and the message sent at +10 is too old.
        c.arrange(*this);
        makeState();
        EXPECT_EQ(deliver({text(kOther, QStringLiteral("текст"))}).size(), c.notifies ? 1 : 0) << c.name;
    }
}

TEST_F(DesktopNotificationsTest, Bodies) {
    // Makes n texts named m0, m1 and so on, the first `own` of them from the user. many(3, 2)
    // gives m0 and m1 from the user and m2 from the other one.
    const auto many = [](int n, int own) {
        QList<messenger::Event> list;
        for (int i = 0; i < n; ++i)
            list << text(i < own ? kNotifiedUser : kOther, QStringLiteral("m%1").arg(i));
        return list;
    };
    // One message from others is announced by its text or by its kind, and a kind without wording
    // of its own, such as the poll, by a count. With more than one from others the count covers
    // the whole batch: the batch of 22 has 20 own messages and still says 22. The numbers 3, 5,
    // 12, 21 and 22 go through the Russian plural forms, where 12 takes the form of 5 but 21 that
    // of 1.
    const struct {
        const char* name;
        QList<messenger::Event> messages;
        QStringList bodies;
    } cases[] = {
        {"voice",
         {deskMessage(kOther, QStringLiteral("m.audio"), QStringLiteral("a.ogg"), 5)},
         {"Отправляет голосовое"}},
        {"album",
         {deskMessage(kOther, QStringLiteral("m.multiphotos"), QString(), 5)},
         {"Отправляет изображение"}},
        {"photo",
         {deskMessage(kOther, QStringLiteral("m.image"), QStringLiteral("p.jpg"), 5)},
         {"Отправляет изображение"}},
        {"music",
         {deskMessage(kOther, QStringLiteral("m.music"), QStringLiteral("s.mp3"), 5)},
         {"Отправляет аудиофайл"}},
        {"poll",
         {deskMessage(kOther, QStringLiteral("m.poll"), QStringLiteral("?"), 5,
                      QStringLiteral("m.poll.start"))},
         {"1 новое сообщение"}},
        {"3", many(3, 0), {"3 новых сообщения"}},
        {"5", many(5, 0), {"5 новых сообщений"}},
        {"12", many(12, 0), {"12 новых сообщений"}},
        {"21", many(21, 0), {"21 новое сообщение"}},
        {"22 with own", many(22, 20), {"22 новых сообщения"}},
        // One of others among own ones: the other user's text, not the first (own) one.
        {"one of others, two own", many(3, 2), {"m2"}},
        {"only own", many(2, 2), {}},
        {"empty", {}, {}},
    };
    // The rows share one state, so later ones replace the room's earlier notification. That does
    // not disturb the comparison, as deliver() returns only the bodies of its own batch.
    for (const auto& c : cases)
        EXPECT_EQ(deliver(c.messages), c.bodies) << c.name;
}

TEST_F(DesktopNotificationsTest, AClickOpensTheRoomAndBringsTheWindowForward) {
    // Hidden at first, so that the click has to show the window before it can focus it.
    window->visible = false;
    deliver({text(kOther, QStringLiteral("Привет"))});
    // The token comes ahead of the click itself, so it is at hand when the action brings the
    // window forward.
    notifier->token(notifier->lastServerId, QStringLiteral("server/click_TIME77"));
    notifier->invoke(notifier->lastServerId, QStringLiteral("default"));
    EXPECT_EQ(opened, QStringList{kDeskRoom});
    // The click also records the room as the open one, in its encoded form, while openRoom
    // received the plain id.
    EXPECT_EQ(lastRoomId, kDeskRoomEncoded);
    EXPECT_EQ(window->calls, (QStringList{QStringLiteral("show"), QStringLiteral("focus")}));
    // The desktop lets the window take the focus on the strength of the click's token.
    EXPECT_EQ(window->lastActivationToken, QStringLiteral("server/click_TIME77"));
    EXPECT_TRUE(window->visible);
    EXPECT_TRUE(window->focused);

    // openRoom only notes the id here, so the route is set by hand. The click has already set the
    // open room and the focus, which makes all three silencing conditions true, and the next
    // message raises nothing.
    topRoute = QStringLiteral("room_page");
    EXPECT_TRUE(deliver({text(kOther, QStringLiteral("ещё"), 20)}).isEmpty());
}

TEST_F(DesktopNotificationsTest, ARefreshingInitialisationMovesTheStartTime) {
    // Moves only the clock; the state keeps the start time it took at creation.
    now = kDeskStart.addSecs(30);
    // Without the refresh flag the start stays at +0, so the message sent at +10 still notifies.
    state->onInitEvent({false});
    EXPECT_EQ(deliver({text(kOther, QStringLiteral("a"), 10)}).size(), 1);
    // With the flag the start becomes the current time, +30: the message from +20 is now too old
    // and the one from +40 is new.
    state->onInitEvent({true});
    EXPECT_EQ(state->startTime(), kDeskStart.addSecs(30));
    EXPECT_TRUE(deliver({text(kOther, QStringLiteral("b"), 20)}).isEmpty());
    EXPECT_EQ(deliver({text(kOther, QStringLiteral("c"), 40)}).size(), 1);
}

TEST_F(DesktopNotificationsTest, ReadingAnAnnouncedMessageWithdrawsTheNotification) {
    // The cancel helper below reaches the client through global hooks, so they have to be
    // installed first.
    client.installScreenHooks();
    const messenger::Event first = text(kOther, QStringLiteral("a"));
    // Two messages share one notification, and reading either is meant to withdraw it; the first
    // is used here, though it is not the latest.
    deliver({first, text(kOther, QStringLiteral("b"))});
    runSync(helpers::cancelLocalPushNotificationById(messageNotificationId(kDeskRoom, first.eventId())));
    EXPECT_EQ(notifier->closed, QList<quint32>{notifier->lastServerId});
    // The hooks are global and lead to this fixture's client, so they are cleared before it is
    // destroyed.
    helpers::screenHooks().activeNotificationIds = nullptr;
    helpers::screenHooks().cancelNotification = nullptr;
}

TEST_F(DesktopNotificationsTest, LaterBatchesNotifyAfterAServerFailure) {
    // Set before the batch is delivered, and set back before the next one, because the notifier
    // picks its answer at the time of the call.
    notifier->answer = FakeDesktopNotifier::Answer::fail;
    deliver({text(kOther, QStringLiteral("a"))});
    notifier->answer = FakeDesktopNotifier::Answer::show;
    // The failed attempt must not block the room: one request goes out again, even for a body of
    // 10000 markup characters.
    EXPECT_EQ(deliver({text(kOther, QString(10000, QLatin1Char('<')))}).size(), 1);
    EXPECT_EQ(client.activeIds().size(), 2); // the room and the message
}

} // namespace
