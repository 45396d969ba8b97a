// The call hook runs on every 1 s poll over each joined room's timeline: parseCallEvents over a
// 500-room sync reply with one current call, side by side with Boost.JSON's parse of that reply.
#include <ostream>

#include "ratio_reporter.h"

#include "zanth_messenger/voip/voip.h"
#include "zanth_messenger/voip/voip_service.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QCoreApplication>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

namespace {

using namespace zanth::messenger::voip;
namespace bj = boost::json;

// With the one call event added to room 0, the reply holds 500 * 10 + 1 = 5001 events.
constexpr int kRooms = 500;
constexpr int kEventsPerRoom = 10;

// Builds the reply as a JSON tree and returns it as text, so the parse benchmark starts from bytes
// as a real poll would.
std::string syncReplyText() {
    bj::object join;
    for (int room = 0; room < kRooms; ++room) {
        bj::array events;
        for (int i = 0; i < kEventsPerRoom; ++i) {
            events.push_back(bj::object{
                {"type", "m.room.message"},
                {"sender", "@pavel.kuznetsov_rf.lumo.test:lumo.test"},
                {"event_id", "$r" + std::to_string(room) + "e" + std::to_string(i)},
                {"origin_server_ts", 1767225600000 + i},
                {"content", bj::object{{"msgtype", "m.text"}, {"body", "Добрый день, коллеги! Сообщение " + std::to_string(i)}}},
                {"unsigned", bj::object{{"age", 1200}}}});
        }
        // Room 0 alone gets an eleventh event, placed after its ten messages. The other 499 rooms
        // hold plain messages, so most of the dispatch time goes on events that have nothing to do
        // with a call.
        if (room == 0) {
            events.push_back(bj::object{{"type", "m.call.candidates"},
                                        {"sender", "@pavel.kuznetsov_rf.lumo.test:lumo.test"},
                                        {"event_id", "$call1"},
                                        {"origin_server_ts", 1767225600000},
                                        {"content", bj::parse(R"({"call_id": "cid1", "party_id": "PAVEL-PC", "version": "1",
                                            "candidates": [{"candidate": "candidate:1 1 udp 2122260223 10.0.0.2 50000 typ host",
                                                            "sdpMid": "0", "sdpMLineIndex": 0}]})")}});
        }
        // The array is moved out here, which is fine because each pass of the room loop declares a
        // new one.
        join["!room" + std::to_string(room) + ":lumo.test"] =
            bj::object{{"timeline", bj::object{{"events", std::move(events)}, {"limited", false}}}};
    }
    return bj::serialize(bj::object{{"next_batch", "s100"}, {"rooms", bj::object{{"join", std::move(join)}}}});
}

// The text is built on the first call and kept until exit, so both benchmarks work from the same
// bytes and the reference stays valid.
const std::string& replyText() {
    static const std::string text = syncReplyText();
    return text;
}

void BM_BoostJsonParse(benchmark::State& state) {
    for (auto _ : state) {
        // The tree is also destroyed inside the loop, so each iteration pays for freeing it as
        // well as for building it.
        bj::value parsed = bj::parse(replyText());
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_BoostJsonParse)->Unit(benchmark::kMicrosecond);

void BM_ParseCallEvents(benchmark::State& state) {
    // Parsed once before the loop, so the timings below cover the dispatch alone.
    const bj::value reply = bj::parse(replyText());
    VoipPlugin plugin(QStringLiteral("@ivan.petrov_go.lumo.test:lumo.test"), QStringLiteral("IVAN-PC"), VoipLinks{});
    // Must equal the call_id in room 0's candidates event, or that event would no longer belong to
    // the current call.
    plugin.voip().setCurrentCallId(QStringLiteral("cid1"));
    // Refers into reply, which has to outlive the loop.
    const bj::object& join = reply.at("rooms").at("join").as_object();
    for (auto _ : state) {
        // One iteration covers all 500 rooms, so its time compares directly with one parse of the
        // whole reply.
        for (const auto& room : join)
            dispatchCallEvents(plugin.voip(), room.value().at("timeline").at("events").as_array());
    }
}
BENCHMARK(BM_ParseCallEvents)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Set before any benchmark runs, to keep log output from these categories out of the timings.
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.*=false"));
    benchmark::Initialize(&argc, argv);
    // The first two strings repeat the registered benchmark names, so renaming a function means
    // changing them too.
    bench::RatioReporter reporter("BM_BoostJsonParse", "BM_ParseCallEvents", "parseCallEvents over the parse");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
