// The composed program's notifications against the stand's homeserver: a message of another user
// arriving by sync, and an inline reply that reaches the room.

#include "app/zanth_core/notifications/fake_notifier.h"
#include "app/zanth_messenger/stores/sync_fixture.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/utils/clock.h"
#include "zanth_core/notifications/local_notification_desktop_state.h"
#include "zanth_core/notifications/local_notifications.h"
#include "zanth_core/notifications/notification_manager.h"
#include "zanth_core/notifications/notification_registrations.h"
#include "zanth_messenger/services/matrix_paths.h"
#include "zanth_messenger/stores/last_open_room_id_state.h"
#include "zanth_messenger/stores/messenger_state.h"

using namespace messenger_stand;

namespace {

// Runs the composed notification code against a homeserver, with only the desktop notifier and the
// tray faked. SetUp() puts its LocalNotifications into the service registry before a test calls
// initializeNotifications(), so the program's own start-up step works with the fake. Messages of
// the other user are posted through the stand's control interface and come in by sync; replies are
// read back from the requests the stand recorded. Because this crosses a network, expected results
// are awaited with spinUntil, and the absence of extra ones is checked after a short fixed wait.
class NotificationsStand : public SyncStand {
protected:
    void SetUp() override {
        // The base goes first, since the steps below already use the stand and the registry.
        SyncStand::SetUp();
        // Message times are the stand's real ones.
        zanth::clock::setNow([] { return QDateTime::currentDateTimeUtc(); });
        notifier->caps = {QStringLiteral("inline-reply")};
        auto& registry = ServiceRegistry::instance();
        registry.registerSingleton(
            std::make_shared<LocalNotifications>(notifier, std::make_shared<testing_support::FakeTray>(),
                                                 LocalNotificationDesktopState::kAppName));
        // Creates a private room with the other user as member. Its name is what the
        // notification's summary is compared with later.
        const QByteArray created = stand.control(
            "POST", "/_stand/homeserver/rooms",
            R"({"creator": "ivan.petrov@go.lumo.test", "name": "Отдел продаж", "preset": "private_chat",
                "members": ["pavel.kuznetsov@rf.lumo.test"]})");
        // The server chooses the room id, so it is taken from the answer. at() throws if the field
        // is absent, which fails the set-up instead of running on with an empty id.
        salesRoom = QString::fromStdString(
            std::string(boost::json::parse(created.toStdString()).at("room_id").as_string()));
    }
    void TearDown() override {
        // The clock override is process-wide and would otherwise carry over into later tests.
        zanth::clock::setNow({});
        SyncStand::TearDown();
    }
    // The text is pasted into the JSON as it is, so it must not contain quotes, backslashes or
    // line breaks.
    void fromPavel(const QString& body) {
        stand.control("POST", "/_stand/homeserver/send",
                      QByteArray(R"({"sender": "pavel.kuznetsov@rf.lumo.test", "roomId": ")") +
                          salesRoom.toUtf8() +
                          R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": ")" +
                          body.toUtf8() + R"("}})");
    }

    std::shared_ptr<notif_testing::FakeDesktopNotifier> notifier =
        std::make_shared<notif_testing::FakeDesktopNotifier>();
    QString salesRoom;
};

TEST_F(NotificationsStand, AMessageOfAnotherUserBySyncRaisesOneNotification) {
    auto& registry = ServiceRegistry::instance();
    // Sent before notifications and messenger start, so the first sync delivers it as history,
    // which must not raise a notification.
    fromPavel(QStringLiteral("до старта"));
    wait(20ms);
    runSync(initializeNotifications(registry));
    MessengerState& messenger = registry.get<MessengerState>();
    runSync(messenger.initialize());
    ASSERT_TRUE(messenger.isLogged());
    // An absence cannot be awaited, so a stray notification gets this long to appear before the
    // check.
    wait(100ms);
    // The first sync brought what was sent while the program was closed.
    EXPECT_TRUE(notifier->requests.isEmpty());

    fromPavel(QStringLiteral("Привет, как дела?"));
    runSync(messenger.syncState().doSync());
    ASSERT_TRUE(spinUntil([&] { return !notifier->requests.isEmpty(); }));
    // spinUntil returns at the first request. The extra wait gives a duplicate for the same
    // message time to arrive before the exact count is checked.
    wait(50ms);
    ASSERT_EQ(notifier->requests.size(), 1);
    EXPECT_EQ(notifier->requests[0].appName, QStringLiteral("ЛУМО Мессенджер"));
    // For this room the summary is the room's name, not the sender's.
    EXPECT_EQ(notifier->requests[0].summary, QStringLiteral("Отдел продаж"));
    EXPECT_EQ(notifier->requests[0].body, QStringLiteral("Привет, как дела?"));

    // The click records the room as the open one (the window and the router follow it, see the
    // decision-rule tests).
    notifier->invoke(notifier->lastServerId, QStringLiteral("default"));
    // The state keeps the encoded form of the id used in routes, so the expected value is encoded
    // as well.
    EXPECT_EQ(registry.get<zanth::messenger::LastOpenRoomIdState>().lastRoomId(),
              nav::roomIdEncode(salesRoom));

    // A second run of the start-up step subscribes nothing twice.
    runSync(initializeNotifications(registry));
    fromPavel(QStringLiteral("ещё"));
    runSync(messenger.syncState().doSync());
    // Waits for two or more, so that an overshoot ends the wait too. With doubled subscriptions
    // the new message would add two requests and the exact check below would see 3, not 2.
    ASSERT_TRUE(spinUntil([&] { return notifier->requests.size() >= 2; }));
    wait(50ms);
    EXPECT_EQ(notifier->requests.size(), 2);
}

TEST_F(NotificationsStand, AnInlineReplyReachesThePayloadsRoom) {
    auto& registry = ServiceRegistry::instance();
    runSync(initializeNotifications(registry));
    NotificationManager& manager = registry.get<NotificationManager>();
    // Built by hand in place of a synced message: only the path from the payload's entry_id to the
    // send is of interest here.
    Notification record;
    record.messageId = QStringLiteral("push-7");
    record.title = QStringLiteral("Павел");
    record.body = QStringLiteral("Ответьте, пожалуйста");
    record.payload = NotificationPayload::fromJson(
        {{"entry", "messenger"}, {"entry_id", salesRoom.toStdString()}, {"event_id", "$e7"}});
    runSync(manager.showNotification(record));
    notif_testing::settleNotifications();
    ASSERT_EQ(notifier->requests.size(), 1);
    ASSERT_TRUE(notifier->requests[0].actions.contains(QStringLiteral("inline-reply")));
    // Drops the traffic recorded so far, so that what is found below was caused by the reply.
    stand.clearRequests();

    notifier->reply(notifier->lastServerId, QStringLiteral("ок"));
    // The message itself; the "m.event.updated" the send adds after it may or may not have come yet.
    const QString prefix = QStringLiteral("/_matrix/client/v3/rooms/") + pathSegment(salesRoom) +
                           QStringLiteral("/send/m.room.message/");
    // The send path ends in a transaction id that differs for each message, so requests are
    // matched by the part before it. The room id is encoded as a path segment to match what is on
    // the wire.
    ASSERT_TRUE(spinUntil([&] { return !stand.requests(prefix).empty(); }));
    const auto sent = stand.requests(prefix);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].path.contains(QStringLiteral("/m.room.message/"))) << sent[0].path.toStdString();
    const auto body = boost::json::parse(sent[0].body.toStdString()).as_object();
    EXPECT_EQ(body.at("msgtype").as_string(), "m.text");
    EXPECT_EQ(body.at("body").as_string(), "ок");
}

} // namespace
