// Our ids over the server's: replacing, withdrawing, foreign signals, the tray stand-in.

#include "app/zanth_common/stores/desktop/fake_desktop.h"
#include "app/zanth_core/notifications/fake_notifier.h"
#include "common/run_sync.h"
#include "zanth_common/utils/screen_hooks.h"
#include "zanth_core/notifications/local_notifications.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

using namespace zanth;
using notif_testing::FakeDesktopNotifier;
using testing_support::runSync;

namespace {

// Checks how LocalNotifications maps the caller's int ids to the ids a notification server hands
// out, with a fake notifier and a fake tray at the far end. Each test first sets how the server
// behaves, then calls make(), shows something, lets the answer settle and compares recorded
// requests, closed ids and activeIds(). Server signals are raised by hand on the notifier, and
// taps come back through the callback of tapRecorder(). Withdrawals mostly go through process-wide
// screen hooks, which make() installs and TearDown() clears.
class LocalNotificationsTest : public ::testing::Test {
protected:
    // Builds the client over whatever notifier the fixture holds now, so a test that swaps the
    // notifier must do so before this call. Capabilities are put in place before initialize().
    // Called without arguments it empties the list, so a test that needs replies or markup has to
    // name that capability here.
    void make(QStringList caps = {}) {
        notifier->caps = std::move(caps);
        client = std::make_unique<LocalNotifications>(notifier, tray, QStringLiteral("ЛУМО Мессенджер"));
        runSync(client->initialize());
        client->installScreenHooks();
    }
    // The hooks are global and outlast the fixture's client. Left in place, they would still be
    // set when the next test starts.
    void TearDown() override {
        helpers::screenHooks().activeNotificationIds = nullptr;
        helpers::screenHooks().cancelNotification = nullptr;
    }
    // The callback captures the fixture and appends in order of arrival, so tests can index taps
    // by the order in which they raised the signals.
    LocalNotifications::Options tapRecorder() {
        LocalNotifications::Options options;
        options.payload = QStringLiteral("{\"entry\":\"messenger\"}");
        options.onTap = [this](const NotificationTap& tap) { taps.push_back(tap); };
        return options;
    }

    std::shared_ptr<FakeDesktopNotifier> notifier = std::make_shared<FakeDesktopNotifier>();
    std::shared_ptr<testing_support::FakeTray> tray = std::make_shared<testing_support::FakeTray>();
    std::unique_ptr<LocalNotifications> client;
    std::vector<NotificationTap> taps;
};

TEST_F(LocalNotificationsTest, SecondShowReplacesFirstAndCancelClosesIt) {
    make();
    client->show(42, QStringLiteral("Комната"), QStringLiteral("первое"));
    notif_testing::settleNotifications();
    client->show(42, QStringLiteral("Комната"), QStringLiteral("второе"));
    notif_testing::settleNotifications();
    ASSERT_EQ(notifier->requests.size(), 2);
    // Zero means that there is nothing to replace: id 42 had no server id yet when the first
    // request went out.
    EXPECT_EQ(notifier->requests[0].replacesId, 0u);
    EXPECT_EQ(notifier->requests[0].appName, QStringLiteral("ЛУМО Мессенджер"));
    EXPECT_EQ(notifier->requests[0].hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral("lumo"));
    EXPECT_EQ(notifier->requests[0].actions.value(0), QStringLiteral("default"));
    // Read after both shows, so the next check also proves that the replacement lives on under the
    // server id it replaced, and a single close is enough later.
    const quint32 serverId = notifier->lastServerId;
    EXPECT_EQ(notifier->requests[1].replacesId, serverId);
    EXPECT_EQ(client->activeIds(), QList<int>{42});

    // Goes through the global helper instead of client->cancel(), which also proves that make()
    // connected the hooks to this client.
    runSync(helpers::cancelLocalPushNotificationById(42));
    EXPECT_EQ(notifier->closed, QList<quint32>{serverId});
    EXPECT_TRUE(client->activeIds().isEmpty());
    // Gone already: nothing more to close.
    runSync(helpers::cancelLocalPushNotificationById(42));
    EXPECT_EQ(notifier->closed.size(), 1);
}

TEST_F(LocalNotificationsTest, AnAliasWithdrawsTheNotificationItBelongsTo) {
    make();
    auto options = tapRecorder();
    options.aliases = {1001, 1002};
    client->show(7, QStringLiteral("Комната"), QStringLiteral("2 новых сообщения"), options);
    notif_testing::settleNotifications();
    const QList<int> active = client->activeIds();
    // Compared as sets because the order of activeIds() is not part of what is tested.
    EXPECT_EQ(QSet<int>(active.begin(), active.end()), (QSet<int>{7, 1001, 1002}));
    // One server notification stands behind the three ids 7, 1001 and 1002. Cancelling by 1002
    // closes it once and drops the other two ids with it.
    runSync(helpers::cancelLocalPushNotificationById(1002));
    EXPECT_EQ(notifier->closed, QList<quint32>{notifier->lastServerId});
    EXPECT_TRUE(client->activeIds().isEmpty());
}

TEST_F(LocalNotificationsTest, OnlyOurServerIdsReachTheHandlers) {
    make({QStringLiteral("inline-reply")});
    auto options = tapRecorder();
    options.withReply = true;
    client->show(5, QStringLiteral("t"), QStringLiteral("b"), options);
    notif_testing::settleNotifications();
    const quint32 ours = notifier->lastServerId;

    // An id this client was not given, as if it belonged to another program on the same desktop. A
    // tap, a reply and a close for it must leave taps and active ids alone.
    notifier->invoke(ours + 100, QStringLiteral("default"));
    notifier->reply(ours + 100, QStringLiteral("ок"));
    notifier->closedByServer(ours + 100);
    EXPECT_TRUE(taps.empty());

    notifier->invoke(ours, QStringLiteral("default"));
    notifier->reply(ours, QStringLiteral("ок"));
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0].actionId, QStringLiteral("default"));
    EXPECT_EQ(taps[0].payload, QStringLiteral("{\"entry\":\"messenger\"}"));
    // The server calls the action "inline-reply", but the handler receives it as "replyAction"
    // with the typed text in input.
    EXPECT_EQ(taps[1].actionId, QStringLiteral("replyAction"));
    EXPECT_EQ(taps[1].input, QStringLiteral("ок"));
    // Neither the tap nor the reply withdraws the notification; it stays active until it is
    // closed.
    EXPECT_EQ(client->activeIds(), QList<int>{5});

    // Closed by the user on the server: no longer ours to close, and its taps are gone.
    notifier->closedByServer(ours);
    EXPECT_TRUE(client->activeIds().isEmpty());
    notifier->invoke(ours, QStringLiteral("default"));
    EXPECT_EQ(taps.size(), 2u);
}

TEST_F(LocalNotificationsTest, ReplyActionOnlyWhereTheServerHasInlineReplies) {
    struct Case {
        QStringList caps;
        bool withReply;
        bool offered;
    };
    // The action needs both the server's capability and the caller's withReply; each of the last
    // two rows takes one of them away.
    const Case cases[] = {
        {{QStringLiteral("inline-reply")}, true, true},
        {{}, true, false},
        {{QStringLiteral("inline-reply")}, false, false},
    };
    for (const Case& c : cases) {
        // A new notifier for each case keeps the request count at one. It is replaced before
        // make(), which hands it to the client.
        notifier = std::make_shared<FakeDesktopNotifier>();
        make(c.caps);
        auto options = tapRecorder();
        options.withReply = c.withReply;
        client->show(1, QStringLiteral("t"), QStringLiteral("b"), options);
        // No settling is needed here: the request is recorded during show(), before any answer
        // matters.
        ASSERT_EQ(notifier->requests.size(), 1);
        EXPECT_EQ(notifier->requests[0].actions.contains(QStringLiteral("inline-reply")), c.offered)
            << c.caps.join(',').toStdString() << " withReply " << c.withReply;
    }
}

TEST_F(LocalNotificationsTest, MarkupIsEscapedOnlyForServersThatParseIt) {
    // The long tail of 10000 letters shows that the body is passed on whole, not cut to some
    // length.
    const QString text = QStringLiteral("<b>жирный</b> & <a href=\"x\">") + QString(10000, QLatin1Char('a'));
    make({QStringLiteral("body-markup")});
    client->show(1, QStringLiteral("<i>Комната</i>"), text);
    // With body-markup, "<b>" must arrive as "&lt;b&gt;" so that the server displays the tag as
    // text. The summary keeps its tags unescaped even on such a server.
    EXPECT_EQ(notifier->requests.last().body, text.toHtmlEscaped());
    EXPECT_EQ(notifier->requests.last().summary, QStringLiteral("<i>Комната</i>"));

    notifier = std::make_shared<FakeDesktopNotifier>();
    make();
    client->show(1, QStringLiteral("t"), text);
    EXPECT_EQ(notifier->requests.last().body, text);
}

TEST_F(LocalNotificationsTest, WithoutAServerTheTrayShowsItOrNothingIsShown) {
    notifier->answer = FakeDesktopNotifier::Answer::fail;
    make();
    client->show(3, QStringLiteral("Комната"), QStringLiteral("привет"));
    notif_testing::settleNotifications();
    EXPECT_EQ(tray->calls, QStringList{QStringLiteral("message Комната: привет")});
    // What the tray shows gets no server id, so there is nothing to withdraw later and id 3 does
    // not become active.
    EXPECT_TRUE(client->activeIds().isEmpty());

    tray->calls.clear();
    tray->available = false;
    // Static because Qt takes a plain function pointer as handler, and a lambda with captures does
    // not convert to one. It is cleared since a static keeps its content when the test is repeated
    // in one process.
    static QStringList warnings;
    warnings.clear();
    const auto previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                warnings << text;
        });
    client->show(4, QStringLiteral("Комната"), QStringLiteral("привет"));
    notif_testing::settleNotifications();
    // Put back before the checks: a failing ASSERT leaves the function at once and would otherwise
    // leave this handler installed for later tests.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(tray->calls.isEmpty());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("not shown"))) << warnings[0].toStdString();

    // The server is back: the next one is shown there.
    notifier->answer = FakeDesktopNotifier::Answer::show;
    client->show(5, QStringLiteral("Комната"), QStringLiteral("снова"));
    notif_testing::settleNotifications();
    EXPECT_EQ(client->activeIds(), QList<int>{5});
}

TEST_F(LocalNotificationsTest, AServerThatNeverAnswersHoldsNothingUp) {
    notifier->answer = FakeDesktopNotifier::Answer::never;
    make();
    client->show(8, QStringLiteral("t"), QStringLiteral("b"));
    notif_testing::settleNotifications();
    // An id becomes active only once the server has answered with its own id.
    EXPECT_TRUE(client->activeIds().isEmpty());
    // A late answer for a notification withdrawn meanwhile closes it on the server.
    client->cancel(8);
    ASSERT_EQ(notifier->unanswered.size(), 1u);
    // At the time of cancel(8) there was no server id to close. The answer 77 arrives afterwards,
    // so the client has to remember the withdrawal and close 77 now.
    notifier->unanswered[0](77, QString());
    EXPECT_EQ(notifier->closed, QList<quint32>{77});
    EXPECT_TRUE(client->activeIds().isEmpty());
}

} // namespace
