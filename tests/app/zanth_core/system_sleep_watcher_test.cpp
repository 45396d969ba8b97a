// The sleep watcher on a private bus of the test's own dbus-daemon, with a stand-in logind that
// owns logind's name and announces a suspend as logind does.

#include "zanth_core/app_lifecycle.h"
#include "zanth_core/system_sleep_watcher.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

// Globals, because a Qt message handler is a plain function and cannot carry a test object with
// it.
QStringList sleepLogLines;
QtMessageHandler sleepLogPrevious = nullptr;

// Collects only the lines of the lumo.sleep category and passes each message on to the earlier
// handler, so other output is not lost. The category may be null and is checked before it is
// compared.
void captureSleepLog(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (context.category && QByteArray(context.category) == "lumo.sleep")
        sleepLogLines << text;
    if (sleepLogPrevious)
        sleepLogPrevious(type, context, text);
}

// Builds the signal logind sends around a suspend: true just before the system sleeps, false after
// it has woken.
QDBusMessage prepareForSleep(bool start) {
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(SystemSleepWatcher::kPath),
                                                     QString::fromLatin1(SystemSleepWatcher::kInterface),
                                                     QStringLiteral("PrepareForSleep"));
    signal << start;
    return signal;
}

// Gives each test a bus of its own, so no signal of the real system can get in and none of these
// gets out. The connections are closed before the daemon is stopped.
class SystemSleep : public ::testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed (Debian: dbus-daemon)";
        // With --nofork the daemon stays the direct child of QProcess, so terminate() reaches it.
        // With --print-address it writes the bus address as a line on its output.
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address")});
        ASSERT_TRUE(m_daemon.waitForStarted(5000));
        // Waits for a complete line, so that readLine() does not return half an address.
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_daemon.canReadLine(); }, 5000)) << "no bus address";
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
        sleepLogLines.clear();
        sleepLogPrevious = qInstallMessageHandler(&captureSleepLog);
    }
    void TearDown() override {
        // This runs after a skipped SetUp too. The stored handler may then be null, which puts
        // Qt's default handler back.
        qInstallMessageHandler(sleepLogPrevious);
        for (const QString& name : std::as_const(m_names))
            QDBusConnection::disconnectFromBus(name);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }

    // Qt returns the existing connection when a name is used again, so a counter is added:
    // "logind" becomes "logind1", the next "app" becomes "app2". Each call is thus a separate
    // participant on the bus, and TearDown finds it in m_names.
    QDBusConnection connect(const QString& name) {
        const QString unique = name + QString::number(++m_count);
        m_names << unique;
        return QDBusConnection::connectToBus(m_address, unique);
    }
    // A stand-in logind: logind's name on the bus.
    QDBusConnection logind() {
        QDBusConnection bus = connect(QStringLiteral("logind"));
        EXPECT_TRUE(bus.registerService(QString::fromLatin1(SystemSleepWatcher::kService)));
        return bus;
    }
    // What the lifecycle did, in order.
    AppLifecycle::Hooks recordingHooks() {
        AppLifecycle::Hooks hooks;
        hooks.setBlur = [this](bool on) { m_done << (on ? "blur" : "unblur"); };
        hooks.pauseSync = [this] { m_done << "pause"; };
        hooks.resumeSync = [this] { m_done << "resume"; };
        return hooks;
    }
    // Waits for at least count entries. Callers compare the exact list afterwards, which is what
    // catches one too many.
    bool waitForDone(int count) {
        return QTest::qWaitFor([&] { return m_done.size() >= count; }, 5000);
    }

    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
    int m_count = 0;
    QStringList m_done;
};

TEST_F(SystemSleep, OnlyLogindsSuspendPausesTheSyncAndItsWakeUpResumesIt) {
    QDBusConnection announcer = logind();
    AppLifecycle lifecycle(recordingHooks());
    SystemSleepWatcher* watcher = followSystemSleep(lifecycle, connect(QStringLiteral("app")));
    ASSERT_TRUE(watcher->isWatching());

    // Focus loss and return: the window blurs, the sync goes on.
    lifecycle.applicationStateChanged(Qt::ApplicationInactive);
    lifecycle.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(m_done, QStringList({"blur", "unblur"}));

    ASSERT_TRUE(announcer.send(prepareForSleep(true)));
    // The third entry is the pause, after "blur" and "unblur".
    ASSERT_TRUE(waitForDone(3));
    EXPECT_TRUE(watcher->isSleeping());
    // A repeated announcement does not pause twice; the wake-up resumes once.
    ASSERT_TRUE(announcer.send(prepareForSleep(true)));
    ASSERT_TRUE(announcer.send(prepareForSleep(false)));
    // A second pause would also bring the count to 4. The 50 ms below give a late extra entry time
    // to arrive, and the full comparison then tells the two apart.
    ASSERT_TRUE(waitForDone(4));
    QTest::qWait(50);
    EXPECT_EQ(m_done, QStringList({"blur", "unblur", "pause", "resume"}));
    EXPECT_FALSE(watcher->isSleeping());
    // Losing the focus while awake again still keeps the sync.
    lifecycle.applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(m_done.last(), "blur");
    EXPECT_EQ(m_done.count("pause"), 1);
}

TEST_F(SystemSleep, AnotherProgramOnTheBusCannotPauseTheSync) {
    QDBusConnection announcer = logind();
    // Kept in a variable because the fence has to listen on the same connection as the watcher:
    // only there does the order of arrival say anything about what the watcher has received.
    QDBusConnection appBus = connect(QStringLiteral("app"));
    AppLifecycle lifecycle(recordingHooks());
    followSystemSleep(lifecycle, appBus);
    // Delivered after anything sent before it on the bus: once it arrives, so has the impostor's.
    QTimer fence;
    // The timer serves as a flag: the fence signal calls start(), and isActive() then turns true.
    // With an interval of an hour it does not fire during the test.
    fence.setInterval(std::chrono::hours(1));
    ASSERT_TRUE(appBus.connect(QString(), QString::fromLatin1(SystemSleepWatcher::kPath),
                               QStringLiteral("test.Fence"), QStringLiteral("Passed"), &fence,
                               SLOT(start())));

    QDBusConnection impostor = connect(QStringLiteral("impostor"));
    // Path, interface and member are the same as in logind's signal; only the sender differs.
    ASSERT_TRUE(impostor.send(prepareForSleep(true)));
    // Answered only once the bus has routed the impostor's signal.
    ASSERT_TRUE(impostor.interface()->isServiceRegistered(QString::fromLatin1(SystemSleepWatcher::kService)));
    ASSERT_TRUE(
        announcer.send(QDBusMessage::createSignal(QString::fromLatin1(SystemSleepWatcher::kPath),
                                                  QStringLiteral("test.Fence"), QStringLiteral("Passed"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fence.isActive(); }, 5000));
    EXPECT_TRUE(m_done.isEmpty()) << m_done.join(' ').toStdString();

    // The same signal from the owner of logind's name does pause, so the empty list above was not
    // due to a watcher that hears nothing.
    ASSERT_TRUE(announcer.send(prepareForSleep(true)));
    ASSERT_TRUE(waitForDone(1));
    EXPECT_EQ(m_done, QStringList({"pause"}));
}

TEST_F(SystemSleep, WithoutABusOrWithoutLogindNothingHappensButOneLogLine) {
    struct Case {
        const char* name;
        bool withBus;
        const char* logged;
    };
    const Case cases[] = {
        {"no bus", false, "no system bus"},
        {"a bus without logind", true, "the system bus has no logind"},
    };
    for (const Case& c : cases) {
        // Both cases share the log and the list, so each starts with them empty.
        sleepLogLines.clear();
        m_done.clear();
        // connectToBus does not throw on an address where nobody listens; it returns a connection
        // that is not connected.
        QDBusConnection bus =
            c.withBus ? connect(QStringLiteral("app"))
                      : QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/lumo-no-bus"),
                                                      QStringLiteral("lumo-no-bus"));
        {
            AppLifecycle lifecycle(recordingHooks());
            SystemSleepWatcher* watcher = followSystemSleep(lifecycle, bus);
            // A bus without logind still counts as watching; only a missing bus does not.
            EXPECT_EQ(watcher->isWatching(), c.withBus) << c.name;
            ASSERT_TRUE(QTest::qWaitFor([] { return !sleepLogLines.isEmpty(); }, 5000)) << c.name;
            // Nothing more comes later.
            QTest::qWait(100);
            EXPECT_EQ(sleepLogLines.size(), 1) << c.name << ": " << sleepLogLines.join('|').toStdString();
            // value(0) gives an empty string if the list is empty, so the check fails instead of
            // reading past the end.
            EXPECT_TRUE(sleepLogLines.value(0).contains(QLatin1String(c.logged))) << c.name;
            EXPECT_TRUE(m_done.isEmpty()) << c.name;
        }
        // This name was not made by connect(), so TearDown does not know it and it is dropped
        // here.
        if (!c.withBus)
            QDBusConnection::disconnectFromBus(QStringLiteral("lumo-no-bus"));
    }
}

} // namespace
