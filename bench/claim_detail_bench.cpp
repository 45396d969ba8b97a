// A service-desk claim's page, drawn offscreen at 1280x720:
//   BM_ClaimThreadFrame/10 and /250: the claim's thread of that many messages opened, scrolled on
//   and drawn, once per iteration (goal: a frame under 16.7 ms, and 250 within 1.5 times 10);
//   BM_ClaimDetailFirstPaint/250: the page built for a held claim of a 250-message thread and drawn
//   once, its thread closed as it opens (goal: under 100 ms).
// After the run a line gives the thread's ratio. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_claims/comments/ui/zanth_steppers_claim_comment.h"
#include "zanth_claims/pages/claims_pages_context.h"
#include "zanth_claims/pages/detail/claim_detail_page.h"
#include "zanth_claims/pages/detail/claim_detail_sections.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

using namespace zanth;
using namespace zanth::claims;

namespace {

// A thread of the employee's and the service's messages in turn, some long, some with photos.
QList<ClaimComment> thread(int count) {
    QList<ClaimComment> comments;
    for (int i = 0; i < count; ++i) {
        ClaimComment c;
        c.id = 9000 + i;
        c.itsMine = i % 2 == 0;
        c.status = c.itsMine ? ClaimCommentStatus::registered : ClaimCommentStatus::inWork;
        c.author = c.itsMine ? QStringLiteral("Иван Петров") : QStringLiteral("Служба 8888");
        c.text = QStringLiteral("Монитор подключён, но изображения нет; проверили кабель и второй порт. ").repeated(1 + i % 4);
        c.itemDate = QDateTime(QDate(2024, 6, 1 + i % 28), QTime(9, i % 60));
        if (i % 5 == 0) {
            StorageFile file;
            file.id = 5500 + i;
            file.filename = QStringLiteral("photo.jpg");
            c.fileInfo = {file};
        }
        comments << c;
    }
    return comments;
}

void BM_ClaimThreadFrame(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* steps = new ZanthSteppersClaimComment(
        kit, claimCommentSteps(kit.theme(), thread(static_cast<int>(state.range(0))), {}, QString()));
    area.setWidget(steps);
    area.resize(1280, 720);
    area.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    bench::renderScrollFrames(state, area, area.verticalScrollBar());
    state.counters["height"] = steps->height();
    state.counters["layouts"] = steps->layoutCount();
}
BENCHMARK(BM_ClaimThreadFrame)->Arg(10)->Arg(250)->Unit(benchmark::kMicrosecond);

void BM_ClaimDetailFirstPaint(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    ClaimsState store(ClaimsState::Collaborators{});
    auto claim = std::make_shared<Request8888Claim>();
    claim->id = 42;
    claim->claimType = ClaimType::workplace8888;
    claim->status = ClaimStatus::completed;
    claim->description = QStringLiteral("Не включается второй монитор после переезда");
    claim->created = QDateTime(QDate(2024, 6, 20), QTime(9, 0));
    claim->comments = thread(static_cast<int>(state.range(0)));
    store.setCurrentClaim(claim);
    ClaimsPagesContext context;
    context.kit = &kit;
    context.state = &store;
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        ClaimDetailPage page(context, 42, claim, QStringLiteral("all"));
        page.resize(1280, 720);
        page.rebuildNow();
        QPainter painter(&frame);
        page.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(BM_ClaimDetailFirstPaint)->Arg(250)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_ClaimThreadFrame/10", "BM_ClaimThreadFrame/250",
                                  "thread frame, 250 messages over 10 (goal: within 1.5)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
