// A scroll frame of employee rows at 1280x720, drawn offscreen.
//   BM_UserRowsScrollFrame/1000 and /10000: the list scrolls on by about a row and a half and the
//   window is drawn, once per iteration (goal: under 16.7 ms; 10,000 rows within 1.2x of 1,000).
// After the run a line gives the ratio of the two.

#include "widget_bench_main.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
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
        [&kit](QWidget* holder, int row) {
            // Kit elements are rebuilt, not updated: the holder gets the new row's tile.
            QLayout* l = holder->layout();
            while (QLayoutItem* item = l->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            l->addWidget(zanth::ZanthListTile::user(kit, benchUser(row), [] {}));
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
    for (auto _ : state) {
        const int next = bar->value() + 127;
        bar->setValue(next > bar->maximum() ? 0 : next);
        QPainter painter(&frame);
        window.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
    state.counters["widgets"] = list->createdWidgetCount();
}
BENCHMARK(BM_UserRowsScrollFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Prints what the console shows and keeps each run's time per iteration.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                perRow[static_cast<long long>(run.counters.at("rows").value)] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<long long, double> perRow;
};

} // namespace

int main(int argc, char** argv) {
    KeepingReporter reporter;
    const int status = bench::runWidgetBenchmarks(argc, argv, &reporter);
    if (reporter.perRow.count(1000) && reporter.perRow.count(10000) && reporter.perRow[1000] > 0)
        std::printf("10000 rows / 1000 rows: %.2f (goal: at most 1.20)\n",
                    reporter.perRow[10000] / reporter.perRow[1000]);
    return status;
}
