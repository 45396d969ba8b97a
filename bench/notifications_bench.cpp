// Desktop message notifications for a sync reply with messages in 50 rooms, from the batches'
// arrival to the 50th answered Notify, beside 50 bare asynchronous Notify calls to the same server.
// Needs a notification server on the session bus, e.g. the tests' own:
//   dbus-run-session -- build/bin/notification_host -- build/bin/notifications_bench
// The ratio of the two is the figure to watch (within 1.5).

#include "engine/engine.h"
#include "engine/plugin_registrar.h"
#include "plugins/notifier/notifier_plugin.h"
#include "zanth_common/services/platform/desktop_notifier.h"
#include "zanth_common/services/platform/tray.h"
#include "zanth_common/services/platform/window_manager.h"
#include "zanth_core/notifications/local_notification_desktop_state.h"
#include "zanth_core/notifications/local_notifications.h"
#include "zanth_messenger/models/messenger_root.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>

using namespace zanth;

namespace {

// Both benchmarks send this many calls per iteration and leave their event loop at this many
// answers, so the two times stay comparable.
constexpr int kRooms = 50;

QString benchRoomId(int i) {
    return QStringLiteral("!room%1:zanth.test").arg(i);
}

// One message for each room. The round is part of the event id, so round 2 gives room 7 the id
// $r2e7 and no id comes twice within a run of the benchmark.
QList<messenger::MessengerSyncEvents> benchBatches(qint64 atMs, int round) {
    QList<messenger::MessengerSyncEvents> batches;
    for (int i = 0; i < kRooms; ++i) {
        messenger::EventInit init;
        init.type = QStringLiteral("m.room.message");
        init.senderId = QStringLiteral("@ivan:zanth.test");
        init.eventId = QStringLiteral("$r%1e%2").arg(round).arg(i);
        init.roomId = benchRoomId(i);
        init.originServerTsMs = atMs;
        init.content = boost::json::object{{"msgtype", "m.text"}, {"body", "Привет, как дела?"}};
        messenger::MessengerSyncEvents batch;
        batch.roomId = benchRoomId(i);
        batch.messages = {messenger::Event(std::move(init))};
        batches << batch;
    }
    return batches;
}

// The interface is null without a session bus, so a missing bus and a missing server both give
// false. A server that is merely startable on demand does not count as present.
bool serverPresent() {
    auto* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications"));
}

void BM_DesktopNotificationsFor50Rooms(benchmark::State& state) {
    // Leaves before the timing loop, so the report shows an error in place of a figure.
    if (!serverPresent()) {
        state.SkipWithError("no notification server on the session bus");
        return;
    }
    // Declared first and so destroyed last: the notifier made below is given a pointer to this
    // engine. The plugin is registered before that notifier is made.
    engine::Engine engine;
    NotifierPluginRegisterWithRegistrar(
        engine.registrarForPlugin(QStringLiteral("NotifierPlugin"))->handle());
    LocalNotifications client(makePlatformDesktopNotifier(&engine), makePlatformTray(nullptr),
                              LocalNotificationDesktopState::kAppName);
    LocalNotificationDesktopState::Collaborators c;
    // Borrowed, not owned: client is declared before desktop and outlives it.
    c.notifications = &client;
    c.window = makePlatformWindowManager(nullptr);
    c.room = [](const QString& id) {
        // The room's name is cut from its id: !room12:zanth.test gives room12. The bare calls cut
        // their summaries the same way, so both send the same names.
        return std::optional<LocalNotificationDesktopState::RoomFacts>({id.mid(1, 6), false});
    };
    c.isLogged = [] { return true; };
    // A present but empty id, which equals none of the benchmark's rooms.
    c.lastRoomId = [] { return std::optional<QString>(QString()); };
    c.notificationsDisabled = [] { return std::optional<bool>(false); };
    c.topRouteName = [] { return std::optional<QString>(); };
    // The clock stands still at the epoch, and messages are stamped 1000 ms after it, so none is
    // older than this clock however long the run takes.
    c.now = [] { return QDateTime::fromMSecsSinceEpoch(0, Qt::UTC); };
    LocalNotificationDesktopState desktop(std::move(c));
    auto initializing = client.initialize();
    for (int i = 0; i < 100 && !client.isInitialized(); ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    int answered = 0;
    QEventLoop loop;
    // Counts answers, not calls sent. The loop serves as the connection's context, so the lambda,
    // which refers to locals, is disconnected when the loop is destroyed.
    QObject::connect(&client, &LocalNotifications::notifyFinished, &loop, [&](int) {
        if (++answered == kRooms)
            loop.quit();
    });
    int round = 0;
    for (auto _ : state) {
        // Building the batches and resetting the count stay outside the measured time.
        state.PauseTiming();
        const auto batches = benchBatches(1000, ++round);
        answered = 0;
        state.ResumeTiming();
        for (const auto& batch : batches)
            desktop.onSyncEvents(batch);
        // Returns at the 50th notifyFinished, so each batch has to lead to one notification. A
        // collaborator changed above to hold one back would leave this waiting.
        loop.exec();
    }
}
// The work is largely waiting for another process, which CPU time would not show, so wall time is
// measured.
BENCHMARK(BM_DesktopNotificationsFor50Rooms)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Bare50NotifyCalls(benchmark::State& state) {
    if (!serverPresent()) {
        state.SkipWithError("no notification server on the session bus");
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    QEventLoop loop;
    int answered = 0;
    for (auto _ : state) {
        answered = 0;
        for (int i = 0; i < kRooms; ++i) {
            QDBusMessage message = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.Notifications"),
                QStringLiteral("/org/freedesktop/Notifications"),
                QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
            // The order and types follow the Notify signature: the id to replace is unsigned, with
            // 0 for a new notification, actions come as pairs of key and label, and -1 leaves the
            // timeout to the server.
            message << QStringLiteral("ЛУМО Мессенджер") << 0u << QString() << benchRoomId(i).mid(1, 6)
                    << QStringLiteral("Привет, как дела?")
                    << QStringList{QStringLiteral("default"), QString()}
                    << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("lumo")}} << -1;
            // The call returns at once, so all 50 are under way before the first answer is
            // handled. The loop owns the watcher as a fallback.
            auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), &loop);
            QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &loop,
                             [&](QDBusPendingCallWatcher* w) {
                                 // Deleted later because the watcher is still emitting this
                                 // signal; without it watchers would pile up over the iterations.
                                 // An error reply finishes a call too and is counted.
                                 w->deleteLater();
                                 if (++answered == kRooms)
                                     loop.quit();
                             });
        }
        // The watchers report through the event loop, so the count cannot reach 50 before this
        // starts.
        loop.exec();
    }
}
BENCHMARK(BM_Bare50NotifyCalls)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The event loops and the D-Bus calls need an application object, so it exists before any
    // benchmark runs. No widgets are shown, so the core one is enough.
    QCoreApplication app(argc, argv);
    // Silences these categories before the run, so that writing logs does not add to the measured
    // times.
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.*=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
