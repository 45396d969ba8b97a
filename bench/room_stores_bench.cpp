// The open room's timeline store over 10,000 cached events: its first lists (with their date
// dividers) beside filtering and sorting the same events alone, and one live message into that
// timeline with both lists recomputed, which must fit in a frame (16.7 ms); a page read back at
// 5,000 loaded events beside the first page, which must stay within 1.5 times its cost and a frame.

#include "zanth_messenger/models/messenger_root.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/stores/room_history_state.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProperty>
#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <iostream>

#include "ratio_reporter.h"

using namespace zanth::messenger;

namespace {

const QString kRoomId = QStringLiteral("!bench:zanth.test");
constexpr int kEvents = 10000;

class BenchRoot final : public MessengerRoot {
public:
    RoomPtr room;
    QString currentUserId() const override { return QStringLiteral("@me:zanth.test"); }
    QString serverId() const override { return QStringLiteral("zanth.test"); }
    QString favoriteRoomId() const override { return QStringLiteral("!me_favourites:zanth.test"); }
    RoomPtr getRoomById(const QString& roomId) const override { return room && room->id() == roomId ? room : nullptr; }
    bool isArchivedRoom(const QString&) const override { return false; }
    QList<RoomPtr> joinedRooms() const override { return {room}; }
    QList<RoomPtr> channels() const override { return {}; }
    std::optional<QString> virtualAssistantRoomId() const override { return std::nullopt; }
    std::optional<boost::json::object> globalAccountData(const QString&) const override { return std::nullopt; }
    std::shared_ptr<MessengerPresence> presence(const QString&) const override { return nullptr; }
    QSet<QString> onlineUserIds() const override { return {}; }
    bool isMuteChanging(const QString&) const override { return false; }
    int redactionTimeoutMs() const override { return kDefaultRedactionTimeoutMs; }
    QString webLinkBase() const override { return QStringLiteral("https://portal.zanth.test"); }
    QUrl baseMatrixUri() const override { return QUrl(QStringLiteral("https://hs.zanth.test/_matrix")); }
    QString appName() const override { return QStringLiteral("bench"); }
};

Event message(int i) {
    boost::json::object json{{"type", "m.room.message"},
                             {"event_id", "$e" + std::to_string(i)},
                             {"sender", "@user" + std::to_string(i % 10) + ":zanth.test"},
                             // One event a minute: about a week of days with their dividers.
                             {"origin_server_ts", 1700000000000LL + std::int64_t(i) * 60000},
                             {"content", {{"msgtype", "m.text"}, {"body", "Сообщение " + std::to_string(i)}}}};
    return Event::fromMatrixEvent(json, kRoomId);
}

struct Fixture {
    BenchRoot root;
    QList<Event> events;
    Fixture() {
        setMessengerRoot(&root);
        MessengerSyncEvents batch;
        batch.roomId = kRoomId;
        boost::json::object create{{"type", "m.room.create"}, {"event_id", "$create"}, {"sender", "@me:zanth.test"},
                                   {"state_key", ""}, {"origin_server_ts", 1699999999000LL},
                                   {"content", {{"creator", "@me:zanth.test"}}}};
        events << Event::fromMatrixEvent(create, kRoomId);
        for (int i = 0; i < kEvents - 1; ++i)
            events << message(i);
        RoomUpdate update;
        update.roomId = kRoomId;
        update.syncEvents.roomId = kRoomId;
        update.syncEvents.messages = events;
        root.room = Room::fromRoomUpdate(update);
    }
    RoomHistoryState::Collaborators collaborators() {
        RoomHistoryState::Collaborators c;
        c.room = [this] { return root.room; };
        c.cancelNotification = [](int) -> QCoro::Task<void> { co_return; };
        return c;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The cached timeline becomes the drawn lists: no server is asked, the creation event is there.
void BM_InitializeFromCache(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        RoomHistoryState history(kRoomId, f.collaborators());
        auto initializing = history.initialize(std::nullopt);
        benchmark::DoNotOptimize(history.events().size());
        if (history.sortedKnownEvents().size() != kEvents)
            state.SkipWithError("the cached events did not all arrive");
    }
}
BENCHMARK(BM_InitializeFromCache)->Unit(benchmark::kMillisecond);

void BM_FilterAndSortAlone(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        QList<Event> shown = filterEvents(f.events);
        sortEvents(shown);
        benchmark::DoNotOptimize(shown.size());
    }
}
BENCHMARK(BM_FilterAndSortAlone)->Unit(benchmark::kMillisecond);

// One live message of a sync batch into the loaded timeline, both lists recomputed.
void BM_LiveMessageIntoTheTimeline(benchmark::State& state) {
    Fixture& f = fixture();
    RoomHistoryState history(kRoomId, f.collaborators());
    auto initializing = history.initialize(std::nullopt);
    int next = kEvents;
    for (auto _ : state) {
        MessengerSyncEvents batch;
        batch.roomId = kRoomId;
        batch.messages << message(next++);
        history.handleSyncEvents(batch);
        benchmark::DoNotOptimize(history.events().size());
    }
    state.counters["frame_ms"] = 16.7;
}
BENCHMARK(BM_LiveMessageIntoTheTimeline)->Unit(benchmark::kMillisecond);

// A page of `/messages` read back (newest first, as the server sends it), one event a minute
// below the page before it.
boost::json::object backPage(int page, int size) {
    boost::json::array chunk;
    for (int i = 0; i < size; ++i) {
        const int n = page * size + i;
        chunk.push_back(boost::json::object{
            {"type", "m.room.message"},
            {"event_id", "$p" + std::to_string(n)},
            {"sender", "@user" + std::to_string(n % 10) + ":zanth.test"},
            {"origin_server_ts", 1800000000000LL - std::int64_t(n) * 60000},
            {"content", {{"msgtype", "m.text"}, {"body", "Старое сообщение " + std::to_string(n)}}}});
    }
    return boost::json::object{{"chunk", std::move(chunk)}, {"start", "s"}, {"end", "e"}};
}

// One page read back into a timeline already holding `range(0)` events of earlier pages: the
// page at 5,000 loaded must cost about what the first one does.
void BM_PageBackAtLoaded(benchmark::State& state) {
    constexpr int kPage = 100;
    const int loadedPages = int(state.range(0)) / kPage;
    std::vector<boost::json::object> pages;
    for (int p = 0; p <= loadedPages; ++p)
        pages.push_back(backPage(p, kPage));
    BenchRoot root;
    setMessengerRoot(&root);
    for (auto _ : state) {
        state.PauseTiming();
        RoomUpdate update;
        update.roomId = kRoomId;
        update.syncEvents.roomId = kRoomId;
        root.room = Room::fromRoomUpdate(update);
        RoomHistoryState::Collaborators c;
        c.room = [&root] { return root.room; };
        c.cancelNotification = [](int) -> QCoro::Task<void> { co_return; };
        auto history = std::make_unique<RoomHistoryState>(kRoomId, std::move(c));
        for (int p = 0; p < loadedPages; ++p)
            history->handleRoomEventsResponse(pages[std::size_t(p)], RoomHistoryState::Direction::backwards);
        state.ResumeTiming();
        history->handleRoomEventsResponse(pages.back(), RoomHistoryState::Direction::backwards);
        state.PauseTiming();
        if (history->sortedKnownEvents().size() != (loadedPages + 1) * kPage)
            state.SkipWithError("the page did not arrive whole");
        // The timeline and the room let go outside the timing.
        history.reset();
        root.room.reset();
        state.ResumeTiming();
    }
    state.counters["frame_ms"] = 16.7;
    setMessengerRoot(&fixture().root);
}
BENCHMARK(BM_PageBackAtLoaded)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.*=false"));
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter("BM_FilterAndSortAlone", "BM_InitializeFromCache",
                                  "initialize from cache / filter and sort alone");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    reporter.printRatio("BM_PageBackAtLoaded/0", "BM_PageBackAtLoaded/5000",
                        "a page back at 5,000 loaded / the first page");
    benchmark::Shutdown();
    setMessengerRoot(nullptr);
    return 0;
}
