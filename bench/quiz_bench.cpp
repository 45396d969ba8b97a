// Reading an assigned quiz of 200 questions, four options each, as the quiz service sends it:
//   BM_QuizParse/200: the Boost.JSON parse of the reply alone;
//   BM_QuizRead/200: the same reply parsed and read into the attempt with its questions and options
//   (goal: within 3 times the parse alone).
// After the run a line gives the ratio. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "zanth_quiz_v2/models/quiz_item.h"

#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <string>

using namespace zanth;
using namespace zanth::quiz;

namespace {

std::string replyText(int questions) {
    boost::json::array list;
    for (int q = 0; q < questions; ++q) {
        boost::json::array options;
        for (int o = 0; o < 4; ++o)
            options.push_back(boost::json::object{{"id", q * 10 + o},
                                                  {"number", o + 1},
                                                  {"text", "Вариант ответа номер " + std::to_string(o + 1)},
                                                  {"questionId", q},
                                                  {"type", o == 3 ? "TEXT" : "OPTION"},
                                                  {"nextQuestion", boost::json::object{{"id", q + 2}}},
                                                  {"isSelected", false},
                                                  {"customAnswer", ""}});
        list.push_back(boost::json::object{{"id", q},
                                           {"number", q + 1},
                                           {"text", "Насколько вам понятен вопрос номер " + std::to_string(q + 1) + "?"},
                                           {"type", q % 3 == 0 ? "MULTIPLE_ANSWERS" : "SINGLE_ANSWER"},
                                           {"updatedDate", "2026-03-02T10:00:00.000Z"},
                                           {"transitions", q % 5 == 0},
                                           {"answerOptions", std::move(options)}});
    }
    boost::json::object quiz{{"id", 12}, {"name", "Большой опрос"}, {"type", "QUESTIONAIRE"}, {"status", "ACTIVE"},
                             {"endDate", "2026-12-31T20:59:00.000Z"}, {"questions", std::move(list)}};
    return boost::json::serialize(boost::json::object{
        {"success", true},
        {"data", boost::json::object{{"id", 101}, {"status", "ACTIVE"}, {"quiz", std::move(quiz)}}}});
}

void BM_QuizParse(benchmark::State& state) {
    const std::string text = replyText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        boost::json::value parsed = boost::json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_QuizParse)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_QuizRead(benchmark::State& state) {
    const std::string text = replyText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const boost::json::value parsed = boost::json::parse(text);
        QuizV2ItemResponse read = QuizV2ItemResponse::fromJson(&parsed);
        benchmark::DoNotOptimize(read.data.quiz->questions.size());
    }
}
BENCHMARK(BM_QuizRead)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter("BM_QuizParse/200", "BM_QuizRead/200",
                                  "a quiz of 200 questions read over its parse alone (goal: within 3)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    return 0;
}
