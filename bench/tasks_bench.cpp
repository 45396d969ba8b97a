// A filter result's reply of 100 tasks (the page the task list asks for), against the bare
// Boost.JSON parse of the same text:
//   BM_ParseReply: the parse alone;
//   BM_TakeReply: the parse, the tasks read as the client's models and grouped by creation day, as
//   the filtered list's store does with a reply. It should cost at most 4 times the parse.
// On a shared machine compare runs of --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.
#include "ratio_reporter.h"
#include "zanth_tasks/models/task.h"
#include "zanth_tasks/stores/filtered_tasks_state.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>

#include <string>

using namespace zanth;
using namespace zanth::tasks;

namespace {

boost::json::object personJson(int i) {
    return {{"guid", "guid-" + std::to_string(i)},
            {"upn", "user" + std::to_string(i) + "@go.lumo.test"},
            {"firstName", "Иван"},
            {"lastName", "Петров"},
            {"middleName", "Сергеевич"}};
}

// 100 tasks as the service writes them, over ten creation days.
const std::string& reply() {
    static const std::string text = [] {
        boost::json::array data;
        const QDateTime base(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
        for (int i = 0; i < 100; ++i) {
            const auto iso = [](const QDateTime& t) { return t.toString(Qt::ISODateWithMs).toStdString(); };
            const QDateTime created = base.addDays(-(i / 10)).addSecs(-60 * i);
            data.push_back(boost::json::object{
                {"id", 1000 + i},
                {"name", "Подготовить квартальный отчёт по задачам отдела №" + std::to_string(i)},
                {"description", "Свести данные по всем проектам за квартал и согласовать с руководителем."},
                {"state", i % 3 ? "IN_WORK" : "DONE"},
                {"importance", i % 5 ? "LOW" : "HIGH"},
                {"canDelegate", i % 2 == 0},
                {"hasAssociatedDiscussion", false},
                {"author", personJson(i)},
                {"responsible", personJson(i + 1)},
                {"editor", personJson(i)},
                {"dateCreated", iso(created)},
                {"dateModify", iso(created.addSecs(3600))},
                {"executionPlan", boost::json::object{{"start", iso(created)}, {"end", iso(created.addDays(3))}}},
                {"project", boost::json::object{{"id", 1 + i % 4}, {"name", "Портал сотрудника"},
                                                {"color", "#1e88e5"}, {"type", "PROJECT"}}},
                {"decisions", boost::json::array{boost::json::object{
                                  {"dateCreated", iso(created)}, {"author", personJson(i)}, {"report", "Готово"}}}},
            });
        }
        return boost::json::serialize(boost::json::object{
            {"success", true}, {"errors", boost::json::array()}, {"data", data}, {"page", 0}, {"total", 100}, {"limit", 100}});
    }();
    return text;
}

void BM_ParseReply(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(boost::json::parse(reply()));
}
BENCHMARK(BM_ParseReply)->Unit(benchmark::kMicrosecond);

void BM_TakeReply(benchmark::State& state) {
    for (auto _ : state) {
        const boost::json::value document = boost::json::parse(reply());
        const TasksResponse response = TasksResponse::fromJson(&document);
        QList<TaskPtr> stored = response.data;
        benchmark::DoNotOptimize(FilteredTasksState::groupByDay(stored));
    }
}
BENCHMARK(BM_TakeReply)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter("BM_ParseReply", "BM_TakeReply", "a 100-task reply taken over its parse");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
