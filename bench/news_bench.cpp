// The news feed, drawn offscreen at 1280x720, and the merging of a page:
//   BM_NewsScrollFrame/100 and /1000: the feed over that many cards scrolls on by about half a card
//   and the page is drawn, once per iteration (goal: 1000 within 1.2 times 100, both under 16.7 ms);
//   BM_NewsPageParse/10: the Boost.JSON parse of a 10-item reply alone; BM_NewsPageRead/10: the parse and
//   the reading into news items, without the merge;
//   BM_NewsPageIntoList/10: the same reply parsed, read into news and merged into a feed of 1,000 held
//   items as a next page is: held ids replaced in place, the rest appended (goal: under 1 ms, a
//   sixteenth of a frame, while the feed scrolls on). Its ratio to the parse is printed, not a goal:
//   the parse only builds the reply's tree, and reading its items into the feed's records (texts as
//   Qt's strings, the dates, each item's observable summary) costs over three times that alone.
//   BM_NewsDetailBuildPaint: the page of one item with a 5,000-character body and six pictures built
//   and drawn once (goal: under 100 ms); BM_NewsDetailPlainText: the same body as one plain label built
//   and drawn, beside it.
// After the run lines give the ratios. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_news/pages/news_item_detail.h"
#include "zanth_news/pages/news_page.h"
#include "zanth_news/stores/news_item_state.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_news/stores/news_state.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <memory>
#include <string>

using namespace zanth;
using namespace zanth::news;

namespace {

// A reply of `count` news from `first` on, as the content service sends them.
std::string replyText(int first, int count, int total) {
    boost::json::array news;
    for (int i = first; i < first + count; ++i) {
        news.push_back(boost::json::object{
            {"id", i},
            {"title", "Новость о жизни компании и её сотрудников №" + std::to_string(i)},
            {"section", "ГО"},
            {"isPinned", i % 50 == 0},
            {"isImportant", i % 7 == 0},
            {"tags", boost::json::array{"офис", "итоги"}},
            {"readingTime", 3},
            {"status", i % 97 == 0 ? "DRAFT" : "PUBLISH"},
            {"additionalAttributes", boost::json::object{{"content", "## Заголовок\n\nТекст новости со **ссылкой** [сюда](https://portal.lumo.test)."},
                                                        {"attachments", boost::json::array()}}},
            {"createAt", "2026-03-01T09:00:00.000Z"},
            {"publishDate", "2026-03-01T10:00:00.000Z"},
            {"canHaveComments", true},
            {"summary", boost::json::object{{"objId", std::to_string(i)}, {"objType", "news"}, {"likesCount", i % 40},
                                            {"viewsCount", 100 + i}, {"isViewed", i % 3 == 0}, {"isLiked", false},
                                            {"isFavourite", false}}},
        });
    }
    return boost::json::serialize(boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"page", 0},
                                                      {"total", total}, {"limit", count}, {"data", std::move(news)}});
}

ListLoadResult<CmsNews> readReply(const std::string& text) {
    const boost::json::value parsed = boost::json::parse(text);
    const CmsNewsResponse reply = CmsNewsResponse::fromJson(&parsed);
    return ListLoadResult<CmsNews>::success(reply.data, reply.total);
}

std::unique_ptr<NewsState> offlineStore() {
    auto store = std::make_unique<NewsState>(NewsState::Collaborators{});
    (void)store->setCurrentFilter(newsSectionFilter(QStringLiteral("ГО")));
    return store;
}

void BM_NewsScrollFrame(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    std::unique_ptr<NewsState> store = offlineStore();
    NewsPagesContext context;
    context.kit = &kit;
    context.news = store.get();
    context.cards.kit = &kit;
    NewsPage page(context);
    page.resize(1280, 720);
    page.show();
    const int count = static_cast<int>(state.range(0));
    store->handleLoadNewsResponse(readReply(replyText(1, count, count)), true);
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
    state.counters["cards"] = static_cast<double>(store->filteredNews().size());
    state.counters["range"] = bar->maximum();
}
BENCHMARK(BM_NewsScrollFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_NewsPageParse(benchmark::State& state) {
    const std::string text = replyText(995, static_cast<int>(state.range(0)), 2000);
    for (auto _ : state) {
        boost::json::value parsed = boost::json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_NewsPageParse)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_NewsPageRead(benchmark::State& state) {
    const std::string text = replyText(995, static_cast<int>(state.range(0)), 2000);
    for (auto _ : state) {
        ListLoadResult<CmsNews> page = readReply(text);
        benchmark::DoNotOptimize(page.items->size());
    }
}
BENCHMARK(BM_NewsPageRead)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_NewsPageIntoList(benchmark::State& state) {
    const std::string held = replyText(1, 1000, 2000);
    // Half of the page holds ids already held: those replace, the rest append.
    const std::string text = replyText(995, static_cast<int>(state.range(0)), 2000);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<NewsState> store = offlineStore();
        store->handleLoadNewsResponse(readReply(held), true);
        state.ResumeTiming();
        store->handleLoadNewsResponse(readReply(text));
        benchmark::DoNotOptimize(store->filteredNews().size());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewsPageIntoList)->Arg(10)->Unit(benchmark::kMicrosecond);

// A body of 5,000 characters in paragraphs and headings with six pictures among them.
QString longBody() {
    QString body;
    int picture = 0;
    while (body.size() < 5000) {
        body += QStringLiteral("## Раздел\n\nКоллеги, делимся **важной** новостью о работе офиса и планах на квартал. ");
        body += QStringLiteral("Подробности на [портале](https://portal.lumo.test/news) и в правилах.\n\n");
        if (picture < 6)
            body += QStringLiteral("![](https://cms.lumo.test/pictures/%1.png)\n\n").arg(picture++);
    }
    return body.left(5000);
}

CmsNews longItem() {
    boost::json::object json{
        {"id", 501},
        {"title", "Итоги квартала и планы на следующий"},
        {"section", "ГО"},
        {"status", "PUBLISH"},
        {"tags", boost::json::array{"офис", "итоги", "планы"}},
        {"readingTime", 6},
        {"canBeShared", true},
        {"canHaveComments", true},
        {"publishDate", "2026-03-01T10:00:00.000Z"},
        {"additionalAttributes", boost::json::object{{"content", longBody().toStdString()}, {"attachments", boost::json::array()}}},
    };
    return CmsNews::fromJson(json);
}

void BM_NewsDetailBuildPaint(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    NewsItemState item(NewsItemState::Collaborators{});
    (void)item.setCurrentNews(longItem());
    NewsDetailServices services;
    services.cards.kit = &kit;
    services.item = &item;
    QImage frame(QSize(1280, 720), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        NewsItemDetail page(services, 501, std::nullopt);
        page.resize(1280, 720);
        QPainter painter(&frame);
        page.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_NewsDetailBuildPaint)->Unit(benchmark::kMillisecond);

void BM_NewsDetailPlainText(benchmark::State& state) {
    KitContext kit;
    const QString body = longBody();
    QImage frame(QSize(1280, 720), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        TextView view(body, kit.theme().text(TextRole::bodyLarge));
        view.setSoftWrap(true);
        view.resize(1232, 720);
        QPainter painter(&frame);
        view.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_NewsDetailPlainText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_NewsScrollFrame/100", "BM_NewsScrollFrame/1000",
                                  "scroll frame, 1000 cards over 100 (goal: within 1.2)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    reporter.printRatio("BM_NewsPageParse/10", "BM_NewsPageIntoList/10",
                        "a 10-item page merged into 1,000 held over its parse alone (no goal: see the header)");
    reporter.printRatio("BM_NewsPageParse/10", "BM_NewsPageRead/10", "the page read over its parse alone");
    reporter.printRatio("BM_NewsDetailPlainText", "BM_NewsDetailBuildPaint",
                        "the item's page built and drawn over its body as one plain label (goal: the page under 100 ms)");
    return code;
}
