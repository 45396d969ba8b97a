// The claims lists, drawn offscreen at 1280x720, and the reading of a list reply:
//   BM_ClaimsScrollFrame/50 and /500: the service desk's list over that many claims scrolls on by
//   about a card and the page is drawn, once per iteration (goal: 500 within 1.2 times 50).
//   BM_ClaimsReplyParse/500: the Boost.JSON parse of a 500-claim reply alone;
//   BM_ClaimsReplyIntoStore/500: the same reply parsed, read into claims and added to the store,
//   every tab's list following (goal: within 4 times the parse alone).
// After the run lines give both ratios. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_claims/models/claims_responses.h"
#include "zanth_claims/pages/claims_page.h"
#include "zanth_claims/pages/claims_pages_context.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QImage>
#include "zanth_common/ui/primitives/virtual_list.h"
#include <QPainter>
#include <QScrollBar>

#include <memory>
#include <string>

using namespace zanth;
using namespace zanth::claims;

namespace {

// A list reply of `count` claims of the service desk's kinds across its statuses, with the texts,
// a comment and a file as the service sends them.
std::string replyText(int count) {
    static const char* const statuses[] = {"NEW", "IN_WORK", "CLOSED", "CHECK", "COMPLETED", "REJECTED"};
    static const char* const types[] = {"WORKPLACE", "BRIGHTDESK", "TELEPHONY", "VDI", "OFFICE_EQUIPMENT"};
    boost::json::array claims;
    for (int i = 0; i < count; ++i) {
        const std::string day = std::to_string(10 + i % 18);
        boost::json::object claim{
            {"id", 1000 + i},
            {"created", "2024-06-" + day + "T09:00:00.000Z"},
            {"statusUpdated", "2024-06-" + day + "T12:00:00.000Z"},
            {"vspName", "Отделение №" + std::to_string(i % 40)},
            {"description", "Не включается второй монитор после переезда, заявка " + std::to_string(i)},
            {"status", statuses[i % 6]},
            {"claimType", types[i % 5]},
            {"wasReturnInWork", i % 3},
            {"zetra_incident_id", i % 2 ? boost::json::value("INC0" + std::to_string(452100 + i)) : nullptr},
            {"fileInfo", boost::json::array{boost::json::object{{"id", 5500 + i}, {"filename", "monitor.jpg"},
                                                                  {"fileType", "jpg"}, {"size", 48211},
                                                                  {"objType", "REQUEST"}, {"objId", 1000 + i},
                                                                  {"fileStatus", "ACTIVE"}}}},
            {"comments", boost::json::array{boost::json::object{{"id", 90000 + i}, {"status", "NEW"},
                                                                  {"text", "Выезд инженера завтра с 10 до 12"},
                                                                  {"author", "Служба 8888"},
                                                                  {"itemDate", "2024-06-" + day + "T12:00:00.000Z"}}}},
        };
        claims.push_back(std::move(claim));
    }
    boost::json::object reply{{"success", true}, {"errors", boost::json::array()}, {"total", count},
                              {"data", std::move(claims)}};
    return boost::json::serialize(reply);
}

QList<ClaimPtr> readReply(const std::string& text) {
    return FetchClaimsResponse::fromJson(boost::json::parse(text).as_object()).data;
}

ClaimsState::Collaborators offline() { return {}; }

void BM_ClaimsScrollFrame(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    ClaimsState store(offline());
    ClaimsPagesContext context;
    context.kit = &kit;
    context.state = &store;
    ClaimsPage page(context, ClaimsEntryType::request8888);
    page.resize(1280, 720);
    page.show();
    const int count = static_cast<int>(state.range(0));
    QCoreApplication::processEvents();
    // The page's start initialised the offline store; its next refresh opens the entry's tabs.
    { auto refreshing = store.refresh(); }
    store.addClaims(readReply(replyText(count)));
    // As after the first page: the list shows, not its loading cards.
    store.tabContext(ClaimFilterType::all).setTotal(count);
    store.tabContext(ClaimFilterType::all).setFirstLoaded(true);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QScrollBar* bar = page.list()->verticalScrollBar();
    bench::renderScrollFrames(state, page, bar);
    state.counters["claims"] = static_cast<double>(store.claimsOf(ClaimFilterType::all).size());
    // Shown as a list: the scroll range is the cards' height less the window's.
    state.counters["range"] = page.list()->isVisible() ? bar->maximum() : 0;
}
BENCHMARK(BM_ClaimsScrollFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_ClaimsReplyParse(benchmark::State& state) {
    const std::string text = replyText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        boost::json::value parsed = boost::json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_ClaimsReplyParse)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_ClaimsReplyIntoStore(benchmark::State& state) {
    const std::string text = replyText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<ClaimsState>(offline());
        state.ResumeTiming();
        store->addClaims(readReply(text));
        benchmark::DoNotOptimize(store->claimsOf(ClaimFilterType::all).size());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClaimsReplyIntoStore)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_ClaimsScrollFrame/50", "BM_ClaimsScrollFrame/500",
                                  "scroll frame, 500 claims over 50 (goal: within 1.2)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    reporter.printRatio("BM_ClaimsReplyParse/500", "BM_ClaimsReplyIntoStore/500",
                        "a 500-claim reply into the store over its parse alone (goal: within 4)");
    return code;
}
