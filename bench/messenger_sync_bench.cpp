// The messenger's sync engine and cache, each beside its baseline in the same run:
// - a start from the cache (500 rooms x 20 events) until the rooms are in, beside one SQLite scan
//   of the same rows with libsodium and Boost.JSON alone (ratio within 3, at most 0.3 s);
// - a 500-room initial sync reply from the stand's generator applied with its parse, beside
//   Boost.JSON's parse of that body (ratio within 5); the apply is one run on the UI thread, so its
//   time is also the longest such run;
// - a start from a cache of 100,000 events, as 500 rooms x 200 and as 5 x 20,000, until the rooms
//   are in, with the longest run of the UI thread, beside Boost.JSON's parse of the same events
//   (under 300 ms, no run over 50 ms, the five big rooms no slower than the 500);
// - cold syncs as the program applies them, the program's listeners of the sync batches (the
//   desktop message notifications) attached: 500 rooms (the longest run of the UI thread within a
//   frame, 16.7 ms), a 53 MB reply of 5,000 rooms and the first sync of 12,000 rooms, about 50 MB
//   (no run over 50 ms, the peak heap within 3x the reply);
// - a warm start of 5,000 and of 12,000 cached rooms through the root store and a room list's
//   model: the longest run of the UI thread (within a frame, 16.7 ms) and the time until the list
//   is complete;
// - 1,000 and 5,000 restored rooms: the heap they take, per room and beside the heap of the
//   Boost.JSON document of the same data (within 2);
// - the idle poll (LUMO_IDLE_SECONDS, 60 by default, of the 1 s poll over 500 rooms with nothing
//   new): the process's CPU time beside a bare QNetworkAccessManager + Boost.JSON loop on the same
//   stand (ratio within 1.5, under 0.5 % of a core).

#include "app/stand_http_stack.h"
#include "turn_probe.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/stores/desktop/window_status_state.h"
#include "zanth_core/notifications/local_notification_desktop_state.h"
#include "zanth_core/notifications/notification_registrations.h"
#include "zanth_messenger/cache/box_messenger_database.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/messenger_sync_state.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QtConcurrent/QtConcurrentRun>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <algorithm>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <time.h>

using namespace zanth;
using namespace zanth::messenger;
using testing_support::runSync;

namespace {

// Event `e` of bench room `i`.
boost::json::object benchEvent(int i, int e) {
    return boost::json::object{
        {"type", "m.room.message"},
        {"event_id", "$b" + std::to_string(i) + "_" + std::to_string(e)},
        {"sender", "@a:lumo.test"},
        {"origin_server_ts", 1700000000000 + i * 100 + e},
        {"content", {{"msgtype", "m.text"}, {"body", "Сообщение номер " + std::to_string(e)}}}};
}

// A cache folder holding `rooms` rooms of `events` messages each.
struct CacheFolder {
    QTemporaryDir dir;
    std::shared_ptr<InMemorySecureStore> secure = std::make_shared<InMemorySecureStore>();

    CacheFolder(int rooms, int events) {
        MessengerStorage storage(secure, dir.path(), [] { return true; });
        // Writing thousands of rooms takes its worker tens of seconds on a loaded machine.
        runSync(storage.restoreFromCache(), std::chrono::seconds(120));
        CachedSyncReply reply;
        reply.nextBatch = QStringLiteral("s_bench");
        QList<RoomPtr> models;
        for (int i = 0; i < rooms; ++i) {
            Room::Init init;
            init.id = QStringLiteral("!bench%1:lumo.test").arg(i);
            init.membership = Membership::join;
            init.name = QStringLiteral("Комната %1").arg(i);
            models.append(std::make_shared<Room>(init));
            MessengerSyncEvents batch;
            batch.roomId = init.id;
            for (int e = 0; e < events; ++e)
                batch.messages.append(Event::fromMatrixEvent(benchEvent(i, e), init.id));
            reply.batches.append(batch);
        }
        reply.rooms = models;
        storage.storeSyncReply(std::move(reply));
        runSync(storage.flush(), std::chrono::seconds(300));
    }
    QString file() const { return QDir(dir.path()).filePath(MessengerStorage::kFileName); }
    BoxMessengerDatabase::Key key() const {
        const QByteArray bytes = QByteArray::fromBase64(
            secure->values().value(MessengerStorage::kKeyName).toLatin1(), QByteArray::Base64UrlEncoding);
        BoxMessengerDatabase::Key key{};
        std::copy(bytes.begin(), bytes.end(), key.begin());
        return key;
    }
};

CacheFolder& cache500() {
    static CacheFolder folder(500, 20);
    return folder;
}

void BM_StartFromTheCache(benchmark::State& state) {
    CacheFolder& folder = cache500();
    for (auto _ : state) {
        MessengerStorage storage(folder.secure, folder.dir.path(), [] { return true; });
        MessengerSyncState::Collaborators c;
        c.storage = &storage;
        MessengerSyncState sync(std::move(c));
        runSync(sync.initialize());
        if (sync.rooms().size() != 500)
            state.SkipWithError("the rooms did not come back");
        benchmark::DoNotOptimize(sync.rooms());
    }
}
BENCHMARK(BM_StartFromTheCache)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StartFromTheCacheBaseline(benchmark::State& state) {
    CacheFolder& folder = cache500();
    auto db = std::make_shared<BoxMessengerDatabase>(folder.file(), folder.key());
    auto opening = db->call([](BoxMessengerDatabase& d) {
        d.open();
        return true;
    });
    opening.waitForFinished();
    for (auto _ : state) {
        auto reading = db->call([](BoxMessengerDatabase& d) { return d.readAll(); });
        reading.waitForFinished();
        benchmark::DoNotOptimize(reading.result());
    }
}
BENCHMARK(BM_StartFromTheCacheBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

double cpuSeconds() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

qint64 threadCpuNs() {
    return TurnProbe::threadCpuNs();
}

// The longest run of the UI thread between two returns to its event loop while it is watched, as
// wall time and as the thread's own CPU time (on a loaded machine the wall time also counts the
// time the thread waited for a core).
class UiRuns {
public:
    UiRuns() {
        m_clock.start();
        m_sinceCpu = threadCpuNs();
        auto* dispatcher = QAbstractEventDispatcher::instance();
        m_awake = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [this] {
            m_since = m_clock.nsecsElapsed();
            m_sinceCpu = threadCpuNs();
        });
        m_block = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { close(); });
    }
    ~UiRuns() {
        QObject::disconnect(m_awake);
        QObject::disconnect(m_block);
    }
    double longestMs() {
        close();
        return double(m_longest) / 1e6;
    }
    double longestCpuMs() {
        close();
        return double(m_longestCpu) / 1e6;
    }

private:
    void close() {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        m_longest = std::max(m_longest, now - m_since);
        m_longestCpu = std::max(m_longestCpu, cpu - m_sinceCpu);
        m_since = now;
        m_sinceCpu = cpu;
    }
    QElapsedTimer m_clock;
    qint64 m_since = 0;
    qint64 m_sinceCpu = 0;
    qint64 m_longest = 0;
    qint64 m_longestCpu = 0;
    QMetaObject::Connection m_awake;
    QMetaObject::Connection m_block;
};

CacheFolder& cacheOf(int rooms, int events) {
    static std::map<std::pair<int, int>, std::unique_ptr<CacheFolder>> folders;
    auto& folder = folders[{rooms, events}];
    if (!folder)
        folder = std::make_unique<CacheFolder>(rooms, events);
    return *folder;
}

// 500 rooms x 200 events and 5 x 20,000: from the start until the sync store holds the rooms,
// with the longest run of the UI thread on the way.
void BM_RestoreHistory(benchmark::State& state) {
    const int rooms = int(state.range(0));
    CacheFolder& folder = cacheOf(rooms, int(state.range(1)));
    double longestMs = 0;
    double longestCpuMs = 0;
    double processCpuMs = 0;
    std::vector<double> runsCpuMs;
    for (auto _ : state) {
        std::optional<MessengerStorage> storage;
        std::optional<MessengerSyncState> sync;
        const double cpuBefore = cpuSeconds();
        UiRuns runs;
        storage.emplace(folder.secure, folder.dir.path(), [] { return true; });
        MessengerSyncState::Collaborators c;
        c.storage = &*storage;
        sync.emplace(std::move(c));
        runSync(sync->initialize());
        longestMs = std::max(longestMs, runs.longestMs());
        longestCpuMs = std::max(longestCpuMs, runs.longestCpuMs());
        runsCpuMs.push_back(runs.longestCpuMs());
        processCpuMs += (cpuSeconds() - cpuBefore) * 1e3;
        if (sync->rooms().size() != rooms)
            state.SkipWithError("the rooms did not come back");
        state.PauseTiming();
        sync.reset();
        storage.reset();
        state.ResumeTiming();
    }
    state.counters["longest_ui_run_ms"] = longestMs;
    state.counters["longest_ui_run_cpu_ms"] = longestCpuMs;
    // The same below which 99 of 100 starts stay: a rare start that the machine held up shows
    // in the longest, not here.
    std::sort(runsCpuMs.begin(), runsCpuMs.end());
    if (!runsCpuMs.empty())
        state.counters["p99_ui_run_cpu_ms"] = runsCpuMs[std::min(runsCpuMs.size() - 1, runsCpuMs.size() * 99 / 100)];
    // Every thread's CPU time per start, the cache's worker included.
    state.counters["process_cpu_ms"] = processCpuMs / double(state.iterations());
}
BENCHMARK(BM_RestoreHistory)->Args({500, 200})->Args({5, 20000})->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same records as one JSON text, parsed by Boost.JSON alone.
void BM_RestoreHistoryBaseline(benchmark::State& state) {
    const int rooms = int(state.range(0));
    const int events = int(state.range(1));
    cacheOf(rooms, events);
    std::string text = "[";
    for (int i = 0; i < rooms; ++i) {
        for (int e = 0; e < events; ++e) {
            if (text.size() > 1)
                text += ',';
            text += boost::json::serialize(benchEvent(i, e));
        }
    }
    text += ']';
    for (auto _ : state)
        benchmark::DoNotOptimize(boost::json::parse(text));
}
BENCHMARK(BM_RestoreHistoryBaseline)->Args({500, 200})->Args({5, 20000})->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The stand with the signed-in user and a 500-room world.
struct Stand {
    testsupport::TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    QByteArray coldReply;

    Stand() {
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        runSync(ServiceRegistry::instance().get<AuthRepository>().login("ivan.petrov@go.lumo.test",
                                                                        "Lumo-2024!"));
        stand.control("POST", "/_stand/homeserver/generate",
                      R"({"user": "ivan.petrov@go.lumo.test", "rooms": 500, "events": 20})");
        QNetworkAccessManager nam;
        QUrlQuery query;
        query.addQueryItem("filter", MessengerSyncState::kFullSyncFilter);
        query.addQueryItem("full_state", "true");
        QUrl url(syncUrl());
        url.setQuery(query);
        coldReply = get(nam, url);
    }
    QString syncUrl() const {
        return stand.baseUrl().toString(QUrl::StripTrailingSlash) + "/_matrix/client/v3/sync";
    }
    QByteArray get(QNetworkAccessManager& nam, const QUrl& url) const {
        QNetworkRequest request(url);
        request.setRawHeader("authorization", "Bearer " + api_environment::accessToken(*settings).toUtf8());
        QNetworkReply* reply = nam.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        return reply->readAll();
    }
};

Stand& stand500() {
    static Stand s;
    return s;
}

void BM_InitialSyncApplied(benchmark::State& state) {
    Stand& s = stand500();
    const std::string_view body(s.coldReply.constData(), std::size_t(s.coldReply.size()));
    double longestMs = 0;
    std::optional<MessengerSyncState> sync;
    for (auto _ : state) {
        // A fresh store each time; the last one's 500 rooms are freed outside the clock.
        state.PauseTiming();
        sync.reset();
        sync.emplace(MessengerSyncState::Collaborators{});
        state.ResumeTiming();
        QElapsedTimer run;
        run.start();
        SyncLoadResult result = LoadResult<SyncReply>::success(SyncReply::stream(s.coldReply));
        runSync(sync->handleSyncResponse(std::move(result)));
        longestMs = std::max(longestMs, run.nsecsElapsed() / 1e6);
        if (sync->rooms().size() < 500)
            state.SkipWithError("the rooms did not come in");
    }
    state.counters["longest_ui_run_ms"] = longestMs;
}
BENCHMARK(BM_InitialSyncApplied)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_InitialSyncBaseline(benchmark::State& state) {
    Stand& s = stand500();
    const std::string_view body(s.coldReply.constData(), std::size_t(s.coldReply.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(boost::json::parse(body));
}
BENCHMARK(BM_InitialSyncBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

std::size_t heapInUse() {
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_HeapOfRestoredRooms(benchmark::State& state) {
    const int count = int(state.range(0));
    CacheFolder& folder = cacheOf(count, 20);
    std::size_t rooms = 0;
    std::size_t document = 0;
    for (auto _ : state) {
        {
            std::optional<LoadResult<MessengerStorageResponse>> restored;
            const std::size_t before = heapInUse();
            {
                MessengerStorage storage(folder.secure, folder.dir.path(), [] { return true; });
                restored = runSync(storage.restoreFromCache());
            }
            const std::size_t after = heapInUse();
            rooms = after > before ? after - before : 0;
            if (!restored->data || restored->data->rooms.size() != count)
                state.SkipWithError("the rooms did not come back");
        }
        {
            // The same data as one Boost.JSON document.
            auto db = std::make_shared<BoxMessengerDatabase>(folder.file(), folder.key());
            auto reading = db->call([](BoxMessengerDatabase& d) {
                d.open();
                boost::json::array all;
                for (CachedRoomRecord& room : d.readAll().rooms) {
                    boost::json::array events;
                    for (auto& event : room.events)
                        events.push_back(std::move(event));
                    all.push_back(
                        boost::json::object{{"room", std::move(room.room)}, {"events", std::move(events)}});
                }
                return boost::json::serialize(all);
            });
            reading.waitForFinished();
            const std::string text = std::move(*reading.result().value);
            db.reset();
            const std::size_t before = heapInUse();
            boost::json::value parsed = boost::json::parse(text);
            document = heapInUse() - before;
            benchmark::DoNotOptimize(parsed);
        }
    }
    state.counters["rooms_heap_mb"] = double(rooms) / 1e6;
    state.counters["json_heap_mb"] = double(document) / 1e6;
    state.counters["ratio"] = document ? double(rooms) / double(document) : 0;
    state.counters["kb_per_room"] = double(rooms) / 1e3 / count;
}
BENCHMARK(BM_HeapOfRestoredRooms)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

int idleSeconds() {
    const int seconds = qEnvironmentVariableIntValue("LUMO_IDLE_SECONDS");
    return seconds > 0 ? seconds : 60;
}

void BM_IdlePoll(benchmark::State& state) {
    Stand& s = stand500();
    for (auto _ : state) {
        MessengerSyncState::Collaborators c;
        c.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
        // The period as the program sets it: the registered window status (1 s while present).
        c.windowStatus = [] { return ServiceRegistry::instance().find<WindowStatusState>(); };
        MessengerSyncState sync(std::move(c));
        runSync(sync.initialize(), std::chrono::seconds(60));
        const double start = cpuSeconds();
        QEventLoop loop;
        QTimer::singleShot(idleSeconds() * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double used = cpuSeconds() - start;
        state.counters["cpu_s"] = used;
        state.counters["core_percent"] = 100.0 * used / idleSeconds();
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_IdlePoll)->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdlePollBaseline(benchmark::State& state) {
    Stand& s = stand500();
    for (auto _ : state) {
        QNetworkAccessManager nam;
        const QByteArray first = s.get(nam, QUrl(s.syncUrl()));
        const std::string since(boost::json::parse(first.toStdString()).at("next_batch").as_string());
        const QUrl idle(s.syncUrl() + "?since=" + QString::fromStdString(since) + "&full_state=false");
        const double start = cpuSeconds();
        QDeadlineTimer deadline(idleSeconds() * 1000);
        while (!deadline.hasExpired()) {
            benchmark::DoNotOptimize(boost::json::parse(s.get(nam, idle).toStdString()));
            QEventLoop loop;
            QTimer::singleShot(1000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        const double used = cpuSeconds() - start;
        state.counters["cpu_s"] = used;
        state.counters["core_percent"] = 100.0 * used / idleSeconds();
    }
}
BENCHMARK(BM_IdlePollBaseline)->Iterations(1)->Unit(benchmark::kSecond);

// The sync reply at scale: each case applies a reply as the program does (checked on a worker, the
// rooms read from its text and applied in slices on this thread, the cache written, the root store's
// rooms recomputed and a room list's model following them), and tells the longest run this thread
// could not turn its event loop, beside the bare Boost.JSON parse of the same bytes. The big reply
// also tells its peak heap, and how much of it the rooms keep once the reply is in.

// The reply's bytes checked on a worker, then applied, its room sections read as they are taken;
// the bytes go as they are read.
QCoro::Task<bool> applyAsTheProgramDoes(MessengerSyncState& sync, QByteArray bytes) {
    auto reading = QtConcurrent::run([bytes = std::move(bytes)]() mutable {
        return std::make_shared<SyncReply>(SyncReply::stream(std::move(bytes)));
    });
    const std::shared_ptr<SyncReply> reply = co_await std::move(reading);
    SyncLoadResult result = LoadResult<SyncReply>::success(std::move(*reply));
    auto applying = sync.handleSyncResponse(std::move(result));
    const bool applied = co_await std::move(applying);
    co_return applied;
}

// A cold sync reply of rooms x events messages, built here: about 10.6 KB a room at 20 events.
QByteArray coldReplyOf(int rooms, int events, std::int64_t baseTs = 1700000000000) {
    std::string out = R"({"next_batch":"s_cold","rooms":{"join":{)";
    for (int r = 0; r < rooms; ++r) {
        if (r)
            out += ',';
        const std::string id = "!scale" + std::to_string(r) + ":lumo.test";
        out += '"' + id + R"(":{"state":{"events":[{"type":"m.room.create","state_key":"","event_id":"$c)" +
               std::to_string(r) + R"(","sender":"@ivan.petrov_go.lumo.test:lumo.test","origin_server_ts":)" +
               std::to_string(baseTs) + R"(,"content":{"creator":"@ivan.petrov_go.lumo.test:lumo.test"}},)" +
               R"({"type":"m.room.name","state_key":"","event_id":"$n)" + std::to_string(r) +
               R"(","sender":"@ivan.petrov_go.lumo.test:lumo.test","origin_server_ts":)" +
               std::to_string(baseTs) + R"(,"content":{"name":"Комната номер )" + std::to_string(r) +
               R"("}}]},"timeline":{"limited":false,"prev_batch":"t0","events":[)";
        for (int e = 0; e < events; ++e) {
            if (e)
                out += ',';
            out += R"({"type":"m.room.message","event_id":"$e)" + std::to_string(r) + "_" + std::to_string(e) +
                   R"(","sender":"@anna.sokolova_go.lumo.test:lumo.test","origin_server_ts":)" +
                   std::to_string(baseTs + r * 1000 + e) +
                   R"(,"unsigned":{"age":1000},"content":{"msgtype":"m.text","body":"Сообщение номер )" +
                   std::to_string(e) +
                   R"( в комнате: текст средней длины, как пишут люди в рабочем чате, с парой слов о деле и о времени встречи."}})";
        }
        out += R"(]},"unread_notifications":{"notification_count":0,"highlight_count":0},"summary":{},)"
               R"("ephemeral":{"events":[]},"account_data":{"events":[]}})";
    }
    out += "}}}";
    return QByteArray::fromStdString(out);
}

// A cache folder of its own for one run of a case.
struct ScratchCache {
    QTemporaryDir dir;
    std::shared_ptr<InMemorySecureStore> secure = std::make_shared<InMemorySecureStore>();
    MessengerStorage storage{secure, dir.path(), [] { return true; }};
    ScratchCache() { runSync(storage.restoreFromCache()); }
};

// The listeners the program's start-up puts on the root store's sync batches, the desktop message
// notifications among them: the composed program's registry with this root as its messenger, and a
// desktop notifications store of its own that follows it.
class ProgramListeners {
public:
    explicit ProgramListeners(MessengerState& root) {
        stand500();
        auto& registry = ServiceRegistry::instance();
        registry.registerSingleton<MessengerState>(std::shared_ptr<MessengerState>(&root, [](MessengerState*) {}));
        registerLocalNotificationDesktop(registry, nullptr);
        runSync(initializeNotifications(registry), std::chrono::seconds(30));
        m_following = registry.find<LocalNotificationDesktopState>() &&
                      registry.find<LocalNotificationDesktopState>()->property("subscribed").toBool();
    }
    ~ProgramListeners() {
        auto& registry = ServiceRegistry::instance();
        registry.unregister<LocalNotificationDesktopState>();
        registry.unregister<MessengerState>();
    }
    bool following() const { return m_following; }

private:
    bool m_following = false;
};

void coldSyncCase(benchmark::State& state, const QByteArray& reply, int rooms, bool memory) {
    double longest = 0;
    double longestWall = 0;
    double peakMb = 0;
    double keptMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = std::make_unique<ScratchCache>();
        // The program's path: the root store over the sync with the cache, and a room list's
        // model following the root's rooms.
        MessengerState::Collaborators c;
        c.storage = &cache->storage;
        auto root = std::make_unique<MessengerState>(std::move(c));
        MessengerSyncState* sync = &root->syncState();
        auto list = std::make_unique<ListModel<RoomPtr, QString>>([](const RoomPtr& room) { return room->id(); });
        list->setEquality([sync](const RoomPtr& a, const RoomPtr& b) {
            return a == b && !sync->lastChangedRoomIds().contains(a->id());
        });
        list->follow(root->bindableRooms());
        auto listeners = std::make_unique<ProgramListeners>(*root);
        if (!listeners->following())
            state.SkipWithError("the desktop notifications do not follow the root store");
        malloc_trim(0);
        const struct mallinfo2 idle = mallinfo2();
        const std::size_t idleHeap = idle.uordblks + idle.hblkhd;
        QByteArray bytes = reply;
        bytes.detach();
        state.ResumeTiming();
        std::size_t peak = 0;
        {
            TurnProbe probe(memory);
            runSync(applyAsTheProgramDoes(*sync, std::move(bytes)), std::chrono::seconds(120));
            QCoreApplication::processEvents();
            longest = std::max(longest, probe.longestCpuMs());
            longestWall = std::max(longestWall, probe.longestWallMs());
            peak = probe.peakHeap();
        }
        // The cache's worker writes on after the reply is in, while this thread has nothing to do:
        // the probe would only spin its timer and lock the allocator's arenas against the worker
        // (it doubled the time of a big room's state). The heap is counted once more at the end.
        runSync(cache->storage.flush(), std::chrono::seconds(120));
        QCoreApplication::processEvents();
        if (memory) {
            const struct mallinfo2 after = mallinfo2();
            peak = std::max<std::size_t>(peak, after.uordblks + after.hblkhd);
            peakMb = std::max(peakMb, double(peak - std::min(peak, idleHeap)) / 1e6);
            // What stays once the reply is in and written: the rooms' own models.
            const std::size_t kept = heapInUse();
            keptMb = std::max(keptMb, double(kept - std::min(kept, idleHeap)) / 1e6);
        }
        if (sync->rooms().size() != rooms || list->rowCount() != rooms)
            state.SkipWithError("the rooms did not come in");
        state.PauseTiming();
        listeners.reset();
        list.reset();
        root.reset();
        cache.reset();
        state.ResumeTiming();
    }
    state.counters["longest_ui_run_ms"] = longest;
    state.counters["longest_ui_run_wall_ms"] = longestWall;
    state.counters["reply_mb"] = double(reply.size()) / 1e6;
    if (memory) {
        state.counters["peak_heap_above_idle_mb"] = peakMb;
        state.counters["peak_per_reply"] = peakMb / (double(reply.size()) / 1e6);
        state.counters["kept_heap_mb"] = keptMb;
        state.counters["kept_per_reply"] = keptMb / (double(reply.size()) / 1e6);
        // The reading's own share of the peak, above what the rooms keep.
        state.counters["peak_above_kept_mb"] = peakMb - keptMb;
    }
}

void BM_ColdSync500Rooms(benchmark::State& state) {
    coldSyncCase(state, coldReplyOf(500, 20), 500, false);
}
BENCHMARK(BM_ColdSync500Rooms)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ColdSync500RoomsBareParse(benchmark::State& state) {
    const QByteArray reply = coldReplyOf(500, 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(boost::json::parse(std::string_view(reply.constData(), std::size_t(reply.size()))));
}
BENCHMARK(BM_ColdSync500RoomsBareParse)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Reply53MB(benchmark::State& state) {
    coldSyncCase(state, coldReplyOf(5000, 20), 5000, true);
}
BENCHMARK(BM_Reply53MB)->Unit(benchmark::kMillisecond)->Iterations(1);

// A first sync of a user in 12,000 rooms: about 50 MB, a few messages each.
void BM_FirstSync12000Rooms(benchmark::State& state) {
    coldSyncCase(state, coldReplyOf(12000, 8), 12000, true);
}
BENCHMARK(BM_FirstSync12000Rooms)->Unit(benchmark::kMillisecond)->Iterations(1);

// A reply of about 50 MB that is one room's state: 100,000 state events of half a kilobyte.
QByteArray oneRoomOfState(int events) {
    std::string out = R"({"next_batch":"s_state","rooms":{"join":{"!state:lumo.test":{"state":{"events":[)";
    for (int e = 0; e < events; ++e) {
        if (e)
            out += ',';
        out += R"({"type":"lumo.bench.state","state_key":"k)" + std::to_string(e) + R"(","event_id":"$s)" +
               std::to_string(e) + R"(","sender":"@anna.sokolova_go.lumo.test:lumo.test","origin_server_ts":1700000000000,)" +
               R"("content":{"text":")" + std::string(400, 'x') + R"("}})";
    }
    out += R"(]},"timeline":{"limited":false,"events":[]}}}}})";
    return QByteArray::fromStdString(out);
}

void BM_ReplyOfOneRoomsState(benchmark::State& state) {
    coldSyncCase(state, oneRoomOfState(100000), 1, true);
}
BENCHMARK(BM_ReplyOfOneRoomsState)->Unit(benchmark::kMillisecond)->Iterations(1);

// One room's state of 25,000 and of 100,000 events, each applied as the program does and written
// to the cache, side by side in one run: the time is linear in the count when the ratio is near 4.
void BM_OneRoomsStateByCount(benchmark::State& state) {
    constexpr int kSmall = 25000;
    constexpr int kLarge = 100000;
    const auto once = [](const QByteArray& reply) {
        auto cache = std::make_unique<ScratchCache>();
        MessengerState::Collaborators c;
        c.storage = &cache->storage;
        auto root = std::make_unique<MessengerState>(std::move(c));
        QByteArray bytes = reply;
        bytes.detach();
        QElapsedTimer clock;
        clock.start();
        runSync(applyAsTheProgramDoes(root->syncState(), std::move(bytes)), std::chrono::seconds(120));
        runSync(cache->storage.flush(), std::chrono::seconds(120));
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        const bool in = root->syncState().rooms().size() == 1;
        root.reset();
        cache.reset();
        return in ? ms : -1.0;
    };
    const QByteArray small = oneRoomOfState(kSmall);
    const QByteArray large = oneRoomOfState(kLarge);
    double smallMs = 0;
    double largeMs = 0;
    for (auto _ : state) {
        smallMs = once(small);
        largeMs = once(large);
        if (smallMs < 0 || largeMs < 0)
            state.SkipWithError("the room did not come in");
    }
    state.counters["ms_25000"] = smallMs;
    state.counters["ms_100000"] = largeMs;
    state.counters["ratio"] = smallMs > 0 ? largeMs / smallMs : 0;
    state.counters["linear_ratio"] = double(kLarge) / kSmall;
}
BENCHMARK(BM_OneRoomsStateByCount)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Reply53MBBareParse(benchmark::State& state) {
    const QByteArray reply = coldReplyOf(5000, 20);
    for (auto _ : state) {
        malloc_trim(0);
        const struct mallinfo2 before = mallinfo2();
        boost::json::value parsed = boost::json::parse(std::string_view(reply.constData(), std::size_t(reply.size())));
        const struct mallinfo2 after = mallinfo2();
        state.counters["parsed_heap_mb"] =
            double((after.uordblks + after.hblkhd) - (before.uordblks + before.hblkhd)) / 1e6;
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["reply_mb"] = double(reply.size()) / 1e6;
}
BENCHMARK(BM_Reply53MBBareParse)->Unit(benchmark::kMillisecond)->Iterations(1);

// A warm start of cached rooms through the root store and a room list's model: the longest run of
// this thread until the list holds them, the time until it does and in how many changes it got
// them (the cache's read runs on its worker; what reaches this thread must come in slices of a
// frame or less).
void warmStartCase(benchmark::State& state, int rooms) {
    CacheFolder& folder = cacheOf(rooms, 20);
    double longest = 0;
    double complete = 0;
    int changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto storage = std::make_unique<MessengerStorage>(folder.secure, folder.dir.path(), [] { return true; });
        MessengerState::Collaborators c;
        c.storage = storage.get();
        auto root = std::make_unique<MessengerState>(std::move(c));
        auto list = std::make_unique<ListModel<RoomPtr, QString>>([](const RoomPtr& room) { return room->id(); });
        list->follow(root->bindableRooms());
        QElapsedTimer clock;
        double completeMs = -1;
        int listChanges = 0;
        QObject::connect(list.get(), &QAbstractItemModel::rowsInserted, [&] {
            ++listChanges;
            if (completeMs < 0 && list->rowCount() == rooms)
                completeMs = double(clock.nsecsElapsed()) / 1e6;
        });
        state.ResumeTiming();
        {
            TurnProbe probe;
            clock.start();
            runSync(root->syncState().initialize(), std::chrono::seconds(120));
            QCoreApplication::processEvents();
            longest = std::max(longest, probe.longestCpuMs());
        }
        if (list->rowCount() != rooms)
            state.SkipWithError("the rooms did not come back");
        complete = std::max(complete, completeMs);
        changes = listChanges;
        state.PauseTiming();
        list.reset();
        root.reset();
        storage.reset();
        state.ResumeTiming();
    }
    state.counters["longest_ui_run_ms"] = longest;
    state.counters["list_complete_ms"] = complete;
    state.counters["list_changes"] = changes;
    state.counters["frame_ms"] = 16.7;
}

void BM_WarmStart5000Rooms(benchmark::State& state) {
    warmStartCase(state, 5000);
}
BENCHMARK(BM_WarmStart5000Rooms)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WarmStart12000Rooms(benchmark::State& state) {
    warmStartCase(state, 12000);
}
BENCHMARK(BM_WarmStart12000Rooms)->Unit(benchmark::kMillisecond)->Iterations(3);

// One new message in the oldest of 2,000 rooms, through the root store and a list model of its rooms
// as a room list would show them.
void BM_OneMessageIn2000Rooms(benchmark::State& state) {
    ScratchCache cache;
    MessengerState::Collaborators c;
    c.storage = &cache.storage;
    MessengerState root(std::move(c));
    MessengerSyncState& sync = root.syncState();
    runSync(applyAsTheProgramDoes(sync, coldReplyOf(2000, 5)), std::chrono::seconds(120));
    runSync(cache.storage.flush(), std::chrono::seconds(60));
    ListModel<RoomPtr, QString> list([](const RoomPtr& room) { return room->id(); });
    // A room the last reply changed is shown anew.
    list.setEquality([&sync](const RoomPtr& a, const RoomPtr& b) {
        return a == b && !sync.lastChangedRoomIds().contains(a->id());
    });
    list.follow(root.bindableRooms());
    int moves = 0, updates = 0, inserts = 0, removals = 0, resets = 0;
    QObject::connect(&list, &QAbstractItemModel::rowsMoved, [&] { ++moves; });
    QObject::connect(&list, &QAbstractItemModel::dataChanged, [&] { ++updates; });
    QObject::connect(&list, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
    QObject::connect(&list, &QAbstractItemModel::rowsRemoved, [&] { ++removals; });
    QObject::connect(&list, &QAbstractItemModel::modelReset, [&] { ++resets; });
    std::int64_t ts = 1700000000000 + 10'000'000;
    int round = 0;
    double longest = 0;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The room at the bottom of the list gets a message: it moves to the top.
        const QString roomId = list.item(list.rowCount() - 1)->id();
        ++round;
        const std::string text = R"({"next_batch":"s_inc)" + std::to_string(round) + R"(","rooms":{"join":{")" +
                                 roomId.toStdString() +
                                 R"(":{"timeline":{"limited":false,"events":[{"type":"m.room.message","event_id":"$new)" +
                                 std::to_string(round) +
                                 R"(","sender":"@anna.sokolova_go.lumo.test:lumo.test","origin_server_ts":)" +
                                 std::to_string(ts++) +
                                 R"(,"content":{"msgtype":"m.text","body":"Новое"}}]},"unread_notifications":{"notification_count":1}}}}})";
        SyncLoadResult result = LoadResult<SyncReply>::success(SyncReply::stream(QByteArray::fromStdString(text)));
        result.relatedId = sync.lastSyncId();
        moves = updates = inserts = removals = resets = 0;
        state.ResumeTiming();
        const qint64 start = threadCpuNs();
        runSync(sync.handleSyncResponse(std::move(result)));
        const double used = double(threadCpuNs() - start) / 1e6;
        longest = std::max(longest, used);
        total += used;
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_ui_run_ms"] = longest;
    state.counters["mean_ui_run_ms"] = total / double(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["moves"] = moves;
    state.counters["updates"] = updates;
    state.counters["inserts"] = inserts;
    state.counters["removals"] = removals;
    state.counters["resets"] = resets;
}
BENCHMARK(BM_OneMessageIn2000Rooms)->Unit(benchmark::kMicrosecond)->Iterations(50);

void BM_OneMessageIn2000RoomsBareParse(benchmark::State& state) {
    const std::string text =
        R"({"next_batch":"s_inc","rooms":{"join":{"!scale0:lumo.test":{"timeline":{"limited":false,"events":[{"type":"m.room.message","event_id":"$new","sender":"@anna.sokolova_go.lumo.test:lumo.test","origin_server_ts":1710000000000,"content":{"msgtype":"m.text","body":"Новое"}}]},"unread_notifications":{"notification_count":1}}}}})";
    for (auto _ : state)
        benchmark::DoNotOptimize(boost::json::parse(text));
}
BENCHMARK(BM_OneMessageIn2000RoomsBareParse)->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.*.debug=false\nzanth.*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ServiceRegistry::instance().reset();
    return 0;
}
