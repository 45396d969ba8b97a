// The filter page's store: what each input writes into the composed filter, the dates' day
// bounds, the intervals' validity and the reset.
#include "app/zanth_common/utils/frozen_time.h"
#include "common/run_sync.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/components/date_input_state_local.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_common/ui/components/users_picker_state_local.h"
#include "zanth_tasks/stores/section_picker_state_local.h"
#include "zanth_tasks/stores/tasks_filter_state.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::tasks;
using testing_support::runSync;

namespace {

// Each test gets its own store, already initialised. The tests change an input, let the event loop
// run through settle, and only then read what arrived in the filter.
class TasksFilterStateTest : public testing_support::FrozenTimeTest {
protected:
    void SetUp() override {
        FrozenTimeTest::SetUp();
        // Comes after the base set-up, so the store is initialised under the frozen clock.
        runSync(state.initialize());
    }
    // One turn of the event loop may queue further work, so several turns are given for a chain of
    // updates to reach the filter.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The UPN also serves as the constructor's argument, so two people built here differ in both.
    static ZanthUser user(const char* upn) {
        ZanthUser u(QString::fromLatin1(upn));
        u.upn = QString::fromLatin1(upn);
        return u;
    }
    // Shows a date as UTC text with milliseconds, so the expected values do not depend on the zone
    // the date is held in; a missing date reads "none".
    static QString utc(const std::optional<QDateTime>& value) {
        return value ? value->toUTC().toString(Qt::ISODateWithMs) : QStringLiteral("none");
    }

    TasksFilterState state;
};

TEST_F(TasksFilterStateTest, PlannedDatesSendTheDaysFromMidnightToTheNextMidnight) {
    // The hours picked must not matter. 1 March 15:30 goes back to midnight, 28 February 21:00
    // UTC; 10 March 09:00 goes on to midnight of 11 March, 10 March 21:00 UTC, so the last day is
    // included whole.
    state.intervalAssignmentState()->fromState()->saveDate(local(2025, 3, 1, 15, 30));
    state.intervalAssignmentState()->toState()->saveDate(local(2025, 3, 10, 9, 0));
    settle();
    const RangePtr plan = state.taskFilter()->executionPlan();
    ASSERT_TRUE(plan);
    EXPECT_EQ(utc(plan->start()), "2025-02-28T21:00:00.000Z");
    EXPECT_EQ(utc(plan->end()), "2025-03-10T21:00:00.000Z");
    // The query takes over the range's bounds unchanged.
    const boost::json::object query = state.taskFilter()->toJsonQuery();
    ASSERT_TRUE(query.contains("executionPlanStartDate"));
    EXPECT_EQ(query.at("executionPlanStartDate").as_object().at("start").as_string(), "2025-02-28T21:00:00.000Z");
    EXPECT_EQ(query.at("executionPlanStartDate").as_object().at("end").as_string(), "2025-03-10T21:00:00.000Z");
    // Clearing the first date keeps the last.
    state.intervalAssignmentState()->fromState()->reset();
    settle();
    // The range is fetched from the filter again, because the one held in plan was taken before
    // the change.
    EXPECT_EQ(utc(state.taskFilter()->executionPlan()->start()), "none");
    EXPECT_EQ(utc(state.taskFilter()->executionPlan()->end()), "2025-03-10T21:00:00.000Z");
}

// The day the clocks go back lasts 25 hours: its end is the next midnight, not 24 hours on.
TEST_F(TasksFilterStateTest, TheLastDateEndsAtTheNextCalendarMidnightAcrossAClockChange) {
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // Midnight after 27 October is at UTC+1, hence 23:00 UTC. The day began at UTC+2, so 24 hours
    // from its start would be only 23:00 on the clock and lose the last hour.
    const auto end = TasksFilterState::rangeEnd(local(2024, 10, 27, 12, 0));
    ASSERT_TRUE(end);
    EXPECT_EQ(utc(end), "2024-10-27T23:00:00.000Z");
    EXPECT_EQ(end->toLocalTime().time(), QTime(0, 0));
    // No last date gives no end, so the range stays open.
    EXPECT_FALSE(TasksFilterState::rangeEnd(std::nullopt));
}

TEST_F(TasksFilterStateTest, PeopleTextAndProjectFollowTheirInputs) {
    state.assigneePickerState()->setUsers({user("olga.smirnova@go.lumo.test"), user("emp01@go.lumo.test")});
    state.authorPickerState()->setUsers({user("emp03@go.lumo.test")});
    auto project = std::make_shared<TaskProject>();
    project->id = 3;
    project->name = QStringLiteral("Отчётность");
    state.sectionPickerState()->setProject(project);
    state.searchState()->setText(QStringLiteral("отчёт"));
    settle();
    // The pointer is taken once and read again after later changes: the inputs write into this
    // same filter and do not replace it.
    const TaskFilterPtr filter = state.taskFilter();
    ASSERT_TRUE(filter->assignee() && filter->author() && filter->project());
    // Of two chosen assignees the first filters.
    EXPECT_EQ(filter->assignee()->upn, "olga.smirnova@go.lumo.test");
    EXPECT_EQ(filter->author()->upn, "emp03@go.lumo.test");
    EXPECT_EQ(filter->project()->name, "Отчётность");
    // Choosing a project also puts its name into the picker's text field.
    EXPECT_EQ(state.sectionPickerState()->controller().text(), "Отчётность");
    EXPECT_EQ(filter->searchText(), std::optional<QString>(QStringLiteral("отчёт")));
    // Text typed and deleted again sends none.
    state.searchState()->setText(QString());
    settle();
    // No text is nullopt, not an empty string, and so the query leaves out its key.
    EXPECT_EQ(filter->searchText(), std::nullopt);
    EXPECT_FALSE(filter->toJsonQuery().contains("text"));
    // Emptying the selection must clear the assignee too, or the filter would go on searching for
    // someone no longer shown.
    state.assigneePickerState()->setUsers({});
    settle();
    EXPECT_EQ(filter->assignee(), nullptr);
}

TEST_F(TasksFilterStateTest, AnInvertedIntervalMakesTheFilterInvalidUntilCorrected) {
    // The result is true while no interval has an error, as here with every date unset, and false
    // once one is inverted. Callers must read it in that sense, whatever the name suggests.
    EXPECT_TRUE(state.hasIntervalsError());
    // The first interval is corrected before the second is inverted, so in the second round the
    // failure comes from the completion dates alone.
    for (IntervalDatePickerStateLocal* interval : {state.intervalAssignmentState(), state.intervalCompletedState()}) {
        interval->fromState()->saveDate(local(2025, 3, 10));
        interval->toState()->saveDate(local(2025, 3, 1));
        settle();
        EXPECT_EQ(interval->error(), std::optional<QString>(QStringLiteral("Некорректный интервал")));
        EXPECT_FALSE(state.hasIntervalsError());
        EXPECT_FALSE(state.isValid());
        // Moving the last date from 1 to 12 March puts it after the first, 10 March, and the
        // filter recovers without a reset.
        interval->toState()->saveDate(local(2025, 3, 12));
        settle();
        EXPECT_TRUE(state.hasIntervalsError());
    }
}

TEST_F(TasksFilterStateTest, ResetGivesADefaultFilterAndEmptyInputs) {
    // The flags are set on the filter itself, while the values below arrive through the inputs; a
    // reset has to clear both.
    state.taskFilter()->setOpen(true);
    state.taskFilter()->setImportant(true);
    state.taskFilter()->setDeadline(true);
    state.assigneePickerState()->setUsers({user("emp01@go.lumo.test")});
    state.searchState()->setText(QStringLiteral("план"));
    state.intervalCompletedState()->fromState()->saveDate(local(2025, 3, 10));
    auto project = std::make_shared<TaskProject>();
    project->name = QStringLiteral("Портал");
    state.sectionPickerState()->setProject(project);
    settle();
    // Kept to show that the reset puts a new filter in place. Code holding the old pointer would
    // no longer see the inputs' changes.
    const TaskFilterPtr before = state.taskFilter();
    state.resetFilter();
    settle();
    EXPECT_NE(state.taskFilter(), before);
    // Events have been processed since the reset, so an input that kept its old value and wrote it
    // again would show up here. isToday is not covered, as equality ignores it.
    EXPECT_TRUE(*state.taskFilter() == TaskFilter());
    EXPECT_TRUE(state.assigneePickerState()->selectedUsers().isEmpty());
    EXPECT_EQ(state.searchState()->text(), QString());
    EXPECT_EQ(state.intervalCompletedState()->fromState()->value(), std::nullopt);
    EXPECT_EQ(state.sectionPickerState()->selectedProject(), nullptr);
    EXPECT_EQ(state.sectionPickerState()->controller().text(), QString());
    // The inputs keep feeding the new filter.
    state.searchState()->setText(QStringLiteral("x"));
    settle();
    EXPECT_EQ(state.taskFilter()->searchText(), std::optional<QString>(QStringLiteral("x")));
}

TEST_F(TasksFilterStateTest, DisposeEndsTheInputsAndAnInitialiseStartsAfresh) {
    state.taskFilter()->setOpen(true);
    // Disposing leaves the last filter readable with its flags; it is the next initialize that
    // replaces them with defaults.
    runSync(state.dispose());
    EXPECT_FALSE(state.isInitialized());
    EXPECT_TRUE(state.taskFilter()->isOpen());
    runSync(state.initialize());
    EXPECT_TRUE(state.isInitialized());
    EXPECT_FALSE(state.taskFilter()->isOpen());
}

} // namespace
