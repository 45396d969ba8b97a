// The event page, offscreen at 1280x720:
//   BM_EventPageBuildAndPaint: a pooled event with a description of 20 kB built, laid out and
//   painted once (goal: under 100 ms);
//   BM_EventPageLikeRedraw: a like's new count and heart redrawn on the action row alone
//   (goal: under 16.7 ms, one frame).
// On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "widget_bench_main.h"
#include "zanth_activities/pages/activity_page.h"
#include "zanth_activities/stores/activities_state.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>

#include <string>

using namespace zanth;
using namespace zanth::activities;

namespace {

// Whole paragraphs are added until the size reaches the request, so the text overshoots by less
// than one paragraph and no UTF-8 character is cut. The size counts bytes, and a Cyrillic letter
// takes two. Zero gives an empty text.
std::string description(std::size_t bytes) {
    std::string text;
    int paragraph = 0;
    while (text.size() < bytes)
        text += "Абзац " + std::to_string(++paragraph) +
                ": собираемся вместе, приходите с коллегами и друзьями, регистрация на портале.\n\n";
    return text;
}

// The id 7 is the one open() asks for, and the summary's 12 likes with no like of one's own are
// the state from which BM_EventPageLikeRedraw starts to toggle.
BaseCmsActivity event(std::size_t bytes) {
    boost::json::array tags{"спорт", "йога", "здоровье"};
    boost::json::array files;
    for (int i = 0; i < 3; ++i)
        files.push_back(boost::json::object{{"id", 9150 + i}, {"filename", "Программа " + std::to_string(i) + ".pdf"}});
    return BaseCmsActivity::fromJson(boost::json::object{
        {"id", 7},
        {"title", "Турнир по волейболу"},
        {"section", "Корпоративный спорт"},
        {"type", "events"},
        {"tags", tags},
        {"publishDate", "2026-03-05T09:00:00.000Z"},
        {"eventDate",
         boost::json::object{{"startDateEvent", "2026-04-01T15:00:00.000Z"},
                             {"endDateEvent", "2026-04-01T17:00:00.000Z"},
                             {"recurrenceRule", "FREQ=WEEKLY;INTERVAL=1;UNTIL=20260501T000000Z"}}},
        {"additionalAttributes",
         boost::json::object{{"space", "Спортзал, 2 этаж"},
                             {"content", description(bytes)},
                             {"coordinator", "Орлова Н."},
                             {"address", "ул. Ленина, 1"},
                             {"attachments", files}}},
        {"summary", boost::json::object{{"likesCount", 12}, {"viewsCount", 40}, {"isLiked", false}, {"isViewed", true}}}});
}

// Handling events can queue more of them, such as layout requests, hence several passes. They only
// run what is pending and don't wait for anything slower.
void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Pages keep pointers into this object, to the kit directly and to the store through a lambda that
// captures this, so it must stay in place and outlive each page opened from it.
struct Fixture {
    KitContext kit;
    ActivitiesState store{ActivitiesState::RepositoryLookup{}};
    Fixture() {
        kit.setOptimizedGraphics(true);
        // The lookup above is empty, so the event enters through the handler for a loaded list:
        // one event with at least 20,480 bytes of description.
        store.handleLoadActivitiesResponse(ListLoadResult<BaseCmsActivity>::success({event(20 * 1024)}));
    }
    // The page has no parent, so the caller owns it and must delete it before the fixture ends.
    ActivityPage* open() {
        ActivityPageContext context;
        context.kit = &kit;
        context.store.activities = [this] { return &store; };
        auto* page = new ActivityPage(std::move(context), 7);
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(1280, 720);
        page->show();
        // The action row appears only once events have run, so its presence marks the page as
        // built. After five seconds the wait ends and the page is returned as it is.
        QDeadlineTimer deadline(5000);
        while (!page->findChild<QWidget*>(QStringLiteral("ActivityPage__actions")) && !deadline.hasExpired())
            QCoreApplication::processEvents();
        settle();
        return page;
    }
};

void BM_EventPageBuildAndPaint(benchmark::State& state) {
    Fixture f;
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The timed part covers construction, the wait for the action row, settling and one paint.
        ActivityPage* page = f.open();
        QPainter painter(&frame);
        page->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
        // Teardown is kept out of the time, and events it leaves queued are run here so that they
        // don't fall into the next build.
        state.PauseTiming();
        delete page;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EventPageBuildAndPaint)->Unit(benchmark::kMillisecond);

void BM_EventPageLikeRedraw(benchmark::State& state) {
    Fixture f;
    ActivityPage* page = f.open();
    QWidget* row = page->findChild<QWidget*>(QStringLiteral("ActivityPage__actions"));
    LikeStateLocal* like = page->state().activityState()->likeState();
    QImage frame(row ? row->size() : QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    bool liked = false;
    for (auto _ : state) {
        // The flag flips on each pass, so both values always change: 13 and liked first, then 12
        // and not liked. A Qt property set to the value it already holds notifies nobody, and
        // there would be nothing to redraw.
        liked = !liked;
        like->bindableIsLiked().setValue(liked);
        like->bindableCount().setValue(liked ? 13 : 12);
        // Updates queued by the two changes are handled before the row is drawn, and their cost
        // belongs to the measured redraw.
        QCoreApplication::processEvents();
        QPainter painter(&frame);
        row->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    delete page;
}
BENCHMARK(BM_EventPageLikeRedraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv, nullptr); }
