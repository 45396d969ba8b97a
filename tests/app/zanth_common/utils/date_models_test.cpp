#include "common/qt_printers.h"
#include "frozen_time.h"
#include "zanth_common/models/event_date.h"
#include "zanth_common/models/zanth_date_time_range.h"
#include "zanth_common/utils/json.h"

#include <QPropertyNotifier>

#include <boost/json.hpp>

#include <gtest/gtest.h>

using zanth::EventDate;
using zanth::ICalRecurrenceRule;
using zanth::ZanthDateTimeRange;

namespace {
boost::json::object object(const char* text) {
    return boost::json::parse(text).as_object();
}
} // namespace

class EventDateTest : public testing_support::FrozenTimeTest {};

TEST_F(EventDateTest, ReadableDates) {
    const EventDate endOnly = EventDate::fromJson(object(R"({"endDateEvent": "2024-06-01T15:30:00Z"})"));
    EXPECT_EQ(endOnly.readableDate(), "до 1 июня 18:30");
    EXPECT_FALSE(endOnly.isValidForCalendarEvent());

    const EventDate same = EventDate::fromJson(
        object(R"({"startDateEvent": "2024-06-01T07:00:00Z", "endDateEvent": "2024-06-01T10:00:00+03:00"})"));
    EXPECT_EQ(same.readableDate(), "1 июня 10:00");
    EXPECT_TRUE(same.isValidForCalendarEvent());

    const EventDate range = EventDate::fromJson(
        object(R"({"startDateEvent": "2024-06-01T07:00:00Z", "endDateEvent": "2024-06-03T16:00:00Z"})"));
    EXPECT_EQ(range.readableDate(), "1 июня 10:00 - 3 июня 19:00");
    EXPECT_FALSE(EventDate().readableDate());
    EXPECT_EQ(EventDate().toString(),
              "isValidForCalendarEvent: false,\nisRecurrenceNever: false,\nreadableDate: null\n    ");
}

TEST_F(EventDateTest, RepetitionTexts) {
    const EventDate untilAndCount = EventDate::fromJson(object(
        R"({"startDateEvent": "2024-06-01T07:00:00Z", "recurrenceRule": "FREQ=WEEKLY;BYDAY=MO;COUNT=5;UNTIL=20240701T000000Z"})"));
    EXPECT_EQ(untilAndCount.untilDateTime(), "по 1 июля 2024\u202fг.");
    EXPECT_EQ(untilAndCount.dateTimeRangeFormat(), "с 1 июня 2024\u202fг. по 1 июля 2024\u202fг.");
    EXPECT_FALSE(untilAndCount.isRecurrenceNever());
    EXPECT_EQ(
        untilAndCount.humanFormat(),
        "Каждую неделю в понедельник с 1 июня 2024\u202fг. по 1 июля 2024\u202fг.");

    const std::pair<const char*, const char*> counts[] = {
        {"1", "для 1 повтора"}, {"2", "для 2 повторов"}, {"5", "для 5 повторов"}, {"21", "для 21 повтора"}};
    for (const auto& [count, text] : counts) {
        const EventDate date(
            std::nullopt, std::nullopt,
            ICalRecurrenceRule::fromJson(QStringLiteral("RRULE:FREQ=DAILY;COUNT=") + count));
        EXPECT_EQ(date.dateTimeRangeFormat(), QString::fromUtf8(text)) << count;
    }
    const EventDate never(std::nullopt, std::nullopt,
                          ICalRecurrenceRule::fromJson(QStringLiteral("FREQ=NEVER")));
    EXPECT_TRUE(never.isRecurrenceNever());
    EXPECT_EQ(never.untilDateTime(), "");
}

TEST_F(EventDateTest, JsonRoundTripDropsAbsentAndUnreadableValues) {
    const EventDate date = EventDate::fromJson(object(
        R"({"startDateEvent": "soon", "endDateEvent": "2024-06-01T15:30:00Z", "recurrenceRule": null})"));
    EXPECT_FALSE(date.startDateEvent());
    EXPECT_FALSE(date.recurrenceRule());
    EXPECT_EQ(date.toJson(), object(R"({"endDateEvent": "2024-06-01T15:30:00.000Z"})"));

    const EventDate withRule = EventDate::fromJson(object(R"({"recurrenceRule": "FREQ=DAILY;INTERVAL=2"})"));
    EXPECT_EQ(withRule.toJson(), object(R"({"recurrenceRule": "FREQ=DAILY;INTERVAL=2"})"));
    EXPECT_EQ(EventDate::fromJson(withRule.toJson()), withRule);
    EXPECT_THROW(EventDate::fromJson(object(R"({"startDateEvent": 5})")), zanth::json::ReadError);
}

TEST_F(EventDateTest, RangeFactoriesUseTheFrozenDay) {
    freezeAt(local(2025, 3, 31, 15, 20));
    EXPECT_EQ(ZanthDateTimeRange::month().start(), local(2025, 3, 3));
    EXPECT_EQ(ZanthDateTimeRange::month().end(), local(2025, 3, 31, 23, 59));
    freezeAt(local(2024, 3, 31, 15, 20));
    EXPECT_EQ(ZanthDateTimeRange::month().start(), local(2024, 3, 2));
    freezeAt(local(2025, 1, 15, 15, 20));
    EXPECT_EQ(ZanthDateTimeRange::month().start(), local(2024, 12, 15));
    EXPECT_EQ(ZanthDateTimeRange::week().start(), local(2025, 1, 8));
    EXPECT_EQ(ZanthDateTimeRange::today(),
              ZanthDateTimeRange(local(2025, 1, 15), local(2025, 1, 15, 23, 59)));
}

TEST_F(EventDateTest, RangeIsObservableAndComparesByValues) {
    ZanthDateTimeRange range;
    int changes = 0;
    const QPropertyNotifier notifier = range.bindableStart().addNotifier([&] { ++changes; });
    range.setStart(local(2024, 1, 1));
    range.setStart(std::nullopt);
    EXPECT_EQ(changes, 2);

    const ZanthDateTimeRange a(local(2024, 1, 1), std::nullopt);
    const ZanthDateTimeRange b(QDateTime(QDate(2023, 12, 31), QTime(21, 0), Qt::UTC), std::nullopt);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, ZanthDateTimeRange(local(2024, 1, 1), local(2024, 1, 2)));

    EXPECT_EQ(a.toJson(), object(R"({"start": "2023-12-31T21:00:00.000Z"})"));
    EXPECT_EQ(ZanthDateTimeRange::fromJson(a.toJson()), a);
    EXPECT_EQ(a.toString(), "start: 2024-01-01 00:00:00.000,\nend: null\n    ");
}
