// A message that is hard to show arrives in the open room of the chat screen as the program builds
// it (its page, its room store and the root store, its rows with their menus), over the stand: from
// the post to the row built, laid out and drawn in the window, with the longest run of the UI
// thread on the way (goal: under 50 ms, the longest the window may stop answering).
//   BM_HeavyMessageInTheRoomPage/<kind>: /0 a poll of 10,000 answers, /1 100 KB of text, /2 a
//   storm of 2,000 mentions, each posted by another member to a room of 100 messages.

#include "app/stand_http_stack.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "widget_bench_main.h"
#include "turn_probe.h"
#include "zanth_common/router/route_tree.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_messenger/module/messenger_room_routes.h"
#include "zanth_messenger/pages/room/room_page.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/messenger_sync_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/messages/message_view.h"
#include "zanth_messenger/ui/timeline/message_timeline_rows.h"
#include "zanth_messenger/ui/timeline/timeline_view.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <boost/json.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <time.h>

using namespace zanth;
using namespace zanth::messenger;
using testing_support::runSync;

namespace {

const QString kSender = QStringLiteral("anna.sokolova@go.lumo.test");

template <typename T> std::shared_ptr<T> borrowed(T& object) {
    return std::shared_ptr<T>(&object, [](T*) {});
}

std::string eventIdOf(const QByteArray& sent) {
    return std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string());
}

boost::json::object heavyContent(int kind, int serial) {
    const std::string n = std::to_string(serial);
    if (kind == 0) {
        boost::json::array answers;
        for (int i = 0; i < 10000; ++i)
            answers.push_back(boost::json::object{{"id", "a" + std::to_string(i)},
                                                  {"text", "Ответ номер " + std::to_string(i)}});
        return boost::json::object{
            {"text", "Куда едем? " + n},
            {"poll.start", boost::json::object{{"question", boost::json::object{{"text", "Куда едем? " + n}}},
                                               {"kind", "poll.disclosed"},
                                               {"max_selections", 1},
                                               {"answers", std::move(answers)}}}};
    }
    std::string body;
    boost::json::array mentioned;
    if (kind == 1) {
        for (int i = 0; i < 1400; ++i)
            body += (i ? " " : "") + std::string("Сегодня в **") + std::to_string(i) +
                    "** часов встреча по проекту, подробности на https://portal.example/" + std::to_string(i) + ".";
        return boost::json::object{{"msgtype", "m.text"}, {"body", body + " " + n}};
    }
    for (int i = 0; i < 2000; ++i) {
        const std::string user = "@user" + std::to_string(i) + ":lumo.test";
        body += (i ? " " : "") + user + "(Сотрудник " + std::to_string(i) + ")";
        mentioned.push_back(boost::json::string(user));
    }
    return boost::json::object{{"msgtype", "m.text"},
                               {"body", body + " " + n},
                               {"m.mentions", boost::json::object{{"user_ids", std::move(mentioned)}}}};
}

// The stand with ivan signed in, the root store synced and the chat screen of a room of 100
// messages open in a window with the kit's dialog layer, as the program composes it.
struct World {
    testsupport::TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    MessengerState* root = nullptr;
    QString room;
    KitContext kit;
    ZanthRouter router{declareRouteTree()};
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
    RoomPage* page = nullptr;
    std::shared_ptr<void> held;
    bool ready = false;

    World() {
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        ServiceRegistry& registry = ServiceRegistry::instance();
        runSync(registry.get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
        const QByteArray created = stand.control(
            "POST", "/_stand/homeserver/rooms",
            R"({"creator": "anna.sokolova@go.lumo.test", "name": "Проектная группа", "members": ["ivan.petrov@go.lumo.test"]})");
        room = QString::fromStdString(
            std::string(boost::json::parse(created.toStdString()).at("room_id").as_string()));
        for (int i = 0; i < 100; ++i)
            send(boost::json::object{{"msgtype", "m.text"}, {"body", "Сообщение " + std::to_string(i)}});
        root = &registry.get<MessengerState>();
        runSync(root->initialize(), std::chrono::seconds(60));
        if (!spinUntil([this] { return root->joinedRoomIds().contains(room); }, 60000))
            return;
        runSync(root->getRoomState(room)->initialize(std::nullopt, std::nullopt, true), std::chrono::seconds(60));
        held = root->holdRoomState(room);
        window.resize(1280, 800);
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        registry.registerSingleton<KitContext>(borrowed(kit));
        registry.registerSingleton<ZanthRouter>(borrowed(router));
        registry.registerSingleton<ZanthModals>(borrowed(*modals));
        page = new RoomPage(roomPageContext(registry), room, &window);
        page->resize(window.size());
        window.show();
        ready = spinUntil([this] { return page->timeline() != nullptr; }, 30000);
        QCoreApplication::processEvents();
    }
    ~World() {
        // The page and its dialog layer go before the stores they show.
        delete page;
        page = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modals.reset();
        held.reset();
        runSync(root->dispose(), std::chrono::seconds(30));
    }
    QByteArray send(const boost::json::object& content, const char* type = "m.room.message") {
        const boost::json::object event{{"sender", kSender.toStdString()},
                                        {"roomId", room.toStdString()},
                                        {"type", type},
                                        {"content", content}};
        return stand.control("POST", "/_stand/homeserver/send",
                             QByteArray::fromStdString(boost::json::serialize(event)));
    }
    // The row of the event built with its view, and the window drawn.
    bool shown(const QString& eventId) {
        TimelineRow* row = page->timeline()->rowOfEvent(eventId);
        return row && messageViewOf(row) && row->isVisible();
    }
};

std::unique_ptr<World>& worldHolder() {
    static std::unique_ptr<World> w;
    return w;
}

World& world() {
    if (!worldHolder())
        worldHolder() = std::make_unique<World>();
    return *worldHolder();
}

void BM_HeavyMessageInTheRoomPage(benchmark::State& state) {
    World& w = world();
    if (!w.ready) {
        state.SkipWithError("the room page never opened");
        return;
    }
    const int kind = int(state.range(0));
    static int serial = 0;
    QImage frame(w.window.size(), QImage::Format_ARGB32_Premultiplied);
    double longestCpu = 0;
    double longestWall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const boost::json::object content = heavyContent(kind, ++serial);
        const char* type = kind == 0 ? "m.poll.start" : "m.room.message";
        state.ResumeTiming();
        TurnProbe probe;
        const QString id = QString::fromStdString(eventIdOf(w.send(content, type)));
        const bool shown = spinUntil([&] { return w.shown(id); }, 60000);
        w.window.render(&frame);
        QCoreApplication::processEvents();
        longestCpu = std::max(longestCpu, probe.longestCpuMs());
        longestWall = std::max(longestWall, probe.longestWallMs());
        if (!shown)
            state.SkipWithError("the message never showed");
    }
    state.counters["longest_ui_run_ms"] = longestCpu;
    state.counters["longest_ui_run_wall_ms"] = longestWall;
}
BENCHMARK(BM_HeavyMessageInTheRoomPage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.*.debug=false\nzanth.*.debug=false"));
    // As bench::runWidgetBenchmarks, with the chat screen and its stores gone while the
    // application still is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAppFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    worldHolder().reset();
    ServiceRegistry::instance().reset();
    benchmark::Shutdown();
    return 0;
}
