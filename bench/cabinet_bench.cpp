// The absence analytics, drawn offscreen at 1280x720:
//   BM_CabinetScrollFrame/100 and /1000: the list of that many absent employees scrolls on by about
//   two rows and the page is drawn, once per iteration (goal: 1000 within 1.2 times 100, both under
//   16.7 ms);
//   BM_CabinetChartToggle: the chart collapsed or expanded and the page drawn (goal: under 16.7 ms).
// After the run a line gives the ratio. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_profile/cabinet/pages/analyze_page.h"
#include "zanth_profile/cabinet/stores/boss_analyze_state_local.h"
#include "zanth_common/ui/components/date_input_state_local.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

using namespace zanth;
using namespace zanth::profile;

namespace {

// Everything follows from the index, so runs are comparable. For i = 5 the position is
// "Контролёр", the status ill, the absence begins on 6 December 2026 and ends on 6 January 2027.
QList<ZanthUser> absentOnes(int count) {
    static const char* const positions[] = {"Кассир", "Контролёр", "Ведущий специалист", "Аналитик обращений"};
    static const AbsenceStatus statuses[] = {AbsenceStatus::vacation, AbsenceStatus::ill, AbsenceStatus::workTrip,
                                             AbsenceStatus::restDay};
    QList<ZanthUser> users;
    for (int i = 0; i < count; ++i) {
        ZanthUser user(QStringLiteral("guid-%1").arg(i));
        user.upn = QStringLiteral("emp%1@go.lumo.test").arg(i);
        user.surname = QStringLiteral("Сотрудникова");
        user.name = QStringLiteral("Мария");
        user.patronymic = QStringLiteral("Ивановна %1").arg(i);
        user.role = QString::fromUtf8(positions[i % 4]);
        Department unit;
        unit.name = QStringLiteral("Единый сервисный центр");
        user.department = unit;
        user.absenceStatus = statuses[i % 4];
        // The day stays between 1 and 20, so each absence begins inside the December range that
        // Analytics sets.
        user.absenceBeginDate = QDateTime(QDate(2026, 12, 1 + i % 20), QTime(0, 0));
        // Every third employee, from i = 0 on, has no end date, so rows with an open absence are
        // drawn as well.
        if (i % 3)
            user.absenceEndDate = QDateTime(QDate(2027, 1, 1 + i % 25), QTime(0, 0));
        users << user;
    }
    return users;
}

// Builds the page, fills its store and draws it once, so that a benchmark's loop starts from a
// settled, already painted page.
struct Analytics {
    explicit Analytics(int count) {
        kit.setOptimizedGraphics(true);
        CabinetPagesContext context;
        context.kit = &kit;
        context.departmentName = [] { return QStringLiteral("Департамент ИТ"); };
        page = std::make_unique<AnalyzePage>(context);
        page->resize(1280, 720);
        page->show();
        QCoreApplication::processEvents();
        BossAnalyzeStateLocal& store = page->state();
        // Without a repository the range loads nothing: the list and counts are put in place.
        store.range().fromState()->saveDate(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        store.range().toState()->saveDate(QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
        AbsenceStats stats;
        // The counts agree with each other: for 100 absent employees the staff is 140, of whom 40
        // are working.
        stats.staffCount = count + 40;
        stats.workingCount = 40;
        stats.vacationsCount = count / 4;
        stats.illCount = count / 4;
        stats.workTripCount = count / 4;
        // The last group takes what the integer divisions leave over, so the four always add up to
        // count: 100 gives four times 25, while 10 would give 2, 2, 2 and 4.
        stats.restDayCount = count - 3 * (count / 4);
        store.bindableStats().setValue(stats);
        store.subordinates().setItems(absentOnes(count));
        // The total equals the number of rows put in, so the list is complete as far as the store
        // can tell.
        store.bindableTotalSubordinates().setValue(count);
        // Several turns are given because handling one event can post others, such as a layout
        // request after the rows change.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // The image must exist before draw() can open a painter on it, and it takes its size from
        // the page once that is resized.
        frame = QImage(page->size(), QImage::Format_ARGB32_Premultiplied);
        draw();
    }
    // The painter ends when the function returns, so callers may read the frame afterwards. The
    // same image is painted over each time, which keeps its allocation out of the measured loops.
    void draw() {
        QPainter painter(&frame);
        page->render(&painter);
    }

    // The page's context holds a pointer to the kit. Members are destroyed in reverse order, so
    // the kit must stay declared before the page to outlive it.
    KitContext kit;
    std::unique_ptr<AnalyzePage> page;
    QImage frame;
};

void BM_CabinetScrollFrame(benchmark::State& state) {
    Analytics analytics(static_cast<int>(state.range(0)));
    QScrollBar* bar = analytics.page->list()->verticalScrollBar();
    for (auto _ : state) {
        // Past the end the list jumps back to the top. With a maximum of 1000 the values go 150,
        // 300 and so on to 900, then 0, as 1050 would be too far.
        const int next = bar->value() + 150;
        bar->setValue(next > bar->maximum() ? 0 : next);
        analytics.draw();
        benchmark::DoNotOptimize(analytics.frame.constBits());
    }
    // Read once after the loop, these counters show what was measured: the rows in the model, the
    // scroll range and how many rows the list had built at the end.
    state.counters["rows"] = analytics.page->rows()->rowCount();
    state.counters["range"] = bar->maximum();
    state.counters["built"] = static_cast<double>(analytics.page->list()->builtRows().size());
}
// Each Arg adds its value to the benchmark's name, which gives the /100 and /1000 that main passes
// to the reporter.
BENCHMARK(BM_CabinetScrollFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Each iteration flips the chart's state, so the mean covers collapsing and expanding alike. The
// event turn is timed too, as layout work posted by the toggle runs there.
void BM_CabinetChartToggle(benchmark::State& state) {
    Analytics analytics(100);
    for (auto _ : state) {
        analytics.page->state().togglePieChart();
        QCoreApplication::processEvents();
        analytics.draw();
        benchmark::DoNotOptimize(analytics.frame.constBits());
    }
}
// Reported in microseconds, so the goal of 16.7 ms reads as 16,700.
BENCHMARK(BM_CabinetChartToggle)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_CabinetScrollFrame/100", "BM_CabinetScrollFrame/1000",
                                  "scroll frame, 1000 absent employees over 100 (goal: within 1.2)");
    // The benchmarks must run before printRatio, which has no times to compare until then. Their
    // result becomes the exit code.
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
