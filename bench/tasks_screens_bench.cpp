// The task screens over the stand, drawn offscreen at 1280x720:
//   BM_TasksResultFirstPaint: the result page built over 100 tasks the store holds, in 40 day
//   groups, and drawn once (goal: under 100 ms);
//   BM_TasksResultScrollFrame: that page scrolled on by about two rows and drawn (goal: under
//   16.7 ms, a frame at 60 Hz);
//   BM_TasksPageFirstPaint: the tasks page with its 4 standard and 10 smart filters built and
//   drawn once (goal: under 100 ms);
//   BM_TaskCreationFirstPaint: the task form built with 100 projects held and drawn once (goal:
//   under 100 ms);
//   BM_TaskCreationTitleKey: one character typed into the form's title and the form drawn again
//   (goal: under 16.7 ms a key).
// On a shared machine compare runs of --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.
#include "app/stand_http_stack.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "widget_bench_main.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_tasks/pages/task_creation_detail.h"
#include "zanth_tasks/pages/tasks_filter_result.h"
#include "zanth_tasks/pages/tasks_page.h"
#include "zanth_tasks/stores/filtered_tasks_state.h"
#include "zanth_tasks/stores/setting_filters_state.h"
#include "zanth_tasks/stores/task_projects_state.h"
#include "zanth_tasks/stores/task_smart_filters_state.h"
#include "zanth_tasks/stores/tasks_filter_state.h"
#include "zanth_tasks/repository/task_repository.h"
#include "zanth_tasks/stores/tasks_state.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QApplication>
#include <QKeyEvent>

#include <memory>
#include <string>

using namespace zanth;
using namespace zanth::tasks;
using testing_support::runSync;

namespace {

// The upn repeats after seven values while the name stays the same: person(1) and person(8) are
// both user1. A list of 100 tasks therefore has seven distinct authors.
boost::json::object person(int i) {
    return {{"upn", "user" + std::to_string(i % 7) + "@go.lumo.test"}, {"firstName", "Ольга"},
            {"lastName", "Смирнова"}, {"middleName", "Павловна"}};
}

// 100 tasks over 40 creation days, newest first, as the service sends a search's page.
std::string hundredTasks() {
    boost::json::array data;
    // Dates count back from the moment of the call, so the tasks stay recent whenever the
    // benchmark runs. The fixture calls this once, and the dates then stay fixed for the whole
    // run.
    const QDateTime today = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < 100; ++i) {
        // Integer division spreads the tasks over day offsets 0 to 39, two or three to a day: i =
        // 0, 1 and 2 give 0, i = 3 gives 120 / 100 = 1, and i = 99 gives 39. The extra minute per
        // task keeps the order strictly newest first among tasks with the same offset.
        const QDateTime created = today.addDays(-(i * 40 / 100)).addSecs(-60 * i);
        const auto iso = [](const QDateTime& t) { return t.toString(Qt::ISODateWithMs).toStdString(); };
        data.push_back(boost::json::object{
            {"id", 5000 + i},
            {"name", "Подготовить квартальный отчёт по задачам отдела №" + std::to_string(i)},
            {"description", i % 4 ? "Свести данные по всем проектам за квартал и согласовать с руководителем." : ""},
            {"state", i % 3 ? "IN_WORK" : "DONE"},
            {"importance", i % 5 ? "LOW" : "HIGH"},
            {"canDelegate", i % 2 == 0},
            {"author", person(i)},
            {"responsible", boost::json::object{{"upn", "ivan.petrov@go.lumo.test"}, {"firstName", "Иван"},
                                                {"lastName", "Петров"}}},
            {"dateCreated", iso(created)},
            {"executionPlan", boost::json::object{{"start", iso(created)}, {"end", iso(created.addDays(i % 9))}}},
        });
    }
    // The counters in the envelope agree with the array: total and limit are both 100, so page 0
    // is the whole result. Change them together with the loop's bound.
    return boost::json::serialize(boost::json::object{
        {"success", true}, {"errors", boost::json::array()}, {"page", 0}, {"total", 100}, {"limit", 100},
        {"data", std::move(data)}});
}

// Task counts run from 0 to 27 in steps of 3, so the first filter has an empty count, and every
// second filter is marked as important.
std::string tenSmartFilters() {
    boost::json::array data;
    for (int i = 0; i < 10; ++i)
        data.push_back(boost::json::object{
            {"filter", boost::json::object{{"id", "sf-" + std::to_string(i)},
                                                  {"name", "Смарт-фильтр №" + std::to_string(i)},
                                                  {"isImportance", i % 2 == 0}}},
            {"taskCount", 3 * i}});
    return boost::json::serialize(
        boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"data", std::move(data)}});
}

// Project ids start at 1, not 0, and the id matches the number in the name.
std::string hundredProjects() {
    boost::json::array data;
    for (int i = 1; i <= 100; ++i)
        data.push_back(boost::json::object{{"id", i}, {"name", "Проект №" + std::to_string(i)}, {"color", "#1e88e5"},
                                           {"type", "PROJECT"}, {"eventCount", 0}});
    return boost::json::serialize(
        boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"data", std::move(data)}});
}

// Members are destroyed in reverse order, so the stand and the directory holding prefs.ini outlast
// this object's hold on the settings. Keep the stand and the directory declared before the
// settings.
struct Fixture {
    testsupport::TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    KitContext kit;

    Fixture() {
        // This has to come first: the settings used below are its result, and the repository that
        // logs in is looked up in the registry afterwards.
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        auto& registry = ServiceRegistry::instance();
        runSync(registry.get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
        // The upn is the one that logged in, the one context() reports as current and the one
        // hundredTasks() names as responsible for each task. Change it in all these places
        // together, or the tasks no longer belong to the current user.
        ZanthUser me(QStringLiteral("0f6b1c9e-2a44-4d1b-9a57-3e2d7c1b5a01"));
        me.upn = QStringLiteral("ivan.petrov@go.lumo.test");
        settings->setUser(me);
        kit.setOptimizedGraphics(true);
        // The three scripted replies replace what the stand would answer on these paths, which
        // fixes the amount of data the screens draw. The texts are built once here, so repeated
        // loads get the same tasks, filters and projects.
        testsupport::StandScript search;
        search.path = QStringLiteral("/x-matrix/rest-api/task/page-search");
        search.json = hundredTasks();
        search.times = 0;
        stand.script(search);
        testsupport::StandScript smart;
        smart.path = QStringLiteral("/x-matrix/rest-api/task-project/filterSearchCount");
        smart.json = tenSmartFilters();
        smart.times = 0;
        stand.script(smart);
        testsupport::StandScript projects;
        projects.path = QStringLiteral("/x-matrix/rest-api/project/search");
        projects.json = hundredProjects();
        projects.times = 0;
        stand.script(projects);
    }

    // The context holds plain pointers to the kit and to services in the registry and owns none of
    // them, so a page built from it must not outlive the fixture. It is assembled anew for each
    // call.
    TasksUiContext context() {
        auto& r = ServiceRegistry::instance();
        TasksUiContext c;
        c.kit = &kit;
        c.router = r.find<ZanthRouter>();
        c.tasks = &r.get<TasksState>();
        c.filtered = &r.get<FilteredTasksState>();
        c.settingFilters = &r.get<SettingFiltersState>();
        c.smartFilters = &r.get<TaskSmartFiltersState>();
        c.projects = &r.get<TaskProjectsState>();
        c.filterState = &r.get<TasksFilterState>();
        c.contacts = r.find<ContactsState>();
        c.repository = r.find<TaskRepository>();
        c.currentUpn = [] { return std::optional<QString>(QStringLiteral("ivan.petrov@go.lumo.test")); };
        // The callback captures a plain pointer, which does not keep the settings alive; the
        // fixture's shared pointer does. The user is read at the time of the call, so a later
        // setUser() is seen.
        Settings* stored = settings.get();
        c.currentUser = [stored] { return stored->zanthUser(); };
        return c;
    }

    // The store holds the 100 tasks, as after the page's own load.
    void holdTasks() {
        // A default filter is enough, because the reply to the search is scripted and holds the
        // 100 tasks. Loading through the store also runs its own handling of a reply, so callers
        // keep this out of the timed part.
        auto& filtered = ServiceRegistry::instance().get<FilteredTasksState>();
        runSync(filtered.loadResult(std::make_shared<TaskFilter>()));
    }
};

// Built on the first call, from inside a benchmark, and then shared by all of them, so login and
// scripting happen once. What one benchmark loads into the stores stays there for the next; each
// therefore loads the data it needs itself and does not rely on the order of runs.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// The second pass picks up events queued by the handlers of the first, such as layout work after a
// show. The number of passes is fixed, so this does not wait for work that takes longer; a caller
// that needs such work finished has to check for it.
void settle() {
    for (int i = 0; i < 2; ++i)
        QCoreApplication::processEvents();
}

// Each iteration loads the store with the timer paused, then times building, showing, settling and
// painting a new page. Destroying the page is paused too, so the figure is for opening alone.
void BM_TasksResultFirstPaint(benchmark::State& state) {
    Fixture& f = fixture();
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.holdTasks();
        state.ResumeTiming();
        auto page = std::make_unique<TasksFilterResult>(f.context(), std::nullopt, std::nullopt, nullptr);
        page->resize(1280, 720);
        page->show();
        settle();
        QPainter painter(&frame);
        page->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        // Taken before the page is destroyed, and after the frame is drawn: the counter tells how
        // many rows existed by the end of the timed part.
        rows = static_cast<int>(page->rows().size());
        page.reset();
        settle();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TasksResultFirstPaint)->Unit(benchmark::kMillisecond);

// One page serves all iterations, so building it is not in the figure. Only moving the scroll bar
// and painting the page are timed.
void BM_TasksResultScrollFrame(benchmark::State& state) {
    Fixture& f = fixture();
    f.holdTasks();
    TasksFilterResult page(f.context(), std::nullopt, std::nullopt, nullptr);
    page.resize(1280, 720);
    page.show();
    // settle() makes just two passes, so it is repeated until the page reports itself complete.
    // Otherwise the first steps would be measured while the content, and with it the scroll range,
    // was still growing.
    while (!page.isComplete())
        settle();
    settle();
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = page.scrollArea()->verticalScrollBar();
    for (auto _ : state) {
        // A step that would pass the end goes back to the top: with a maximum of 1000, the value
        // 900 gives 1050 and so becomes 0. The jump back is timed like the other steps. With a
        // maximum of 0 the page stays still, which the range counter below would show.
        const int next = bar->value() + 150;
        bar->setValue(next > bar->maximum() ? 0 : next);
        QPainter painter(&frame);
        // There is no settle() before painting, so a pass of the event loop is not part of this
        // figure, unlike in the first paint benchmarks.
        page.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["rows"] = static_cast<double>(page.rows().size());
    state.counters["range"] = bar->maximum();
}
BENCHMARK(BM_TasksResultScrollFrame)->Unit(benchmark::kMillisecond);

void BM_TasksPageFirstPaint(benchmark::State& state) {
    Fixture& f = fixture();
    // Both stores are filled once before the loop, and the iterations build their pages over the
    // data already held. The timed part thus has no explicit load in it.
    auto& smart = ServiceRegistry::instance().get<TaskSmartFiltersState>();
    runSync(smart.loadAllFilters());
    auto& standard = ServiceRegistry::instance().get<SettingFiltersState>();
    runSync(standard.initialize());
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    int rows = 0;
    for (auto _ : state) {
        auto page = std::make_unique<TasksPage>(f.context());
        page->resize(1280, 720);
        page->show();
        settle();
        QPainter painter(&frame);
        page->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        // The rows have to be counted while the page is alive; the next statement destroys it.
        rows = static_cast<int>(page->menuRows().size());
        page.reset();
        settle();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TasksPageFirstPaint)->Unit(benchmark::kMillisecond);

void BM_TaskCreationFirstPaint(benchmark::State& state) {
    Fixture& f = fixture();
    // The reference is kept for the counter at the end, which shows how many projects the store
    // held. It should read 100, the number scripted by the fixture; another value means the form
    // was measured over different data.
    auto& projects = ServiceRegistry::instance().get<TaskProjectsState>();
    runSync(projects.loadAllProjects());
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto page = std::make_unique<TaskCreationDetail>(f.context());
        page->resize(1280, 720);
        page->show();
        settle();
        QPainter painter(&frame);
        page->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        // Destroying the form and handling the events this leaves are paused, so the next
        // iteration starts with them done and its time does not include them.
        page.reset();
        settle();
        state.ResumeTiming();
    }
    state.counters["projects"] = static_cast<double>(projects.allProject().size());
}
BENCHMARK(BM_TaskCreationFirstPaint)->Unit(benchmark::kMillisecond);

// One key press and release with its text, as the keyboard sends them.
void press(QWidget* editor, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // sendEvent() handles the event before it returns and does not take ownership, so events on
    // the stack are fine here; postEvent() would need them on the heap. The events go straight to
    // the editor, past the window system's choice of a focus widget.
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(editor, &down);
    QApplication::sendEvent(editor, &up);
}

// The form is built once and keeps its text between iterations. A timed iteration is one press and
// release, the event passes that follow and a repaint of the whole form, not just of the field.
void BM_TaskCreationTitleKey(benchmark::State& state) {
    Fixture& f = fixture();
    runSync(ServiceRegistry::instance().get<TaskProjectsState>().loadAllProjects());
    auto page = std::make_unique<TaskCreationDetail>(f.context());
    page->resize(1280, 720);
    page->show();
    settle();
    // Either the field or its editor may be absent. The benchmark then reports an error and
    // returns before the loop, as SkipWithError() does not leave the function by itself.
    QWidget* editor = page->titleField() ? page->titleField()->editor() : nullptr;
    if (!editor) {
        state.SkipWithError("the form has no title field");
        return;
    }
    editor->setFocus();
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    int typed = 0;
    for (auto _ : state) {
        // Text editors insert the event's text, not its key code, so this types the Cyrillic
        // letter although the key is Key_A.
        press(editor, Qt::Key_A, QStringLiteral("а"));
        settle();
        QPainter painter(&frame);
        page->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
        // The title is emptied after each 200 letters, so that the cost of a key does not grow
        // with the number of iterations: the 200th letter is drawn, then the text is cleared and
        // the 201st starts again from one. Pausing the timer has a cost of its own, which is
        // another reason not to clear after each key.
        if (++typed % 200 == 0) {
            state.PauseTiming();
            // Ctrl+A selects the whole text and Delete removes the selection. The text passed is
            // empty, so neither press inserts a letter.
            press(editor, Qt::Key_A, QString(), Qt::ControlModifier);
            press(editor, Qt::Key_Delete, QString());
            settle();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TaskCreationTitleKey)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Silences info messages of categories starting with "lumo." before the benchmarks run, so
    // that logging does not mix with the figures. Warnings are not affected by this rule.
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.*.info=false"));
    return bench::runWidgetBenchmarks(argc, argv);
}
