// The desktop's call platform keeps the screen awake through a stand-in screen saver on a private
// bus of the test's own dbus-daemon; without the service it does nothing.
#include "zanth_core/call_platform_desktop.h"

#include "common/run_sync.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace zanth;

// Answers the two calls of the screen saver's interface as the real service does.
class StandInScreenSaver final : public QDBusVirtualObject {
public:
    // The XML answers introspection requests only; calls are dispatched by handleMessage, so the
    // two have to agree on names and argument counts. The cookie is declared with type "u", an
    // unsigned 32-bit integer.
    QString introspect(const QString&) const override {
        return QStringLiteral("<interface name=\"org.freedesktop.ScreenSaver\">"
                              "<method name=\"Inhibit\"><arg type=\"s\" direction=\"in\"/>"
                              "<arg type=\"s\" direction=\"in\"/><arg type=\"u\" direction=\"out\"/></method>"
                              "<method name=\"UnInhibit\"><arg type=\"u\" direction=\"in\"/></method>"
                              "</interface>");
    }
    // Qt hands over each message for the registered path. True means the call was answered here,
    // while false leaves Qt to send the caller an error reply. The argument count is checked
    // before at() reads the list, so a malformed call is neither recorded nor read out of range.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QList<QVariant> args = message.arguments();
        if (message.member() == QStringLiteral("Inhibit") && args.size() == 2) {
            calls << "Inhibit " + args.at(0).toString() + " " + args.at(1).toString();
            // The value must be a uint to travel as "u"; a plain int would go out as "i" and break
            // the declared signature. The same 42 is expected back in UnInhibit.
            return connection.send(message.createReply(QVariant::fromValue(uint(42))));
        }
        if (message.member() == QStringLiteral("UnInhibit") && args.size() == 1) {
            calls << "UnInhibit " + QString::number(args.at(0).toUInt());
            return connection.send(message.createReply());
        }
        return false;
    }
    // One line for each accepted call, in order of arrival, so a test can compare the whole
    // exchange at once.
    QStringList calls;
};

// Each test gets its own daemon and address, so neither the desktop's real screen saver nor
// another test's connections can answer.
class CallPlatformBus : public ::testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed (Debian: dbus-daemon)";
        // With --nofork the daemon stays this QProcess's child, so terminate() in TearDown reaches
        // it. --print-address writes the address of the new bus to standard output.
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(m_daemon.waitForStarted(5000));
        // Waiting turns the event loop, which collects the daemon's output, and canReadLine()
        // holds out for a complete line so that half an address is not taken.
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_daemon.canReadLine(); }, 5000)) << "no bus address";
        // The line's newline would otherwise become part of the address.
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    // Runs after a skipped or failed SetUp too. The connections are dropped by name while the
    // daemon is still up, and the daemon is stopped last.
    void TearDown() override {
        for (const QString& name : std::as_const(m_names))
            QDBusConnection::disconnectFromBus(name);
        // The daemon was not started if the test was skipped, so there may be nothing to
        // terminate.
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }
    // Qt returns the existing connection when a name is already known, so the counter makes each
    // one distinct: "saver" becomes "saver1" and the following "app" becomes "app2". Needs the
    // address SetUp read.
    QDBusConnection connect(const QString& name) {
        const QString unique = name + QString::number(++m_count);
        m_names << unique;
        return QDBusConnection::connectToBus(m_address, unique);
    }

    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
    int m_count = 0;
};

TEST_F(CallPlatformBus, TheWakeLockInhibitsTheScreenSaverAndReleasesItsCookie) {
    StandInScreenSaver saver;
    // The screen saver and the platform get separate connections, so their calls cross the bus as
    // they would between two programs.
    QDBusConnection service = connect("saver");
    ASSERT_TRUE(service.registerService(QString::fromLatin1(DesktopCallPlatform::kScreenSaverService)));
    ASSERT_TRUE(service.registerVirtualObject(QString::fromLatin1(DesktopCallPlatform::kScreenSaverPath), &saver));

    DesktopCallPlatform platform({}, connect("app"));
    EXPECT_FALSE(testing_support::runSync(platform.isWakeLockOn()));
    testing_support::runSync(platform.setWakeLock(true));
    EXPECT_TRUE(testing_support::runSync(platform.isWakeLockOn()));
    // Switching on again asks nothing more.
    testing_support::runSync(platform.setWakeLock(true));
    // The release has to carry the cookie from the Inhibit reply, which the expected "UnInhibit
    // 42" below checks.
    testing_support::runSync(platform.setWakeLock(false));
    EXPECT_FALSE(testing_support::runSync(platform.isWakeLockOn()));
    // The whole list is compared, so a second Inhibit from the repeated switch-on would fail here
    // as well.
    EXPECT_EQ(saver.calls, (QStringList{"Inhibit Lumo Звонок", "UnInhibit 42"}));
}

TEST_F(CallPlatformBus, WithoutTheServiceTheLockDoesNothing) {
    DesktopCallPlatform platform({}, connect("app"));
    testing_support::runSync(platform.setWakeLock(true));
    EXPECT_FALSE(testing_support::runSync(platform.isWakeLockOn()));
    // The second case has no bus at all: nothing listens at this path, so the connection comes
    // back unconnected, unlike the first case, where the bus works but this test registers no
    // service on it.
    DesktopCallPlatform noBus({}, QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/lumo-no-bus"),
                                                                 QStringLiteral("nobus")));
    testing_support::runSync(noBus.setWakeLock(true));
    EXPECT_FALSE(testing_support::runSync(noBus.isWakeLockOn()));
    // This name did not go through connect(), so TearDown does not know it and it is dropped here.
    QDBusConnection::disconnectFromBus(QStringLiteral("nobus"));
}

TEST(CallPlatformDesktop, TheMicrophoneFollowsTheRecorderAndNothingRingsNatively) {
    // Only the permission matters to this test; the other overrides give the interface its bodies
    // and finish at once with failed or empty results.
    class Recorder final : public AudioRecorder {
    public:
        bool granted = false;
        QCoro::Task<bool> hasPermission() override { co_return granted; }
        QCoro::Task<bool> start(QString) override { co_return false; }
        QCoro::Task<RecorderStopResult> stop() override { co_return RecorderStopResult{}; }
        QCoro::Task<void> dispose() override { co_return; }
    };
    auto recorder = std::make_unique<Recorder>();
    // Taken before the move, as the platform then owns the recorder. The pointer is good only
    // while the platform lives.
    Recorder* mic = recorder.get();
    DesktopCallPlatform::Links links;
    links.microphone = std::move(recorder);
    // No connection was ever opened under this name, so the object is unconnected and the test
    // needs no daemon.
    DesktopCallPlatform platform(std::move(links), QDBusConnection(QStringLiteral("none")));
    using messenger::voip::MicrophonePermission;
    EXPECT_EQ(platform.microphoneStatus(), MicrophonePermission::denied);
    EXPECT_EQ(testing_support::runSync(platform.requestMicrophone()), MicrophonePermission::denied);
    mic->granted = true;
    EXPECT_EQ(testing_support::runSync(platform.requestMicrophone()), MicrophonePermission::granted);
    // The plain status now agrees with the last request, which asked the recorder after the flag
    // was turned on.
    EXPECT_EQ(platform.microphoneStatus(), MicrophonePermission::granted);
    EXPECT_FALSE(platform.showMicrophoneDialog("text"));
    EXPECT_TRUE(platform.deviceId());
}

} // namespace

