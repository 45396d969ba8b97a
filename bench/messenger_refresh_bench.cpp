// The root store's refresh (the pull-down of the home list) over 72 and 2,000 rooms of the stand,
// the open chat's store held as the window holds it, a list model following the rooms as the
// home list does, and the desktop message notifications following the sync as the start-up sets
// them. Each run goes from the refresh to the end of its cold sync, with the longest
// run of the UI thread between two turns of its event loop (goal: under 100 ms at 2,000 rooms),
// and the whole time of 2,000 beside 72.
//
// BM_PullDown goes the user's way: the messenger's home page and the first room's chat page shown
// side by side in a window, as the program composes them, and a notch of the wheel up at the top
// of the home list, which its pull-to-refresh takes; the run ends when that refresh and its cold
// sync have ended. The goal is the same 100 ms at 2,000 rooms: here
// the room list's tiles and the open chat's timeline follow the refresh as they do on screen.

#include "app/stand_http_stack.h"
#include "common/run_sync.h"
#include "ratio_reporter.h"
#include "support/teststand_process.h"
#include "widget_bench_main.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_core/notifications/local_notification_desktop_state.h"
#include "zanth_core/notifications/notification_registrations.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_messenger/module/messenger_home_routes.h"
#include "zanth_messenger/module/messenger_room_routes.h"
#include "zanth_messenger/pages/main_page/messenger_page.h"
#include "zanth_messenger/pages/room/room_page.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/messenger_sync_state.h"
#include "turn_probe.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <time.h>

using namespace zanth;
using namespace zanth::messenger;
using testing_support::runSync;

namespace {

bool spinUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The stand with the signed-in user, a world of that many rooms, and the root store signed in
// with the first room's chat open.
struct World {
    testsupport::TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    MessengerState* root = nullptr;
    std::shared_ptr<void> openChat;
    std::unique_ptr<ListModel<RoomPtr, QString>> list;
    int rooms = 0;
    bool following = false;

    explicit World(int count) : rooms(count) {
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        runSync(ServiceRegistry::instance().get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
        stand.control("POST", "/_stand/homeserver/generate",
                      QByteArray(R"({"user": "ivan.petrov@go.lumo.test", "rooms": )") + QByteArray::number(count) +
                          R"(, "events": 5})");
        root = &ServiceRegistry::instance().get<MessengerState>();
        // The start-up's listeners of the sync batches, the desktop message notifications among
        // them, follow the root store before it starts, as in the program.
        runSync(initializeNotifications(ServiceRegistry::instance()), std::chrono::seconds(30));
        runSync(root->initialize(), std::chrono::seconds(120));
        spinUntil([this] { return synced(); }, std::chrono::seconds(120));
        list = std::make_unique<ListModel<RoomPtr, QString>>([](const RoomPtr& room) { return room->id(); });
        list->follow(root->bindableRooms());
        auto* desktop = ServiceRegistry::instance().find<LocalNotificationDesktopState>();
        following = desktop && desktop->property("subscribed").toBool();
        if (!root->rooms().isEmpty()) {
            const QString open = root->rooms().first()->id();
            root->getRoomState(open);
            openChat = root->holdRoomState(open);
        }
    }
    bool synced() const {
        const MessengerSyncState& sync = root->syncState();
        return !sync.isInitializing() && !sync.coldSyncing() && root->rooms().size() >= rooms;
    }
};

World& worldOf(int count) {
    // One stand at a time: a world's stand and registry go when the next is made.
    static std::unique_ptr<World> world;
    if (!world || world->rooms != count) {
        world.reset();
        ServiceRegistry::instance().reset();
        world = std::make_unique<World>(count);
    }
    return *world;
}

void BM_RootRefresh(benchmark::State& state) {
    World& world = worldOf(int(state.range(0)));
    if (world.root->rooms().size() < world.rooms) {
        state.SkipWithError("the world's rooms did not come in");
        return;
    }
    if (!world.following) {
        state.SkipWithError("the desktop notifications do not follow the root store");
        return;
    }
    double longestCpu = 0;
    double longestWall = 0;
    for (auto _ : state) {
        TurnProbe probe;
        runSync(world.root->refresh(), std::chrono::seconds(120));
        // The refresh starts the cold sync and returns: the run ends when the rooms are back.
        QCoreApplication::processEvents();
        if (!spinUntil([&] { return world.synced(); }, std::chrono::seconds(120)))
            state.SkipWithError("the refresh never ended");
        longestCpu = std::max(longestCpu, probe.longestCpuMs());
        longestWall = std::max(longestWall, probe.longestWallMs());
        if (!world.root->hasRoomState(world.root->rooms().first()->id()))
            state.SkipWithError("the open chat lost its store");
    }
    state.counters["longest_ui_run_ms"] = longestCpu;
    state.counters["longest_ui_run_wall_ms"] = longestWall;
    state.counters["rooms"] = double(world.root->rooms().size());
}
BENCHMARK(BM_RootRefresh)->Arg(72)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The home page and the open chat in one window, as the program shows them.
struct Screen {
    QWidget window;
    std::unique_ptr<MessengerPage> home;
    std::unique_ptr<RoomPage> chat;
    PullToRefresh* pull = nullptr;
    VirtualList* rooms = nullptr;

    explicit Screen(World& world) {
        ServiceRegistry& registry = ServiceRegistry::instance();
        window.resize(1280, 800);
        home = std::make_unique<MessengerPage>(messengerPageContext(registry), &window);
        home->setGeometry(0, 0, 400, 800);
        const QString open = world.root->rooms().first()->id();
        chat = std::make_unique<RoomPage>(roomPageContext(registry), open, &window);
        chat->setGeometry(400, 0, 880, 800);
        window.show();
        spinUntil([this] { return chat->screen() == RoomPageScreen::chat; }, std::chrono::seconds(60));
        // The home list is the shown list that a pull-to-refresh watches.
        for (PullToRefresh* refresher : home->findChildren<PullToRefresh*>()) {
            auto* list = qobject_cast<VirtualList*>(refresher->parent());
            if (list && list->isVisible()) {
                pull = refresher;
                rooms = list;
            }
        }
    }
    // A notch of the wheel up over the list, at its top.
    bool pullDown() {
        QWidget* port = rooms->viewport();
        const QPointF at(port->width() / 2.0, 40);
        QWheelEvent wheel(at, port->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // The refresh starts the cold sync and ends at once: the start is what tells the pull.
        bool started = false;
        const QMetaObject::Connection watching =
            QObject::connect(pull, &PullToRefresh::refreshingChanged, [&started](bool on) { started = started || on; });
        QCoreApplication::sendEvent(port, &wheel);
        QObject::disconnect(watching);
        return started;
    }
};

void BM_PullDown(benchmark::State& state) {
    World& world = worldOf(int(state.range(0)));
    if (world.root->rooms().size() < world.rooms) {
        state.SkipWithError("the world's rooms did not come in");
        return;
    }
    double longestCpu = 0;
    double longestWall = 0;
    for (auto _ : state) {
        // A page of its own for each run: its wheel takes the first notch at the top as a pull.
        state.PauseTiming();
        auto screen = std::make_unique<Screen>(world);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (screen->chat->screen() != RoomPageScreen::chat) {
            state.SkipWithError("the open chat never showed its messages");
            return;
        }
        if (!screen->pull) {
            state.SkipWithError("the home list has no pull-to-refresh");
            return;
        }
        TurnProbe probe;
        if (!screen->pullDown()) {
            state.SkipWithError("the wheel at the top started no refresh");
            return;
        }
        QCoreApplication::processEvents();
        if (!spinUntil([&] { return !screen->pull->isRefreshing() && world.synced(); }, std::chrono::seconds(120)))
            state.SkipWithError("the refresh never ended");
        QCoreApplication::processEvents();
        longestCpu = std::max(longestCpu, probe.longestCpuMs());
        longestWall = std::max(longestWall, probe.longestWallMs());
        state.PauseTiming();
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["longest_ui_run_ms"] = longestCpu;
    state.counters["longest_ui_run_wall_ms"] = longestWall;
    state.counters["rooms"] = double(world.root->rooms().size());
}
BENCHMARK(BM_PullDown)->Arg(72)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.*.debug=false\nzanth.*.debug=false"));
    bench::RatioReporter reporter("BM_RootRefresh/72", "BM_RootRefresh/2000", "2,000 rooms over 72");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    ServiceRegistry::instance().reset();
    return code;
}
