// The ads board, drawn offscreen at 1280x720, and the reading of a search reply:
//   BM_BillboardsScrollFrame/100 and /1000: the board's grid over that many ads scrolls on by about
//   a row and the page is drawn, once per iteration (goal: 1000 within 1.2 times 100, both under
//   16.7 ms);
//   BM_BillboardsReplyParse/10: the Boost.JSON parse of a 10-ad page alone;
//   BM_BillboardsReplyIntoStore/10: the same page parsed, read into ads and appended to the board's
//   list as a page reply is (goal: within 3 times the parse alone);
//   BM_BillboardsReplyRead/10: the parse and the reading into ads without the store.
// After the run lines give both ratios. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_billboards/models/billboard.h"
#include "zanth_billboards/pages/billboards_main_page.h"
#include "zanth_billboards/stores/billboards_state.h"
#include "zanth_billboards/ui/billboards_grid.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/virtual_list.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <memory>
#include <string>

using namespace zanth;
using namespace zanth::billboards;

namespace {

// A search page of `count` ads with an author, a category, a city and two photos, one the cover.
std::string replyText(int count, int firstId = 1) {
    boost::json::array ads;
    for (int i = 0; i < count; ++i) {
        boost::json::object ad{
            {"id", firstId + i},
            {"title", "Горный велосипед №" + std::to_string(i)},
            {"description", "Велосипед, рама M, 21 скорость. Недавно прошёл обслуживание."},
            {"category", boost::json::object{{"id", 1 + i % 12}, {"categoryLevel", 1}, {"name", "Спорт и отдых"}}},
            {"city", boost::json::object{{"id", 1 + i % 40}, {"regionCode", "77"}, {"cityName", "Москва"}}},
            {"offerType", i % 3 == 0 ? "ACCEPT" : "GIVE"},
            {"status", "ACTIVE"},
            {"created", "2025-06-" + std::to_string(10 + i % 18) + "T09:" + std::to_string(10 + i % 50) + ":00.000Z"},
            {"coverId", 9000 + 2 * i},
            {"author", boost::json::object{{"guid", "e-" + std::to_string(i % 30)},
                                           {"userPrincipalName", "emp" + std::to_string(i % 30) + "@go.lumo.test"},
                                           {"firstName", "Иван"}, {"lastName", "Гусев"}, {"mobilePhone", "79163000100"}}},
            {"billboardFiles", boost::json::array{
                                   boost::json::object{{"id", 9000 + 2 * i}, {"filename", "a.png"}, {"fileType", "png"},
                                                       {"size", 48211}, {"objType", "billboard"}, {"objId", 1 + i}},
                                   boost::json::object{{"id", 9001 + 2 * i}, {"filename", "b.png"}, {"fileType", "png"},
                                                       {"size", 51200}, {"objType", "billboard"}, {"objId", 1 + i}}}},
        };
        ads.push_back(std::move(ad));
    }
    boost::json::object reply{{"success", true}, {"errors", boost::json::array()}, {"page", 0}, {"total", count},
                              {"limit", 10}, {"data", std::move(ads)}};
    return boost::json::serialize(reply);
}

QList<BillboardPtr> readReply(const std::string& text) {
    const boost::json::value parsed = boost::json::parse(text);
    return BillboardsResponse::fromJson(&parsed).data;
}

void BM_BillboardsScrollFrame(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    BillboardsState store({});
    BillboardsPagesContext context;
    context.kit = &kit;
    context.board = &store;
    BillboardsMainPage page(context);
    page.resize(1280, 720);
    page.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const int count = static_cast<int>(state.range(0));
    const QList<BillboardPtr> ads = readReply(replyText(count));
    store.setTotalCount(count);
    store.bindableBillboards().setValue(ads);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = page.grid()->list()->verticalScrollBar();
    {
        QPainter painter(&frame);
        page.render(&painter);
    }
    for (auto _ : state) {
        const int next = bar->value() + 150;
        bar->setValue(next > bar->maximum() ? 0 : next);
        QPainter painter(&frame);
        page.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["ads"] = static_cast<double>(store.billboards().size());
    state.counters["range"] = bar->maximum();
}
BENCHMARK(BM_BillboardsScrollFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BillboardsReplyParse(benchmark::State& state) {
    const std::string text = replyText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        boost::json::value parsed = boost::json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_BillboardsReplyParse)->Arg(10)->Unit(benchmark::kMicrosecond);

// The parse and the reading into ads, without the store: what the store's own part costs.
void BM_BillboardsReplyRead(benchmark::State& state) {
    const std::string text = replyText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QList<BillboardPtr> ads = readReply(text);
        benchmark::DoNotOptimize(ads.size());
    }
}
BENCHMARK(BM_BillboardsReplyRead)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_BillboardsReplyIntoStore(benchmark::State& state) {
    const std::string text = replyText(static_cast<int>(state.range(0)));
    BillboardsState store({});
    const QList<BillboardPtr> held = readReply(replyText(20, 1000));
    for (auto _ : state) {
        state.PauseTiming();
        store.bindableBillboards().setValue(held);
        state.ResumeTiming();
        QList<BillboardPtr> list = store.billboards();
        list.append(readReply(text));
        store.bindableBillboards().setValue(list);
        benchmark::DoNotOptimize(store.billboards().size());
    }
}
BENCHMARK(BM_BillboardsReplyIntoStore)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_BillboardsScrollFrame/100", "BM_BillboardsScrollFrame/1000",
                                  "scroll frame, 1000 ads over 100 (goal: within 1.2)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    reporter.printRatio("BM_BillboardsReplyParse/10", "BM_BillboardsReplyIntoStore/10",
                        "a 10-ad page into the store over its parse alone (goal: within 3)");
    return code;
}
