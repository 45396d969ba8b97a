// The events store's day index over replies merged in by hand: it follows allEvents through adds,
// moves and removals, and stays whole on replies no service should send.
#include "app/zanth_common/utils/frozen_time.h"
#include "common/run_sync.h"
#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"

#include <gtest/gtest.h>

namespace zanth::calendar {
namespace {

class EventsIndex : public testing_support::FrozenTimeTest {
protected:
    void SetUp() override {
        FrozenTimeTest::SetUp();
        events = std::make_unique<DazezCalendarEventsState>(DazezCalendarEventsState::Collaborators{nullptr, {}, &selected});
        testing_support::runSync(events->initialize());
    }
    void TearDown() override {
        events.reset();
        FrozenTimeTest::TearDown();
    }
    static DazezCalendarEvent at(const QString& id, const QDateTime& start, const QDateTime& end) {
        DazezCalendarEvent e(start, end);
        e.id = id;
        e.setTitle(id);
        return e;
    }
    // Every event of allEvents stands once, under its start's day, and the lists are in start order.
    void expectConsistent(const char* what) {
        qsizetype indexed = 0;
        for (const QString& key : events->eventsByDays().keys()) {
            const QList<DazezCalendarEvent> list = events->eventsByDays().list(key);
            for (qsizetype i = 0; i < list.size(); ++i) {
                EXPECT_EQ(list[i].start.toLocalTime().date().toString("yyyy.MM.dd"), key) << what;
                EXPECT_TRUE(events->allEvents().contains(list[i].uniqId())) << what;
                if (i > 0) {
                    EXPECT_LE(list[i - 1].start, list[i].start) << what;
                }
            }
            indexed += list.size();
        }
        EXPECT_EQ(indexed, events->allEvents().size()) << what;
    }

    SelectedDayState selected;
    std::unique_ptr<DazezCalendarEventsState> events;
};

TEST_F(EventsIndex, TheIndexFollowsEachChangeOfAllEvents) {
    const auto a = at("A", local(2024, 3, 12, 11), local(2024, 3, 12, 12));
    const auto b = at("B", local(2024, 3, 12, 9), local(2024, 3, 12, 10));
    events->allEvents().insert(a.uniqId(), a);
    events->allEvents().insert(b.uniqId(), b);
    EXPECT_EQ(events->eventsByDays().list("2024.03.12"), (QList<DazezCalendarEvent>{b, a})) << "sorted by start";
    selected.set(local(2024, 3, 12, 8));
    EXPECT_EQ(events->dayEvents().size(), 2);
    EXPECT_TRUE(events->hasEventsAtDay(local(2024, 3, 12, 23)));

    // The same key with another start moves it to that day.
    auto moved = at("A", local(2024, 3, 13, 11), local(2024, 3, 13, 12));
    events->allEvents().insert(a.uniqId(), moved);
    EXPECT_EQ(events->eventsByDays().list("2024.03.12"), (QList<DazezCalendarEvent>{b}));
    EXPECT_EQ(events->eventsByDays().list("2024.03.13"), (QList<DazezCalendarEvent>{moved}));
    events->allEvents().remove(b.uniqId());
    EXPECT_TRUE(events->eventsByDays().contains("2024.03.12")) << "an emptied day keeps its key";
    EXPECT_TRUE(events->dayEvents().isEmpty());
    EXPECT_FALSE(events->hasEventsAtDay(local(2024, 3, 12)));
    EXPECT_TRUE(events->fetchConflictedEventsByIds({"none", a.uniqId()}).size() == 1);
}

TEST_F(EventsIndex, RepliesNoServiceShouldSendLeaveTheMapsWhole) {
    const QDateTime since = local(2024, 2, 23);
    const QDateTime before = local(2024, 4, 8);
    QList<DazezCalendarEvent> flood;
    for (int i = 0; i < 50000; ++i) {
        const QDateTime start = since.addSecs(qint64(i % 45) * 86400 + (i % 600) * 60);
        flood << at(QString::number(i), start, start.addSecs(1800));
    }
    for (int i = 0; i < 300; ++i)
        flood << at("crowd" + QString::number(i), local(2024, 3, 12, 10), local(2024, 3, 12, 10, 1));
    flood << at("backwards", local(2024, 3, 12, 15), local(2024, 3, 12, 14));
    flood << at("decade", local(2024, 3, 12, 16), local(2034, 3, 12, 16));
    events->mergeWindow(flood, since, before);
    EXPECT_EQ(events->allEvents().size(), 50302);
    expectConsistent("a flood");
    EXPECT_TRUE(events->collapsedEventsByDaysForDay().contains("2024.03.12"));

    // An earlier window merged after a later one: the days are visited in date order all the same.
    events->mergeWindow({at("late", local(2024, 4, 20, 9), local(2024, 4, 20, 10))}, local(2024, 3, 25), local(2024, 5, 8));
    events->mergeWindow({at("early", local(2024, 1, 20, 9), local(2024, 1, 20, 10))}, local(2023, 12, 25), local(2024, 2, 8));
    expectConsistent("out of order");
    const QList<QString> days = events->collapsedEventsByDaysForWeek().keys();
    EXPECT_EQ(days.first(), "2024.01.20");
    EXPECT_TRUE(std::is_sorted(days.begin(), days.end()));
    // The decade-long meeting reaches past every window and stays; the flood inside the later one went.
    EXPECT_TRUE(events->fetchConflictedEventsByIds(events->allEvents().keys()).size() == events->allEvents().size());
    bool decade = false;
    for (const DazezCalendarEvent& e : events->allEvents().values())
        decade = decade || e.id == "decade";
    EXPECT_TRUE(decade);
}

} // namespace
} // namespace zanth::calendar
