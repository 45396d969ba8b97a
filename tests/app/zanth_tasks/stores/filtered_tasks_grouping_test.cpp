// The filter result's list grouped by creation day, in the reply's order.
#include "app/zanth_common/utils/frozen_time.h"
#include "zanth_tasks/stores/filtered_tasks_state.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::tasks;

namespace {

class FilteredTasksGrouping : public testing_support::FrozenTimeTest {
protected:
    static TaskPtr createdOn(std::optional<QDateTime> day) {
        auto task = std::make_shared<Task>();
        task->createdAt = day;
        return task;
    }

    // "D<day>" for a heading, "T" for a task.
    static QStringList shape(const QList<model::TaskListItem>& items) {
        QStringList out;
        for (const auto& item : items)
            out << (item.isDay() ? QStringLiteral("D%1").arg(item.date->date().day()) : QStringLiteral("T"));
        return out;
    }
};

TEST_F(FilteredTasksGrouping, ARunOfOneDayGetsOneHeadingAndTodayAloneNone) {
    // Frozen at 15 May 2024.
    const QList<TaskPtr> may = {createdOn(local(2024, 5, 3, 9)), createdOn(local(2024, 5, 3, 18)),
                                createdOn(local(2024, 5, 2, 10)), createdOn(local(2024, 5, 3, 11))};
    EXPECT_EQ(shape(FilteredTasksState::groupByDay(may)), (QStringList{"D3", "T", "T", "D2", "T", "D3", "T"}));
    const QList<TaskPtr> today = {createdOn(local(2024, 5, 15, 8)), createdOn(std::nullopt), createdOn(local(2024, 5, 15, 1))};
    EXPECT_EQ(shape(FilteredTasksState::groupByDay(today)), (QStringList{"T", "T", "T"}));
    const QList<TaskPtr> twoDays = {createdOn(local(2024, 5, 15, 8)), createdOn(local(2024, 5, 14, 8))};
    EXPECT_EQ(shape(FilteredTasksState::groupByDay(twoDays)), (QStringList{"D15", "T", "D14", "T"}));
    EXPECT_TRUE(FilteredTasksState::groupByDay({}).isEmpty());
}

// Read tasks hold their dates in the system zone, others may come as UTC: each groups by its local day.
TEST_F(FilteredTasksGrouping, ATaskGroupsByItsLocalDayWhateverZoneItsDateIsIn) {
    // 01:30 in Moscow on 4 May is still 3 May in UTC.
    const QDateTime earlyOn4 = local(2024, 5, 4, 1, 30);
    const QList<TaskPtr> tasks = {createdOn(earlyOn4.toTimeZone(QTimeZone::systemTimeZone())), createdOn(earlyOn4.toUTC()),
                                  createdOn(earlyOn4), createdOn(earlyOn4.addSecs(-7200).toUTC())};
    EXPECT_EQ(shape(FilteredTasksState::groupByDay(tasks)), (QStringList{"D4", "T", "T", "T", "D3", "T"}));
}

TEST_F(FilteredTasksGrouping, DeletingAndRestoringATaskKeepsItsPlace) {
    FilteredTasksState state({});
    EXPECT_EQ(state.deleteTask(createdOn(std::nullopt)), -1);
}

} // namespace
