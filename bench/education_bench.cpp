// The education's trainings, drawn offscreen at 1280x720, and a page of them taken into the store:
//   BM_TrainingsScrollFrame/100 and /1000: the training collection over that many trainings
//   scrolls on by about two cards and the page is drawn, once per iteration (goal: 1000 within 1.2
//   times 100, both under 16.7 ms);
//   BM_TrainingsPageParse/100: the Boost.JSON parse of a page of 100 alone;
//   BM_TrainingsPageIntoStore/100: the same page parsed, read and appended to 1,000 held
//   trainings as a reply is (goal: under 4 ms, a quarter of a frame, while the collection scrolls
//   on). Its ratio to the parse is printed, not a goal: reading the trainings alone
//   (BM_TrainingsPageRead: texts as Qt's strings, dates, attributes, phones, summaries) costs over
//   three times the parse, which only builds the reply's tree.
// After the run lines give both ratios. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_education/pages/education_pages.h"
#include "zanth_education/stores/training_state.h"

#include <boost/json.hpp>

#include <QCoreApplication>

#include <string>

using namespace zanth;
using namespace zanth::education;

namespace {

// A search page of `count` trainings from `firstId`, each with a text, dates and a coordinator.
std::string pageText(int count, int firstId = 1) {
    boost::json::array data;
    for (int i = 0; i < count; ++i)
        data.push_back(boost::json::object{
            {"id", firstId + i},
            {"title", "Управление проектами — поток " + std::to_string(i)},
            {"section", "Обучение"},
            {"type", "internalTraining"},
            {"status", "PUBLISH"},
            {"createAt", "2026-03-05T09:00:00.000Z"},
            {"expirationDate", "2026-12-31T18:00:00.000Z"},
            {"additionalAttributes",
             boost::json::object{{"content", "## О программе\n\nЗанятия онлайн и в офисе, сертификат по окончании."},
                                 {"coordinator", "Ольга Смирнова"},
                                 {"mobilePhone", "+7 916 000-10-10"},
                                 {"imageHeader", boost::json::object{{"id", 8101}, {"filename", "t.png"}}}}}});
    return boost::json::serialize(boost::json::object{
        {"success", true}, {"total", 5000}, {"page", 0}, {"limit", count}, {"data", std::move(data)}});
}

QList<CmsTraining> readPage(const std::string& text) {
    const boost::json::value parsed = boost::json::parse(text);
    return CmsTrainingResponse::fromJson(&parsed).data;
}

void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void BM_TrainingsScrollFrame(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    // Without a service the page asks for nothing: it shows what the store is given.
    TrainingState store([]() -> CmsEducationRepository* { return nullptr; });
    const int count = static_cast<int>(state.range(0));
    store.bindableCurrentType().setValue(CmsContentType::internalTraining);
    store.bindableTotal().setValue(count);
    store.bindableTrainings().setValue(readPage(pageText(count)));
    EducationPagesContext context;
    context.kit = &kit;
    context.trainings = &store;
    TrainingCollectionPage page(context, CmsContentType::internalTraining);
    page.resize(1280, 720);
    page.show();
    settle();
    store.bindableTrainings().setValue(readPage(pageText(count)));
    settle();
    bench::renderScrollFrames(state, page, page.list()->verticalScrollBar(), 208);
    state.counters["trainings"] = static_cast<double>(store.trainings().size());
    state.counters["range"] = page.list()->verticalScrollBar()->maximum();
}
BENCHMARK(BM_TrainingsScrollFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The page read into trainings without the store: what the store's own part adds.
void BM_TrainingsPageRead(benchmark::State& state) {
    const std::string text = pageText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QList<CmsTraining> read = readPage(text);
        benchmark::DoNotOptimize(read.size());
    }
}
BENCHMARK(BM_TrainingsPageRead)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_TrainingsPageParse(benchmark::State& state) {
    const std::string text = pageText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        boost::json::value parsed = boost::json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_TrainingsPageParse)->Arg(100)->Unit(benchmark::kMicrosecond);

// What fetchCourses does with a reply: the page read and the trainings it does not hold appended.
void BM_TrainingsPageIntoStore(benchmark::State& state) {
    const std::string text = pageText(static_cast<int>(state.range(0)), 100000);
    TrainingState store([]() -> CmsEducationRepository* { return nullptr; });
    const QList<CmsTraining> held = readPage(pageText(1000));
    for (auto _ : state) {
        state.PauseTiming();
        // A list of its own, as the store holds after its earlier pages.
        store.bindableTrainings().setValue(QList<CmsTraining>(held.cbegin(), held.cend()));
        state.ResumeTiming();
        QList<CmsTraining> kept = store.trainings();
        store.bindableTrainings().setValue(QList<CmsTraining>());
        store.bindableTrainings().setValue(TrainingState::appendNew(std::move(kept), readPage(text)));
        benchmark::DoNotOptimize(store.trainings().size());
    }
}
BENCHMARK(BM_TrainingsPageIntoStore)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_TrainingsScrollFrame/100", "BM_TrainingsScrollFrame/1000",
                                  "scroll frame, 1000 trainings over 100 (goal: within 1.2)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    reporter.printRatio("BM_TrainingsPageParse/100", "BM_TrainingsPageIntoStore/100",
                        "a page of 100 into 1,000 held over its parse alone (no goal: see the header)");
    reporter.printRatio("BM_TrainingsPageParse/100", "BM_TrainingsPageRead/100", "the page read over its parse alone");
    return code;
}
