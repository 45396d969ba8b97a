// The company information's pages, drawn offscreen at 1280x720:
//   BM_InstructionsScrollFrame/100 and /1000: the instructions list over that many entries scrolls
//   on by about two rows and the page is drawn, once per iteration (goal: 1000 within 1.2 times
//   100, both under 16.7 ms);
//   BM_FirstStepsPageShown: the first steps' page built, laid out and drawn once (goal: under 100 ms).
// After the run a line gives the ratio. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_information/pages/employee_page.h"
#include "zanth_information/pages/instructions_page.h"
#include "zanth_information/stores/employee_state.h"
#include "zanth_information/stores/instructions_state.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

using namespace zanth;
using namespace zanth::information;

namespace {

void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

QList<CmsInstruction> entries(int count) {
    QList<CmsInstruction> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        CmsInstruction entry;
        entry.id = 5000 + i;
        entry.title = QStringLiteral("Как оформить заявку на пропуск для гостя, вариант %1").arg(i);
        entry.publishStatus = i % 7 == 3 ? CmsPublishStatus::draft : CmsPublishStatus::publish;
        out.append(entry);
    }
    return out;
}

void BM_InstructionsScrollFrame(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    // Without a service the list asks for nothing: it shows what the store is given.
    InstructionsState store([]() -> CmsInstructionsRepository* { return nullptr; });
    InformationPagesContext context;
    context.kit = &kit;
    context.instructions = &store;
    const int count = static_cast<int>(state.range(0));
    store.bindableTotal().setValue(count);
    store.bindableInstructions().setValue(entries(count));
    InstructionsPage page(context);
    page.resize(1280, 720);
    page.show();
    settle();
    bench::renderScrollFrames(state, page, page.list()->verticalScrollBar(), 176);
    state.counters["entries"] = static_cast<double>(store.instructions().size());
    state.counters["range"] = page.list()->verticalScrollBar()->maximum();
}
BENCHMARK(BM_InstructionsScrollFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FirstStepsPageShown(benchmark::State& state) {
    QTemporaryDir dir;
    auto settings =
        testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
    ApiClient api(*settings, {});
    DynamicConfigsRepository configs(api);
    UserErrors errors(configs);
    UserSettingsRepository repository(api, errors);
    EmployeeState::Collaborators c;
    c.readStored = [] { return 4; };
    c.writeStored = [](int) {};
    EmployeeState employee(repository, c);
    employee.initialize();
    KitContext kit;
    kit.setOptimizedGraphics(true);
    InformationPagesContext context;
    context.kit = &kit;
    context.employee = &employee;
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        EmployeePage page(context);
        page.resize(1280, 720);
        page.show();
        QCoreApplication::processEvents();
        QPainter painter(&frame);
        page.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_FirstStepsPageShown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_InstructionsScrollFrame/100", "BM_InstructionsScrollFrame/1000",
                                  "scroll frame, 1000 instructions over 100 (goal: within 1.2)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
