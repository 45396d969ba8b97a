// The users picker scrolling its list at 800x900, drawn offscreen, with every user loaded from the
// stand's directory (the stand's employees and generated ones up to the count):
//   BM_UsersPickerScroll/<users>: one scroll step of 48 px and the frame it draws; 1,000 users
//   should cost at most 1.2 times 100. On a shared machine compare runs of
//   --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "loaded_directory.h"
#include "zanth_common/pages/users_picker/users_picker_page.h"
#include "zanth_common/ui/components/user_selection_results.h"
#include "zanth_common/ui/components/users_picker_state_local.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <memory>

using namespace zanth;

namespace {

// The directory with every user loaded and the picker over it.
struct PickerOnAStand {
    bench_support::LoadedDirectory directory;
    std::unique_ptr<UsersPickerStateLocal> picker;
    std::unique_ptr<UsersPickerPage> page;

    explicit PickerOnAStand(int users) : directory(users) {
        picker = std::make_unique<UsersPickerStateLocal>(directory.contacts.get(), nullptr, true);
        UsersPickerPage::Settings pageSettings;
        pageSettings.title = QStringLiteral("Выбор ассистента");
        pageSettings.actionText = QStringLiteral("Выбрать");
        pageSettings.searchHint = QStringLiteral("Поиск");
        page = std::make_unique<UsersPickerPage>(directory.kit, *picker, *directory.contacts, pageSettings);
        page->resize(800, 900);
        page->show();
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
    ~PickerOnAStand() {
        page.reset();
        picker.reset();
    }
};

// One stand and one registry at a time; ended before the application is.
std::unique_ptr<PickerOnAStand>& currentPicker() {
    static std::unique_ptr<PickerOnAStand> current;
    return current;
}
int currentPickerUsers = 0;

PickerOnAStand& pickerWith(int users) {
    auto& current = currentPicker();
    if (!current || currentPickerUsers != users) {
        current.reset();
        current = std::make_unique<PickerOnAStand>(users);
        currentPickerUsers = users;
    }
    return *current;
}

void BM_UsersPickerScroll(benchmark::State& state) {
    const int users = static_cast<int>(state.range(0));
    PickerOnAStand& f = pickerWith(users);
    VirtualList* list = f.page->results()->list();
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
    state.counters["users"] = static_cast<double>(f.directory.contacts->allUsers().size());
    state.counters["widgets"] = list->createdWidgetCount();
}
BENCHMARK(BM_UsersPickerScroll)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAppFonts();
    // The requests of the loading are logged at debug level: not in the figures' output.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    currentPicker().reset(); // the stand stops while the application still runs
    return 0;
}
