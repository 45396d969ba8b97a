// A scroll frame of employee rows at 1280x720, drawn offscreen.
//   BM_UserRowsScrollFrame/1000/0 and /10000/0: the list scrolls on by about a row and a half and
//   the window is drawn, once per iteration (goal: under 16.7 ms; 10,000 rows within 1.2x of 1,000).
//   BM_UserRowsScrollFrame/1000/1: the same with a focus ring shown on about one row a screen.
//   BM_FocusRingAttach/0 and /1: a widget made and deleted, bare and with its focus ring attached;
//   the difference is what each tile built pays for its ring.
// After the run lines give the ratios: 10,000 rows over 1,000, and a frame with what the focus ring
// adds (the ringed rows' frame plus the attaching of the tiles built in it) over a frame without it
// (the plain frame less that attaching) (goal: within 1.10).

#include "widget_bench_main.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <map>

namespace {

// As many rows as asked; each row's employee is made from its number when it is shown.
class CountModel : public QAbstractListModel {
public:
    explicit CountModel(int count) : m_count(count) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    int m_count;
};

zanth::ZanthUser benchUser(int row) {
    static const QStringList surnames = {QStringLiteral("Петрова"), QStringLiteral("Иванов"),
                                         QStringLiteral("Сидоренко"), QStringLiteral("Кузнецова")};
    static const QStringList names = {QStringLiteral("Анна"), QStringLiteral("Олег"), QStringLiteral("Мария"),
                                      QStringLiteral("Дмитрий"), QStringLiteral("Елена")};
    zanth::ZanthUser user(QStringLiteral("user-%1").arg(row));
    user.surname = surnames[row % surnames.size()] + QString::number(row);
    user.name = names[row % names.size()];
    user.role = QStringLiteral("Ведущий специалист");
    user.department =
        zanth::Department{QStringLiteral("d"), QStringLiteral("Отдел сопровождения %1").arg(row % 40)};
    return user;
}

void BM_UserRowsScrollFrame(benchmark::State& state) {
    zanth::KitContext kit;
    const bool ringed = state.range(1) != 0;
    long long built = 0;
    CountModel model(static_cast<int>(state.range(0)));
    QWidget window;
    window.resize(1280, 720);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new zanth::VirtualList;
    layout->addWidget(list);
    list->setEstimatedRowHeight(83);
    list->setWidgetRows(
        [](QWidget* parent) {
            auto* holder = new QWidget(parent);
            auto* l = new QVBoxLayout(holder);
            l->setContentsMargins(0, 0, 0, 0);
            return holder;
        },
        [&kit, &built, ringed](QWidget* holder, int row) {
            // Kit elements are rebuilt, not updated: the holder gets the new row's tile.
            QLayout* l = holder->layout();
            while (QLayoutItem* item = l->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            QWidget* tile = zanth::ZanthListTile::user(kit, benchUser(row), [] {});
            ++built;
            // About one row of a screen shows the ring, as the row with the keyboard's focus would.
            if (ringed && row % 8 == 0) {
                for (auto* surface : tile->findChildren<zanth::InkSurface*>())
                    if (surface->isInteractive())
                        zanth::FocusRing::setForced(surface, true);
            }
            l->addWidget(tile);
        });
    list->setModel(&model);
    window.show();
    QCoreApplication::processEvents();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = list->verticalScrollBar();
    // Warm up one screen so the first frames do not pay for the first rows.
    {
        QPainter painter(&frame);
        window.render(&painter);
    }
    built = 0;
    for (auto _ : state) {
        const int next = bar->value() + 127;
        bar->setValue(next > bar->maximum() ? 0 : next);
        QPainter painter(&frame);
        window.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
    state.counters["ringed"] = ringed ? 1 : 0;
    state.counters["widgets"] = list->createdWidgetCount();
    state.counters["built"] = benchmark::Counter(
        double(built) / double(std::max<benchmark::IterationCount>(1, state.iterations())));
}
BENCHMARK(BM_UserRowsScrollFrame)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_FocusRingAttach(benchmark::State& state) {
    const bool attach = state.range(0) != 0;
    QWidget parent;
    for (auto _ : state) {
        auto* w = new QWidget(&parent);
        if (attach)
            zanth::FocusRing::attach(w);
        delete w;
    }
    state.counters["attach"] = attach ? 1 : 0;
}
BENCHMARK(BM_FocusRingAttach)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Prints what the console shows and keeps each run's time per iteration (in ms).
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0)
                continue;
            const double ms = run.GetAdjustedRealTime() *
                              benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                              benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.counters.count("rows")) {
                const auto rows = static_cast<long long>(run.counters.at("rows").value);
                const bool ringed = run.counters.at("ringed").value != 0;
                frame[{rows, ringed}] = ms;
                if (!ringed && rows == 1000)
                    builtPerFrame = run.counters.at("built").value;
            } else if (run.counters.count("attach")) {
                made[run.counters.at("attach").value != 0] = ms;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::pair<long long, bool>, double> frame;
    std::map<bool, double> made;
    double builtPerFrame = 0;
};

} // namespace

int main(int argc, char** argv) {
    KeepingReporter reporter;
    const int status = bench::runWidgetBenchmarks(argc, argv, &reporter);
    auto& f = reporter.frame;
    if (f.count({1000, false}) && f.count({10000, false}) && f[{1000, false}] > 0)
        std::printf("10000 rows / 1000 rows: %.2f (goal: at most 1.20)\n",
                    f[{10000, false}] / f[{1000, false}]);
    if (f.count({1000, false}) && f.count({1000, true}) && reporter.made.size() == 2) {
        // The plain frame attaches a ring to every tile it builds: without the ring it would not.
        const double attaching =
            std::max(0.0, reporter.made[true] - reporter.made[false]) * reporter.builtPerFrame;
        const double without = f[{1000, false}] - attaching;
        if (without > 0)
            std::printf(
                "attaching: %.4f ms for %.1f tiles a frame; frame with the ring / without: %.3f (goal: at "
                "most 1.10)\n",
                attaching, reporter.builtPerFrame, f[{1000, true}] / without);
    }
    return status;
}
