// The points programme's wallet history:
//   BM_WalletParse/1000: a page of 1,000 operations parsed by Boost.JSON alone (the baseline);
//   BM_WalletApply/1000: the same page parsed, read into operations and applied by the wallet store,
//   repeats dropped and the days' headers made (goal: within 3 times the parse);
//   BM_WalletScrollFrame/100 and /1000: the history page over that many operations scrolls on by
//   about two rows and is drawn, once per iteration (goals: under 16.7 ms, 1000 within 1.2 times 100).
// After the run two lines give the ratios. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_motivation/pages/motivation_detail_pages.h"
#include "zanth_motivation/stores/motivation_state.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <memory>

using namespace zanth;
using namespace zanth::motivation;

namespace {

// Rows step back three hours from 18:00 local time on 20 May 2026, about eight to a day: rows 0 to
// 6 fall on the 20th, from 18:00 down to 00:00, and row 7 at 21:00 on the 19th. A page of 1000
// thus spans some 125 days.
std::string historyPage(int count) {
    boost::json::array history;
    const QDateTime start(QDate(2026, 5, 20), QTime(18, 0));
    for (int i = 0; i < count; ++i) {
        // Every sixth row is a write-off, i = 5, 11, 17 and so on: 16 of 100 rows, 166 of 1000.
        const bool spent = i % 6 == 5;
        boost::json::object o{{"id", i + 1},
                              {"historyType", spent ? "WRITE_OFF" : "ADDED"},
                              {"date", start.addSecs(-qint64(i) * 3 * 3600).toUTC().toString(Qt::ISODate).toStdString()},
                              {"award", 10 + i % 90},
                              {"title", "Пробежать 5 км, задание " + std::to_string(i)}};
        // Write-offs alone carry an order, so the page mixes flat rows with nested ones.
        if (spent)
            o["order"] = boost::json::object{{"id", 9000 + i},
                                             {"product", boost::json::object{{"id", 1 + i % 14}, {"name", "Кружка «Плюшка»"},
                                                                             {"price", 150}, {"isUnavailable", false}}},
                                             {"orderHistories", boost::json::array{boost::json::object{{"id", i}, {"status", "NEW"}}}}};
        history.push_back(std::move(o));
    }
    // The total equals the rows sent; the statistics are fixed figures, not sums of the rows.
    boost::json::object envelope{{"success", true},
                                 {"total", count},
                                 {"data", boost::json::object{{"statistics", boost::json::object{{"incomeAmount", 5000},
                                                                                                 {"spendingAmount", -1500}}},
                                                              {"history", std::move(history)}}}};
    return boost::json::serialize(envelope);
}

void BM_WalletParse(benchmark::State& state) {
    const std::string body = historyPage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Freeing the tree at the end of the iteration is timed too, as in BM_WalletApply, so the
        // ratio compares like with like.
        boost::json::value parsed = boost::json::parse(body);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_WalletParse)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_WalletApply(benchmark::State& state) {
    const std::string body = historyPage(static_cast<int>(state.range(0)));
    MotivationWalletState wallet({});
    for (auto _ : state) {
        const boost::json::value parsed = boost::json::parse(body);
        // A reference into parsed, which must stay alive until the page has been read.
        const boost::json::object& data = parsed.at("data").as_object();
        // Ids 1 to 1000 come back in each iteration, so the store is emptied first; otherwise they
        // would meet the rows of the iteration before as repeats.
        wallet.reset();
        wallet.applyPage(MotivationWalletHistory::fromJson(data), parsed.at("total").as_int64());
        benchmark::DoNotOptimize(wallet.transactions().size());
    }
    // Read after the last iteration, so the report shows how many rows the store really holds.
    state.counters["rows"] = double(wallet.transactions().size());
}
BENCHMARK(BM_WalletApply)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_WalletScrollFrame(benchmark::State& state) {
    // The context keeps plain pointers to kit and module. Both are declared before the page and so
    // are destroyed after it.
    KitContext kit;
    kit.setOptimizedGraphics(true);
    MotivationState module({});
    module.initialize();
    MotivationPagesContext context;
    context.kit = &kit;
    context.state = &module;
    std::unique_ptr<QWidget> page(makeWalletPage(context));
    page->resize(1280, 720);
    page->show();
    // Handles the events that showing the page posted, before the operations arrive. A second
    // round after applyPage lets the list take them in before anything is measured.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const boost::json::value parsed = boost::json::parse(historyPage(static_cast<int>(state.range(0))));
    // The page goes straight into the store that the widget shows, so no service takes part in the
    // figures.
    module.walletState()->applyPage(MotivationWalletHistory::fromJson(parsed.at("data").as_object()),
                                    parsed.at("total").as_int64());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Found by object name, so a new name in the page has to be matched here.
    auto* list = page->findChild<VirtualList*>(QStringLiteral("MotivationWalletList"));
    QImage frame(page->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = list->verticalScrollBar();
    {
        // One untimed drawing keeps first-time costs out of the loop. The block ends this painter
        // before the loop opens its own, since an image takes one active painter at a time.
        QPainter painter(&frame);
        page->render(&painter);
    }
    for (auto _ : state) {
        // Short of the end: the end asks for the next page.
        const int next = bar->value() + 150;
        // With a maximum of 5000, a bar at 4600 moves to 4750, while one at 4650 would reach 4800
        // and goes back to 0. A maximum of 350 or less keeps the bar at 0, so nothing would
        // scroll.
        bar->setValue(next >= bar->maximum() - 200 ? 0 : next);
        QPainter painter(&frame);
        page->render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
    // Shows that the list had room to scroll and how it grows between the two sizes.
    state.counters["range"] = bar->maximum();
}
BENCHMARK(BM_WalletScrollFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

// The names must match the registered ones with their argument, such as /100, for the reporter to
// pair the results.
int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_WalletScrollFrame/100", "BM_WalletScrollFrame/1000",
                                  "scroll frame, 1000 operations over 100 (goal: within 1.2)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    // The ratios need finished measurements, so they are printed after the run.
    reporter.printRatio("BM_WalletParse/1000", "BM_WalletApply/1000",
                        "1000 operations applied over their parse (goal: within 3)");
    // The code was taken before the ratios were printed, so a missed goal does not change it.
    return code;
}
