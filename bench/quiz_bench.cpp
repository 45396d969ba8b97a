// Reading an assigned quiz of 200 questions, four options each, as the quiz service sends it:
//   BM_QuizParse/200: the Boost.JSON parse of the reply alone;
//   BM_QuizRead/200: the same reply parsed and read into the attempt with its questions and options
//   (goal: within 3 times the parse alone).
// A change of question, drawn offscreen at 1280x720:
//   BM_QuizStillFrame: the page's frame with a question of four answers at rest;
//   BM_QuizFadeFrame: the same frame half way through the cross-fade from the question before
//   (goal: under 16.7 ms).
// After the run lines give the ratios. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_quiz_v2/models/quiz_item.h"
#include "zanth_quiz_v2/ui/quiz_transition_wrapper.h"
#include "zanth_quiz_v2/ui/quiz_v2_answers.h"

#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>
#include <string>

using namespace zanth;
using namespace zanth::quiz;

namespace {

// Times the reading of a generated quiz reply and the drawing of a question, each against a
// simpler baseline. The reply is put together as text before the clock starts, then either parsed
// only or parsed and turned into the quiz models. For the drawing, Frame builds a page around the
// transition wrapper, with or without a picture of the question before, and renderFrames paints it
// the same way in both cases. The ratio of each pair is printed once all the benchmarks have run.
std::string replyText(int questions) {
    boost::json::array list;
    for (int q = 0; q < questions; ++q) {
        // Ten ids are set aside for each question and four are used, so they never collide:
        // question 3 has options 30 to 33. The last of the four is the TEXT one.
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
        // The kinds are mixed by position: of 200 questions, the 67 whose id divides by 3 take
        // multiple answers, and the 40 whose id divides by 5 have transitions set.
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
        // The parsed tree is also freed within the pass, so its release counts in the time, as it
        // does in BM_QuizRead.
        boost::json::value parsed = boost::json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_QuizParse)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_QuizRead(benchmark::State& state) {
    const std::string text = replyText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The parse is measured again as part of the reading. At a ratio of 3, turning the tree
        // into models would cost twice the parse.
        const boost::json::value parsed = boost::json::parse(text);
        QuizV2ItemResponse read = QuizV2ItemResponse::fromJson(&parsed);
        benchmark::DoNotOptimize(read.data.quiz->questions.size());
    }
}
BENCHMARK(BM_QuizRead)->Arg(200)->Unit(benchmark::kMicrosecond);

constexpr QSize kFrame(1280, 720);

// The second option is the selected one, so a chosen answer is drawn among plain ones: question 2
// has options 20 to 23 with 21 selected.
QuestionPtr questionOf(int number) {
    boost::json::array options;
    for (int o = 0; o < 4; ++o)
        options.push_back(boost::json::object{{"id", number * 10 + o},
                                              {"number", o + 1},
                                              {"text", "Вариант ответа номер " + std::to_string(o + 1)},
                                              {"isSelected", o == 1}});
    return Question::fromJson(boost::json::object{
        {"id", number},
        {"number", number},
        {"text", "Насколько вам понятен вопрос номер " + std::to_string(number) + "?"},
        {"type", "SINGLE_ANSWER"},
        {"updatedDate", "2026-03-02T10:00:00.000Z"},
        {"answerOptions", std::move(options)}});
}

// A question's block as the page lays it out: its text over its answers.
QWidget* questionBlock(KitContext& kit, const QuestionPtr& question) {
    // Created without a parent, so the caller must see to its lifetime: Frame keeps one block in a
    // unique_ptr and gives the other to the wrapper.
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new QLabel(question->text, block));
    for (const AnswerOptionPtr& option : *question->answerOptions)
        column->addWidget(new QuizV2Answer(kit, question, option, block));
    // Takes up the spare height, so the text and answers stay together at the top.
    column->addStretch(1);
    return block;
}

// The page's frame: the question's wrapper in the page's padding; `previous` makes it fade.
struct Frame {
    explicit Frame(KitContext& kit, bool fading) {
        page.resize(kFrame);
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(24, 24, 24, 16);
        QPixmap previous;
        if (fading) {
            // Needed only for its picture: the block is deleted at the end of this scope and the
            // pixmap lives on.
            std::unique_ptr<QWidget> before(questionBlock(kit, first));
            // The size left inside the page's margins: 1280 - 24 - 24 = 1232 by 720 - 24 - 16 =
            // 680, so the old picture matches the area of the new block.
            before->resize(kFrame.width() - 48, kFrame.height() - 40);
            previous = before->grab();
        }
        wrapper = new QuizTransitionWrapper(kit, questionBlock(kit, second), 2, previous, &page);
        layout->addWidget(wrapper);
        page.show();
        // Sets the transition to its middle. The event loop is not turned after this, so no timer
        // event moves it on between the rendered frames.
        wrapper->jumpTo(0.5);
    }
    // Both questions are initialized before the constructor's body uses them, and being declared
    // ahead of the page they are released after its widgets.
    QuestionPtr first = questionOf(1);
    QuestionPtr second = questionOf(2);
    QWidget page;
    // Not owned here: the wrapper is a child of the page and is deleted with it.
    QuizTransitionWrapper* wrapper = nullptr;
};

void renderFrames(benchmark::State& state, QWidget& page) {
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Each pass starts from the same white pixels rather than the last picture. The fill is
        // timed in the still and the fading case alike.
        frame.fill(Qt::white);
        QPainter painter(&frame);
        page.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_QuizStillFrame(benchmark::State& state) {
    KitContext kit;
    Frame frame(kit, false);
    renderFrames(state, frame.page);
}
BENCHMARK(BM_QuizStillFrame)->Unit(benchmark::kMillisecond);

void BM_QuizFadeFrame(benchmark::State& state) {
    KitContext kit;
    Frame frame(kit, true);
    // Without this check a wrapper that did not fade would be timed as a still frame, and the
    // ratio would come out near 1 with nothing to show why.
    if (!frame.wrapper->isFading())
        state.SkipWithError("the question does not fade");
    renderFrames(state, frame.page);
}
BENCHMARK(BM_QuizFadeFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_QuizParse/200", "BM_QuizRead/200",
                                  "a quiz of 200 questions read over its parse alone (goal: within 3)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    // With no arguments this prints the pair given to the constructor. The call after it names
    // another pair from the same run.
    reporter.printRatio();
    reporter.printRatio("BM_QuizStillFrame", "BM_QuizFadeFrame",
                        "a question's fade frame over its still frame (goal: the fade under 16.7 ms)");
    return code;
}
