// Which quick actions a task offers whom, when the deadline may step back, and what a row and a
// day heading say.
#include "app/zanth_common/utils/frozen_time.h"
#include "zanth_tasks/ui/task_list_elements.h"
#include "zanth_tasks/ui/task_quick_actions.h"

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::tasks;

namespace {

// The two people of these tests: the rule checks pass kMe as the signed-in user, and kOlga stands
// for the colleague on the other side of a task.
const QString kMe = QStringLiteral("ivan.petrov@go.lumo.test");
const QString kOlga = QStringLiteral("olga.smirnova@go.lumo.test");

UserPtr person(const QString& upn) {
    // The constructor argument and the upn field get the same string, so a rule may compare people
    // by upn.
    auto user = std::make_shared<ZanthUser>(upn);
    user->upn = upn;
    return user;
}

class TaskRowsRules : public testing_support::FrozenTimeTest {
protected:
    // Builds a task from the properties the rules look at. Every task has id 7, so the id can't
    // tell two of them apart.
    static TaskPtr task(const QString& author, const QString& assignee, TaskStatus status, bool canDelegate,
                        std::optional<QDateTime> deadline) {
        auto t = std::make_shared<Task>();
        t->id = 7;
        t->setAuthor(person(author));
        t->setAssignee(person(assignee));
        t->setStatus(status);
        t->setCanDelegate(canDelegate);
        // A null deadline leaves the execution plan unset, which is a different input from a plan
        // whose end is empty. With a deadline the range has an end and no start.
        if (deadline)
            t->setExecutionPlan(std::make_shared<ZanthDateTimeRange>(std::nullopt, deadline));
        return t;
    }
};

TEST_F(TaskRowsRules, QuickActionsByAuthorAssigneeStatusAndDeadline) {
    using A = QuickAction;
    const auto deadline = local(2024, 5, 16, 18, 0);
    struct Row {
        const char* what;
        TaskPtr task;
        QList<QuickAction> expected;
    };
    // The lists are compared in order, so the sequence of actions is part of the expectation. In
    // work, completing goes with being the assignee and removing with being the author: the task
    // for myself gets both, while the colleague's task lacks remove. The deadline action appears
    // on tasks that have a deadline, and delegate on delegable ones.
    const std::vector<Row> rows{
        {"mine in work for a colleague, no deadline", task(kMe, kOlga, TaskStatus::inProgress, true, std::nullopt),
         {A::edit, A::remove}},
        {"a colleague's in work for me, delegable, with a deadline", task(kOlga, kMe, TaskStatus::inProgress, true, deadline),
         {A::complete, A::edit, A::delegate, A::deadline}},
        {"a colleague's in work for me, not delegable", task(kOlga, kMe, TaskStatus::inProgress, false, std::nullopt),
         {A::complete, A::edit}},
        {"mine for myself with a deadline", task(kMe, kMe, TaskStatus::inProgress, true, deadline),
         {A::complete, A::edit, A::delegate, A::deadline, A::remove}},
        {"my done task", task(kMe, kOlga, TaskStatus::done, true, deadline), {A::returnToWork}},
        {"a colleague's created task", task(kOlga, kMe, TaskStatus::created, true, deadline), {}},
        {"a colleague's done task", task(kOlga, kMe, TaskStatus::done, true, deadline), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(quickActionsOf(*row.task, kMe), row.expected);
    }
    // The heading stands over an empty panel for a colleague's created task, not a done one.
    EXPECT_TRUE(TaskQuickActions::hasQuickActions(*rows[5].task, kMe));
    // Indexes 5 and 6 are the last two rows of the table. Both expect an empty action list, so the
    // heading is what tells them apart; a row inserted above them would shift what is checked
    // here.
    EXPECT_FALSE(TaskQuickActions::hasQuickActions(*rows[6].task, kMe));
    // Nobody signed in: nothing of one's own, only a colleague's task in work.
    EXPECT_EQ(quickActionsOf(*rows[0].task, std::nullopt), (QList<QuickAction>{A::complete, A::edit}));
}

TEST_F(TaskRowsRules, TheStatusBoxIsTappableForTheAssigneeAndForTheAuthorOfADoneTask) {
    // The empty braces pass no deadline. In the cases checked with both calls, blocked is the
    // exact opposite of tappable.
    EXPECT_TRUE(TaskStatusExecute::isTappable(*task(kOlga, kMe, TaskStatus::inProgress, false, {}), kMe));
    EXPECT_FALSE(TaskStatusExecute::isBlocked(*task(kOlga, kMe, TaskStatus::inProgress, false, {}), kMe));
    EXPECT_FALSE(TaskStatusExecute::isTappable(*task(kMe, kOlga, TaskStatus::inProgress, false, {}), kMe));
    EXPECT_TRUE(TaskStatusExecute::isBlocked(*task(kMe, kOlga, TaskStatus::inProgress, false, {}), kMe));
    EXPECT_TRUE(TaskStatusExecute::isTappable(*task(kMe, kOlga, TaskStatus::done, false, {}), kMe));
    EXPECT_FALSE(TaskStatusExecute::isBlocked(*task(kMe, kOlga, TaskStatus::done, false, {}), kMe));
    EXPECT_FALSE(TaskStatusExecute::isTappable(*task(kOlga, kMe, TaskStatus::done, false, {}), kMe));
}

TEST_F(TaskRowsRules, TheDeadlineStepsBackOnlyFromTomorrowOn) {
    // With the clock stopped at 10:00 on 15 May, a deadline at 00:00 on 16 May is still refused,
    // since a day earlier it would lie in the past; 18:00 on 16 May would become 18:00 today and
    // is accepted.
    freezeAt(local(2024, 5, 15, 10, 0));
    EXPECT_FALSE(UpdateTaskDeadline::canStepBack(local(2024, 5, 15, 18, 0)));
    EXPECT_FALSE(UpdateTaskDeadline::canStepBack(local(2024, 5, 16, 0, 0)));
    EXPECT_TRUE(UpdateTaskDeadline::canStepBack(local(2024, 5, 16, 18, 0)));
    // One step is one calendar day at the same local time.
    auto t = task(kOlga, kMe, TaskStatus::inProgress, false, local(2024, 5, 16, 18, 0));
    EXPECT_EQ(t->deadlineDaysOn(-1), local(2024, 5, 15, 18, 0));
}

TEST_F(TaskRowsRules, RowTextsAndDayHeadings) {
    // No time is frozen here, so the word for today depends on the fixture's own clock standing on
    // 15 May 2024.
    auto t = task(kOlga, kMe, TaskStatus::inProgress, false, local(2024, 5, 15, 18, 0));
    EXPECT_EQ(TaskListItem::descriptionText(*t), "Описание отсутствует");
    t->setDescription(QStringLiteral("Свести данные"));
    EXPECT_EQ(TaskListItem::descriptionText(*t), "Свести данные");
    EXPECT_TRUE(TaskListItem::isDueToday(*t));
    t->setExecutionPlan(std::make_shared<ZanthDateTimeRange>(std::nullopt, local(2024, 5, 16, 9, 0)));
    EXPECT_FALSE(TaskListItem::isDueToday(*t));
    // A task may lose its plan altogether, so the check has to accept a null plan and answer
    // false.
    t->setExecutionPlan(nullptr);
    EXPECT_FALSE(TaskListItem::isDueToday(*t));
    // Today and yesterday get a word before the date. Other days, a week ahead or twelve days
    // back, show the date alone, with no leading zero for 3 May.
    EXPECT_EQ(TaskListDayItem::headingText(local(2024, 5, 15, 9, 0)), "Сегодня, 15 мая");
    EXPECT_EQ(TaskListDayItem::headingText(local(2024, 5, 14, 9, 0)), "Вчера, 14 мая");
    EXPECT_EQ(TaskListDayItem::headingText(local(2024, 5, 22, 9, 0)), "22 мая");
    EXPECT_EQ(TaskListDayItem::headingText(local(2024, 5, 3, 9, 0)), "3 мая");
}

} // namespace
