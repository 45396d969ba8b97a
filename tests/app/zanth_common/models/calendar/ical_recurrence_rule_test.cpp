// The RRULE reader and writer and the rule's Russian words.

#include "common/qt_printers.h"
#include "app/zanth_common/utils/frozen_time.h"
#include "zanth_common/models/calendar/ical_recurrence_rule.h"
#include "zanth_common/utils/json.h"

#include <gtest/gtest.h>

using namespace zanth;

// Pushes RRULE texts through ICalRecurrenceRule::fromJson and checks the text written back, the
// Russian phrase and the equality of the resulting rules. UNTIL depends on the local zone, so the
// rule tests run on the frozen-time fixture, whose local time is three hours ahead of UTC on the
// date tested. The plural helpers depend on a number alone and are tested without it. Reading
// forgives some bad parts and refuses others, and the cases pin down which.
class ICalRecurrenceRuleTest : public testing_support::FrozenTimeTest {};

TEST_F(ICalRecurrenceRuleTest, ReadWrittenAndWords) {
    struct Case {
        const char* read;
        // Differs from the text read wherever the writer normalises: the RRULE: prefix goes,
        // INTERVAL=0 is left out, and an HOURLY rule is written as an empty text.
        const char* written;
        // COUNT has no part in the phrase, so FREQ=DAILY;COUNT=5 is just "Каждый день", while
        // INTERVAL=0 still shows as "Раз в 0 недель" though the written text drops it.
        const char* words;
    };
    const Case cases[] = {
        {"RRULE:FREQ=DAILY;COUNT=5", "FREQ=DAILY;COUNT=5", "Каждый день"},
        {"FREQ=HOURLY;INTERVAL=2", "", "Никогда"},
        {"FREQ=WEEKLY;BYDAY=MO,WE,FR", "FREQ=WEEKLY;BYDAY=MO,WE,FR", "Каждую неделю в понедельник, среду и пятницу"},
        {"FREQ=WEEKLY;BYDAY=TU", "FREQ=WEEKLY;BYDAY=TU", "Каждую неделю во вторник"},
        {"FREQ=MONTHLY;BYDAY=2TU", "FREQ=MONTHLY;BYDAY=2TU", "Каждый месяц в 2-ой вторник"},
        {"FREQ=MONTHLY;BYDAY=-1FR", "FREQ=MONTHLY;BYDAY=-1FR", "Каждый месяц в последнюю пятницу"},
        {"FREQ=MONTHLY;BYMONTHDAY=1,-1", "FREQ=MONTHLY;BYMONTHDAY=1,-1", "Каждый месяц 1 числа и последний день"},
        {"FREQ=MONTHLY;BYMONTHDAY=-1", "FREQ=MONTHLY;BYMONTHDAY=-1", "Каждый месяц последний день"},
        {"FREQ=MONTHLY;BYMONTHDAY=1,15,-1,-5", "FREQ=MONTHLY;BYMONTHDAY=1,15,-1,-5",
         "Каждый месяц 1 и 15 числа, последний и 5 день с конца месяца"},
        {"FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=15", "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=15", "Раз в 2 месяца 15 числа"},
        {"FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=8", "FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=8", "Каждый год в марте 8 числа"},
        {"FREQ=WEEKLY;INTERVAL=0", "FREQ=WEEKLY", "Раз в 0 недель"},
        // Parts it does not know leave; the order of writing is its own.
        {"WKST=MO;BYSETPOS=1;FREQ=MONTHLY;BYDAY=MO;COUNT=3;BYMONTH=1,2", "FREQ=MONTHLY;BYMONTH=1,2;BYDAY=MO;COUNT=3;WKST=MO",
         "Каждый месяц в январе и феврале в понедельник"},
        // A lower-case key is no key; a later part replaces an earlier one.
        {"freq=DAILY;FREQ=WEEKLY;FREQ=DAILY;COUNT=x", "FREQ=DAILY", "Каждый день"},
    };
    for (const Case& c : cases) {
        const ICalRecurrenceRule rule = ICalRecurrenceRule::fromJson(QString::fromUtf8(c.read));
        EXPECT_EQ(rule.toJson(), QString::fromUtf8(c.written)) << c.read;
        EXPECT_EQ(rule.humanFullFormat(), QString::fromUtf8(c.words)) << c.read;
        EXPECT_EQ(ICalRecurrenceRule::fromJson(QString::fromUtf8(c.read)), rule) << c.read;
    }
    // BYDAY is compared as an ordered list: the same two days in another order make a different
    // rule.
    EXPECT_NE(ICalRecurrenceRule::fromJson(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TU")),
              ICalRecurrenceRule::fromJson(QStringLiteral("FREQ=WEEKLY;BYDAY=TU,MO")));
}

TEST_F(ICalRecurrenceRuleTest, UntilRoundTripsThroughLocalTime) {
    const ICalRecurrenceRule rule = ICalRecurrenceRule::fromJson(QStringLiteral("FREQ=DAILY;UNTIL=20240131T205959Z"));
    ASSERT_TRUE(rule.untilDate);
    // 20:59:59 UTC becomes 23:59:59 local time, still on 31 January; the writer has to shift it
    // back to give the same Z text.
    EXPECT_EQ(*rule.untilDate, local(2024, 1, 31, 23, 59, 59));
    EXPECT_EQ(rule.toJson(), "FREQ=DAILY;UNTIL=20240131T205959Z");
    // An UNTIL that cannot be read leaves the rule without an end instead of throwing.
    EXPECT_FALSE(ICalRecurrenceRule::fromJson(QStringLiteral("FREQ=DAILY;UNTIL=soon")).untilDate);
    EXPECT_EQ(ICalRecurrenceRule::fromJson(QStringLiteral("FREQ=DAILY;UNTIL=20240131")).untilDate, local(2024, 1, 31));
}

TEST_F(ICalRecurrenceRuleTest, UnreadableTextsFail) {
    // A month that is no number, an empty item between two commas and a known key without "=" all
    // throw, whereas COUNT=x in the table above is merely dropped.
    for (const char* text : {"FREQ=YEARLY;BYMONTH=x", "FREQ=MONTHLY;BYMONTHDAY=1,,2", "FREQ=DAILY;COUNT"})
        EXPECT_THROW(ICalRecurrenceRule::fromJson(QString::fromUtf8(text)), json::ReadError) << text;
    // An unknown part without a value is dropped, like any other unknown part.
    EXPECT_EQ(ICalRecurrenceRule::fromJson(QStringLiteral("FREQ=DAILY;X-NAME")).toJson(), "FREQ=DAILY");
    // A rule of ten thousand parts reads in one pass and keeps what it knows.
    QStringList parts{QStringLiteral("FREQ=WEEKLY")};
    for (int i = 0; i < 10000; ++i)
        parts << QStringLiteral("BYHOUR=%1").arg(i % 24);
    // Placed after all the dropped parts, so the weekday in the result shows that the reader got
    // to the end.
    parts << QStringLiteral("BYDAY=FR");
    EXPECT_EQ(ICalRecurrenceRule::fromJson(parts.join(QLatin1Char(';'))).toJson(), "FREQ=WEEKLY;BYDAY=FR");
}

TEST(ICalPluralTexts, IntervalAndCountForms) {
    struct Case {
        qint64 n;
        const char* day;
        const char* week;
        const char* month;
        const char* year;
        // Two forms are enough here: 1 and 21 give "повтора", the other numbers in the table
        // "повторов".
        const char* repeats;
    };
    // The numbers cover the Russian plural forms: 1 drops the number altogether, 21 keeps it with
    // a singular noun, 2, 3 and 22 share one form, and 5 and 11 another, although 11 ends in 1.
    const Case cases[] = {
        {1, "Каждый день", "Каждую неделю", "Каждый месяц", "Каждый год", "1 повтора"},
        {2, "Раз в 2 дня", "Раз в 2 недели", "Раз в 2 месяца", "Раз в 2 года", "2 повторов"},
        {3, "Раз в 3 дня", "Раз в 3 недели", "Раз в 3 месяца", "Раз в 3 года", "3 повторов"},
        {5, "Раз в 5 дней", "Раз в 5 недель", "Раз в 5 месяцев", "Раз в 5 лет", "5 повторов"},
        {11, "Раз в 11 дней", "Раз в 11 недель", "Раз в 11 месяцев", "Раз в 11 лет", "11 повторов"},
        {21, "Раз в 21 день", "Раз в 21 неделю", "Раз в 21 месяц", "Раз в 21 год", "21 повтора"},
        {22, "Раз в 22 дня", "Раз в 22 недели", "Раз в 22 месяца", "Раз в 22 года", "22 повторов"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pluralICalEveryDayFormatting(c.n), QString::fromUtf8(c.day)) << c.n;
        EXPECT_EQ(pluralICalEveryWeekFormatting(c.n), QString::fromUtf8(c.week)) << c.n;
        EXPECT_EQ(pluralICalEveryMonthlyFormatting(c.n), QString::fromUtf8(c.month)) << c.n;
        EXPECT_EQ(pluralICalEveryYearlyFormatting(c.n), QString::fromUtf8(c.year)) << c.n;
        EXPECT_EQ(pluralICalRepeatFormatting(c.n), QString::fromUtf8(c.repeats)) << c.n;
    }
    EXPECT_EQ(listDaysOrMonth2String({QStringLiteral("a")}), "a");
    EXPECT_EQ(listDaysOrMonth2String({QStringLiteral("a"), QStringLiteral("b")}), "a и b");
    // -2 has a word of its own; -7 falls back to the bare number without its sign.
    EXPECT_EQ(dayFromEndOfMonthFormatting(-2), "предпоследний");
    EXPECT_EQ(dayFromEndOfMonthFormatting(-7), "7");
}
