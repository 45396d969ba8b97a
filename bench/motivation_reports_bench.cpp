// The points programme's reports and task page:
//   BM_ReportsScrollFrame/50 and /500: "Мои задания" over that many reports scrolls on by about two
//   rows and is drawn, once per iteration (goals: under 16.7 ms, 500 within 1.2 times 50);
//   BM_TaskPageFirstPaint: the task page built, handed its task and drawn once (goal: under 100 ms),
//   beside BM_FramedColumnFirstPaint, the task's content of the same elements in the page's frame (its
//   bar, scrolling column and action button) built alone (goal: the page within 1.5 times), and
//   BM_BareColumnFirstPaint, the content without the frame. The page over the bare content is printed,
//   not a goal: the frame's bar, scroll bar and button with their shadows draw more than the content
//   does, so that ratio measures the frame, not what the page adds to it.
// After the run two lines give the ratios. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_motivation/pages/motivation_detail_pages.h"
#include "zanth_motivation/stores/motivation_state.h"
#include "zanth_motivation/ui/motivation_elements.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

using namespace zanth;
using namespace zanth::motivation;

namespace {

MotivationTask benchTask() {
    MotivationTask task;
    task.id = 101;
    task.campaignId = 1;
    task.title = QStringLiteral("Пробежать 5 км");
    task.category = QStringLiteral("SPORT");
    task.description = QStringLiteral("Пробегите 5 км в любом парке и пришлите фото трека.");
    task.reward = 50;
    task.terms = QStringLiteral("Фото трека с дистанцией и датой");
    task.complexity = MotivationTaskComplexity::medium;
    return task;
}

QList<MotivationTaskExecution> reports(int count) {
    QList<MotivationTaskExecution> out;
    const MotivationTask task = benchTask();
    for (int i = 0; i < count; ++i) {
        MotivationTaskExecution e;
        e.id = 1000 + i;
        e.status = static_cast<MotivationTaskExecutionStatus>(1 + i % 8);
        e.task = task;
        e.task->title = QStringLiteral("Задание %1").arg(i);
        e.createdAt = QDateTime(QDate(2026, 5, 20), QTime(12, 0)).addDays(-i);
        out.append(e);
    }
    return out;
}

void BM_ReportsScrollFrame(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    MotivationState module({});
    module.initialize();
    MotivationPagesContext context;
    context.kit = &kit;
    context.state = &module;
    std::unique_ptr<QWidget> page(makeTaskExecutionsPage(context));
    page->resize(1280, 720);
    page->show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    module.profileState()->taskExecutionsState().bindableTaskExecutions().setValue(
        reports(static_cast<int>(state.range(0))));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    auto* list = page->findChild<VirtualList*>();
    QImage frame(page->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = list->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + 150;
        bar->setValue(next >= bar->maximum() - 200 ? 0 : next);
        QPainter painter(&frame);
        page->render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["range"] = bar->maximum();
}
BENCHMARK(BM_ReportsScrollFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_TaskPageFirstPaint(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    MotivationState module({});
    module.initialize();
    MotivationPagesContext context;
    context.kit = &kit;
    context.state = &module;
    QImage frame(QSize(1280, 720), QImage::Format_ARGB32_Premultiplied);
    const MotivationTask task = benchTask();
    for (auto _ : state) {
        std::unique_ptr<QWidget> page(makeTaskPage(context, task.id, std::nullopt));
        page->resize(frame.size());
        // The answer of the service, as a repository that has it at once would give it.
        module.taskState()->setTask(task);
        module.taskState()->setLoading(false);
        QPainter painter(&frame);
        page->render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_TaskPageFirstPaint)->Unit(benchmark::kMicrosecond);

// The task's content of the same elements as the page's, without its store.
void addContent(KitContext& kit, const MotivationTask& task, QVBoxLayout* layout, QWidget* parent) {
    layout->addWidget(motivationText(kit, task.title, TextRole::titleMedium, parent));
    layout->addWidget(descriptionItem(kit, QStringLiteral("Описание"), *task.description, parent));
    layout->addWidget(descriptionItem(kit, QStringLiteral("Категория"), QStringLiteral("Спорт"), parent));
    layout->addWidget(descriptionItem(kit, QStringLiteral("Вознаграждение"), QString(), parent,
                                      rewardBadge(kit, task.reward, 16, false, nullptr)));
    layout->addWidget(descriptionItem(kit, QStringLiteral("Сложность"), QStringLiteral("★★★"), parent));
    layout->addWidget(descriptionItem(kit, QStringLiteral("Критерии выполнения"), *task.terms, parent));
    layout->addStretch();
}

// A page of the task's content built by `build` and drawn once, per iteration.
template <typename Build> void firstPaints(benchmark::State& state, Build build) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    QImage frame(QSize(1280, 720), QImage::Format_ARGB32_Premultiplied);
    const MotivationTask task = benchTask();
    for (auto _ : state) {
        QWidget page;
        build(kit, task, page);
        page.resize(frame.size());
        QPainter painter(&frame);
        page.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_BareColumnFirstPaint(benchmark::State& state) {
    firstPaints(state, [](KitContext& kit, const MotivationTask& task, QWidget& page) {
        addContent(kit, task, new QVBoxLayout(&page), &page);
    });
}
BENCHMARK(BM_BareColumnFirstPaint)->Unit(benchmark::kMicrosecond);

void BM_FramedColumnFirstPaint(benchmark::State& state) {
    // The page's frame as the page builds it: a bar titled by the task, the scrolling column and the
    // action button under it.
    firstPaints(state, [](KitContext& kit, const MotivationTask& task, QWidget& page) {
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        ZanthAppBar::Settings bar;
        bar.title = task.title;
        bar.titleMaxLines = 2;
        layout->addWidget(new ZanthAppBar(kit, bar, &page));
        QVBoxLayout* column = nullptr;
        QWidget* area = scrollingColumn(&page, &column);
        layout->addWidget(area, 1);
        addContent(kit, task, column, column->parentWidget());
        auto* bottom = new QVBoxLayout();
        bottom->setContentsMargins(24, 8, 24, 16);
        ZanthActionButton::Settings button;
        button.text = QStringLiteral("Подтвердить выполнение");
        button.onTap = [] {};
        bottom->addWidget(new ZanthActionButton(kit, button, &page));
        layout->addLayout(bottom);
    });
}
BENCHMARK(BM_FramedColumnFirstPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_ReportsScrollFrame/50", "BM_ReportsScrollFrame/500",
                                  "scroll frame, 500 reports over 50 (goal: within 1.2)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    reporter.printRatio("BM_FramedColumnFirstPaint", "BM_TaskPageFirstPaint",
                        "task page's first paint over its content in its frame (goal: within 1.5)");
    reporter.printRatio("BM_BareColumnFirstPaint", "BM_TaskPageFirstPaint",
                        "task page's first paint over its content alone (no goal: the frame draws more)");
    return code;
}
