/*
 * Draws the task pages: the filter list, search results, task details and their dialogs, the
 * filter popup, the creation and edit forms, and the smart filters. at() brings the shared
 * ProgramAtStand to a location; a shot that scripts a reply starts from atTasks(), scripts, and
 * navigates afterwards, so that the page's request meets the script. A shot then waits for a sign
 * that its page is ready, settles so that animations end, and grabs the window. The program and
 * its registry states carry over between shots, so several shots undo their changes after the
 * grab.
 */
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/components/users_picker_state_local.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/components/date_input_state_local.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_tasks/pages/smart_filter_page.h"
#include "zanth_tasks/pages/task_creation_detail.h"
#include "zanth_tasks/pages/tasks_smart_filters.h"
#include "zanth_tasks/stores/task_smart_filters_state.h"
#include "zanth_tasks/pages/task_detail_page.h"
#include "zanth_tasks/pages/tasks_filter_page.h"
#include "zanth_tasks/pages/tasks_filter_result.h"
#include "zanth_tasks/pages/tasks_page.h"
#include "zanth_tasks/stores/filtered_tasks_state.h"
#include "zanth_tasks/stores/setting_filters_state.h"
#include "zanth_tasks/stores/tasks_filter_state.h"
#include "zanth_tasks/stores/tasks_state.h"
#include "zanth_tasks/ui/task_list_elements.h"
#include "zanth_tasks/ui/task_quick_actions.h"

#include <QDateTime>

namespace screens {

namespace {

using namespace zanth::tasks;

const QString kTasks = QStringLiteral("/services/tasks");

// Shots name a route by its tail: "/task/page-search" becomes
// "/x-matrix/rest-api/task/page-search".
QString taskPath(const char* tail) {
    return QStringLiteral("/x-matrix/rest-api") + QString::fromLatin1(tail);
}

// The next request of the task service at that path answers with this reply.
void script(ProgramAtStand& program, const char* path, const QString& reply) {
    // The reply is one or more JSON members without outer braces, such as "status": 500, "json":
    // {...}. Both arguments go into one arg() call, which replaces in a single pass, so a "%1"
    // inside the reply would stay as it is.
    program.stand().control("POST", QStringLiteral("/_stand/script"),
                            QStringLiteral(R"({"method": "POST", "path": "%1", %2})").arg(taskPath(path), reply).toUtf8());
}

// Stops at /services, one step before the tasks pages, so that a reply scripted after this call is
// in place when the page sends its request. It also leaves whatever tasks location the previous
// shot ended on.
ProgramAtStand* atTasks(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    program.router().go(QStringLiteral("/services"));
    program.reach(QStringLiteral("/services"));
    return &program;
}

// For shots that need nothing scripted: the page opens at once and loads what the stand serves. A
// reply scripted after this call could come too late for the page's first requests.
ProgramAtStand* at(ScreensEnv& env, QSize size, const QString& location) {
    ProgramAtStand* program = atTasks(env, size);
    program->router().go(location);
    program->reach(location);
    return program;
}

// The caption alone does not tell whether the numbers are in, so the tiles must exist and the
// general counts must have stopped loading as well.
bool countsShown(ProgramAtStand* program) {
    auto* page = program->find<TasksPage>();
    return page && !page->menuTiles().isEmpty() && program->showsText(QStringLiteral("Мои задачи")) &&
           !zanth::ServiceRegistry::instance().get<SettingFiltersState>().isLoadingGeneralCounts();
}

} // namespace

// Nothing is drawn here: each entry only stores a function that runs when the shot's turn comes.
// These functions hold env by reference, so it has to outlive the list. The shot names must be
// unique across the areas, since registeredShots() reports a repeated one as a fault.
void addTasksShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("tasks_page"), QStringLiteral("Задачи: фильтры со счётчиками"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = at(env, size, kTasks);
                      settleUntil([program] { return countsShown(program); });
                      settle(400);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("tasks_page_loading"), QStringLiteral("Задачи: счётчики и смарт-фильтры загружаются"),
                  kWide, [&env](QSize size) {
                      ProgramAtStand* program = atTasks(env, size);
                      // Both count replies are held back for 5 s. The wait for the skeleton is
                      // capped at 4 s and the settle at 0.3 s, 4.3 s in all, so the grab comes
                      // before the replies can replace the skeleton.
                      script(*program, "/task-project/mainFilterSearchCount",
                             QStringLiteral(R"("delayMs": 5000, "json": {"success": true, "errors": [], "data": []})"));
                      script(*program, "/task-project/filterSearchCount",
                             QStringLiteral(R"("delayMs": 5000, "json": {"success": true, "errors": [], "data": []})"));
                      program->router().go(kTasks);
                      program->reach(kTasks);
                      settleUntil([program] { return program->find<QWidget>(QStringLiteral("TasksPage__listItemSkeleton")); }, 4000);
                      settle(300);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("tasks_page_only_picture"), QStringLiteral("Задачи: все фильтры выключены"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = atTasks(env, size);
                      script(*program, "/task-project/filterSearchCount",
                             QStringLiteral(R"("json": {"success": true, "errors": [], "data": []})"));
                      program->router().go(kTasks);
                      program->reach(kTasks);
                      // The counts must be in before the entries are switched off: countsShown()
                      // needs menu tiles, and with the entries off there may be none left to find.
                      settleUntil([program] { return countsShown(program); });
                      auto& filters = zanth::ServiceRegistry::instance().get<SettingFiltersState>();
                      // The entries are switched off through the shared state, not by taps on the
                      // settings page, so the picture shows the tasks page already open reacting
                      // to the change.
                      for (const TaskSettingDataPtr& entry : filters.allList())
                          entry->triggerEnabled(false);
                      settle(800);
                      QImage image = program->grab();
                      // Switched on again only after the grab, because later shots use the same
                      // state and their countsShown() waits for tiles.
                      for (const TaskSettingDataPtr& entry : filters.allList())
                          entry->triggerEnabled(true);
                      return image;
                  }});
    shots.append({QStringLiteral("tasks_result"), QStringLiteral("Мои задачи: по дням"), kWide, [&env](QSize size) {
                      ProgramAtStand* program = at(env, size, kTasks + QStringLiteral("/filter?name=all"));
                      // The page exists before its search is answered, so its presence alone is
                      // not enough: the rows show that the reply has arrived and been laid out.
                      settleUntil([program] {
                          auto* page = program->find<TasksFilterResult>();
                          return page && !page->rows().isEmpty();
                      });
                      settle(400);
                      return program->grab();
                  }});
    // The tasks set for others: each box drawn ticked and greyed, never an empty square.
    shots.append({QStringLiteral("tasks_result_assigned_by_me"), QStringLiteral("Назначил я: чужие задачи"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = at(env, size, kTasks + QStringLiteral("/filter?name=assigned-by-me"));
                      settleUntil([program] {
                          auto* page = program->find<TasksFilterResult>();
                          return page && !page->rows().isEmpty();
                      });
                      settle(400);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("tasks_result_loading"), QStringLiteral("Результаты: загрузка"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = atTasks(env, size);
                      // There is no condition to wait for in this shot: the reply is due after 5 s
                      // and the settle lasts at most 600 ms, so the picture is taken with the
                      // search still pending.
                      script(*program, "/task/page-search",
                             QStringLiteral(R"("delayMs": 5000, "json": {"success": true, "errors": [], "data": []})"));
                      program->router().go(kTasks + QStringLiteral("/filter?name=all"));
                      program->reach(kTasks + QStringLiteral("/filter?name=all"));
                      settle(600);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("tasks_result_empty"), QStringLiteral("Результаты: ничего не найдено"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = atTasks(env, size);
                      // A successful reply with a total of 0, as opposed to the 500 of the error
                      // shot, so the page ends in its own "nothing found" text and not in the
                      // error dialog.
                      script(*program, "/task/page-search",
                             QStringLiteral(R"("json": {"success": true, "errors": [], "page": 0, "total": 0, "limit": 100, "data": []})"));
                      program->router().go(kTasks + QStringLiteral("/filter?name=all"));
                      program->reach(kTasks + QStringLiteral("/filter?name=all"));
                      settleUntil([program] { return program->showsText(QStringLiteral("По вашему запросу ничего не найдено")); });
                      settle(300);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("tasks_result_error"), QStringLiteral("Результаты: ошибка загрузки"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = atTasks(env, size);
                      // The status and the body both tell of a failure. The request id is a fixed
                      // one, so whatever is drawn from it stays the same from run to run.
                      script(*program, "/task/page-search",
                             QStringLiteral(R"("status": 500, "headers": {"x-request-id": "req-42"}, "json": {"success": false, "errors": []})"));
                      program->router().go(kTasks + QStringLiteral("/filter?name=all"));
                      program->reach(kTasks + QStringLiteral("/filter?name=all"));
                      settleUntil([program] { return program->showsText(QStringLiteral("Произошла ошибка")); });
                      settle(400);
                      QImage image = program->grab();
                      // "Хорошо" closes the dialog and the page for the next shot.
                      for (auto* button : program->window().findChildren<zanth::ZanthActionButton*>())
                          if (button->isVisible() && button->caption() && button->caption()->text() == QStringLiteral("Хорошо"))
                              button->surface()->trigger();
                      // Lets the closing that the tap began run to its end before the next shot
                      // navigates.
                      settle(600);
                      return image;
                  }});
    // Opens the task with this id and returns the program, not a picture, so that dialogOf() can
    // act on the page before the grab. The shots capture this lambda by value: the local is gone
    // by the time they are drawn, while the env it refers to lives on.
    const auto detail = [&env](int id, QSize size) {
        ProgramAtStand* program = at(env, size, kTasks + QStringLiteral("/detail/%1").arg(id));
        settleUntil([program] {
            auto* page = program->find<TaskDetailPage>();
            return page && !page->showsSpinner();
        });
        settle(400);
        return program;
    };
    shots.append({QStringLiteral("task_detail_assignee"), QStringLiteral("Задача исполнителя со сроком"), kWide,
                  [detail](QSize size) { return detail(1002, size)->grab(); }});
    shots.append({QStringLiteral("task_detail_author"), QStringLiteral("Моя задача в работе"), kWide,
                  [detail](QSize size) {
                      return detail(1014, size)->grab();
                  }});
    shots.append({QStringLiteral("task_detail_done"), QStringLiteral("Завершённая задача"), kWide, [detail](QSize size) {
                      return detail(1020, size)->grab();
                  }});
    shots.append({QStringLiteral("task_detail_not_found"), QStringLiteral("Задача не найдена"), kWide,
                  [&env](QSize size) {
                      // "abc" is no numeric id like those of the other detail shots. The wait is
                      // for the failure text itself, since a spinner that has gone would not tell
                      // this state from a loaded task.
                      ProgramAtStand* program = at(env, size, kTasks + QStringLiteral("/detail/abc"));
                      settleUntil([program] { return program->showsText(QStringLiteral("Не удалось загрузить данные")); });
                      settle(300);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("task_info_dialog"), QStringLiteral("Задача: диалог по долгому нажатию"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = at(env, size, kTasks + QStringLiteral("/filter?name=all"));
                      TaskListItem* row = nullptr;
                      // The row is assigned inside the condition, so it is the one found by the
                      // last poll; it stays null when the wait runs out, hence the check before
                      // showInfo().
                      settleUntil([&] { return (row = program->find<TaskListItem>()) != nullptr; });
                      if (row)
                          row->showInfo();
                      settle(700);
                      return program->grab();
                  }});
    // Builds on detail(): the task's page is opened and loaded first, then the quick action's row
    // is triggered as a tap would do it, and the dialog is given 700 ms to come up.
    const auto dialogOf = [detail](int id, QSize size, QuickAction action) {
        ProgramAtStand* program = detail(id, size);
        // The quick actions open their dialog only once the timers the page has due within a
        // second have run: tapped sooner, the tap opened nothing.
        settle(1000);
        auto* page = program->find<TaskDetailPage>();
        // The cast gives null both for a missing row and for one that is not an InkSurface; then
        // nothing is triggered and the page is drawn without a dialog.
        if (page && page->quickActions())
            if (auto* row = qobject_cast<zanth::InkSurface*>(page->quickActions()->row(action)))
                row->trigger();
        settle(700);
        return program->grab();
    };
    shots.append({QStringLiteral("task_note_dialog"), QStringLiteral("Выполнение с примечанием"), kWide,
                  [dialogOf](QSize size) { return dialogOf(1002, size, QuickAction::complete); }});
    // Task 1020 is the one drawn as finished in task_detail_done, which is why the return to work
    // is shown on it.
    shots.append({QStringLiteral("task_return_dialog"), QStringLiteral("Возврат в работу"), kWide,
                  [dialogOf](QSize size) { return dialogOf(1020, size, QuickAction::returnToWork); }});
    shots.append({QStringLiteral("task_delete_dialog"), QStringLiteral("Удаление задачи"), kWide,
                  [dialogOf](QSize size) { return dialogOf(1011, size, QuickAction::remove); }});
    shots.append({QStringLiteral("tasks_filter_popup"), QStringLiteral("Фильтр задач"), kWide, [&env](QSize size) {
                      ProgramAtStand* program = at(env, size, kTasks);
                      // The filter's values live in the registry and not in the page, so they are
                      // cleared before the popup opens; otherwise it could show what was set
                      // earlier.
                      zanth::ServiceRegistry::instance().get<TasksFilterState>().resetFilter();
                      program->router().go(kTasks + QStringLiteral("/search"));
                      program->reach(kTasks + QStringLiteral("/search"));
                      settleUntil([program] { return program->showsText(QStringLiteral("Только открытые")); });
                      settle(600);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("tasks_filter_popup_filled"), QStringLiteral("Фильтр задач: заполнен"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = at(env, size, kTasks);
                      program->router().go(kTasks + QStringLiteral("/search"));
                      program->reach(kTasks + QStringLiteral("/search"));
                      // This label is the sign that the popup is built; the switch looked up below
                      // exists only with its page.
                      settleUntil([program] { return program->showsText(QStringLiteral("Только открытые")); });
                      auto& state = zanth::ServiceRegistry::instance().get<TasksFilterState>();
                      if (auto* page = program->find<TasksFilterPage>()) {
                          // The switch on the page and the filter behind it are set one by one, so
                          // neither is relied on to pass its value to the other.
                          page->openSwitch()->setValue(true);
                          state.taskFilter()->setOpen(true);
                      }
                      // A valid interval, from 1 to 10 March 2025; fixed dates keep the picture
                      // the same on whichever day the run takes place.
                      state.intervalAssignmentState()->fromState()->saveDate(QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
                      state.intervalAssignmentState()->toState()->saveDate(QDateTime(QDate(2025, 3, 10), QTime(0, 0)));
                      state.searchState()->setControllerText(QStringLiteral("отчёт"));
                      settle(600);
                      QImage image = program->grab();
                      // Cleared after the grab, since the state outlives the popup and the next
                      // shot sets only the dates: the search text and the open flag would
                      // otherwise show in it.
                      state.resetFilter();
                      return image;
                  }});
    shots.append({QStringLiteral("tasks_filter_popup_error"), QStringLiteral("Фильтр задач: неверный интервал"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = at(env, size, kTasks);
                      program->router().go(kTasks + QStringLiteral("/search"));
                      program->reach(kTasks + QStringLiteral("/search"));
                      settleUntil([program] { return program->showsText(QStringLiteral("Только открытые")); });
                      auto& state = zanth::ServiceRegistry::instance().get<TasksFilterState>();
                      // The interval is turned round, from 10 March to 1 March, so it ends nine
                      // days before it starts, and that is what the popup marks as wrong.
                      state.intervalAssignmentState()->fromState()->saveDate(QDateTime(QDate(2025, 3, 10), QTime(0, 0)));
                      state.intervalAssignmentState()->toState()->saveDate(QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
                      settle(600);
                      QImage image = program->grab();
                      state.resetFilter();
                      return image;
                  }});
    // Serves the create and the edit locations alike and returns the program, so that a shot can
    // fill the form in before its grab.
    const auto creation = [&env](QSize size, const QString& location) {
        ProgramAtStand* program = at(env, size, location);
        settleUntil([program] {
            auto* page = program->find<TaskCreationDetail>();
            // Either a form with its title field or the empty result counts as ready; the second
            // is how /edit/abc ends its wait. The form must also have stopped loading, or an
            // edited task could be drawn without its values.
            return page && (page->titleField() || page->emptyResult()) && !page->store().form().isLoading();
        });
        settle(400);
        return program;
    };
    shots.append({QStringLiteral("task_create_empty"), QStringLiteral("Создать задачу: пустая форма"), kWide,
                  [creation](QSize size) { return creation(size, kTasks + QStringLiteral("/create"))->grab(); }});
    shots.append({QStringLiteral("task_create_filled"), QStringLiteral("Создать задачу: заполнена"), kWide,
                  [creation](QSize size) {
                      ProgramAtStand* program = creation(size, kTasks + QStringLiteral("/create"));
                      if (auto* page = program->find<TaskCreationDetail>()) {
                          TaskCreationState& form = page->store().form();
                          form.setName(QStringLiteral("Подготовить отчёт"));
                          form.setDescription(QStringLiteral("Свести данные по задачам отдела за квартал"));
                          // Counted from the current time, so the deadline lies ahead whenever the
                          // run takes place; a fixed date would one day be in the past.
                          form.setDeadline(QDateTime::currentDateTime().addDays(5));
                          form.setImportant(true);
                          // The form's value is set above and the switch here, as in the filter
                          // popup: the picture needs both to agree.
                          page->importantSwitch()->setValue(true);
                      }
                      settle(500);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("task_create_no_upn"), QStringLiteral("Создать задачу: у исполнителя нет UPN"), kWide,
                  [creation](QSize size) {
                      ProgramAtStand* program = creation(size, kTasks + QStringLiteral("/create"));
                      if (auto* page = program->find<TaskCreationDetail>()) {
                          TaskCreationState& form = page->store().form();
                          // The user gets an id, a name and a surname but no UPN, and it is this
                          // gap that makes the request end in the error dialog.
                          zanth::ZanthUser nobody(QStringLiteral("4a1b"));
                          nobody.name = QStringLiteral("Пётр");
                          nobody.surname = QStringLiteral("Безлогинов");
                          form.assigneePickerState()->setUsers({nobody});
                          // A name and a deadline are filled in so that an empty one of these is
                          // not what stops the request.
                          form.setName(QStringLiteral("Подготовить отчёт"));
                          form.setDeadline(QDateTime::currentDateTime().addDays(1));
                          // The form gets time to take the changes in before it is sent.
                          settle(300);
                          page->sendRequest();
                      }
                      // Stands outside the check for the page: when none was found, nothing was
                      // sent, the wait runs out and the window is grabbed as it is.
                      settleUntil([program] { return program->showsText(QStringLiteral("Произошла ошибка")); });
                      settle(500);
                      QImage image = program->grab();
                      // The dialog is dismissed by its own button once the picture is taken, so
                      // that it does not lie over the page of the next shot.
                      for (auto* button : program->window().findChildren<zanth::ZanthActionButton*>())
                          if (button->isVisible() && button->caption() && button->caption()->text() == QStringLiteral("Хорошо"))
                              button->surface()->trigger();
                      settle(600);
                      return image;
                  }});
    shots.append({QStringLiteral("task_edit_author"), QStringLiteral("Изменить задачу: автор"), kWide,
                  [creation](QSize size) { return creation(size, kTasks + QStringLiteral("/edit/1015"))->grab(); }});
    // The same task as in task_detail_assignee, seen here in the edit form, where the assignee may
    // change only the deadline.
    shots.append({QStringLiteral("task_edit_locked"), QStringLiteral("Изменить задачу: исполнитель меняет только срок"),
                  kWide, [creation](QSize size) { return creation(size, kTasks + QStringLiteral("/edit/1002"))->grab(); }});
    shots.append({QStringLiteral("task_edit_not_found"), QStringLiteral("Изменить задачу: задача не найдена"), kWide,
                  [creation](QSize size) { return creation(size, kTasks + QStringLiteral("/edit/abc"))->grab(); }});
    // The new and the edited smart filter share one page type, so one helper opens both. It waits
    // for the title field and the save button, as the page may exist before its form does.
    const auto smartFilterPage = [&env](QSize size, const QString& location) {
        ProgramAtStand* program = at(env, size, location);
        settleUntil([program] {
            auto* page = program->find<SmartFilterPage>();
            return page && page->titleField() && page->saveButton();
        });
        settle(400);
        return program;
    };
    shots.append({QStringLiteral("smart_filter_new"), QStringLiteral("Новый смарт-фильтр"), kWide, [smartFilterPage](QSize size) {
                      return smartFilterPage(size, kTasks + QStringLiteral("/smart-filter/create"))->grab();
                  }});
    shots.append({QStringLiteral("smart_filter_edit"), QStringLiteral("Изменить смарт-фильтр"), kWide,
                  [smartFilterPage](QSize size) {
                      return smartFilterPage(size, kTasks + QStringLiteral("/smart-filter/edit/sf-1"))->grab();
                  }});
    shots.append({QStringLiteral("smart_filter_delete"), QStringLiteral("Удаление смарт-фильтра"), kWide,
                  [smartFilterPage](QSize size) {
                      ProgramAtStand* program = smartFilterPage(size, kTasks + QStringLiteral("/smart-filter/edit/sf-1"));
                      // Only the question is put; no answer is given here, so this step does not
                      // itself delete sf-1.
                      if (auto* page = program->find<SmartFilterPage>())
                          page->askDelete();
                      settle(700);
                      return program->grab();
                  }});
    // Shows exactly as many filters as asked for, whatever the stand holds: the loaded ones come
    // first and made ones fill the rest. With two loaded and a count of 10, the loop adds shot-2
    // to shot-9, titled with the numbers 3 to 10.
    const auto panel = [&env](QSize size, int count) {
        ProgramAtStand* program = at(env, size, kTasks);
        auto& smart = zanth::ServiceRegistry::instance().get<TaskSmartFiltersState>();
        // The list is read and replaced only when no load is running: one that ended later could
        // overwrite the filters set for the picture.
        settleUntil([&smart] { return smart.isInitialized() && !smart.isLoading(); });
        // Kept to restore the list after the grab. Only the list is copied, its entries are shared
        // pointers, so a change made to a loaded filter itself would not be undone by it.
        const QList<TaskFilterCountPtr> original = smart.allFilters();
        // mid() gives the whole list when it holds fewer than count, and cuts it when it holds
        // more.
        QList<TaskFilterCountPtr> shown = original.mid(0, count);
        while (shown.size() < count) {
            auto filter = std::make_shared<TaskFilter>();
            // The id comes from the size before the append, so each made filter gets its own.
            filter->setId(QStringLiteral("shot-%1").arg(shown.size()));
            filter->setTitle(QStringLiteral("Смарт-фильтр %1").arg(shown.size() + 1));
            shown << std::make_shared<TaskFilterCount>(filter, 0);
        }
        // Set before the settings page opens, so that the page is built from this list from the
        // start.
        smart.bindableAllFilters().setValue(shown);
        program->router().go(kTasks + QStringLiteral("/settings-smart-filters"));
        program->reach(kTasks + QStringLiteral("/settings-smart-filters"));
        settleUntil([program] { return program->showsText(QStringLiteral("Настройка смарт-фильтров")); });
        settle(700);
        QImage image = program->grab();
        // The shared state gets its own filters back once the picture is taken; the made ones
        // exist only in this program, not at the stand.
        smart.bindableAllFilters().setValue(original);
        return image;
    };
    shots.append({QStringLiteral("tasks_smart_filters"), QStringLiteral("Настройка смарт-фильтров: два"), kWide,
                  [panel](QSize size) { return panel(size, 2); }});
    shots.append({QStringLiteral("tasks_smart_filters_ten"), QStringLiteral("Настройка смарт-фильтров: десять"), kWide,
                  [panel](QSize size) { return panel(size, 10); }});
}

// With the default rank of 100 the area comes after those with a lower one, such as the splash
// with 11, and is ordered by name among its equals.
const ShotsArea kTasksShotsArea(QStringLiteral("tasks"), addTasksShots);

} // namespace screens
