// The idea list, drawn offscreen at 1280x720, and the reading of a list reply:
//   BM_IdeasScrollFrame/100 and /1000: the "Все идеи" tab over that many ideas scrolls on by about
//   a card and the page is drawn, once per iteration (goal: 1000 within 1.2 times 100, both under
//   16.7 ms);
//   BM_IdeasReplyParse/100: the Boost.JSON parse of a 100-idea reply alone;
//   BM_IdeasReplyIntoList/100: the same reply parsed, read into ideas and handed to the list as a page
//   reply is: repeats replaced by id, the list sorted (goal: within 3 times the parse alone).
// After the run lines give both ratios. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_ideas/models/idea.h"
#include "zanth_ideas/pages/your_ideas_filtered_page.h"
#include "zanth_ideas/stores/your_ideas_state.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <memory>
#include <string>

using namespace zanth;
using namespace zanth::ideas;

namespace {

// A list reply of `count` ideas across the statuses, with histories, an author, a region, a file
// and a category, as the service sends them.
std::string replyText(int count) {
    static const char* const stages[] = {"REVIEW", "IN_WORK", "REJECTED", "VERIFICATION", "COMPLETED", "BACK_TO_WORK"};
    boost::json::array ideas;
    for (int i = 0; i < count; ++i) {
        const std::string day = std::to_string(10 + i % 18);
        boost::json::object idea{
            {"id", 1 + i},
            {"dCreatedDate", "2025-06-" + day + "T09:" + std::to_string(10 + i % 50) + ":00.000Z"},
            {"sName", "Электронная очередь в отделении №" + std::to_string(i)},
            {"sDescription", "Клиенты ждут меньше, сотрудники видят очередь заранее"},
            {"sExpected", "Сокращение времени ожидания"},
            {"author", boost::json::object{{"guid", "e-" + std::to_string(i % 30)},
                                           {"userPrincipalName", "emp" + std::to_string(i % 30) + "@go.lumo.test"},
                                           {"firstName", "Иван"}, {"lastName", "Гусев"}}},
            {"region", boost::json::object{{"id", "77"}, {"sShortName", "МСК"}, {"sName", "Москва"}}},
            {"status", "IN_WORK"},
            {"effectType", "QUALITY"},
            {"progress", boost::json::array{
                             boost::json::object{{"date", "2025-06-" + day + "T10:00:00.000Z"}, {"status", "REVIEW"},
                                                 {"title", "Идея принята на рассмотрение"}},
                             boost::json::object{{"date", "2025-06-" + day + "T12:00:00.000Z"}, {"status", stages[i % 6]},
                                                 {"title", "Этап"}}}},
            {"filesInfo", boost::json::array{boost::json::object{{"id", 5500 + i}, {"filename", "plan.png"},
                                                                 {"fileType", "png"}, {"size", 48211},
                                                                 {"objType", "idea"}, {"objId", 1 + i},
                                                                 {"fileStatus", "PERMANENT"}}}},
            {"category", boost::json::object{{"id", 6}, {"level", 2}, {"order", 1}, {"parentId", 1}, {"sName", "Отделения"}}},
            {"likesCount", i % 40},
            {"viewsCount", 100 + i},
        };
        ideas.push_back(std::move(idea));
    }
    boost::json::object reply{{"success", true}, {"errors", boost::json::array()}, {"page", 0}, {"total", count},
                              {"limit", count}, {"data", std::move(ideas)}};
    return boost::json::serialize(reply);
}

QList<IdeaPtr> readReply(const std::string& text) {
    const boost::json::value parsed = boost::json::parse(text);
    return YourIdeasListResponse::fromJson(&parsed).data;
}

YourIdeasState::Collaborators offline() { return {}; }

void BM_IdeasScrollFrame(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    YourIdeasState store(offline());
    YourIdeasPagesContext context;
    context.kit = &kit;
    context.state = &store;
    YourIdeasFilteredPage page(context);
    page.resize(1280, 720);
    page.show();
    const int count = static_cast<int>(state.range(0));
    store.filteredState().handleIdeas(readReply(replyText(count)));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = page.list()->verticalScrollBar();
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
    state.counters["ideas"] = static_cast<double>(store.filteredState().ideas().size());
    state.counters["range"] = page.list()->isVisible() ? bar->maximum() : 0;
}
BENCHMARK(BM_IdeasScrollFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_IdeasReplyParse(benchmark::State& state) {
    const std::string text = replyText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        boost::json::value parsed = boost::json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_IdeasReplyParse)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_IdeasReplyIntoList(benchmark::State& state) {
    const std::string text = replyText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<YourIdeasState>(offline());
        state.ResumeTiming();
        store->filteredState().handleIdeas(readReply(text));
        benchmark::DoNotOptimize(store->filteredState().ideas().size());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IdeasReplyIntoList)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_IdeasScrollFrame/100", "BM_IdeasScrollFrame/1000",
                                  "scroll frame, 1000 ideas over 100 (goal: within 1.2)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    reporter.printRatio("BM_IdeasReplyParse/100", "BM_IdeasReplyIntoList/100",
                        "a 100-idea reply into the list over its parse alone (goal: within 3)");
    return code;
}
