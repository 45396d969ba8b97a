// The contacts section's all-employees tab at 1280x720, drawn offscreen, with every employee of the
// stand's directory loaded (the stand's employees and generated ones up to the count):
//   BM_ContactsScroll/<employees>: one scroll step of 48 px and the frame it draws; 1,000 employees
//   should cost at most 1.2 times 100, each under 16.7 ms. On a shared machine compare runs of
//   --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "loaded_directory.h"
#include "ratio_reporter.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_workspace/contacts/pages/contacts_tab_page.h"
#include "zanth_workspace/contacts/ui/contacts_rows_list.h"

#include <QApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <memory>

using namespace zanth;
using namespace zanth::workspace;

namespace {

// The directory with every employee loaded and the page over it.
struct ContactsOnAStand {
    bench_support::LoadedDirectory directory;
    std::unique_ptr<ContactsTabPage> page;

    explicit ContactsOnAStand(int employees) : directory(employees) {
        ContactsPagesContext context;
        context.kit = &directory.kit;
        context.contacts = directory.contacts.get();
        page = std::make_unique<ContactsTabPage>(std::move(context), ContactsTabType::all);
        page->resize(1280, 720);
        page->show();
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
};

// One stand and one registry at a time; ended before the application is.
std::unique_ptr<ContactsOnAStand>& current() {
    static std::unique_ptr<ContactsOnAStand> made;
    return made;
}
int currentEmployees = 0;

ContactsOnAStand& contactsWith(int employees) {
    auto& made = current();
    if (!made || currentEmployees != employees) {
        made.reset();
        made = std::make_unique<ContactsOnAStand>(employees);
        currentEmployees = employees;
    }
    return *made;
}

void BM_ContactsScroll(benchmark::State& state) {
    const int employees = static_cast<int>(state.range(0));
    ContactsOnAStand& f = contactsWith(employees);
    VirtualList* list = f.page->allContacts()->list();
    QScrollBar* bar = list->verticalScrollBar();
    QImage frame(f.page->size(), QImage::Format_ARGB32_Premultiplied);
    int step = 48;
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
            step = -step;
        bar->setValue(bar->value() + step);
        QPainter painter(&frame);
        f.page->render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["employees"] = static_cast<double>(f.directory.contacts->allUsers().size());
    state.counters["widgets"] = list->createdWidgetCount();
}
BENCHMARK(BM_ContactsScroll)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAppFonts();
    // The requests of the loading are logged at debug level: not in the figures' output.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter("BM_ContactsScroll/100", "BM_ContactsScroll/1000",
                                  "1,000 employees over 100");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    current().reset(); // the stand stops while the application still runs
    return 0;
}
