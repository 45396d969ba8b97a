/*
 * Puts real task pages into one window and drives them through their own widgets, while the stand
 * answers their requests. SetUp builds the overlay host and the modals over that window. A test
 * then builds a page from context(), hands it to show(), finds sheets and dialogs with shown() and
 * acts on them with press(), pickDate() or typeInto(). The results are read from the stores in the
 * service registry and from the requests the stand has recorded. Pages, pop-ups and stores point
 * at one another without owning, so the order in TearDown matters as much as the one in SetUp.
 */
#pragma once

// The task screens over the stand: a window with the overlay host and the modal routines, the
// screens' context filled from the registry, and helpers that drive the screens' own controls.
#include "app/zanth_core/composed/zanth_tasks/tasks_stand.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/components/date_input.h"
#include "zanth_common/ui/components/date_picker.h"
#include "zanth_common/ui/components/interval_date_picker.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/components/user_selection.h"
#include "zanth_common/ui/components/users_picker.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/date_time_picker_action_buttons.h"
#include "zanth_common/ui/kit/ext_wheel_date_picker.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/kit/zanth_wheel_column.h"
#include "zanth_common/ui/components/zanth_note_dialog.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_tasks/pages/task_detail_page.h"
#include "zanth_tasks/pages/tasks_filter_page.h"
#include "zanth_tasks/pages/tasks_filter_result.h"
#include "zanth_tasks/pages/tasks_page.h"
#include "zanth_tasks/pages/tasks_page_state_local.h"
#include "zanth_tasks/stores/filtered_tasks_state.h"
#include "zanth_tasks/stores/setting_filters_state.h"
#include "zanth_tasks/stores/task_projects_state.h"
#include "zanth_tasks/stores/task_smart_filters_state.h"
#include "zanth_tasks/stores/tasks_filter_state.h"
#include "zanth_tasks/stores/tasks_state.h"
#include "zanth_tasks/ui/task_filter_sections.h"
#include "zanth_tasks/ui/task_info_dialog.h"
#include "zanth_tasks/ui/task_list_elements.h"
#include "zanth_tasks/ui/task_quick_actions.h"

#include <QLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>


namespace testing_support {

using namespace zanth;
using namespace zanth::tasks;


// Types text as key presses; QTest's own typing knows only Latin letters.
inline void typeInto(QWidget* editor, const QString& text) {
    // The events below go straight to the editor, so focus is not what routes them; it is set so
    // the field behaves as one being edited.
    editor->setFocus();
    for (const QChar ch : text) {
        // The key code is 0 and the character travels only as the event's text, which is what Qt's
        // editors insert. A character outside the basic plane would arrive as two separate halves.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(editor, &press);
        QApplication::sendEvent(editor, &release);
    }
    QCoreApplication::processEvents();
}

class TasksPagesStand : public TasksStand {
protected:
    // The base fixture comes first because the settings and the registry used below are its work.
    void SetUp() override {
        TasksStand::SetUp();
        // A fatal assertion leaves only the function it stands in, so without this check the
        // set-up would go on after a failed base.
        if (HasFatalFailure())
            return;
        settings->setPinCode(QStringLiteral("13579"));
        settings->setUnlocked(true);
        ServiceRegistry::instance().get<WorkspaceState>().setInitialized(true);
        // The size is fixed before any page comes, since show() copies it into the page's geometry
        // once and does not follow later changes.
        window.resize(1000, 1400);
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        window.show();
    }
    void TearDown() override {
        // Pages hold raw pointers to the modals and the stores, so they go while both still live.
        // Deleting a page also takes it out of the window's children, so the window does not
        // delete it again.
        pages.clear();
        modals.reset();
        // A closed pop-up stays in the host until its own deletion comes round; it reads the stores
        // on a posted rebuild, so it must go before the registry frees them.
        delete host;
        host = nullptr;
        TasksStand::TearDown();
    }

    // Every pointer here is borrowed and is good only until TearDown. The contacts come from find,
    // which gives a pointer instead of a reference, so a test that needs them checks it first.
    TasksUiContext context() {
        auto& r = ServiceRegistry::instance();
        TasksUiContext c;
        c.kit = &kit;
        c.modals = modals.get();
        c.router = &router();
        c.tasks = &r.get<TasksState>();
        c.filtered = &r.get<FilteredTasksState>();
        c.settingFilters = &r.get<SettingFiltersState>();
        c.smartFilters = &r.get<TaskSmartFiltersState>();
        c.projects = &r.get<TaskProjectsState>();
        c.filterState = &r.get<TasksFilterState>();
        c.contacts = r.find<ContactsState>();
        c.repository = &r.get<TaskRepository>();
        c.currentUpn = [] { return std::optional<QString>(QStringLiteral("ivan.petrov@go.lumo.test")); };
        // The lambda holds the settings pointer and asks for the user on each call, so a user
        // changed during a test is seen by pages already built.
        Settings* stored = settings.get();
        c.currentUser = [stored] { return stored->zanthUser(); };
        return c;
    }
    static ZanthRouter& router() { return ServiceRegistry::instance().get<ZanthRouter>(); }

    template <typename Page> Page* show(Page* page) {
        // The page must come from new, as the list below takes ownership. A widget given a new
        // parent is hidden by Qt, hence the explicit show().
        page->setParent(&window);
        page->setGeometry(0, 0, window.width(), window.height());
        page->show();
        // A newly added child lies above its older siblings, so the host is lifted again or the
        // page would cover its own dialogs.
        host->raise();
        pages.emplace_back(page);
        return page;
    }
    template <typename T> T* shown() {
        // The search goes through the whole window, pages and pop-ups alike. A closed sheet may
        // still be in the tree, so only a visible one counts, and null means none is up.
        for (T* widget : window.findChildren<T*>())
            if (widget->isVisible())
                return widget;
        return nullptr;
    }
    // Presses the visible action button with this caption.
    bool press(const QString& caption) {
        for (ZanthActionButton* button : window.findChildren<ZanthActionButton*>()) {
            if (button->isVisible() && button->caption() && button->caption()->text() == caption &&
                button->surface()) {
                // The surface is triggered directly, with no mouse event, so this proves what the
                // button does and not that a pointer can reach it.
                button->surface()->trigger();
                return true;
            }
        }
        return false;
    }
    // Every call to the path loses its connection until the script is removed.
    std::int64_t dropAlways(const QString& path) {
        testsupport::StandScript drop;
        drop.path = path;
        drop.fault = testsupport::StandFault::Drop;
        // Zero means no limit on the number of calls, not no calls.
        drop.times = 0;
        return stand.script(drop);
    }
    QString savedEnd() {
        const auto saves = stand.requests(taskPath("/task-project/save"));
        // With no save recorded the result is an empty string; otherwise it is the plan's end from
        // the latest save, exactly as it was sent.
        if (saves.empty())
            return {};
        const auto body = bodyOf(saves.back());
        return QString::fromStdString(std::string(body.at("task").at("executionPlan").at("end").as_string()));
    }
    TaskDetailPage* detailOf(std::int64_t id) {
        auto* page = show(new TaskDetailPage(context(), id));
        // ASSERT cannot be used in a function that returns a value, so after a timeout the page is
        // still handed back. With an earlier task still selected in the store this may hold too
        // soon, so a test that opens several tasks also waits for the id.
        EXPECT_TRUE(waitUntil([&] { return page->content() && page->quickActions(); }));
        return page;
    }
    static QStringList rowTitles(TaskQuickActions* panel) {
        QStringList titles;
        for (QuickAction action : panel->actions())
            titles << quickActionTitle(action);
        return titles;
    }
    static bool listed(std::int64_t id) {
        // Reads the shared list, so the answer means something only once that list is loaded, for
        // instance by loadAllTasks().
        for (const TaskPtr& t : ServiceRegistry::instance().get<FilteredTasksState>().filteredTasks())
            if (t->id == id)
                return true;
        return false;
    }
    // The filtered list of every task, as a result page leaves it.
    void loadAllTasks() {
        auto& filtered = store<FilteredTasksState>();
        runSync(filtered.initialize(std::nullopt, std::nullopt, std::make_shared<TaskFilter>()));
        ASSERT_TRUE(waitUntil([&] { return !filtered.isLoading(); }));
    }
    // Clicks the date field, turns one wheel of its sheet by a key pressed `times` times and
    // confirms with "ВЫБРАТЬ".
    void pickDate(DateInput* input, int wheel, Qt::Key key, int times) {
        ASSERT_TRUE(input);
        QTest::mouseClick(input->lineEdit(), Qt::LeftButton);
        DatePicker* sheet = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (sheet = shown<DatePicker>()) != nullptr; }));
        // The wheel number is the column's index from 0. With times at 0 the loop is skipped and
        // the sheet confirms the date it opened on.
        ZanthWheelColumn* column = sheet->wheel()->columns().at(wheel);
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(column, key);
            // Each key press starts from a wheel at rest, so the number of presses equals the
            // number of steps.
            ASSERT_TRUE(waitUntil([&] { return !column->isScrolling(); }));
        }
        testsupport::settle();
        testsupport::tap(sheet->buttons()->confirmButton());
        // Waiting for the sheet to go keeps the next call from finding this one and turning its
        // wheels.
        ASSERT_TRUE(waitUntil([&] { return shown<DatePicker>() == nullptr; }));
    }

    KitContext kit;
    QWidget window;
    // The window is the parent, yet TearDown deletes the host by hand to get it out before the
    // stores.
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
    std::vector<std::unique_ptr<QWidget>> pages;
};

} // namespace testing_support
