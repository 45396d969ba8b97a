// The task screens over the stand: the routes, the tasks page's menu and counts, the result
// lists, the detail page and the quick actions as the user drives them.
#include "app/zanth_tasks/composed/tasks_pages_stand.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/utils/ext_date_time.h"

#include "zanth_common/ui/kit/zanth_checkbox.h"

#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::tasks;
using namespace testing_support;

namespace {

// The failures the snack bar shows, in their words.
struct ShownFailures {
    // The context and the texts stand before the subscription so that they are built first and
    // destroyed last, as the handler writes into the texts.
    QObject context;
    QStringList texts;
    Subscription subscription = EventBus::instance().subscribe<AppException>(&context, [this](const AppException& e) {
        // Only exceptions marked to be shown are kept, so an empty list does not prove that
        // nothing failed, only that the user was told nothing.
        if (e.show)
            texts << e.toString();
    });
};

TEST_F(TasksPagesStand, RoutesLandOnTheirPagesAndTheirParents) {
    struct Row {
        const char* location;
        const char* expected;
    };
    // Only the bare filter location differs from what is expected: with no name and no id there is
    // nothing to list, so it falls back to the tasks page. The detail location keeps its odd id,
    // which is dealt with by the page's builder below.
    const std::vector<Row> rows{
        {"/services/tasks", "/services/tasks"},
        {"/services/tasks/filter", "/services/tasks"},
        {"/services/tasks/filter?name=all", "/services/tasks/filter?name=all"},
        {"/services/tasks/filter?id=sf-1", "/services/tasks/filter?id=sf-1"},
        {"/services/tasks/detail/abc", "/services/tasks/detail/abc"},
        {"/services/tasks/search", "/services/tasks/search"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.location);
        router().go(QString::fromLatin1(row.location));
        // The result of the wait is dropped on purpose, because the comparison after it prints
        // both locations when they differ.
        waitUntil([&] { return router().location() == QString::fromLatin1(row.expected); });
        EXPECT_EQ(router().location(), QString::fromLatin1(row.expected));
    }
    // A detail id that is no number asks for task 0.
    const RouteTable& routes = router().routes();
    RouterState state;
    state.pathParameters.insert(QStringLiteral("id"), QStringLiteral("abc"));
    // The route's builder is called by hand with a made-up state, so the page never enters the
    // window and the unique_ptr has to own it.
    std::unique_ptr<QWidget> page(routes.at(routes.indexOf(QStringLiteral("task_detail"))).builder(state));
    auto* detail = qobject_cast<TaskDetailPage*>(page.get());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->id(), 0);
    // The page itself is never shown, so isVisible() would be false throughout;
    // isVisibleTo(detail) asks only whether the element is hidden within the page.
    EXPECT_TRUE(waitUntil([&] { return detail->emptyResult()->isVisibleTo(detail); }));
    EXPECT_EQ(detail->emptyResult()->titleView()->text(), "Не удалось загрузить данные");
    EXPECT_EQ(detail->emptyResult()->descriptionView()->text(), "Возможно эта задача была отменена");
    // An extra of another type is no filter.
    state = RouterState();
    state.path = QStringLiteral("/services/tasks/filter");
    // The path has no name or id, which leaves the extra as the only possible source of a filter.
    // A string there must lead to the same redirect as no extra at all.
    state.extra = QVariant::fromValue(QStringLiteral("a text"));
    const auto& redirect = routes.at(routes.indexOf(QStringLiteral("tasks_filter_result"))).redirect;
    EXPECT_EQ(redirect(state), std::optional<QString>(QStringLiteral("/services/tasks")));
}

TEST_F(TasksPagesStand, GoingToATaskLeavesTheServicesAndTasksPagesUnderIt) {
    nav::goToTaskDetail(router(), 42, true);
    ASSERT_TRUE(waitUntil([&] { return router().location() == QStringLiteral("/services/tasks/detail/42"); }));
    QStringList names;
    for (const RouterPage& page : router().pages(NavigatorKind::workspace))
        names << page.route->name;
    // The slice below starts at size minus 3, so a shorter stack has to stop the test here, and
    // the message lists the pages that were found.
    ASSERT_GE(names.size(), 3) << names.join(' ').toStdString();
    // Only the top three pages are compared, in order from the lowest to the highest, so whatever
    // lies beneath them does not matter.
    EXPECT_EQ(names.mid(names.size() - 3), (QStringList{"services_page", "tasks_page", "task_detail"}));
}

TEST_F(TasksPagesStand, TheTasksPageShowsTheStandardFiltersWithTheStandsCountsThenTheSmartFilters) {
    auto* page = show(new TasksPage(context()));
    auto& standard = ServiceRegistry::instance().get<SettingFiltersState>();
    auto& smart = ServiceRegistry::instance().get<TaskSmartFiltersState>();
    // The counts and the smart filters load separately, and the rows are placeholders until then,
    // so the wait asks for both loads to end and for the skeleton rows to be gone.
    ASSERT_TRUE(waitUntil([&] {
        return !standard.isLoadingGeneralCounts() && !smart.isLoading() && page->menuTiles().size() >= 4 &&
               !page->window()->findChild<QWidget*>(QStringLiteral("TasksPage__listItemSkeleton"));
    }, 10000));
    // The smart filters' tiles may follow the store by a moment. A timeout is left to the next
    // assertion, which reports both sizes.
    waitUntil([&] { return page->menuTiles().size() == 4 + smart.allFilters().size(); });
    const QList<ZanthMenuListTile*> tiles = page->menuTiles();
    ASSERT_EQ(tiles.size(), 4 + smart.allFilters().size());
    QStringList titles;
    for (ZanthMenuListTile* tile : tiles)
        titles << tile->titleView()->text();
    EXPECT_EQ(titles.mid(0, 4), (QStringList{"Мои задачи", "Истекает срок", "Назначил я", "Завершенные"}));
    const QList<TaskSettingDataPtr> sections = standard.listSections();
    // The first four tiles follow the order of listSections(), so one index serves both. A stand
    // count of 7 must read "7", and a count of 0 must give an empty text rather than "0".
    for (int i = 0; i < 4; ++i) {
        const std::int64_t count = sections[i]->taskFilterCount()->taskCount();
        auto* shownCount = tiles[i]->findChild<TextView*>(QStringLiteral("TaskFilterCount"));
        ASSERT_TRUE(shownCount);
        EXPECT_EQ(shownCount->text(), count == 0 ? QString() : QString::number(count)) << titles[i].toStdString();
    }
    // At least the first section must have tasks, or the loop above could pass with four empty
    // counts.
    EXPECT_GT(sections[0]->taskFilterCount()->taskCount(), 0);
    // A count of 0 shows no number, a large one the whole number.
    sections[1]->taskFilterCount()->setTaskCount(0);
    // The million is expected as "1000000", with no grouping and no shortening.
    sections[2]->taskFilterCount()->setTaskCount(1000000);
    // The tiles are asked for anew on each try, because a changed count can rebuild the menu and
    // leave the pointers in the earlier list dangling.
    ASSERT_TRUE(waitUntil([&] {
        const auto now = page->menuTiles();
        return now.size() > 2 && now[1]->findChild<TextView*>(QStringLiteral("TaskFilterCount"))->text().isEmpty();
    }));
    EXPECT_EQ(page->menuTiles()[2]->findChild<TextView*>(QStringLiteral("TaskFilterCount"))->text(), "1000000");
    // The menu made anew under the floating button: Tab still reads the rows, then the button.
    QCoreApplication::processEvents();
    // The faults are joined into one string, so a failure prints what is wrong with the order
    // instead of just a number.
    EXPECT_EQ(tabOrderFaults(page).join(QStringLiteral("; ")).toStdString(), "");
    const QList<QWidget*> stops = tabStops(page);
    auto* create = page->findChild<QWidget*>(QStringLiteral("TasksCreateButton"));
    ASSERT_TRUE(create && !stops.isEmpty());
    // The last stop may be the button itself or a focusable part inside it, so both are accepted.
    EXPECT_TRUE(stops.last() == create || create->isAncestorOf(stops.last()));

    // With every standard filter off and no smart filter, only the picture.
    testsupport::StandScript none;
    none.path = taskPath("/task-project/filterSearchCount");
    none.json = R"({"success":true,"errors":[],"data":[]})";
    // Zero keeps the empty answer in place for every later call, so a reload started by the page
    // cannot bring the smart filters back.
    none.times = 0;
    stand.script(none);
    runSync(smart.loadAllFilters());
    for (const TaskSettingDataPtr& entry : standard.allList())
        entry->triggerEnabled(false);
    // The page has to notice the switches by itself: nothing here reloads it, and the rows are
    // read again on each try.
    EXPECT_TRUE(waitUntil([&] { return page->menuRows().isEmpty(); }));
    EXPECT_TRUE(page->store().isEmpty());
    for (const TaskSettingDataPtr& entry : standard.allList())
        entry->triggerEnabled(true);
}

TEST_F(TasksPagesStand, ComingBackToTheTasksPageRefreshesItOnceInTheBackground) {
    // The page is placed in the window by the test and not by the router, so the router must
    // already stand on the tasks location for leaving and returning to count as such.
    router().go(QStringLiteral("/services/tasks"));
    ASSERT_TRUE(waitUntil([&] { return router().location() == QStringLiteral("/services/tasks"); }));
    auto* page = show(new TasksPage(context()));
    // The first load has to be over before the route changes, so that it cannot be mistaken for a
    // refresh.
    ASSERT_TRUE(waitUntil([&] { return page->store().isInitialized(); }, 10000));
    router().go(QStringLiteral("/services/tasks/filter?name=all"));
    ASSERT_TRUE(waitUntil([&] { return router().location().startsWith(QStringLiteral("/services/tasks/filter")); }));
    // Leaving must not count as a refresh. The number goes from 0 to 1 only on the way back.
    EXPECT_EQ(page->store().backgroundRefreshes(), 0);
    router().pop();
    ASSERT_TRUE(waitUntil([&] { return router().location() == QStringLiteral("/services/tasks"); }));
    // There is no wait here: the refresh must have been started by the time the location has
    // changed back.
    EXPECT_EQ(page->store().backgroundRefreshes(), 1);
    // A background refresh shows no placeholders.
    EXPECT_FALSE(ServiceRegistry::instance().get<SettingFiltersState>().isLoadingGeneralCounts());
}

// A user who leaves before the counts come: the page's start finds its store gone and stops.
TEST_F(TasksPagesStand, ClosingTheTasksPageBeforeItsCountsComeIsSafe) {
    runSync(store<SettingFiltersState>().initialize());
    testsupport::StandScript slow;
    slow.path = taskPath("/task-project/mainFilterSearchCount");
    // The answer is held for 400 ms, so it is still on its way when the page below is deleted.
    slow.delayMs = 400;
    slow.json = R"({"success":true,"errors":[],"data":[]})";
    stand.script(slow);
    // The page is destroyed in the same statement that builds it, before the event loop runs
    // again, and so it never goes through show() or into the list of pages.
    delete new TasksPage(context());
    // The condition is never true, so this simply runs the event loop for 800 ms, twice the delay,
    // and lets the late answer arrive with no page left.
    EXPECT_FALSE(waitUntil([] { return false; }, 800));
    // The loading flag belongs to the store and not to the page, so it has to be cleared even
    // though the page that asked is gone.
    EXPECT_FALSE(store<SettingFiltersState>().isLoadingGeneralCounts());
}

TEST_F(TasksPagesStand, ResultListsGroupByDayAndTellWhenNothingIsFound) {
    {
        auto* page = show(new TasksFilterResult(context(), QStringLiteral("all"), std::nullopt, nullptr));
        // Checked right after showing, before the event loop can deliver an answer, so the
        // placeholders must be there from the start.
        EXPECT_TRUE(page->showsSkeleton());
        ASSERT_TRUE(waitUntil([&] { return !page->rows().isEmpty(); }, 10000));
        EXPECT_EQ(page->title(), "Мои задачи");
        const QList<QWidget*> rows = page->rows();
        auto* first = qobject_cast<TaskListDayItem*>(rows.front());
        ASSERT_TRUE(first);
        // Rows are one flat list of day headings and tasks. The first heading sits flush with the
        // top and a later one keeps 24 above it, to part it from the previous day's tasks.
        EXPECT_EQ(first->layout()->contentsMargins().top(), 0);
        TaskListDayItem* second = nullptr;
        for (QWidget* row : rows.mid(1))
            if ((second = qobject_cast<TaskListDayItem*>(row)))
                break;
        // Each failed cast writes null again, so this is null when the whole list falls on one
        // day. The stand's tasks must span two days at least.
        ASSERT_TRUE(second);
        EXPECT_EQ(second->layout()->contentsMargins().top(), 24);
        // The row after a heading must be a task, since a day is listed only for the tasks it has.
        auto* task = qobject_cast<TaskListItem*>(rows[1]);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->descriptionView()->text(), TaskListItem::descriptionText(*task->task()));
        EXPECT_FALSE(page->emptyResult()->isVisibleTo(page));
    }
    // The first page goes before the script is set, so no request of its own can use up the empty
    // answer meant for the next one.
    pages.clear();
    testsupport::StandScript empty;
    empty.path = taskPath("/task/page-search");
    empty.json = R"({"success":true,"errors":[],"page":0,"total":0,"limit":100,"data":[]})";
    stand.script(empty);
    auto* page = show(new TasksFilterResult(context(), QStringLiteral("x"), std::nullopt,
                                            std::make_shared<TaskFilter>()));
    // The name "x" gives no ready title, so while the list loads the page shows the loading word
    // instead.
    EXPECT_EQ(page->title(), "Загрузка");
    ASSERT_TRUE(waitUntil([&] { return page->emptyResult()->isVisibleTo(page); }, 10000));
    EXPECT_EQ(page->emptyResult()->titleView()->text(), "По вашему запросу ничего не найдено");
    EXPECT_TRUE(page->rows().isEmpty());
    auto* adHoc = show(new TasksFilterResult(context(), std::nullopt, std::nullopt, std::make_shared<TaskFilter>()));
    // With neither name nor id, only a filter, the title is known at once and needs no wait.
    EXPECT_EQ(adHoc->title(), "Результаты выгрузки");
}

TEST_F(TasksPagesStand, AFailedLoadShowsTheErrorWithItsRequestId) {
    testsupport::StandScript failing;
    failing.path = taskPath("/task/page-search");
    // The refusal here is an HTTP status with a request id in the headers, and its list of errors
    // is empty, so there is no code or message to take the words from.
    failing.status = 500;
    failing.headers = {{"x-request-id", "req-42"}};
    failing.json = R"({"success":false,"errors":[]})";
    stand.script(failing);
    auto* page = show(new TasksFilterResult(context(), QStringLiteral("all"), std::nullopt, nullptr));
    // Both the page's own flag and the dialog on screen are needed, as the flag alone would not
    // show that the user sees anything.
    ASSERT_TRUE(waitUntil([&] { return page->isErrorDialogShowing() && shown<ZanthAlertDialog>(); }, 10000));
    EXPECT_FALSE(testsupport::textsShowing(&window, QStringLiteral("Произошла ошибка")).isEmpty());
    EXPECT_TRUE(press(QStringLiteral("Хорошо")));
    // Closing the dialog by its button has to reach the page and clear its flag as well.
    EXPECT_TRUE(waitUntil([&] { return !page->isErrorDialogShowing(); }));
}

TEST_F(TasksPagesStand, CompletingWithANotePostsTheReportAndClosesTheHolder) {
    TaskDetailPage* page = detailOf(1002);
    TaskQuickActions* panel = page->quickActions();
    // The whole list is compared, order included. This task offers no delete row, unlike the one
    // used in the delete test.
    EXPECT_EQ(rowTitles(panel),
              (QStringList{"Пометить как выполненное", "Редактировать", "Делегировать", "Изменить срок"}));
    // The two counts add up to 1 only if exactly one of the texts appears exactly once, so the
    // check holds for either importance but fails for none or both.
    EXPECT_TRUE(testsupport::textsShowing(page, QStringLiteral("Обычный приоритет")).size() +
                    testsupport::textsShowing(page, QStringLiteral("Высокая важность")).size() == 1);
    // Cancelled: nothing is sent.
    static_cast<InkSurface*>(panel->row(QuickAction::complete))->trigger();
    ASSERT_TRUE(waitUntil([&] { return shown<ZanthNoteDialog>() != nullptr; }));
    EXPECT_TRUE(press(QStringLiteral("Отмена")));
    ASSERT_TRUE(waitUntil([&] { return shown<ZanthNoteDialog>() == nullptr; }));
    // A request sent by mistake would need a moment to reach the stand, so the empty log is read
    // only after things have settled.
    testsupport::settle();
    EXPECT_TRUE(stand.requests(taskPath("/task-project/execute")).empty());

    // The panel is fetched from the page again instead of reusing the earlier pointer, which a
    // rebuild of the page would leave dangling.
    static_cast<InkSurface*>(page->quickActions()->row(QuickAction::complete))->trigger();
    ASSERT_TRUE(waitUntil([&] { return shown<ZanthNoteDialog>() != nullptr; }));
    shown<ZanthNoteDialog>()->noteEditor()->setPlainText(QStringLiteral("Готово"));
    EXPECT_TRUE(press(QStringLiteral("Подтвердить")));
    ASSERT_TRUE(waitUntil([&] { return !stand.requests(taskPath("/task-project/execute")).empty(); }));
    const auto body = bodyOf(stand.requests(taskPath("/task-project/execute")).front());
    // The body is compared as text, which pins the order of the keys too, as Boost.JSON keeps the
    // order in which they came. The typed note must arrive as the report.
    EXPECT_EQ(boost::json::serialize(body),
              R"({"task":{"id":1002,"type":"PROJECT_TASK"},"decision":{"report":"Готово"}})");
    ASSERT_TRUE(waitUntil([&] { return store<TasksState>().selectedTask()->isDone(); }));
    // A done task has no box to tick in front of its title.
    EXPECT_TRUE(waitUntil([&] { return page->content() && !page->content()->findChild<TaskStatusExecute*>(); }));
}

TEST_F(TasksPagesStand, ADeleteTakesTheRowOutAtOnceAndARefusalPutsItBack) {
    auto& filtered = store<FilteredTasksState>();
    // The list is loaded before the page opens, because the delete is judged by a row leaving it
    // and coming back.
    runSync(filtered.initialize(std::nullopt, std::nullopt, std::make_shared<TaskFilter>()));
    ASSERT_TRUE(waitUntil([&] { return !filtered.isLoading(); }));
    // This lambda hides the fixture's function of the same name inside this test and looks for
    // task 1011 only.
    const auto listed = [&] {
        for (const TaskPtr& t : filtered.filteredTasks())
            if (t->id == 1011)
                return true;
        return false;
    };
    ASSERT_TRUE(listed());
    TaskDetailPage* page = detailOf(1011);
    // For this task the delete row is offered, and it stands last.
    EXPECT_EQ(rowTitles(page->quickActions()).last(), "Удалить");
    testsupport::StandScript refusal;
    refusal.path = taskPath("/task-project/remove");
    refusal.json = R"({"success":false,"errors":[{"code":"TSK-E0403","message":"Недостаточно прав"}]})";
    // The delay makes the middle state visible: the row goes at once, the refusal comes some 300
    // ms later and only then does the row return. Without it the row could leave and return
    // between two looks.
    refusal.delayMs = 300;
    stand.script(refusal);
    static_cast<InkSurface*>(page->quickActions()->row(QuickAction::remove))->trigger();
    ASSERT_TRUE(waitUntil([&] { return shown<ZanthAlertDialog>() != nullptr; }));
    EXPECT_FALSE(testsupport::textsShowing(&window, QStringLiteral("Вы уверены что хотите удалить задачу?")).isEmpty());
    EXPECT_TRUE(press(QStringLiteral("Удалить")));
    EXPECT_TRUE(waitUntil([&] { return !listed(); }, 1000)) << "out at once";
    EXPECT_TRUE(waitUntil([&] { return listed(); }, 5000)) << "back after the refusal";
}

TEST_F(TasksPagesStand, OneConfirmedStepBackSavesTheDayBeforeAndASecondWhileSavingSendsNothing) {
    // The deadline is moved to tomorrow at 18:00, so exactly one step back is possible: it ends on
    // today, and the button must then be off.
    stand.control("PATCH", QStringLiteral("/_stand/tasks/tasks/1004"), R"({"deadline": "today+1 18:00"})");
    TaskDetailPage* page = detailOf(1004);
    auto* row = qobject_cast<UpdateTaskDeadline*>(page->quickActions()->row(QuickAction::deadline));
    ASSERT_TRUE(row);
    // Copied before the step, since the store's task changes with the save.
    const QDateTime before = *store<TasksState>().selectedTask()->deadline();
    EXPECT_TRUE(row->backButton()->isEnabled());
    testsupport::StandScript slow;
    slow.path = taskPath("/task-project/save");
    // The save stays open for 800 ms, long enough for the second step to pass through its own
    // dialog while the first is still being saved.
    slow.delayMs = 800;
    slow.json = R"({"success":true,"errors":[]})";
    stand.script(slow);
    testsupport::tap(row->backButton());
    ASSERT_TRUE(waitUntil([&] { return shown<ZanthAlertDialog>() != nullptr; }));
    EXPECT_FALSE(testsupport::textsShowing(&window, QStringLiteral("Вы собираетесь изменить срок выполнения задачи. Всё верно?")).isEmpty());
    EXPECT_TRUE(press(QStringLiteral("Подтвердить")));
    // The second step makes sense only while a save is running, so the test waits for the store to
    // say so before tapping again.
    ASSERT_TRUE(waitUntil([&] { return store<TasksState>().isEditing(); }));
    // A second step while the first is saved.
    testsupport::tap(row->forwardButton());
    ASSERT_TRUE(waitUntil([&] { return shown<ZanthAlertDialog>() != nullptr; }));
    EXPECT_TRUE(press(QStringLiteral("Подтвердить")));
    ASSERT_TRUE(waitUntil([&] { return !store<TasksState>().isEditing(); }, 5000));
    testsupport::settle();
    EXPECT_EQ(stand.requests(taskPath("/task-project/save")).size(), 1u);
    // One calendar day back; the service keeps whole days, to the day's last minute.
    const QDateTime expected(before.toLocalTime().date().addDays(-1), QTime(23, 59), Qt::LocalTime);
    EXPECT_EQ(savedEnd(), expected.toUTC().toString(Qt::ISODateWithMs));
    // The row shows today's date with its word, and no step back any more.
    ASSERT_TRUE(waitUntil([&] {
        // The panel may be missing or rebuilt while the task reloads, so each try looks the row up
        // afresh and accepts null as not ready yet.
        auto* now = page->quickActions() ? qobject_cast<UpdateTaskDeadline*>(page->quickActions()->row(QuickAction::deadline)) : nullptr;
        return now && now->dayView()->text() == QStringLiteral("сегодня");
    }));
    auto* now = qobject_cast<UpdateTaskDeadline*>(page->quickActions()->row(QuickAction::deadline));
    EXPECT_FALSE(now->backButton()->isEnabled());
}

// 1003: olga.smirnova's task for ivan.petrov, due tomorrow. His step is saved and kept; a refused
// one is told in the service's words and the row keeps the date it had.
TEST_F(TasksPagesStand, AnAssigneesDeadlineStepIsSavedAndARefusedOneIsToldAndKeepsTheDate) {
    TaskDetailPage* page = detailOf(1003);
    // Looked up on every use, because a save can rebuild the panel. Null means there is no panel
    // or that the row is of another type.
    const auto deadlineRow = [&] {
        return page->quickActions() ? qobject_cast<UpdateTaskDeadline*>(page->quickActions()->row(QuickAction::deadline))
                                    : nullptr;
    };
    ASSERT_TRUE(deadlineRow());
    const QDateTime before = *store<TasksState>().selectedTask()->deadline();
    const QString savePath = taskPath("/task-project/save");
    // An ASSERT in here leaves only the lambda, so after a failure the test goes on to the next
    // check.
    const auto stepForward = [&] {
        testsupport::tap(deadlineRow()->forwardButton());
        ASSERT_TRUE(waitUntil([&] { return shown<ZanthAlertDialog>() != nullptr; }));
        EXPECT_TRUE(press(QStringLiteral("Подтвердить")));
    };
    // This asks the stand what it has stored, while savedEnd() reads what was sent. Only the two
    // together show that a step was kept and that a refused one was not. A task missing from the
    // answer gives an invalid date.
    const auto standEnd = [&] {
        const auto all = boost::json::parse(stand.control("GET", "/_stand/tasks").toStdString());
        for (const auto& t : all.at("tasks").as_array())
            if (t.at("id").to_number<std::int64_t>() == 1003)
                return QDateTime::fromString(QString::fromStdString(std::string(t.at("executionPlan").at("end").as_string())),
                                             Qt::ISODateWithMs);
        return QDateTime();
    };
    // Listening starts before the successful step, so that step is also checked to show no
    // failure.
    ShownFailures failures;
    stepForward();
    // Both parts are needed: the request is recorded on arrival, while the store stops editing
    // only once the answer has been handled.
    ASSERT_TRUE(waitUntil([&] { return stand.requests(savePath).size() == 1 && !store<TasksState>().isEditing(); }));
    const QDateTime moved(before.toLocalTime().date().addDays(1), QTime(23, 59), Qt::LocalTime);
    EXPECT_EQ(savedEnd(), moved.toUTC().toString(Qt::ISODateWithMs));
    // QDateTime compares moments in time, so the stand's UTC value and the local one match
    // although they are written differently.
    EXPECT_EQ(standEnd(), moved);
    ASSERT_TRUE(waitUntil([&] { return deadlineRow() && deadlineRow()->dateView()->text() == ExtDateTime::ruMonthDayABBR(moved); }));
    EXPECT_TRUE(failures.texts.isEmpty()) << failures.texts.join(" | ").toStdString();

    // Refused: with a code the service's texts know, in those words; else in the operation's.
    runSync(ServiceRegistry::instance().get<UserErrors>().loadUserErrors());
    // Both refusals carry the same message from the service, and neither expected text equals it.
    // So the words must be chosen by the code: a known code gives its own text, trailing space
    // included, and an unknown one the text of the operation.
    const struct {
        const char* code;
        QString told;
    } refusals[] = {
        {"TSK-E0403", QStringLiteral("Недостаточно прав для этого действия с задачей. ")},
        {"TSK-E9999", QStringLiteral("Не удалось внести изменения в задачу")},
    };
    // The successful step is already in the log, so the count starts at 1 and has to be 2 after
    // the first refusal and 3 after the second. A refused save is sent once and not repeated.
    std::size_t saves = 1;
    for (const auto& row : refusals) {
        // The list collects across steps, so it is emptied before each one; otherwise the wait
        // below would end at once on the previous text.
        failures.texts.clear();
        testsupport::StandScript refusal;
        refusal.path = savePath;
        refusal.json = QStringLiteral(R"({"success":false,"errors":[{"code":"%1","message":"Недостаточно прав"}]})")
                           .arg(QLatin1String(row.code))
                           .toStdString();
        stand.script(refusal);
        stepForward();
        ASSERT_TRUE(waitUntil([&] { return !failures.texts.isEmpty(); })) << row.code;
        EXPECT_EQ(failures.texts, QStringList{row.told}) << row.code;
        ASSERT_TRUE(waitUntil([&] { return !store<TasksState>().isEditing(); }));
        EXPECT_EQ(stand.requests(savePath).size(), ++saves) << row.code;
        // After a refusal the store must be back at the date of the last accepted save, not at the
        // original one and not a day further.
        EXPECT_EQ(store<TasksState>().selectedTask()->deadline(), moved) << row.code;
        ASSERT_TRUE(deadlineRow());
        EXPECT_EQ(deadlineRow()->dateView()->text(), ExtDateTime::ruMonthDayABBR(moved)) << row.code;
        EXPECT_EQ(standEnd(), moved) << row.code;
    }
}

// A refused completion, through the box in front of the title, is told and leaves the box unticked.
TEST_F(TasksPagesStand, ARefusedCompletionIsToldAndTheTaskStaysInWork) {
    TaskDetailPage* page = detailOf(1003);
    // The box is reached through its status widget, because the page may hold other checkboxes.
    auto* status = page->content()->findChild<TaskStatusExecute*>();
    ASSERT_TRUE(status);
    testsupport::StandScript refusal;
    refusal.path = taskPath("/task-project/execute");
    refusal.json = R"({"success":false,"errors":[{"code":"TSK-E0403","message":"Недостаточно прав"}]})";
    stand.script(refusal);
    runSync(ServiceRegistry::instance().get<UserErrors>().loadUserErrors());
    ShownFailures failures;
    auto* box = status->findChild<ZanthCheckbox*>();
    ASSERT_TRUE(box);
    testsupport::tap(box);
    // A tap on the box does not complete the task at once; it opens the same note dialog as the
    // quick action does.
    ASSERT_TRUE(waitUntil([&] { return shown<ZanthNoteDialog>() != nullptr; }));
    // Confirmed with no note typed, so the completion is sent without one and the refusal is what
    // stops it.
    EXPECT_TRUE(press(QStringLiteral("Подтвердить")));
    ASSERT_TRUE(waitUntil([&] { return !failures.texts.isEmpty(); }));
    EXPECT_EQ(failures.texts, QStringList{QStringLiteral("Недостаточно прав для этого действия с задачей. ")});
    EXPECT_FALSE(store<TasksState>().selectedTask()->isDone());
    // The content may have been rebuilt after the refusal, so the box is searched for again and
    // the earlier pointer is not used.
    box = page->content()->findChild<TaskStatusExecute*>() ? page->content()->findChild<TaskStatusExecute*>()->findChild<ZanthCheckbox*>() : nullptr;
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->shownValue());
}

// The box in front of a task in work is ticked and greyed when the task is not the user's to do
// (1014: his own, for a colleague), and open to a tap when it is (1017 for himself, 1003 from olga).
TEST_F(TasksPagesStand, ATaskInWorkNotTheUsersToDoShowsItsBoxTickedAndBlocked) {
    // The three cases separate owner from doer: a task of his own counts as blocked when it was
    // given to a colleague, while one from a colleague is open if it is his to do.
    const struct {
        std::int64_t id;
        bool blocked;
    } rows[] = {{1014, true}, {1017, false}, {1003, false}};
    for (const auto& row : rows) {
        // The previous page is destroyed first, so only one detail page at a time follows the
        // store's selected task.
        pages.clear();
        TaskDetailPage* page = detailOf(row.id);
        // The page shows the store's selected task, which is the last one's until this one came.
        ASSERT_TRUE(waitUntil([&] { return store<TasksState>().selectedTask()->id == row.id && !page->showsSpinner(); }));
        testsupport::settle();
        // A finished task could show a tick for another reason, so this makes sure that a ticked
        // box below comes from the block alone.
        ASSERT_FALSE(store<TasksState>().selectedTask()->isDone()) << row.id;
        auto* status = page->content()->findChild<TaskStatusExecute*>();
        ASSERT_TRUE(status) << row.id;
        ZanthCheckbox* box = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (box = status->findChild<ZanthCheckbox*>()) != nullptr; })) << row.id;
        EXPECT_EQ(box->shownValue(), row.blocked) << row.id;
        // A blocked box must also be out of reach of the keyboard, which shows in its focus policy
        // being NoFocus.
        EXPECT_EQ(box->focusPolicy() == Qt::NoFocus, row.blocked) << row.id;
    }
}

TEST_F(TasksPagesStand, ARowAndASmartFilterOpenTheirResultLocations) {
    router().go(QStringLiteral("/services/tasks"));
    ASSERT_TRUE(waitUntil([&] { return router().location() == QStringLiteral("/services/tasks"); }));
    auto* page = show(new TasksPage(context()));
    auto& smart = store<TaskSmartFiltersState>();
    // The page is ready when it has four standard tiles and one for each smart filter, and at
    // least one smart filter must exist for the second row of the table.
    ASSERT_TRUE(waitUntil([&] {
        return !smart.isLoading() && page->menuTiles().size() == 4 + smart.allFilters().size() &&
               smart.allFilters().size() >= 1;
    }, 10000));
    // A standard filter is addressed by its name and a smart one by its id, so one case of each
    // covers both forms of the location.
    const struct {
        const char* title;
        const char* location;
    } rows[] = {
        {"Мои задачи", "/services/tasks/filter?name=all"},
        {"Важные в работе", "/services/tasks/filter?id=sf-1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        ZanthMenuListTile* tile = nullptr;
        // The tiles are fetched anew in each round, since coming back to the page refreshes it and
        // may replace them.
        for (ZanthMenuListTile* candidate : page->menuTiles())
            if (candidate->titleView()->text() == QString::fromUtf8(row.title))
                tile = candidate;
        ASSERT_TRUE(tile);
        testsupport::tap(tile);
        EXPECT_TRUE(waitUntil([&] { return router().location() == QString::fromUtf8(row.location); }))
            << router().location().toStdString();
        // Going back puts the router on the tasks page again, so the second row starts from the
        // same place as the first.
        router().pop();
        ASSERT_TRUE(waitUntil([&] { return router().location() == QStringLiteral("/services/tasks"); }));
    }
}

TEST_F(TasksPagesStand, TheMenuKeyOnAFocusedResultRowOpensItsInfoDialog) {
    auto* page = show(new TasksFilterResult(context(), QStringLiteral("all"), std::nullopt, nullptr));
    ASSERT_TRUE(waitUntil([&] { return !page->rows().isEmpty(); }, 10000));
    TaskListItem* item = nullptr;
    // The first row is a day heading, for which the cast gives null, so the loop keeps the first
    // row that is a task.
    for (QWidget* row : page->rows())
        if (!item)
            item = qobject_cast<TaskListItem*>(row);
    ASSERT_TRUE(item);
    // Qt gives keyboard focus only within an active window, so the window is activated before the
    // row is focused.
    window.activateWindow();
    item->tapArea()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(shown<TaskInfoDialog>(), nullptr);
    QTest::keyClick(item->tapArea(), Qt::Key_Menu);
    ASSERT_TRUE(waitUntil([&] { return shown<TaskInfoDialog>() != nullptr; }));
    EXPECT_FALSE(testsupport::textsShowing(shown<TaskInfoDialog>(), item->task()->title()).isEmpty());
    // The key must open only the dialog. Had it also acted as a tap, the router would now stand on
    // this task's detail location.
    EXPECT_TRUE(router().location() != QStringLiteral("/services/tasks/detail/") + QString::number(*item->task()->id))
        << "the row's tap did not run";
}

TEST_F(TasksPagesStand, DelegatingHandsTheTaskOverOnlyWhenAColleagueIsChosen) {
    // The directory searches as the workspace's start leaves it.
    ASSERT_TRUE(context().contacts);
    runSync(context().contacts->initialize());
    // The list is loaded so that the task's leaving it can be seen at the end; the assertion after
    // it makes sure the task was there.
    loadAllTasks();
    ASSERT_TRUE(listed(1002));
    const QString delegatePath = taskPath("/task-project/1002/delegate");
    TaskDetailPage* page = detailOf(1002);
    // Used twice, and each time the row is taken from the current panel, as the page may have
    // rebuilt it in between.
    const auto openSheet = [&] {
        ASSERT_TRUE(page->quickActions() && page->quickActions()->row(QuickAction::delegate));
        testsupport::tap(page->quickActions()->row(QuickAction::delegate));
        ASSERT_TRUE(waitUntil([&] { return shown<UserSelection>() != nullptr; }));
    };

    // "Выбрать" with nobody chosen closes the sheet and sends nothing.
    openSheet();
    testsupport::tap(shown<UserSelection>()->confirmButton());
    ASSERT_TRUE(waitUntil([&] { return shown<UserSelection>() == nullptr; }));
    // This waits for something that must not happen, so a passing run spends the full 500 ms here.
    EXPECT_FALSE(waitUntil([&] { return !stand.requests(delegatePath).empty(); }, 500));
    EXPECT_TRUE(listed(1002));

    // Olga, found by her surname and ticked in the sheet.
    openSheet();
    UserSelection* sheet = shown<UserSelection>();
    typeInto(sheet->searchInput()->lineEdit(), QStringLiteral("Смирнова"));
    TextView* olga = nullptr;
    // The search answers later, so the views are gone through on each try. Surname and first name
    // must stand in one visible text, which rules out the search field and others with the same
    // surname.
    ASSERT_TRUE(waitUntil([&] {
        for (TextView* view : sheet->findChildren<TextView*>())
            if (view->isVisibleTo(&window) && view->text().contains(QStringLiteral("Смирнова")) &&
                view->text().contains(QStringLiteral("Ольга")))
                olga = view;
        return olga != nullptr;
    }, 10000)) << [&] {
        // Runs only when the wait has failed, as the assertion evaluates its message then, and
        // lists the texts the sheet did show.
        QStringList texts;
        for (TextView* view : sheet->findChildren<TextView*>())
            texts << view->text();
        return texts.join(" | ").toStdString();
    }();
    testsupport::tap(olga);
    // The choice is first held in the sheet's working copy; nothing is sent until the confirm
    // button is tapped.
    ASSERT_TRUE(waitUntil([&] { return sheet->workingCopy().size() == 1; }));
    // Her row among the search results shows the tick, and only hers.
    // The texts of each ticked row.
    const auto ticked = [&] {
        QStringList rows;
        for (ZanthCheckbox* box : sheet->findChildren<ZanthCheckbox*>()) {
            if (!box->isVisibleTo(&window) || !box->shownValue())
                continue;
            // Climbs from the box to the nearest parent that holds any text and takes that as its
            // row. It stops at the sheet, so a box without text beside it adds nothing.
            for (QWidget* row = box->parentWidget(); row && row != sheet; row = row->parentWidget()) {
                QStringList texts;
                for (TextView* view : row->findChildren<TextView*>())
                    texts << view->text();
                if (!texts.isEmpty()) {
                    rows << texts.join(' ');
                    break;
                }
            }
        }
        return rows;
    };
    EXPECT_TRUE(waitUntil([&] { return ticked().size() == 1 && ticked().first().contains(QStringLiteral("Смирнова")); }))
        << ticked().join(" | ").toStdString();
    testsupport::tap(sheet->confirmButton());
    ASSERT_TRUE(waitUntil([&] { return !stand.requests(delegatePath).empty(); }, 5000));
    // The body is the bare user name of the colleague, not JSON and without quotes.
    EXPECT_EQ(stand.requests(delegatePath).front().body, QByteArray("olga.smirnova@go.lumo.test"));
    EXPECT_TRUE(waitUntil([&] { return !listed(1002); }, 5000)) << "handed over, it leaves the list";
    testsupport::settle();
    // Counted after settling, so that a second request following the first would be noticed.
    EXPECT_EQ(stand.requests(delegatePath).size(), 1u);
}

TEST_F(TasksPagesStand, TheFilterPageRefusesAnEndBeforeTheStart) {
    auto* page = show(new TasksFilterPage(context()));
    ASSERT_TRUE(waitUntil([&] { return page->assignment() && page->applyButton(); }));
    IntervalDatePicker* dates = page->assignment()->picker();
    // With no dates chosen the filter can be applied, so the button's later state is due to the
    // interval alone.
    EXPECT_TRUE(page->applyButton()->showsEnabled());
    // Today as the start, a year before as the end.
    pickDate(dates->startInput(), 0, Qt::Key_Down, 0);
    // One key up on the third wheel takes the year back by one, which puts the end before a start
    // of today.
    pickDate(dates->endInput(), 2, Qt::Key_Up, 1);
    ASSERT_TRUE(waitUntil([&] { return dates->errorLabel()->isVisibleTo(page) && !dates->errorLabel()->text().isEmpty(); }));
    EXPECT_EQ(dates->errorLabel()->text(), "Некорректный интервал");
    ASSERT_TRUE(waitUntil([&] { return page->applyButton() && !page->applyButton()->showsEnabled(); }));
    // Tapping the disabled button must leave the route as it was, so the location is kept for the
    // comparison.
    const QString before = router().location();
    testsupport::tap(page->applyButton());
    testsupport::settle();
    EXPECT_EQ(router().location(), before);
    // An end after the start again lets the filter be applied.
    pickDate(dates->endInput(), 2, Qt::Key_Down, 2);
    EXPECT_TRUE(waitUntil([&] { return page->applyButton() && page->applyButton()->showsEnabled(); }));
    // Either an emptied label or a hidden one counts as no error, since the user sees the same.
    EXPECT_TRUE(dates->errorLabel()->text().isEmpty() || !dates->errorLabel()->isVisibleTo(page));
}

TEST_F(TasksPagesStand, ARunningOutDeadlineHidesAndClearsTheCompletionDates) {
    auto* page = show(new TasksFilterPage(context()));
    ASSERT_TRUE(waitUntil([&] { return page->completed() != nullptr; }));
    TaskIntervalCompleted* completed = page->completed();
    // Held by reference, so the checks after each tap read the store's present values and not a
    // copy.
    IntervalDatePickerStateLocal& state = *store<TasksFilterState>().intervalCompletedState();
    pickDate(completed->picker()->startInput(), 0, Qt::Key_Down, 0);
    pickDate(completed->picker()->endInput(), 0, Qt::Key_Down, 1);
    // Both dates, and the range in the filter, must be set first; otherwise finding them empty
    // later would prove nothing.
    ASSERT_TRUE(state.fromState()->value() && state.toState()->value());
    ASSERT_TRUE(store<TasksFilterState>().taskFilter()->executionFact());
    EXPECT_TRUE(completed->picker()->isVisibleTo(page));

    testsupport::tap(completed->deadlineSwitch()->knob());
    ASSERT_TRUE(waitUntil([&] { return !completed->picker()->isVisibleTo(page); }));
    EXPECT_TRUE(completed->deadlineSwitch()->value());
    EXPECT_TRUE(store<TasksFilterState>().taskFilter()->isDeadline());
    // Hiding the picker is not enough: the dates have to leave the store as well, or a filter
    // nobody can see would still be applied.
    EXPECT_FALSE(state.fromState()->value());
    EXPECT_FALSE(state.toState()->value());
    const RangePtr range = store<TasksFilterState>().taskFilter()->executionFact();
    // No range at all and a range with both ends empty mean the same to the filter, so both are
    // accepted.
    EXPECT_TRUE(!range || (!range->start() && !range->end()));

    // Off again: the fields come back empty.
    testsupport::tap(completed->deadlineSwitch()->knob());
    ASSERT_TRUE(waitUntil([&] { return completed->picker()->isVisibleTo(page); }));
    EXPECT_TRUE(completed->picker()->startInput()->lineEdit()->text().isEmpty());
}

TEST_F(TasksPagesStand, ClosingAndReopeningTheFilterPageKeepsEveryValue) {
    auto* page = show(new TasksFilterPage(context()));
    // The search field comes with the page's content, which may be built after the page itself, so
    // the wait covers both.
    ASSERT_TRUE(waitUntil([&] { return page->content() && page->content()->field(); }));
    testsupport::tap(page->openSwitch()->knob());
    testsupport::tap(page->importantSwitch()->knob());
    pickDate(page->assignment()->picker()->startInput(), 0, Qt::Key_Down, 0);
    // The end is two steps past today on the first wheel, so the two fields hold different dates
    // and a mix-up would show.
    pickDate(page->assignment()->picker()->endInput(), 0, Qt::Key_Down, 2);
    testsupport::tap(page->completed()->deadlineSwitch()->knob());
    QWidget* search = page->content()->field()->editor();
    ASSERT_TRUE(search);
    typeInto(search, QStringLiteral("отчёт"));
    testsupport::settle();
    struct Shown {
        bool open, important, deadline;
        QString start, end, text;
        bool operator==(const Shown&) const = default;
    };
    // Copies the values out of the widgets, so the first record is still good after its page is
    // destroyed.
    const auto shownBy = [](TasksFilterPage* p) {
        return Shown{p->openSwitch()->value(), p->importantSwitch()->value(), p->completed()->deadlineSwitch()->value(),
                     p->assignment()->picker()->startInput()->lineEdit()->text(),
                     p->assignment()->picker()->endInput()->lineEdit()->text(), p->content()->field()->shownText()};
    };
    const Shown before = shownBy(page);
    // Each value must differ from its empty state here; otherwise a page that lost everything
    // could still match below.
    EXPECT_TRUE(before.open && before.important && before.deadline);
    EXPECT_FALSE(before.start.isEmpty());
    EXPECT_FALSE(before.end.isEmpty());
    EXPECT_EQ(before.text, "отчёт");

    // The back arrow closes it; a new one shows the same filter.
    testsupport::tap(page->findChild<QWidget*>(QStringLiteral("TasksFilterBackButton")));
    // The page is destroyed here and its pointer must not be used after this. The new page can get
    // the values only from the store they share.
    pages.clear();
    testsupport::settle();
    auto* again = show(new TasksFilterPage(context()));
    ASSERT_TRUE(waitUntil([&] { return again->content() && again->content()->field(); }));
    testsupport::settle();
    const Shown after = shownBy(again);
    // Compared field by field, so a failure names the value that was lost.
    EXPECT_EQ(after.open, before.open);
    EXPECT_EQ(after.important, before.important);
    EXPECT_EQ(after.deadline, before.deadline);
    EXPECT_EQ(after.start, before.start);
    EXPECT_EQ(after.end, before.end);
    EXPECT_EQ(after.text, before.text);
    // The restored switch must also have its effect: with the deadline on, the completion dates
    // stay hidden in the new page.
    EXPECT_FALSE(again->completed()->picker()->isVisibleTo(again));
}

TEST_F(TasksPagesStand, TheLogoutEndsTheFilterPanelStoreOnlyWhenStarted) {
    auto& filter = store<TasksFilterState>();
    // The logout step goes by which stores have been initialized, so this one is started first,
    // and a changed value is left in it.
    runSync(filter.initialize());
    filter.taskFilter()->setOpen(true);
    ServiceRegistry::instance().get<LogoutSteps>().disposeInitializedStates();
    // The store is ended some time after the call, so the test waits for it to be uninitialized
    // before starting it again.
    ASSERT_TRUE(waitUntil([&] { return !filter.isInitialized(); }));
    runSync(filter.initialize());
    // Starting again must give a fresh filter: the value set before the logout may not reach the
    // next user.
    EXPECT_FALSE(filter.taskFilter()->isOpen());
}

} // namespace
