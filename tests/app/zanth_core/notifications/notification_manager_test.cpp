// Local notifications through the manager: ids, duplicates, the open-room rule, taps and replies.

#include "app/zanth_common/stores/desktop/fake_desktop.h"
#include "app/zanth_core/notifications/fake_notifier.h"
#include "common/run_sync.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_core/notifications/notification_ids.h"
#include "zanth_core/notifications/notification_manager.h"
#include "zanth_core/notifications/push_client.h"

#include <gtest/gtest.h>

using namespace zanth;
using notif_testing::FakeDesktopNotifier;
using testing_support::runSync;

namespace {

// Runs NotificationManager over a real LocalNotifications and a fake notifier, from a record to
// the request sent to the server and from a server signal back to a tap or a reply. The fixture
// supplies the manager's hooks from its own members, so a test changes the open route or the
// workspace state by assignment. Taps that are let through arrive as FcmTapEvent on the event bus
// and are collected in tapped; replies are collected in sent. Server answers and bus events are
// checked after settling.
std::shared_ptr<const NotificationPayload> managerPayload(const char* json) {
    return NotificationPayload::fromJsonEncodedString(QString::fromUtf8(json));
}

// The id is that of the push record, not of the notification on screen. Passing nullopt takes the
// record out of the duplicate check.
Notification record(std::optional<QString> id, const char* payload, QString title = {}, QString body = {}) {
    return Notification{std::move(id), std::move(title), std::move(body), managerPayload(payload)};
}

// Carries both a room and an event id, which together give a fixed notification id. Payloads
// without event_id get a random one instead.
constexpr const char* kRoomMessage =
    R"({"entry":"messenger","entry_id":"!room:zanth.test","event_id":"$event1"})";

// The hooks capture the fixture and read its members when called, so a change made after
// construction still takes effect. The client is declared after the notifier because its
// initializer uses it.
class NotificationManagerTest : public ::testing::Test {
protected:
    NotificationManagerTest() {
        // Set before the manager is initialized, so that reply actions are offered in these tests.
        notifier->caps = {QStringLiteral("inline-reply")};
        NotificationManager::Hooks hooks;
        hooks.routerUri = [this]() -> std::optional<QUrl> { return uri; };
        hooks.isWorkspace = [this] { return inWorkspace; };
        hooks.sendMessage = [this](const QString& roomId, const QString& text) {
            // Room and text are joined by a space, so one string in sent shows both where a reply
            // went and what it said. Returning true reports the send as successful.
            sent << roomId + QStringLiteral(" ") + text;
            return true;
        };
        hooks.isCalendarPushAvailable = [] { return true; };
        // Counts up before returning, so the first random id is 501 and a test can name it.
        hooks.randomId = [this] { return ++randomIds; };
        manager = std::make_unique<NotificationManager>(client, std::make_shared<SilentPushClient>(), hooks);
        runSync(manager->initialize());
        taps = EventBus::instance().subscribe<FcmTapEvent>(
            nullptr, [this](const FcmTapEvent& e) { tapped << e.payload; });
    }

    // Settles first, so the returned server id belongs to the notification just shown. If the
    // manager shows nothing, the value is left over from earlier; such tests look at the requests
    // instead.
    quint32 show(Notification n) {
        runSync(manager->showNotification(std::move(n)));
        notif_testing::settleNotifications();
        return notifier->lastServerId;
    }

    std::shared_ptr<FakeDesktopNotifier> notifier = std::make_shared<FakeDesktopNotifier>();
    LocalNotifications client{notifier, std::make_shared<testing_support::FakeTray>(),
                              QStringLiteral("ЛУМО Мессенджер")};
    std::unique_ptr<NotificationManager> manager;
    std::optional<QUrl> uri = QUrl(QStringLiteral("/messenger"));
    bool inWorkspace = true;
    QStringList sent;
    int randomIds = 500;
    Subscription taps;
    QList<std::shared_ptr<const NotificationPayload>> tapped;
};

TEST_F(NotificationManagerTest, TheSameMessageKeepsItsIdAndReplacesItsNotification) {
    const quint32 first =
        show(record(QStringLiteral("m1"), kRoomMessage, QStringLiteral("Иван"), QStringLiteral("привет")));
    // The record id differs from m1, so the duplicate rule does not stop it. Room and event are
    // the same, which gives the same notification id, and the second request therefore replaces
    // the first.
    show(record(QStringLiteral("m2"), kRoomMessage, QStringLiteral("Иван"), QStringLiteral("привет")));
    ASSERT_EQ(notifier->requests.size(), 2);
    EXPECT_EQ(notifier->requests[1].replacesId, first);
    // A fixed hash, the same in every run.
    EXPECT_EQ(messageNotificationId(QStringLiteral("!room:zanth.test"), QStringLiteral("$event1")),
              385269321);
    EXPECT_EQ(client.activeIds(), QList<int>{385269321});
    EXPECT_EQ(notifier->requests[0].summary, QStringLiteral("Иван"));
    EXPECT_TRUE(notifier->requests[0].actions.contains(QStringLiteral("inline-reply")));
}

TEST_F(NotificationManagerTest, ASecondRecordWithTheSameIdShowsNothing) {
    show(record(QStringLiteral("m1"), R"({"entry":"news"})", QStringLiteral("Новость")));
    // The same id as the record before it, so the request count stays at 1.
    show(record(QStringLiteral("m1"), R"({"entry":"news"})", QStringLiteral("Новость")));
    EXPECT_EQ(notifier->requests.size(), 1);
    // Records without an id are never duplicates of each other.
    show(record(std::nullopt, R"({"entry":"news"})", QStringLiteral("a")));
    show(record(std::nullopt, R"({"entry":"news"})", QStringLiteral("b")));
    EXPECT_EQ(notifier->requests.size(), 3);
}

TEST_F(NotificationManagerTest, AMessengerRecordForTheOpenRoomShowsNothingButBecomesTheLastId) {
    // The route spells the room "!room--zanth.test" while the payload has "!room:zanth.test"; the
    // two match only after conversion between the forms.
    uri = QUrl(QStringLiteral("/messenger/room/!room--zanth.test"));
    show(record(QStringLiteral("m9"), kRoomMessage, QStringLiteral("Иван")));
    EXPECT_TRUE(notifier->requests.isEmpty());
    // The id is remembered although nothing was shown, so suppressing a notification does not skip
    // the bookkeeping.
    EXPECT_EQ(manager->lastNotificationId(), QStringLiteral("m9"));
    // Another room is shown.
    show(record(QStringLiteral("m10"), R"({"entry":"messenger","entry_id":"!other:zanth.test"})"));
    EXPECT_EQ(notifier->requests.size(), 1);
}

TEST_F(NotificationManagerTest, TitlesBodiesAndIdsByEntry) {
    struct Case {
        const char* payload;
        QString title;
        QString body;
        bool shown;
        QString shownTitle;
        QString shownBody;
    };
    // The rows show the order of choice: the record's own title and body win, then the payload's
    // title and message, then the default messenger texts. In the third row "Запись" beats "Чат".
    // Other entries have no default: news with a title is shown with an empty body, and news with
    // neither is not shown.
    const Case cases[] = {
        {R"({"entry":"messenger","entry_id":"!a:t"})",
         {},
         {},
         true,
         "Новое уведомление мессенджера",
         "У вас новое сообщение"},
        {R"({"entry":"messenger","title":"Чат","message":"текст"})", {}, {}, true, "Чат", "текст"},
        {R"({"entry":"messenger","title":"Чат"})", "Запись", "тело", true, "Запись", "тело"},
        {R"({"entry":"news"})", "Новость", {}, true, "Новость", ""},
        {R"({"entry":"news"})", {}, {}, false, {}, {}},
    };
    for (const Case& c : cases) {
        // The manager and client live on between cases, so the recorded requests are cleared to
        // count one case at a time.
        notifier->requests.clear();
        show(record(std::nullopt, c.payload, c.title, c.body));
        ASSERT_EQ(notifier->requests.size(), c.shown ? 1 : 0) << c.payload;
        if (!c.shown)
            continue;
        EXPECT_EQ(notifier->requests[0].summary, c.shownTitle) << c.payload;
        EXPECT_EQ(notifier->requests[0].body, c.shownBody) << c.payload;
    }
    // Without both message ids the ids come from the random source.
    EXPECT_TRUE(client.activeIds().contains(501));
}

TEST_F(NotificationManagerTest, ATapOutsideTheWorkspaceWaitsUntilTheWorkspaceIsReached) {
    inWorkspace = false;
    const quint32 serverId = show(record(QStringLiteral("m1"), kRoomMessage, QStringLiteral("Иван")));
    notifier->invoke(serverId, QStringLiteral("default"));
    notif_testing::settleNotifications();
    // The tap is held back as the pending payload, not published, because isWorkspace answers
    // false.
    EXPECT_TRUE(tapped.isEmpty());
    ASSERT_TRUE(manager->pendingPayload());
    EXPECT_EQ(manager->pendingPayload()->entryId, QStringLiteral("!room:zanth.test"));

    // Returns true when a payload was waiting, publishes it and empties the slot. The second call
    // below finds nothing and returns false, so one tap opens one room once.
    EXPECT_TRUE(manager->firePendingTap());
    notif_testing::settleNotifications();
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped[0]->entryId, QStringLiteral("!room:zanth.test"));
    EXPECT_FALSE(manager->pendingPayload());
    EXPECT_FALSE(manager->firePendingTap());
}

TEST_F(NotificationManagerTest, RepliesGoToThePayloadsRoomAndAnEmptyOneIsATap) {
    const quint32 serverId = show(record(QStringLiteral("m1"), kRoomMessage, QStringLiteral("Иван")));
    notifier->reply(serverId, QStringLiteral("ок"));
    // Checked before settling: the reply reaches the sendMessage hook while the signal is being
    // handled.
    EXPECT_EQ(sent, QStringList{QStringLiteral("!room:zanth.test ок")});
    notif_testing::settleNotifications();
    EXPECT_TRUE(tapped.isEmpty());

    // With no text there is nothing to send. The count in sent stays at 1 and the payload is
    // published as an ordinary tap.
    notifier->reply(serverId, QString());
    notif_testing::settleNotifications();
    EXPECT_EQ(sent.size(), 1);
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped[0]->entry, AppEntryType::messenger);
}

TEST_F(NotificationManagerTest, BadPayloadsOfTapsAndRepliesAreDropped) {
    // The rows cover text that is not JSON, a valid payload without entry_id, which leaves a reply
    // with no room to go to, and JSON that is an array where an object is needed.
    const struct {
        QString action;
        QString input;
        QString payload;
    } cases[] = {
        {"replyAction", "ок", "not json"},
        {"replyAction", "ок", R"({"entry":"messenger"})"},
        {"default", "", "not json"},
        {"default", "", "[1,2]"},
    };
    // Calls the manager directly, since these payloads would not come out of a normal show(). The
    // workspace is open, so an accepted tap would appear in tapped; the pending slot is checked
    // too, to prove that nothing was put aside.
    for (const auto& c : cases)
        manager->onTapNotification(NotificationTap{1, c.action, c.input, c.payload, {}});
    notif_testing::settleNotifications();
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(tapped.isEmpty());
    EXPECT_FALSE(manager->pendingPayload());
}

TEST_F(NotificationManagerTest, DeletingThePushTokenFailsAtOnce) {
    // A value in the result means failure and holds the error text; nullopt would mean that the
    // token was deleted.
    const std::optional<QString> error = runSync(manager->deleteCurrentPushToken());
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(QStringLiteral("no-app")));
}

} // namespace
