// The messenger's sync path for one 100-event room section: parsing the section into its batch and
// applying the batch to a room, beside Boost.JSON's parse of the same text. A room whose views
// nobody reads must evaluate none of them per batch; one whose list tile reads a few, only those.

#include "zanth_messenger/models/messenger_root.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/sync_events.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProperty>
#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <string>

using namespace zanth::messenger;

namespace {

// The root as the benchmark's rooms see it: the user, and the rooms by id.
class BenchRoot final : public MessengerRoot {
public:
    // The senders made by section() are @user0 to @user9, so no event in a batch comes from this
    // user.
    QProperty<QString> me{QStringLiteral("@me:zanth.test")};
    QProperty<QMap<QString, RoomPtr>> rooms;

    QString currentUserId() const override { return me.value(); }
    QString serverId() const override { return QStringLiteral("zanth.test"); }
    QString favoriteRoomId() const override { return QStringLiteral("!me_favourites:zanth.test"); }
    // QMap::value gives a default-constructed RoomPtr for an id that was not inserted, so the
    // lookup does not fail on an unknown room.
    RoomPtr getRoomById(const QString& roomId) const override { return rooms.value().value(roomId); }
    bool isArchivedRoom(const QString&) const override { return false; }
    QList<RoomPtr> joinedRooms() const override { return {}; }
    QList<RoomPtr> channels() const override { return {}; }
    std::optional<QString> virtualAssistantRoomId() const override { return std::nullopt; }
    std::optional<boost::json::object> globalAccountData(const QString&) const override {
        return std::nullopt;
    }
    std::shared_ptr<MessengerPresence> presence(const QString&) const override { return nullptr; }
    QSet<QString> onlineUserIds() const override { return {}; }
    bool isMuteChanging(const QString&) const override { return false; }
    int redactionTimeoutMs() const override { return kDefaultRedactionTimeoutMs; }
    QString webLinkBase() const override { return QStringLiteral("https://portal.zanth.test"); }
    QUrl baseMatrixUri() const override { return QUrl(QStringLiteral("https://hs.zanth.test/_matrix")); }
    QString appName() const override { return QStringLiteral("bench"); }
};

// Both batches are parsed for this id and every Room here is built with it, so either batch fits
// whichever room a benchmark applies it to.
const QString kRoomId = QStringLiteral("!bench:zanth.test");

// 10 members, 70 messages (every fifth a reply, every third with reactions), 10 reactions,
// 5 comments, 5 redactions; typing and receipts. `salt` changes the messages' ids and the typist.
std::string section(int salt) {
    std::string state;
    // The member events do not depend on salt: the second section repeats the same ten joins under
    // the same event ids.
    for (int i = 0; i < 10; ++i) {
        state +=
            (i ? "," : "") + std::string(R"({"type":"m.room.member","state_key":"@user)") +
            std::to_string(i) + R"(:zanth.test","sender":"@user)" + std::to_string(i) +
            R"(:zanth.test","event_id":"$member)" + std::to_string(i) +
            R"(","origin_server_ts":1700000000000,"content":{"membership":"join","displayname":"Пользователь )" +
            std::to_string(i) + R"("}})";
    }
    std::string timeline;
    // Indexes 0-69 are messages, 70-79 reactions, 80-84 comments and 85-89 redactions; with the
    // ten members above that makes 100 events.
    for (int i = 0; i < 90; ++i) {
        // The salt keeps the two sections' timeline ids apart: index 42 is $m0_42 in one and
        // $m1_42 in the other.
        const std::string id = "$m" + std::to_string(salt) + "_" + std::to_string(i);
        const std::string sender = "@user" + std::to_string(i % 10) + ":zanth.test";
        // One second apart, and equal in both sections; the last, at index 89, is 1700000090000,
        // still before the receipt's 1700000100000.
        const std::string ts = std::to_string(1700000001000LL + i * 1000);
        std::string event;
        if (i < 70) {
            // A reply points at the message just before it in the same section: with salt 0, index
            // 4 answers $m0_3. The first match is 4, so i - 1 never falls below 3.
            std::string relation = i % 5 == 4
                                       ? R"(,"m.relates_to":{"m.in_reply_to":{"event_id":"$m)" +
                                             std::to_string(salt) + "_" + std::to_string(i - 1) + R"("}})"
                                       : "";
            // A message can have both extras: index 9 is a reply (9 % 5 is 4) and has reactions (9
            // % 3 is 0).
            std::string reactions =
                i % 3 == 0
                    ? R"(,"unsigned":{"m.relations":{"m.annotation":{"chunk":[{"type":"m.reaction","key":"👍","count":3},{"type":"m.reaction","key":"❤","count":1,"my":"$r","ts":"1700000000500"}]}}})"
                    : "";
            // The relation goes in before the brace that closes content, and the reactions after
            // it, since unsigned is a sibling of content. The escaped quote ends the body text.
            event = R"({"type":"m.room.message","sender":")" + sender + R"(","event_id":")" + id +
                    R"(","origin_server_ts":)" + ts +
                    R"(,"content":{"msgtype":"m.text","body":"Сообщение номер )" + std::to_string(i) +
                    " с текстом средней длины для проверки\"" + relation + "}" + reactions + "}";
        } else if (i < 80) {
            // The target has salt 0 in both sections, so in the second one it names a message
            // found only in the first. The comments below do the same with $m0_2.
            event =
                R"({"type":"m.reaction","sender":")" + sender + R"(","event_id":")" + id +
                R"(","origin_server_ts":)" + ts +
                R"(,"content":{"m.relates_to":{"rel_type":"m.annotation","event_id":"$m0_1","key":"👍"}}})";
        } else if (i < 85) {
            event =
                R"({"type":"m.comment","sender":")" + sender + R"(","event_id":")" + id +
                R"(","origin_server_ts":)" + ts +
                R"(,"content":{"msgtype":"m.text","body":"Комментарий","m.relates_to":{"rel_type":"m.thread","event_id":"$m0_2"}}})";
        } else {
            // The redacted ids run from $gone85 to $gone89, and no event of either section has
            // such an id.
            event = R"({"type":"m.room.redaction","sender":")" + sender + R"(","event_id":")" + id +
                    R"(","redacts":"$gone)" + std::to_string(i) + R"(","origin_server_ts":)" + ts +
                    R"(,"content":{}})";
        }
        // The comma goes before each event but the first, because a trailing one would make the
        // text invalid JSON.
        timeline += (i ? "," : "") + event;
    }
    // The typist is @user1 for salt 0 and @user2 for salt 1, and the receipt is on the section's
    // last message, index 69.
    return R"({"state":{"events":[)" + state + R"(]},"timeline":{"prev_batch":"p","events":[)" + timeline +
           R"(]},"ephemeral":{"events":[{"type":"m.typing","content":{"user_ids":["@user)" +
           std::to_string(salt + 1) + R"(:zanth.test"]}},{"type":"m.receipt","content":{"$m)" +
           std::to_string(salt) +
           R"(_69":{"m.read":{"@user2:zanth.test":{"ts":1700000100000}}}}}]},"unread_notifications":{"notification_count":3}})";
}

// Members are initialised in declaration order, so the texts must stay above the objects parsed
// from them. The constructor hands out the address of root, so a Fixture must stay where it was
// built.
struct Fixture {
    BenchRoot root;
    std::string text = section(0);
    std::string other = section(1);
    boost::json::object parsed = boost::json::parse(text).as_object();
    boost::json::object otherParsed = boost::json::parse(other).as_object();
    MessengerSyncEvents batch;
    MessengerSyncEvents otherBatch;

    Fixture() {
        setMessengerRoot(&root);
        batch = parseEvents(kRoomId, parsed, SyncSectionKind::joined);
        otherBatch = parseEvents(kRoomId, otherParsed, SyncSectionKind::joined);
    }
    // Each call makes an empty room and puts it in place of the one stored under the id, so a run
    // does not inherit the events or read views of the run before.
    RoomPtr joinedRoom() {
        auto room = std::make_shared<Room>(Room::Init{kRoomId, std::nullopt, 0, Membership::join});
        // value() gives a copy of the map; only assigning it back changes the property.
        auto all = root.rooms.value();
        all.insert(kRoomId, room);
        root.rooms = all;
        return room;
    }
};

Fixture& fixture() {
    // Built on the first call, which the benchmarks make before their timed loops, and shared by
    // them all.
    static Fixture f;
    return f;
}

void BM_BoostJsonParse(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(boost::json::parse(f.text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_BoostJsonParse)->Unit(benchmark::kMicrosecond);

// The input is already a JSON object, so the time leaves out reading the text, which
// BM_BoostJsonParse measures.
void BM_ParseEvents(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseEvents(kRoomId, f.parsed, SyncSectionKind::joined));
}
BENCHMARK(BM_ParseEvents)->Unit(benchmark::kMicrosecond);

// A new room takes the batch, as the first sync of a room does.
void BM_ComposeSyncEventsIntoANewRoom(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // The room is built and destroyed inside the loop, so both are part of the measured time.
        Room room(Room::Init{kRoomId, std::nullopt, 0, Membership::join});
        room.composeSyncEvents(f.batch);
        benchmark::DoNotOptimize(room.initialEvents().size());
    }
}
BENCHMARK(BM_ComposeSyncEventsIntoANewRoom)->Unit(benchmark::kMicrosecond);

// One room takes two alternating batches, as it does over later syncs; `views` says whether a
// room-list tile reads its views. The counter is the views evaluated per batch.
void BM_ComposeSyncEventsIntoALiveRoom(benchmark::State& state) {
    Fixture& f = fixture();
    const RoomPtr room = f.joinedRoom();
    // The first batch goes in before the clock starts, so the loop measures only later syncs.
    room->composeSyncEvents(f.batch);
    if (state.range(0)) {
        (void)room->title();
        (void)room->badge();
        (void)room->lastDisplayedEvent();
        (void)room->humanizedLastMessageDate();
        (void)room->typingText();
        (void)room->isPinned();
        (void)room->isMuted();
        (void)room->lastEventOutgoingStatus();
    }
    // Taken after the reads above, so their own evaluations are not counted.
    const std::int64_t before = Room::viewEvaluations();
    bool flip = false;
    for (auto _ : state) {
        // flip turns true first, so the loop starts with otherBatch after the setup's batch, and
        // no batch is applied twice in a row.
        room->composeSyncEvents((flip = !flip) ? f.otherBatch : f.batch);
    }
    state.counters["views_per_batch"] = benchmark::Counter(
        static_cast<double>(Room::viewEvaluations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ComposeSyncEventsIntoALiveRoom)->Arg(0)->Arg(1)->ArgName("tile")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("zanth.*=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The fixture is a static and is destroyed after main returns, so the pointer to its root is
    // cleared while that root still exists.
    setMessengerRoot(nullptr);
    return 0;
}
