// A go to a deep location against showing the same screen directly, at 1280x720 offscreen.
//   BM_GoDeepLocation: the router matches the location among its 211 routes, runs the redirects,
//   builds the pages of the location inside the desktop shell and the window is drawn.
//   BM_ShowDirectly: the same placeholder screen put into the same shell and drawn.
// Goal: the go within 1.5 times the direct show and under 100 ms. After the run a line gives the
// ratio of the two.

#include "widget_bench_main.h"
#include "zanth_common/router/main_router.h"
#include "zanth_common/router/placeholder_page.h"
#include "zanth_common/router/router_view.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_core/shell/left_column_messenger_wrap.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <map>

using namespace zanth;

namespace {

// Two deep locations on different branches, so that each go builds every page anew.
const QString kDeep[] = {
    QStringLiteral("/services/self-services/request-8888/details/5/comment-edit?mode=edit"),
    QStringLiteral("/home/profile/settings/notices-settings/messenger")};
const QString kNames[] = {QStringLiteral("request_8888_comment_edit_page"),
                          QStringLiteral("notices_settings")};

RedirectFacts signedIn() {
    const auto yes = [] { return true; };
    return {yes, yes, yes, [] { return false; }, [] { return false; }, yes};
}

void paint(QWidget& window, QImage& frame) {
    QPainter painter(&frame);
    window.render(&painter);
}

void BM_GoDeepLocation(benchmark::State& state) {
    KitContext kit;
    RedirectState redirects(signedIn());
    auto router = buildMainRouter(redirects);
    GlobalDispatchingObserver rootObserver;
    DispatchingObserver workspaceObserver;
    RouterView view(*router, kit);
    view.setObservers(&rootObserver, &workspaceObserver);
    view.setShellBuilder(
        [&kit](QWidget* navigator) -> QWidget* { return new LeftColumnMessengerWrap(kit, navigator, {}); });
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1280, 720);
    view.show();
    router->start(QStringLiteral("/messenger"));
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    int turn = 0;
    for (auto _ : state) {
        router->go(kDeep[turn % 2]);
        paint(view, frame);
        ++turn;
    }
    if (view.visiblePage()->name() != kNames[(turn - 1) % 2])
        state.SkipWithError("the go did not reach its page");
    state.counters["kind"] = 1;
}

void BM_ShowDirectly(benchmark::State& state) {
    KitContext kit;
    auto* holder = new QWidget;
    LeftColumnMessengerWrap shell(kit, holder, {});
    shell.setAttribute(Qt::WA_DontShowOnScreen);
    shell.resize(1280, 720);
    shell.show();
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    QWidget* shown = nullptr;
    int turn = 0;
    for (auto _ : state) {
        delete shown;
        shown = new PlaceholderPage(kit, kNames[turn % 2], {}, holder);
        shown->setGeometry(holder->rect());
        shown->show();
        paint(shell, frame);
        ++turn;
    }
    state.counters["kind"] = 2;
}

BENCHMARK(BM_GoDeepLocation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowDirectly)->Unit(benchmark::kMillisecond);

class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                byKind[static_cast<int>(run.counters.at("kind").value)] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<int, double> byKind;
};

} // namespace

int main(int argc, char** argv) {
    // The router's line per location would swamp the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.router.info=false"));
    KeepingReporter reporter;
    const int status = bench::runWidgetBenchmarks(argc, argv, &reporter);
    if (reporter.byKind.count(1) && reporter.byKind.count(2) && reporter.byKind[2] > 0)
        std::printf("go / direct: %.2f (goal: at most 1.50, and the go under 100 ms)\n",
                    reporter.byKind[1] / reporter.byKind[2]);
    return status;
}
