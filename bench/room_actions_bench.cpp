// Acting on messages of a long open room: a reaction toggled on one of 10,000 loaded events
// (half of them in the lower list) must show within a frame (16.7 ms); a poll's 30,000 votes
// turned into the results page's voters, beside Boost.JSON's parse of that reply alone.

#include "zanth_messenger/models/messenger_root.h"
#include "zanth_messenger/models/polls.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/services/messenger_reply_types.h"
#include "zanth_messenger/stores/poll_result_state_local.h"
#include "zanth_messenger/stores/room_history_state.h"
#include "zanth_messenger/utils/reactions_helpers.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include "ratio_reporter.h"

using namespace zanth;
using namespace zanth::messenger;

namespace {

// The one room id shared by the messages, the room update, the history and the votes; BenchRoot
// finds its room by comparing with it.
const QString kRoomId = QStringLiteral("!bench:zanth.test");
// Split in half by the toggle benchmark: 0 to 4999 come with the room, 5000 to 9999 arrive
// afterwards. Its two fixed picks, 1234 and 8766, need one event in each half.
constexpr int kEvents = 10000;
constexpr int kVotes = 30000;

class BenchRoot final : public MessengerRoot {
public:
    RoomPtr room;
    QString currentUserId() const override { return QStringLiteral("@me:zanth.test"); }
    QString serverId() const override { return QStringLiteral("zanth.test"); }
    QString favoriteRoomId() const override { return QStringLiteral("!me_favourites:zanth.test"); }
    // Null for another id, and also until the fixture has assigned the room.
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

// A message with a few reactions of others and one of ours.
Event message(int i) {
    // The ❤ group has no "my" id, so a first toggle of ❤ starts from a reaction that is not ours;
    // the 👍 group is the one we already take part in.
    boost::json::array chunk{
        boost::json::object{{"type", "m.reaction"}, {"key", "👍"}, {"count", 3}, {"my", "$r" + std::to_string(i)}},
        boost::json::object{{"type", "m.reaction"}, {"key", "❤"}, {"count", 1}}};
    // Boost.JSON reads a braced list as an object when its elements are all pairs that start with
    // a string, which is what makes the nested braces here objects. Timestamps rise by a minute
    // per index, so index order is also time order.
    boost::json::object json{
        {"type", "m.room.message"},
        {"event_id", "$e" + std::to_string(i)},
        {"sender", "@user" + std::to_string(i % 10) + ":zanth.test"},
        {"origin_server_ts", 1700000000000LL + std::int64_t(i) * 60000},
        {"content", {{"msgtype", "m.text"}, {"body", "Сообщение " + std::to_string(i)}}},
        {"unsigned", {{"m.relations", {{"m.annotation", {{"chunk", chunk}}}}}}}};
    return Event::fromMatrixEvent(json, kRoomId);
}

// Registers the root by address, so the fixture has to live as long as anything may ask for it.
// The root is in place before the messages and the room are built, and the room is stored in it
// last.
struct Fixture {
    BenchRoot root;
    Fixture() {
        setMessengerRoot(&root);
        RoomUpdate update;
        update.roomId = kRoomId;
        update.syncEvents.roomId = kRoomId;
        for (int i = 0; i < kEvents / 2; ++i)
            update.syncEvents.messages << message(i);
        root.room = Room::fromRoomUpdate(update);
    }
};

Fixture& fixture() {
    // Built on first use and kept: the library calls a benchmark function several times while it
    // looks for an iteration count, and the 5,000 messages are not made again for each call.
    static Fixture f;
    return f;
}

// What a tap on a reaction does before anything is sent: the toggle, and the message shown with it.
void BM_ToggleReactionInLongTimeline(benchmark::State& state) {
    Fixture& f = fixture();
    // The history gets its room from the fixture and a notification canceller that finishes at
    // once, so no outside service is needed.
    RoomHistoryState::Collaborators c;
    c.room = [&f] { return f.root.room; };
    c.cancelNotification = [](int) -> QCoro::Task<void> { co_return; };
    RoomHistoryState history(kRoomId, std::move(c));
    // The older half from the room's cache, the newer half as live events below it.
    auto initializing = history.initialize(std::nullopt);
    // Message 5000 is appended by hand and 5001 to 9999 follow as one sync batch, which with the
    // 5,000 of the room makes 10,000.
    history.appendEvent(message(kEvents / 2), RoomHistoryState::Direction::forwards);
    MessengerSyncEvents live;
    live.roomId = kRoomId;
    for (int i = kEvents / 2 + 1; i < kEvents; ++i)
        live.messages << message(i);
    history.handleSyncEvents(live);
    // Checks the setup before timing. After SkipWithError the timed loop does not run, so a
    // half-loaded history gives an error and not a flattering time.
    if (history.knownEvents().size() != kEvents)
        state.SkipWithError("every event must be loaded");
    if (history.events().isEmpty() || history.newestEvents().isEmpty())
        state.SkipWithError("both lists must hold events");
    int next = 0;
    for (auto _ : state) {
        // Alternately an event of the centre list and one of the lower list.
        const int i = (next++ % 2 == 0) ? 1234 : kEvents - 1234;
        // The event is read back from the history on each pass and not kept from before, so the
        // toggle works on what the history holds now. Dereferencing relies on both picks being
        // loaded, which the count above stands for.
        const Event event = *history.getEventById("$e" + QString::number(i));
        const ReactionGroups toggled = toggleReactions(event.reactions(), QStringLiteral("❤"));
        history.replaceReactionsInPlace(event.copyWith(std::nullopt, toggled));
        benchmark::DoNotOptimize(history.events().size() + history.newestEvents().size());
    }
    // A constant, not a measurement: it prints the frame budget beside the time, which is in
    // milliseconds too.
    state.counters["frame_ms"] = 16.7;
}
BENCHMARK(BM_ToggleReactionInLongTimeline)->Unit(benchmark::kMillisecond);

std::string votesReply() {
    boost::json::array chunk;
    for (int i = 0; i < kVotes; ++i) {
        // Every third vote is for "a" and the others for "b"; every fifth adds "c". Vote 0 gives a
        // and c, vote 1 gives b, vote 5 gives b and c. Over 30,000 votes that is 10,000 a, 20,000
        // b and 6,000 c.
        boost::json::array answers{std::string(i % 3 == 0 ? "a" : "b")};
        if (i % 5 == 0)
            answers.push_back("c");
        // Each vote has its own sender, so no two are by the same voter. The "$poll" it relates to
        // has to stay equal to the eventId set in poll().
        chunk.push_back(boost::json::object{
            {"type", "poll.response"},
            {"event_id", "$v" + std::to_string(i)},
            {"room_id", kRoomId.toStdString()},
            {"sender", "@user" + std::to_string(i) + ":zanth.test"},
            {"origin_server_ts", 1700000000000LL + i},
            {"content",
             {{"m.relates_to", {{"rel_type", "m.vote"}, {"event_id", "$poll"}}}, {"poll.response", {{"answers", answers}}}}},
            {"unsigned", {{"age", 1000}}}});
    }
    return boost::json::serialize(boost::json::object{{"chunk", std::move(chunk)}});
}

const std::string& reply() {
    // Serialized once and reused, so the benchmarks parse the very same text.
    static const std::string text = votesReply();
    return text;
}

MessagePoll poll() {
    MessagePoll p;
    p.eventId = QStringLiteral("$poll");
    p.question = QStringLiteral("Куда поедем?");
    // The ids must match the answers in votesReply(), and the numbers keep the proportion of its
    // votes, 10 to 20 to 6. Two selections are allowed because a vote there names up to two
    // answers.
    p.answers = {{"a", "Море", 10}, {"b", "Горы", 20}, {"c", "Дача", 6}};
    p.maxSelections = 2;
    return p;
}

// The baseline of the printed ratio. Its loop starts with the same parse as BM_VotesReplyToVoters,
// so what that one takes beyond it is the cost of events and voters.
void BM_ParseVotesReplyAlone(benchmark::State& state) {
    for (auto _ : state) {
        boost::json::value parsed = boost::json::parse(reply());
        benchmark::DoNotOptimize(parsed.as_object().size());
    }
}
BENCHMARK(BM_ParseVotesReplyAlone)->Unit(benchmark::kMillisecond);

void BM_VotesReplyToVoters(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        boost::json::value parsed = boost::json::parse(reply());
        RelationsEventsResponse page = RelationsEventsResponse::fromJson(std::move(parsed.as_object()));
        // A new state for each pass, so votes are not merged into those of the pass before.
        PollResultStateLocal results(poll(), f.root.room, {});
        results.handleEvents(page.chunk);
        const qsizetype voters = results.voters().size();
        // A lower bound, not an equality: the 30,000 votes carry 36,000 answers, and a vote may
        // name two.
        if (voters < kVotes)
            state.SkipWithError("every vote must give an entry");
        benchmark::DoNotOptimize(voters);
    }
}
BENCHMARK(BM_VotesReplyToVoters)->Unit(benchmark::kMillisecond);

// The two halves of the above, to see where the time goes.
void BM_VotesReplyToEvents(benchmark::State& state) {
    // The parse is inside the loop here, so take BM_ParseVotesReplyAlone off this time to see the
    // conversion to events by itself.
    for (auto _ : state) {
        boost::json::value parsed = boost::json::parse(reply());
        RelationsEventsResponse page = RelationsEventsResponse::fromJson(std::move(parsed.as_object()));
        benchmark::DoNotOptimize(page.chunk.size());
    }
}
BENCHMARK(BM_VotesReplyToEvents)->Unit(benchmark::kMillisecond);

void BM_EventsToVoters(benchmark::State& state) {
    Fixture& f = fixture();
    // Parsed and converted once, outside the timing; the page is const and serves all passes.
    boost::json::value parsed = boost::json::parse(reply());
    const RelationsEventsResponse page = RelationsEventsResponse::fromJson(parsed.as_object());
    for (auto _ : state) {
        PollResultStateLocal results(poll(), f.root.room, {});
        results.handleEvents(page.chunk);
        benchmark::DoNotOptimize(results.voters().size());
    }
}
BENCHMARK(BM_EventsToVoters)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.*=false"));
    benchmark::Initialize(&argc, argv);
    // Both names must be spelled as the registered functions, or no ratio is printed. Both
    // benchmarks report milliseconds, which the division depends on.
    bench::RatioReporter reporter("BM_ParseVotesReplyAlone", "BM_VotesReplyToVoters",
                                  "30,000 votes to voters / their parse alone");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    // The root lives in a function static that is destroyed after main returns, so the global
    // pointer is cleared while the object still exists.
    setMessengerRoot(nullptr);
    return 0;
}
