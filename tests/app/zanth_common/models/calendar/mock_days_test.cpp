// The built-in production calendar: its counts by type, the rule for weekends and the transfers;
// the JSON of a day and of a meeting place.

#include "common/qt_printers.h"
#include "zanth_common/models/calendar/calendar_place.h"
#include "zanth_common/models/calendar/mock_days.h"

#include <gtest/gtest.h>

#include <map>

using namespace zanth;

// Pins the built-in production calendar and the JSON of Day and CalendarPlace. mockDays is a table
// keyed by date text; mockDay looks up a single date, gives nothing for an ordinary working day,
// and answers from the weekday for years the table lacks. builtInDays hands back the same table,
// widened by the weekends of a year it does not cover. The JSON tests show how bad input is met:
// fields fall back to defaults, and a place can be refused as a whole.
TEST(MockDays, CountsByType) {
    std::map<DayType, int> counts;
    for (const Day& day : mockDays())
        ++counts[day.type];
    // 404 + 65 + 15 + 8 = 492, so the four types below account for the whole table and no working
    // day is stored in it.
    EXPECT_EQ(mockDays().size(), 492);
    EXPECT_EQ(counts[DayType::WEEKEND], 404);
    EXPECT_EQ(counts[DayType::HOLIDAY], 65);
    EXPECT_EQ(counts[DayType::SHORT], 15);
    EXPECT_EQ(counts[DayType::VACATION], 8);
    EXPECT_EQ(counts[DayType::WORKDAY], 0);
}

TEST(MockDays, CoversExactlyTheFourYears) {
    for (auto it = mockDays().cbegin(); it != mockDays().cend(); ++it) {
        const QDate date = QDate::fromString(it.key(), QStringLiteral("yyyy.MM.dd"));
        ASSERT_TRUE(date.isValid()) << it.key().toStdString();
        EXPECT_GE(date.year(), 2021);
        EXPECT_LE(date.year(), 2024);
        // Weekends carry no name, and each entry of another type must have one.
        EXPECT_EQ(it->type == DayType::WEEKEND, it->name.isEmpty()) << it.key().toStdString();
    }
    // A Thursday and a Wednesday just outside the table: the weekend rule does not apply, and no
    // holiday is made up for them.
    EXPECT_FALSE(mockDay(QDate(2020, 12, 31)));
    EXPECT_FALSE(mockDay(QDate(2025, 1, 1)));
}

TEST(MockDays, AYearOutsideTheTableHasItsWeekends) {
    // A Saturday and a Sunday of years the table lacks, a weekday among them.
    for (const QDate& d : {QDate(2020, 12, 26), QDate(2026, 12, 5), QDate(2026, 12, 6), QDate(2031, 3, 2)}) {
        ASSERT_TRUE(mockDay(d)) << d.toString().toStdString();
        EXPECT_EQ(mockDay(d)->type, DayType::WEEKEND) << d.toString().toStdString();
    }
    EXPECT_FALSE(mockDay(QDate(2026, 12, 7)));
    EXPECT_FALSE(mockDay(QDate()));
    // The days of a later year: the table and that year's 104 weekend days; December 2026 keeps
    // 23 working days.
    const QHash<QString, Day> later = builtInDays(2026);
    EXPECT_EQ(later.size(), mockDays().size() + 104);
    // Four Saturdays and four Sundays are off, and 31 - 8 = 23.
    int off = 0;
    for (int day = 1; day <= 31; ++day)
        off += later.contains(mockDayKey(QDate(2026, 12, day))) ? 1 : 0;
    EXPECT_EQ(31 - off, 23);
    EXPECT_EQ(builtInDays(2023), mockDays()) << "a covered year adds nothing";
}

TEST(MockDays, KnownDays) {
    struct Case {
        QDate date;
        std::optional<DayType> type;
    };
    // 27 April 2024 is a Saturday without an entry, so the weekday rule must stay out of the years
    // the table covers; otherwise a worked Saturday would turn into a day off.
    const Case cases[] = {
        {QDate(2023, 1, 1), DayType::HOLIDAY},   // a holiday on a Sunday stays a holiday
        {QDate(2023, 11, 6), DayType::HOLIDAY},  // the Monday after a Saturday holiday
        {QDate(2023, 2, 22), DayType::SHORT},    // before 23 February
        {QDate(2023, 2, 24), DayType::WEEKEND},  // a transferred day off
        {QDate(2021, 2, 20), DayType::SHORT},    // a Saturday worked, shortened
        {QDate(2024, 4, 27), std::nullopt},      // a Saturday worked
        {QDate(2021, 11, 2), DayType::VACATION}, // a declared non-working day
        {QDate(2023, 3, 15), std::nullopt},      // an ordinary Wednesday
    };
    for (const Case& c : cases) {
        const auto day = mockDay(c.date);
        EXPECT_EQ(day.has_value(), c.type.has_value()) << c.date.toString().toStdString();
        // A mismatch in presence is reported above; without this guard an empty optional would be
        // dereferenced.
        if (day && c.type) {
            EXPECT_EQ(day->type, *c.type) << c.date.toString().toStdString();
        }
    }
    EXPECT_EQ(mockDay(QDate(2022, 1, 1))->name, QStringLiteral("Новый год"));
}

TEST(CalendarDays, DayAndPlaceJson) {
    const Day may = Day::fromJson(boost::json::parse(R"({"date": "2024-05-01T00:00:00Z", "type": "HOLIDAY", "name": "Праздник Весны и Труда"})").as_object());
    EXPECT_EQ(may.type, DayType::HOLIDAY);
    ASSERT_TRUE(may.date);
    EXPECT_EQ(may.date->timeSpec(), Qt::UTC);
    EXPECT_EQ(may.date->date(), QDate(2024, 5, 1));
    // Milliseconds are written even when the text read had none. Objects compare by content, so
    // the order of keys does not matter here.
    EXPECT_EQ(may.toJson(), boost::json::parse(R"({"name": "Праздник Весны и Труда", "type": "HOLIDAY", "date": "2024-05-01T00:00:00.000Z"})"));
    // An unknown type, a missing field and a value of the wrong kind each give the default instead
    // of an error.
    for (const char* text : {R"({"type": "FEAST"})", R"({})", R"({"type": 3, "date": "soon"})"}) {
        const Day day = Day::fromJson(boost::json::parse(text).as_object());
        EXPECT_EQ(day.type, DayType::WORKDAY) << text;
        EXPECT_EQ(day.name, "") << text;
        EXPECT_FALSE(day.date) << text;
    }
    const auto place = CalendarPlace::fromJson(boost::json::parse(R"({"name": "Байкал"})").as_object());
    ASSERT_TRUE(place);
    EXPECT_EQ(place->id, 0);
    EXPECT_EQ(place->toJson(), boost::json::parse(R"({"id": 0, "name": "Байкал", "link": ""})"));
    // The fields are joined by $___$, and the empty link becomes a single space.
    EXPECT_EQ(place->toString(), "0$___$Байкал$___$ ");
    // A boolean id refuses the whole place, while a missing id gives 0.
    EXPECT_FALSE(CalendarPlace::fromJson(boost::json::parse(R"({"id": true})").as_object()));
    EXPECT_EQ(*CalendarPlace::fromJson(place->toJson()), *place);
}

TEST(CalendarPlace, TheIdReadsAsANumberWhetherWrittenAsOneOrAsDigits) {
    struct Case {
        const char* json;
        qint64 id;
    };
    // Text that is not plain digits gives 0 and the place is still read: "1e3" is not taken as
    // 1000, and the UUID gives 0 although it starts with a digit.
    const Case cases[] = {
        {R"({"id": 3, "name": "a", "link": "b"})", 3},
        {R"({"id": "12", "name": "a", "link": "b"})", 12},
        {R"({"id": "x", "name": "a", "link": "b"})", 0},
        {R"({"id": "1e3", "name": "a", "link": "b"})", 0},
        {R"({"id": "", "name": "a", "link": "b"})", 0},
        {R"({"id": "0f6a2c1e-7b7d-4d0e-9a53-2b1f9d4d6c11", "name": "a", "link": "b"})", 0},
        {R"({"name": "a", "link": "b"})", 0},
    };
    for (const Case& c : cases) {
        const std::optional<CalendarPlace> place = CalendarPlace::fromJson(boost::json::parse(c.json).as_object());
        ASSERT_TRUE(place) << c.json;
        EXPECT_EQ(place->id, c.id) << c.json;
        EXPECT_EQ(place->name, QStringLiteral("a"));
        EXPECT_EQ(place->link, QStringLiteral("b"));
    }
    const std::optional<CalendarPlace> written = CalendarPlace::fromJson(boost::json::parse(R"({"id": "7"})").as_object());
    ASSERT_TRUE(written);
    // The text "7" is written back as the number 7; comparing serialized text also fixes the order
    // of the keys.
    EXPECT_EQ(boost::json::serialize(written->toJson()), R"({"id":7,"name":"","link":""})");
}
