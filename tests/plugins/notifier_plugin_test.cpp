// The real notifier plug-in against a notification server of our own (tests/plugins/notification_host)
// on a private session bus, reached as the app reaches it: the engine's service behind the app-side
// notifier, under the local notifications client.

#include "app/zanth_common/stores/desktop/fake_desktop.h"
#include "common/run_sync.h"
#include "engine/engine.h"
#include "engine/plugin_registrar.h"
#include "plugins/notification_host/notification_host_protocol.h"
#include "plugins/notifier/notifier_plugin.h"
#include "plugins/notifier/notifier_service.h"
#include "zanth_common/services/platform/desktop_notifier.h"
#include "zanth_common/utils/screen_hooks.h"
#include "zanth_core/notifications/local_notifications.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;

namespace {

// The host's control interface, at its unique name: the service name may be released.
QVariantList hostCall(const char* method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        qEnvironmentVariable(notificationhost::environmentVariable),
        QString::fromLatin1(notificationhost::controlPath),
        QString::fromLatin1(notificationhost::controlInterface), QString::fromLatin1(method));
    message.setArguments(arguments);
    // Waits with the event loop running: our own plug-in shares the connection.
    QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(message, 10000);
    QDBusPendingCallWatcher watcher(pending);
    // A reply that is already in needs no loop; otherwise the watcher ends the loop on an answer,
    // an error or the 10 s time-out.
    if (!pending.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return pending.reply().arguments();
}

// Counts since the last Reset, which SetUp sends, so each test starts from 0. Calls the host
// refused or left unanswered are included.
int notifyCount() {
    return hostCall("NotifyCount").value(0).toInt();
}

// The index is zero-based in order of arrival. The map comes over the bus as a QDBusArgument,
// hence the cast; an index past the end gives an empty map.
QVariantMap notifyCall(int index) {
    return qdbus_cast<QVariantMap>(hostCall("NotifyCall", {index}).value(0));
}

// Ids come in the order of the CloseNotification calls, with duplicates kept, so comparing the
// whole list also checks that nothing was closed twice.
QList<uint> closedIds() {
    QList<uint> ids;
    for (const QVariant& id : qdbus_cast<QVariantList>(hostCall("Closed").value(0)))
        ids << id.toUInt();
    return ids;
}

// Runs the event loop between checks, so replies and signals are delivered meanwhile. The
// condition may itself call the host, which then spins a nested loop. False means the time ran
// out.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

// SetUp brings the host to a known state, and start() builds the chain under test: plug-in, engine
// service, platform notifier, client. Tests then act on the client at one end and check or steer
// the host at the other, while the fake tray shows whether the fallback was used.
class NotifierPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        // notification_host sets this variable for the program it runs. TearDown still runs after
        // a skip, so it has to cope with a client and notifier that were not created.
        if (!qEnvironmentVariableIsSet(notificationhost::environmentVariable))
            GTEST_SKIP() << "runs under notification_host on a private bus";
        hostCall("Reset");
        // Reset does not take the service name back, and a test that stopped halfway may have left
        // it released.
        hostCall("Acquire");
    }
    void TearDown() override {
        // Taken down in the reverse order of start(): the client holds the notifier, and the
        // notifier was made from a pointer to the engine.
        client.reset();
        notifier.reset();
        engine.shutdown();
        // The hooks are not fixture members, so they are set back to null by hand and do not carry
        // over into the next test.
        helpers::screenHooks().activeNotificationIds = nullptr;
        helpers::screenHooks().cancelNotification = nullptr;
    }

    void start(const QStringList& capabilities = {}) {
        // Set before the plug-in is registered, so the list is in place whenever the plug-in or
        // client asks for it.
        hostCall("SetCapabilities", {capabilities});
        NotifierPluginRegisterWithRegistrar(
            engine.registrarForPlugin(QStringLiteral("NotifierPlugin"))->handle());
        service = engine.service<plugins::NotifierService>();
        // A failed ASSERT_TRUE returns from the function it stands in, so start() has to return
        // void.
        ASSERT_TRUE(service);
        notifier = makePlatformDesktopNotifier(&engine);
        client = std::make_unique<LocalNotifications>(notifier, tray, QStringLiteral("ЛУМО Мессенджер"));
        client->installScreenHooks();
        runSync(client->initialize());
    }

    // Shows and waits until the server's answer came back.
    bool showAndWait(int id, const QString& title, const QString& body,
                     LocalNotifications::Options options = LocalNotifications::Options()) {
        bool finished = false;
        // Connected before show() so that an early finish is not missed. The id is ignored:
        // whichever notification finishes first ends the wait, so show one at a time. True means
        // finished, not shown; the fallback test gets true for failed calls as well.
        const auto connection = QObject::connect(client.get(), &LocalNotifications::notifyFinished,
                                                 [&](int) { finished = true; });
        client->show(id, title, body, std::move(options));
        const bool done = waitFor([&] { return finished; });
        // The lambda writes to a local variable, so it must not stay connected after a time-out.
        QObject::disconnect(connection);
        return done;
    }

    // Options whose taps, clicks and replies alike, are collected in taps. The payload is there to
    // be compared when it comes back with a tap.
    LocalNotifications::Options recording() {
        LocalNotifications::Options options;
        options.payload = QStringLiteral("{\"entry\":\"messenger\",\"entry_id\":\"!r:t\"}");
        options.withReply = true;
        options.onTap = [this](const NotificationTap& tap) { taps.push_back(tap); };
        return options;
    }

    engine::Engine engine;
    // Not owned here; null until start() has looked it up in the engine.
    plugins::NotifierService* service = nullptr;
    std::shared_ptr<DesktopNotifier> notifier;
    std::shared_ptr<testing_support::FakeTray> tray = std::make_shared<testing_support::FakeTray>();
    std::unique_ptr<LocalNotifications> client;
    std::vector<NotificationTap> taps;
};

TEST_F(NotifierPlugin, NotifyReplaceAndClose) {
    start();
    ASSERT_TRUE(showAndWait(11, QStringLiteral("Отдел продаж"), QStringLiteral("Привет")));
    ASSERT_EQ(notifyCount(), 1);
    const QVariantMap first = notifyCall(0);
    EXPECT_EQ(first.value(notificationhost::keyAppName).toString(), QStringLiteral("ЛУМО Мессенджер"));
    EXPECT_EQ(first.value(notificationhost::keySummary).toString(), QStringLiteral("Отдел продаж"));
    EXPECT_EQ(first.value(notificationhost::keyBody).toString(), QStringLiteral("Привет"));
    // Zero asks the server for a new notification instead of replacing one.
    EXPECT_EQ(first.value(notificationhost::keyReplacesId).toUInt(), 0u);
    EXPECT_EQ(first.value(notificationhost::keyActions).toStringList().value(0), QStringLiteral("default"));
    EXPECT_FALSE(
        first.value(notificationhost::keyActions).toStringList().contains(QStringLiteral("inline-reply")));
    EXPECT_FALSE(first.value(notificationhost::keyDesktopEntry).toString().isEmpty());
    const uint serverId = first.value(notificationhost::keyId).toUInt();
    ASSERT_NE(serverId, 0u);

    // Local id 11 again: the client has to map it to the server's id and send that as replaces_id.
    // The host answers with the same id, which is why a single id is expected to be closed below.
    ASSERT_TRUE(showAndWait(11, QStringLiteral("Отдел продаж"), QStringLiteral("Ещё")));
    EXPECT_EQ(notifyCall(1).value(notificationhost::keyReplacesId).toUInt(), serverId);

    runSync(helpers::cancelLocalPushNotificationById(11));
    EXPECT_TRUE(waitFor([&] { return closedIds() == QList<uint>{serverId}; }));
    EXPECT_TRUE(tray->calls.isEmpty());
}

TEST_F(NotifierPlugin, ClicksAndInlineRepliesOfOurNotificationsOnly) {
    start({QStringLiteral("inline-reply"), QStringLiteral("body-markup")});
    ASSERT_TRUE(showAndWait(12, QStringLiteral("Чат"), QStringLiteral("<b>x</b>"), recording()));
    const QVariantMap call = notifyCall(0);
    EXPECT_TRUE(
        call.value(notificationhost::keyActions).toStringList().contains(QStringLiteral("inline-reply")));
    // The server advertises body-markup, so the text has to be escaped to appear literally instead
    // of as bold.
    EXPECT_EQ(call.value(notificationhost::keyBody).toString(), QStringLiteral("&lt;b&gt;x&lt;/b&gt;"));
    const uint ours = call.value(notificationhost::keyId).toUInt();

    // Another program's notification: seen by every client on the bus, ignored here.
    hostCall("EmitActivationToken", {ours + 1000, QStringLiteral("theirs_TIME5")});
    hostCall("EmitActionInvoked", {ours + 1000, QStringLiteral("default")});
    hostCall("EmitClosed", {ours + 1000, 2u});
    // The server names the token for bringing the window forward just before the click.
    hostCall("EmitActivationToken", {ours, QStringLiteral("click_TIME1234")});
    // The foreign signals were sent first and arrive in order, so once this click has become a tap
    // they have been handled too. A size of exactly 1 then shows that they were ignored.
    hostCall("EmitActionInvoked", {ours, QStringLiteral("default")});
    ASSERT_TRUE(waitFor([&] { return !taps.empty(); }));
    EXPECT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].actionId, QStringLiteral("default"));
    EXPECT_EQ(taps[0].activationToken, QStringLiteral("click_TIME1234"));

    // No new token is sent before the reply, so a token in the second tap could only be left over
    // from the click.
    hostCall("EmitReplied", {ours, QStringLiteral("ок")});
    ASSERT_TRUE(waitFor([&] { return taps.size() == 2; }));
    EXPECT_EQ(taps[1].actionId, QStringLiteral("replyAction"));
    EXPECT_EQ(taps[1].input, QStringLiteral("ок"));
    EXPECT_TRUE(taps[1].activationToken.isEmpty()) << "a token is used once";
    EXPECT_EQ(taps[1].payload, QStringLiteral("{\"entry\":\"messenger\",\"entry_id\":\"!r:t\"}"));
}

TEST_F(NotifierPlugin, FailuresFallBackToTheTray) {
    struct Case {
        const char* mode;
        bool releaseName;
    };
    // An error reply, no reply at all, and a service name without an owner. The last keeps
    // "answer" mode, so the missing name is the sole cause of failure.
    const Case cases[] = {{"error", false}, {"silent", false}, {"answer", true}};
    start();
    // A server that never answers costs one call time-out, not the default 25 s.
    service->setCallTimeoutMs(300);
    int id = 20;
    for (const Case& c : cases) {
        hostCall("SetMode", {QString::fromLatin1(c.mode)});
        if (c.releaseName)
            hostCall("Release");
        // Cleared for each case, so the comparison below requires exactly one tray message from
        // this notification.
        tray->calls.clear();
        // The ids run 21, 22, 23, so no case replaces the notification of another.
        ASSERT_TRUE(showAndWait(++id, QStringLiteral("Комната"), QStringLiteral("текст"))) << c.mode;
        EXPECT_EQ(tray->calls, QStringList{QStringLiteral("message Комната: текст")}) << c.mode;
        EXPECT_FALSE(client->activeIds().contains(id)) << c.mode;
        // Needed after the released case, so that the check after the loop finds the server again.
        hostCall("Acquire");
    }
    // Later notifications are shown by the server again.
    hostCall("SetMode", {QStringLiteral("answer")});
    tray->calls.clear();
    ASSERT_TRUE(showAndWait(99, QStringLiteral("Комната"), QStringLiteral("снова")));
    EXPECT_TRUE(client->activeIds().contains(99));
    EXPECT_TRUE(tray->calls.isEmpty());
}

TEST_F(NotifierPlugin, ShowingNeverWaitsForTheServer) {
    start();
    hostCall("SetMode", {QStringLiteral("silent")});
    service->setCallTimeoutMs(2000);
    // The call returns with the answer still out; nothing is shown yet.
    client->show(30, QStringLiteral("t"), QStringLiteral("b"));
    // An id becomes active when the server answers, not when show() returns.
    EXPECT_TRUE(client->activeIds().isEmpty());
    // The host records a call even in "silent" mode, so the count proves that Notify was sent
    // although no answer comes.
    EXPECT_TRUE(waitFor([] { return notifyCount() == 1; }));
}

} // namespace
