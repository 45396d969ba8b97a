// Push messages through a fake push client: calls, notifications and taps that opened the program.

#include "app/zanth_common/stores/desktop/fake_desktop.h"
#include "app/zanth_core/notifications/fake_notifier.h"
#include "common/run_sync.h"
#include "zanth_core/notifications/notification_manager.h"
#include "zanth_core/notifications/push_client.h"
#include "zanth_core/notifications/push_handlers.h"

#include <QUuid>

#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;

namespace {

// Feeds push messages into PushHandlers and records what comes out: call invitations,
// incoming-call screens, notifications and a kept tap. Foreground messages and opening taps enter
// as signals of the fake push client, while background data goes straight into
// backgroundPushHandling(). PushRig joins the handlers to a real manager and LocalNotifications
// over a fake notifier, and turns each call hook into a line of text in calls. The table tests
// build a new rig for each case, so that ids and requests of one case cannot affect the next.
class FakePushClient final : public PushClient {
public:
    QCoro::Task<std::optional<QString>> deleteToken() override { co_return std::nullopt; }
    void deliver(const RemoteMessage& m) { Q_EMIT message(m); }
    void open(const RemoteMessage& m) { Q_EMIT messageOpenedApp(m); }
};

// The text must hold a JSON object: parse() throws on bad JSON and as_object() on another kind of
// value. Broken JSON is therefore tested only inside string fields.
boost::json::object pushData(const char* json) {
    return boost::json::parse(json).as_object();
}

// Without title and body the notification part stays unset, which is what makes a message
// data-only. Messages built here share the id push-1, so tests that deliver several use a separate
// rig for each.
RemoteMessage pushMessage(const char* data, std::optional<QString> title = std::nullopt,
                          std::optional<QString> body = std::nullopt) {
    RemoteMessage m;
    m.messageId = QStringLiteral("push-1");
    if (title || body)
        m.notification = RemoteMessage::Part{title, body};
    m.data = pushData(data);
    return m;
}

// The handlers over a manager over a fake notifier, with the call service recorded.
struct PushRig {
    PushRig() {
        NotificationManager::Hooks managerHooks;
        // The workspace counts as open, so a tap that is kept in these tests is not kept for lack
        // of a workspace.
        managerHooks.isWorkspace = [] { return true; };
        manager = std::make_unique<NotificationManager>(client, nullptr, managerHooks);
        PushHandlers::Hooks hooks;
        hooks.onCallInvite = [this](const boost::json::object& c) {
            calls << QStringLiteral("invite ") + QString::fromStdString(boost::json::serialize(c));
        };
        hooks.showCallkitIncoming = [this](const QString& uuid, const boost::json::object& c) {
            calls << QStringLiteral("incoming ") + uuid + QStringLiteral(" ") +
                         QString::fromStdString(boost::json::serialize(c));
        };
        // Both flags are read when a message is handled, not when the rig is built, so a test may
        // set them after construction.
        hooks.isPinCodeEntered = [this] { return pinEntered; };
        hooks.isCalendarPushAvailable = [this] { return calendarOn; };
        handlers = std::make_unique<PushHandlers>(*manager, push, hooks);
        handlers->registerFirebaseListeners();
        // Registered a second time on purpose. If that connected the signals again, one delivered
        // call would be recorded twice and the expected lists would not match.
        handlers->registerFirebaseListeners();
    }

    std::shared_ptr<notif_testing::FakeDesktopNotifier> notifier =
        std::make_shared<notif_testing::FakeDesktopNotifier>();
    LocalNotifications client{notifier, std::make_shared<testing_support::FakeTray>(),
                              QStringLiteral("ЛУМО Мессенджер")};
    std::unique_ptr<NotificationManager> manager;
    FakePushClient push;
    // Declared after the manager and the push client it works with, so it is destroyed before
    // them.
    std::unique_ptr<PushHandlers> handlers;
    QStringList calls;
    bool pinEntered = true;
    bool calendarOn = false;
};

// Inheriting the rig gives the single-case tests direct access to its members; the table tests
// leave this one idle.
class PushHandlersTest : public ::testing::Test, public PushRig {};

TEST_F(PushHandlersTest, ForegroundMessages) {
    struct Case {
        const char* name;
        RemoteMessage message;
        bool pin;
        QStringList calls;
        QStringList summaries;
    };
    // The rows also fix what wins over what. uniqueKey drops a message even when it has a call_id,
    // and a title turns a call into a notification. In the meta row, meta is a string of JSON
    // whose content is again a string of JSON; unwrapping both leaves {"call_id":"c2"}. Nested
    // text that does not parse yields neither a call nor a notification.
    const Case cases[] = {
        {"ignored", pushMessage(R"({"uniqueKey":"1","call_id":"c"})"), true, {}, {}},
        {"data-only call",
         pushMessage(R"({"call_id":"c1","room_id":"!r"})"),
         true,
         {R"(invite {"call_id":"c1","room_id":"!r"})"},
         {}},
        {"call with a title is a notification",
         pushMessage(R"({"call_id":"c1"})", QStringLiteral("Звонок")),
         true,
         {},
         {"Звонок"}},
        {"meta",
         pushMessage(R"({"meta":"{\"content\":\"{\\\"call_id\\\":\\\"c2\\\"}\"}"})"),
         true,
         {R"(invite {"call_id":"c2"})"},
         {}},
        {"bad meta", pushMessage(R"({"meta":"{not json"})"), true, {}, {}},
        {"uuid and content",
         pushMessage(R"({"uuid":"u1","content":"{\"call_id\":\"c3\"}"})"),
         true,
         {R"(invite {"call_id":"c3"})"},
         {}},
        {"content that is not JSON", pushMessage(R"({"uuid":"u1","content":"[oops"})"), true, {}, {}},
        {"visible message",
         pushMessage(R"({"entry":"news"})", QStringLiteral("Новость"), QStringLiteral("текст")),
         true,
         {},
         {"Новость"}},
        {"visible message before the first sign-in",
         pushMessage(R"({"entry":"news"})", QStringLiteral("Новость")),
         false,
         {},
         {}},
    };
    for (const Case& c : cases) {
        PushRig fresh;
        // False stands for a user who has not signed in yet; the visible message is then dropped
        // even though it has a title.
        fresh.pinEntered = c.pin;
        fresh.push.deliver(c.message);
        notif_testing::settleNotifications();
        EXPECT_EQ(fresh.calls, c.calls) << c.name;
        QStringList summaries;
        for (const auto& r : fresh.notifier->requests)
            summaries << r.summary;
        // Whole lists are compared, so an unexpected extra notification fails a case just as a
        // missing one does.
        EXPECT_EQ(summaries, c.summaries) << c.name;
    }
}

TEST_F(PushHandlersTest, ATapThatOpenedTheProgramIsKeptForLater) {
    // Opening the program by a tap parks the payload even though isWorkspace answers true; it is
    // published only when the pending tap is fired.
    push.open(pushMessage(R"({"entry":"messenger","entry_id":"!room:t"})", QStringLiteral("Иван")));
    ASSERT_TRUE(manager->pendingPayload());
    EXPECT_EQ(manager->pendingPayload()->entryId, QStringLiteral("!room:t"));
    EXPECT_TRUE(manager->hasPendingTap());
}

TEST_F(PushHandlersTest, BackgroundPushes) {
    struct Case {
        const char* name;
        const char* data;
        bool calendar;
        QStringList calls;
        QStringList shown; // summary: body
    };
    // In the background a call goes to showCallkitIncoming instead of onCallInvite. A plain call
    // passes on its whole data, uuid included; with meta the uuid u2 is taken from the outer
    // object and only the inner content is passed. Messenger entries are shown with default texts,
    // calendar entries only when the hook allows them, and news is not shown even with a title.
    const Case cases[] = {
        {"ignored", R"({"uniqueKey":"1"})", false, {}, {}},
        {"call",
         R"({"call_id":"c1","uuid":"u1"})",
         false,
         {R"(incoming u1 {"call_id":"c1","uuid":"u1"})"},
         {}},
        {"meta",
         R"({"meta":"{\"uuid\":\"u2\",\"content\":\"{\\\"call_id\\\":\\\"c2\\\"}\"}"})",
         false,
         {R"(incoming u2 {"call_id":"c2"})"},
         {}},
        {"messenger",
         R"({"entry":"messenger","entry_id":"!r:t"})",
         false,
         {},
         {"Новое уведомление мессенджера: У вас новое сообщение"}},
        {"calendar switched off", R"({"entry":"calendar","title":"Встреча"})", false, {}, {}},
        {"calendar switched on",
         R"({"entry":"calendar","title":"Встреча","message":"в 10"})",
         true,
         {},
         {"Встреча: в 10"}},
        {"other entry", R"({"entry":"news","title":"Новость"})", false, {}, {}},
    };
    for (const Case& c : cases) {
        PushRig fresh;
        fresh.calendarOn = c.calendar;
        // Called directly, as this path takes bare data and not a RemoteMessage.
        runSync(fresh.handlers->backgroundPushHandling(pushData(c.data)));
        notif_testing::settleNotifications();
        EXPECT_EQ(fresh.calls, c.calls) << c.name;
        QStringList shown;
        // Joining summary and body lets one string check both, as in "Встреча: в 10".
        for (const auto& r : fresh.notifier->requests)
            shown << r.summary + QStringLiteral(": ") + r.body;
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

TEST_F(PushHandlersTest, ACallWithoutUuidGetsAFreshOne) {
    runSync(handlers->backgroundPushHandling(pushData(R"({"call_id":"c1"})")));
    ASSERT_EQ(calls.size(), 1);
    // The recorded line is "incoming", the uuid and the JSON, separated by spaces, so field 1 is
    // the uuid. Had none been made, the field would be empty, fromString() would give a null uuid
    // and the check would fail.
    const QString uuid = calls[0].section(QLatin1Char(' '), 1, 1);
    EXPECT_FALSE(QUuid::fromString(uuid).isNull()) << uuid.toStdString();
}

} // namespace
