#include "common/qt_printers.h"
#include "frozen_time.h"
#include "zanth_common/utils/ext_date_time.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <functional>

namespace ext = zanth::ExtDateTime;

class ExtDateTimeTest : public testing_support::FrozenTimeTest {};

TEST_F(ExtDateTimeTest, FixedAndSkeletonPatternsInRussian) {
    // A Sunday morning and a February afternoon: genitive and abbreviated month names differ.
    const QDateTime may = local(2024, 5, 5, 9, 5, 7);
    const QDateTime feb = local(2023, 2, 21, 17, 30);
    struct Case {
        const char* name;
        std::function<QString(const QDateTime&)> format;
        const char* may;
        const char* feb;
    };
    const Case cases[] = {
        {"dayKey", ext::dayKey, "2024.05.05", "2023.02.21"},
        {"formatDateTimeForICal", ext::formatDateTimeForICal, "20240505T090507Z", "20230221T173000Z"},
        {"generalDate", ext::generalDate, "05.05.24", "21.02.23"},
        {"ruDayMonthYearDotDelimeter", ext::ruDayMonthYearDotDelimeter, "05.05.2024", "21.02.2023"},
        {"ruDayMonthYearTime", ext::ruDayMonthYearTime, "05.05.2024 09:05", "21.02.2023 17:30"},
        {"ruDayMonthNameYear", ext::ruDayMonthNameYear, "5 мая 2024", "21 февраля 2023"},
        {"ruDayMonthNameYearTime", ext::ruDayMonthNameYearTime, "5 мая, 2024 09:05",
         "21 февраля, 2023 17:30"},
        {"ruMonthDay", ext::ruMonthDay, "5 мая", "21 февраля"},
        {"ruMonthDayTime", ext::ruMonthDayTime, "5 мая 09:05", "21 февраля 17:30"},
        {"ruMonthDayABBR", ext::ruMonthDayABBR, "5 мая", "21 февр."},
        {"ruMonthShortDayTime", ext::ruMonthShortDayTime, "5 мая 09:05", "21 февр. 17:30"},
        {"ruDayMonthWeekdayName", ext::ruDayMonthWeekdayName, "5 мая, вс", "21 февраля, вт"},
        {"ruWeekday", ext::ruWeekday, "воскресенье", "вторник"},
        {"ruTimeFormat", ext::ruTimeFormat, "09:05:07", "17:30:00"},
        {"timeWithoutZeroPrefix", ext::timeWithoutZeroPrefix, "9:05", "17:30"},
        {"ruMonthName", ext::ruMonthName, "Май", "Февраль"},
        {"ruWeekdayABBR", ext::ruWeekdayABBR, "Вс", "Вт"},
        {"hoursAndMinutesFormat", ext::hoursAndMinutesFormat, "09:05", "17:30"},
        {"ruGeneralDate", ext::ruGeneralDate, "5 мая 2024\u202fг.", "21 февраля 2023\u202fг."},
        {"ruMonthAndYear", ext::ruMonthAndYear, "май 2024\u202fг.", "февраль 2023\u202fг."},
        {"ruMonthNameAndDay", ext::ruMonthNameAndDay, "5 мая", "21 февраля"},
        {"ruAbbrMonthDay", ext::ruAbbrMonthDay, "5 мая", "21 февр."},
        {"ruMonthAndDay", ext::ruMonthAndDay, "05.05", "21.02"},
        {"ruDayMonthYearSlashDelimeter", ext::ruDayMonthYearSlashDelimeter, "05.05.2024", "21.02.2023"},
        {"ruMonthWeekdayDay", ext::ruMonthWeekdayDay, "воскресенье, 5 мая", "вторник, 21 февраля"},
        {"ruYearABBRMonthWeekdayDay", ext::ruYearABBRMonthWeekdayDay, "вс, 5 мая 2024\u202fг.",
         "вт, 21 февр. 2023\u202fг."},
        {"ruMonth", ext::ruMonth, "мая", "февраля"},
        {"month6ByMonth", ext::month6ByMonth, "мае", "феврале"},
        {"ruMonth6NameAndYearNum", ext::ruMonth6NameAndYearNum, "мае 2024", "феврале 2023"},
        {"ruShortFormatBefore", ext::ruShortFormatBefore, "до 5 мая 09:05", "до 21 февраля 17:30"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.format(may), QString::fromUtf8(c.may)) << c.name;
        EXPECT_EQ(c.format(feb), QString::fromUtf8(c.feb)) << c.name;
    }
}

TEST_F(ExtDateTimeTest, UtcValuesAreWrittenWithTheirOwnFields) {
    const QDateTime utc(QDate(2024, 5, 5), QTime(22, 30), Qt::UTC);
    EXPECT_EQ(ext::dayKey(utc), "2024.05.05");
    EXPECT_EQ(ext::formatDateTimeForICal(utc), "20240505T223000Z");
    EXPECT_EQ(ext::dayKey(utc.toLocalTime()), "2024.05.06");
}

TEST_F(ExtDateTimeTest, RelativeDayWords) {
    // now is 15 May 2024 12:00
    struct Case {
        QDateTime value;
        const char* prefix; // null: absent
    };
    const Case cases[] = {
        {local(2024, 5, 15, 0, 0), "Сегодня"}, {local(2024, 5, 15, 23, 59), "Сегодня"},
        {local(2024, 5, 14, 1, 0), "Вчера"},   {local(2024, 5, 13, 23, 0), "Позавчера"},
        {local(2024, 5, 16, 8, 0), "Завтра"},  {local(2024, 5, 17, 8, 0), "Послезавтра"},
        {local(2024, 5, 18, 8, 0), nullptr},   {local(2024, 5, 12, 8, 0), nullptr},
        {local(2023, 5, 15, 12, 0), nullptr},
    };
    for (const Case& c : cases) {
        const auto prefix = ext::ruFormatPrefix(c.value);
        if (c.prefix)
            EXPECT_EQ(prefix.value_or(QStringLiteral("<absent>")), QString::fromUtf8(c.prefix))
                << c.value.toString();
        else
            EXPECT_FALSE(prefix) << c.value.toString();
    }
}

TEST_F(ExtDateTimeTest, ComposedTextsFallBackToDates) {
    EXPECT_EQ(ext::ruFormatAt(local(2024, 5, 15, 9, 5)), "Сегодня в 09:05");
    EXPECT_EQ(ext::ruFormatAt(local(2024, 5, 1, 9, 5)), "1 мая 2024\u202fг. в 09:05");
    EXPECT_EQ(ext::ruFormatAtWithoutYear(local(2024, 5, 16, 18, 0)), "Завтра в 18:00");
    EXPECT_EQ(ext::ruFormatAtWithoutYear(local(2024, 6, 1, 18, 0)), "1 июня в 18:00");
    EXPECT_EQ(ext::ruFormatYearMonthDay(local(2024, 5, 14)), "Вчера");
    EXPECT_EQ(ext::ruFormatYearMonthDay(local(2024, 6, 1)), "1 июня 2024");
    EXPECT_EQ(ext::ruFormatMonthDay(local(2024, 6, 1)), "1 июня");
    EXPECT_EQ(ext::humanize(local(2024, 5, 15, 7, 45)), "07:45");
    EXPECT_EQ(ext::humanize(local(2024, 1, 3, 7, 45)), "3 янв. 07:45");
    EXPECT_EQ(ext::humanize(local(2022, 1, 3, 7, 45)), "3 января, 2022 07:45");
    EXPECT_EQ(zanth::MonthDateTimeRu::monthName(8), "Август");
}

TEST_F(ExtDateTimeTest, DayTestsReadEachValueInItsOwnZone) {
    const QDateTime lateUtc(QDate(2024, 5, 5), QTime(22, 30), Qt::UTC); // 6 May 01:30 in Moscow
    EXPECT_FALSE(ext::isTheSameDayAs(lateUtc, lateUtc.toLocalTime()));
    EXPECT_TRUE(ext::isTheSameDayAs(local(2024, 5, 5, 0, 0), local(2024, 5, 5, 23, 59)));
    EXPECT_TRUE(ext::isToday(local(2024, 5, 15, 23, 0)));
    EXPECT_TRUE(ext::isYesterday(local(2024, 5, 14, 23, 0)));
    EXPECT_TRUE(ext::isBeforeCurrentDay(local(2024, 5, 14, 23, 59)));
    EXPECT_FALSE(ext::isBeforeCurrentDay(local(2024, 5, 15, 0, 0)));
    EXPECT_TRUE(ext::isTodayOrLater(local(2024, 5, 15, 1, 0)));
    EXPECT_TRUE(ext::isTodayOrLater(local(2025, 1, 1)));
    EXPECT_FALSE(ext::isTodayOrLater(local(2024, 5, 14, 23, 0)));
    EXPECT_TRUE(ext::isCurrentYear(local(2024, 1, 1)));
    EXPECT_FALSE(ext::isCurrentYear(local(2023, 12, 31)));
    EXPECT_TRUE(ext::isWeekend(local(2024, 5, 5)));
    EXPECT_FALSE(ext::isWeekend(local(2024, 5, 6)));
    EXPECT_TRUE(ext::isLeapYear(local(2000, 1, 1)));
    EXPECT_FALSE(ext::isLeapYear(local(1900, 1, 1)));
    EXPECT_TRUE(ext::isLeapYear(local(2024, 1, 1)));
}

TEST_F(ExtDateTimeTest, WeekNumbers) {
    struct Case {
        QDateTime value;
        int week;
    };
    const Case cases[] = {
        {local(2021, 1, 1), 53},   {local(2024, 12, 31), 1}, {local(2025, 12, 29), 1},
        {local(2020, 12, 31), 53}, {local(2024, 1, 1), 1},   {local(2024, 5, 15), 20},
        {local(2026, 12, 31), 53},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ext::numberWeekOfYear(c.value), c.week) << c.value.toString();
}

TEST_F(ExtDateTimeTest, CalendarArithmetic) {
    EXPECT_EQ(ext::round5Minutes(local(2024, 5, 5, 10, 57, 40)), local(2024, 5, 5, 11, 0));
    EXPECT_EQ(ext::round5Minutes(local(2024, 5, 5, 10, 55, 0)), local(2024, 5, 5, 10, 55));
    EXPECT_EQ(ext::round15Minutes(local(2024, 5, 5, 23, 50)), local(2024, 5, 6, 0, 0));
    EXPECT_EQ(ext::setTime(local(2024, 5, 5, 10, 57, 40, 300), 8, 30), local(2024, 5, 5, 8, 30));
    EXPECT_EQ(ext::nextMonthFirstDay(local(2024, 12, 15, 10)), local(2025, 1, 1));
    EXPECT_EQ(ext::nextMonthFirstDay(local(2024, 12, 15, 10), 12), local(2025, 12, 1));
    EXPECT_EQ(ext::nextMonthFirstDay(local(2024, 12, 15, 10), 13), local(2026, 1, 1));
    EXPECT_EQ(ext::prevMonthFirstDay(local(2025, 1, 10)), local(2024, 12, 1));
    EXPECT_EQ(ext::daysInMonthCount(local(2024, 2, 10)), 29);
    EXPECT_EQ(ext::daysInMonthCount(local(2023, 2, 10)), 28);
    EXPECT_EQ(ext::daysInMonthCount(local(2023, 12, 31)), 31);
    EXPECT_EQ(ext::nearestMonthFirstDay(local(2024, 3, 1, 10, 30)), local(2024, 3, 1));
    EXPECT_EQ(ext::nearestMonthFirstDay(local(2024, 3, 2, 10, 30)), local(2024, 4, 1));
    EXPECT_EQ(ext::mondayDt(local(2024, 5, 5, 9, 15)), local(2024, 4, 29, 9, 15));
    EXPECT_EQ(ext::firstMondayOfMonth(local(2024, 5, 20)), local(2024, 4, 29));
    EXPECT_EQ(ext::firstMondayOfYear(local(2024, 5, 20)), local(2024, 1, 1));
    EXPECT_EQ(ext::nextDay(local(2024, 12, 31, 18)), local(2025, 1, 1));
    EXPECT_EQ(ext::yesterday(), local(2024, 5, 14, 12, 0));
    EXPECT_EQ(ext::getDayStartUtc(local(2024, 5, 5, 1, 0)),
              QDateTime(QDate(2024, 5, 5), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(ext::normalizeToIso8061Time(local(2024, 5, 5, 1, 2, 3, 4)), local(2024, 5, 5, 1, 2));
    EXPECT_EQ(ext::quarter(local(2024, 5, 1)), 2);
    EXPECT_EQ(ext::quarterMonths(local(2024, 11, 1)), (QList<int>{10, 11, 12}));
    EXPECT_EQ(ext::quarterMonths(local(2024, 1, 1)), (QList<int>{1, 2, 3}));
}

TEST_F(ExtDateTimeTest, RoundingIntoTheSpringForwardGapGivesTheFirstTimeAfterIt) {
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const QDateTime beforeGap(QDate(2026, 3, 29), QTime(1, 57), Qt::LocalTime);
    const QDateTime rounded = ext::round5Minutes(beforeGap);
    EXPECT_TRUE(rounded.isValid());
    EXPECT_EQ(rounded.toUTC(), QDateTime(QDate(2026, 3, 29), QTime(1, 0), QTimeZone::utc()));
    EXPECT_EQ(ext::round5Minutes(QDateTime(QDate(2026, 3, 29), QTime(3, 1), Qt::LocalTime)).time(),
              QTime(3, 5));
    qputenv("TZ", "Europe/Moscow");
    tzset();
}
