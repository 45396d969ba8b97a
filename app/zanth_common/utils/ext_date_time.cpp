/*
 * Turns date-times into Russian texts and derives new date-times from them. Texts come from fmt()
 * with a fixed pattern or from skeleton(), and the composed ones join such results with literal
 * words. setTime(), the rounding functions and normalizeToIso8061Time() all end in
 * localFromFields(), which reads the fields as local time and carries overflow into the next day.
 * Relative words and tests against the present read clock::now(), so pinning that clock fixes
 * their results too.
 */
#include "ext_date_time.h"

#include "helpers.h"
#include "icu_date_format.h"

#include <array>

namespace zanth::ExtDateTime {

namespace {

constexpr qint64 kDaySecs = 86400;

QString fmt(const QDateTime& value, const char* pattern) {
    return icu_format::formatPattern(value, QString::fromUtf8(pattern));
}

// A skeleton only names the wanted fields; their order and punctuation come from the locale.
QString skeleton(const QDateTime& value, const char* skeleton) {
    return icu_format::formatSkeleton(value, QString::fromLatin1(skeleton));
}

// A local value from calendar fields; minutes beyond the day roll into later days.
QDateTime localFromFields(const QDate& date, int hour, int minute, int second) {
    // Everything is flattened to seconds so that overflow carries by itself: hour 23 with minute
    // 60 is 86400, that is one day and a rest of 0, hence 00:00 of the next day.
    const qint64 totalSecs = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    const qint64 days = totalSecs / kDaySecs;
    const qint64 rest = totalSecs % kDaySecs;
    const QDateTime built(date.addDays(days), QTime(int(rest / 3600), int(rest / 60 % 60), int(rest % 60)),
                          Qt::LocalTime);
    // If clocks jump from 02:00 to 03:00 and 02:30 is reported invalid, 9000 s counted from
    // midnight land on 03:30.
    if (built.isValid())
        return built;
    // A wall time the clocks skip (spring forward): count on from the day's start as the clocks moved.
    return date.startOfDay().addSecs(totalSecs);
}

QDateTime localMidnight(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::LocalTime);
}

// Adding step - 1 before the integer division rounds up: minute 58 with step 5 gives 62 / 5 * 5 =
// 60, which setTime() carries into the next hour. A minute already on a step stays.
QDateTime roundMinutes(const QDateTime& value, int step) {
    const int minute = value.time().minute();
    return setTime(value, value.time().hour(), (minute + step - 1) / step * step);
}

} // namespace

// Year first and zero-padded, so keys of four-digit years sort as text in date order.
QString dayKey(const QDateTime& value) {
    return fmt(value, "yyyy.MM.dd");
}
QString formatDateTimeForICal(const QDateTime& value) {
    return fmt(value, "yyyyMMdd'T'HHmmss'Z'");
}
QString generalDate(const QDateTime& value) {
    return fmt(value, "dd.MM.yy");
}
QString ruDayMonthYearDotDelimeter(const QDateTime& value) {
    return fmt(value, "dd.MM.yyyy");
}
QString ruDayMonthYearTime(const QDateTime& value) {
    return fmt(value, "dd.MM.yyyy HH:mm");
}
QString ruDayMonthNameYear(const QDateTime& value) {
    return fmt(value, "d MMMM y");
}
QString ruDayMonthNameYearTime(const QDateTime& value) {
    return fmt(value, "d MMMM, yyyy HH:mm");
}
QString ruMonthDay(const QDateTime& value) {
    return fmt(value, "d MMMM");
}
QString ruMonthDayTime(const QDateTime& value) {
    return fmt(value, "d MMMM HH:mm");
}
QString ruMonthDayABBR(const QDateTime& value) {
    return fmt(value, "d MMM");
}
QString ruMonthShortDayTime(const QDateTime& value) {
    return fmt(value, "d MMM HH:mm");
}
QString ruDayMonthWeekdayName(const QDateTime& value) {
    return fmt(value, "d MMMM, EE");
}
QString ruWeekday(const QDateTime& value) {
    return fmt(value, "EEEE");
}
QString ruTimeFormat(const QDateTime& value) {
    return fmt(value, "HH:mm:ss");
}
// A single H drops the leading zero: 09:05 becomes "9:05".
QString timeWithoutZeroPrefix(const QDateTime& value) {
    return fmt(value, "H:mm");
}
// LLLL is the stand-alone form, "май" and then "Май"; MMMM would give the form used after a day
// number, "мая".
QString ruMonthName(const QDateTime& value) {
    return helpers::capitalizeFirstLetter(fmt(value, "LLLL"));
}
QString ruWeekdayABBR(const QDateTime& value) {
    return helpers::capitalizeFirstLetter(fmt(value, "E"));
}

QString hoursAndMinutesFormat(const QDateTime& value) {
    return skeleton(value, "Hm");
}
QString ruGeneralDate(const QDateTime& value) {
    return skeleton(value, "yMMMMd");
}
QString ruMonthAndYear(const QDateTime& value) {
    return skeleton(value, "yMMMM");
}
QString ruMonthNameAndDay(const QDateTime& value) {
    return skeleton(value, "MMMMd");
}
QString ruAbbrMonthDay(const QDateTime& value) {
    return skeleton(value, "MMMd");
}
QString ruMonthAndDay(const QDateTime& value) {
    return skeleton(value, "Md");
}
QString ruDayMonthYearSlashDelimeter(const QDateTime& value) {
    return skeleton(value, "yMd");
}
QString ruMonthWeekdayDay(const QDateTime& value) {
    return skeleton(value, "MMMMEEEEd");
}
QString ruYearABBRMonthWeekdayDay(const QDateTime& value) {
    return skeleton(value, "yMMMEd");
}

// Genitive names, as they follow a day number. An invalid date has month 0, whose index wraps to a
// huge value, so at() throws std::out_of_range.
QString ruMonth(const QDateTime& value) {
    static const std::array<const char*, 12> names = {"января",   "февраля", "марта",  "апреля",
                                                      "мая",      "июня",    "июля",   "августа",
                                                      "сентября", "октября", "ноября", "декабря"};
    return QString::fromUtf8(names.at(std::size_t(value.date().month() - 1)));
}

// Prepositional forms, as they follow "в". An invalid date throws here as well.
QString month6ByMonth(const QDateTime& value) {
    static const std::array<const char*, 12> months6 = {"январе",   "феврале", "марте",  "апреле",
                                                        "мае",      "июне",    "июле",   "августе",
                                                        "сентябре", "октябре", "ноябре", "декабре"};
    return QString::fromUtf8(months6.at(std::size_t(value.date().month() - 1)));
}

QString ruMonth6NameAndYearNum(const QDateTime& value) {
    return month6ByMonth(value) + QLatin1Char(' ') + fmt(value, "yyyy");
}

// The clock is read once, so all five comparisons use the same present. The value's date in its
// own zone is compared with local dates, so a value held in another zone can get a neighbouring
// day's word.
std::optional<QString> ruFormatPrefix(const QDateTime& value) {
    const QDateTime now = clock::now();
    struct Word {
        qint64 days;
        const char* text;
    };
    static const std::array<Word, 5> words = {
        {{0, "Сегодня"}, {-1, "Вчера"}, {-2, "Позавчера"}, {1, "Завтра"}, {2, "Послезавтра"}}};
    for (const Word& word : words) {
        if (isTheSameDayAs(value, now.addSecs(word.days * kDaySecs)))
            return QString::fromUtf8(word.text);
    }
    return std::nullopt;
}

// The argument of value_or() is evaluated even when a prefix exists, so the full date is formatted
// each time.
QString ruFormatYearMonthDay(const QDateTime& value) {
    return ruFormatPrefix(value).value_or(ruDayMonthNameYear(value));
}

QString ruFormatMonthDay(const QDateTime& value) {
    return ruFormatPrefix(value).value_or(ruMonthDay(value));
}

// Gives "Завтра в 14:30" for tomorrow and the locale's full date before " в " for days without a
// word.
QString ruFormatAt(const QDateTime& value) {
    return ruFormatPrefix(value).value_or(ruGeneralDate(value)) + QStringLiteral(" в ") +
           hoursAndMinutesFormat(value);
}

QString ruFormatAtWithoutYear(const QDateTime& value) {
    return ruFormatPrefix(value).value_or(skeleton(value, "MMMMd")) + QStringLiteral(" в ") +
           hoursAndMinutesFormat(value);
}

QString ruShortFormatBefore(const QDateTime& value) {
    return QStringLiteral("до ") + ruMonthDayTime(value);
}

// The nearer the date, the shorter the text: "14:30" today, "5 мая 14:30" this year, "5 мая, 2023
// 14:30" otherwise. Today has to be tested first, since it also lies in the current year.
QString humanize(const QDateTime& value) {
    if (isToday(value))
        return hoursAndMinutesFormat(value);
    if (isCurrentYear(value))
        return ruMonthShortDayTime(value);
    return ruDayMonthNameYearTime(value);
}

bool isTheSameDayAs(const QDateTime& value, const QDateTime& other) {
    return value.date() == other.date();
}
bool isToday(const QDateTime& value) {
    return isTheSameDayAs(value, clock::now());
}
bool isYesterday(const QDateTime& value) {
    return isTheSameDayAs(value, yesterday());
}

// Both sides are cut to midnight, so 23:59 yesterday is before 00:01 today. The value keeps its
// own zone while the other date is taken as local midnight.
bool isBeforeDay(const QDateTime& value, const QDateTime& other) {
    QDateTime start = value;
    start.setTime(QTime(0, 0));
    return start < QDateTime(other.date(), QTime(0, 0), Qt::LocalTime);
}

bool isBeforeCurrentDay(const QDateTime& value) {
    return isBeforeDay(value, clock::now());
}
// The first test also admits hours already past: at 18:00, 09:00 of the same day still counts.
bool isTodayOrLater(const QDateTime& value) {
    return isToday(value) || value > clock::now();
}
bool isCurrentYear(const QDateTime& value) {
    return value.date().year() == clock::now().date().year();
}
// Qt numbers Monday 1 to Sunday 7, so 6 and 7 are the weekend; an invalid date gives 0 and is not.
bool isWeekend(const QDateTime& value) {
    return value.date().dayOfWeek() >= 6;
}

bool isLeapYear(const QDateTime& value) {
    const int year = value.date().year();
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

// Only the date is taken from the value, and the result is local time. A value in another zone
// therefore keeps its calendar date but not its instant.
QDateTime setTime(const QDateTime& value, int hour, int minute, int second) {
    return localFromFields(value.date(), hour, minute, second);
}

QDateTime round5Minutes(const QDateTime& value) {
    return roundMinutes(value, 5);
}
QDateTime round15Minutes(const QDateTime& value) {
    return roundMinutes(value, 15);
}

// Steps back 0 to 6 days: Wednesday 6 March 2024 has day number 3, so two days come off and Monday
// 4 March remains.
QDateTime mondayDt(const QDateTime& value) {
    return value.addSecs(-qint64(value.date().dayOfWeek() - 1) * kDaySecs);
}

QDateTime firstMondayOfMonth(const QDateTime& value) {
    return mondayDt(localMidnight(value.date().year(), value.date().month(), 1));
}

QDateTime firstMondayOfYear(const QDateTime& value) {
    return mondayDt(localMidnight(value.date().year(), 1, 1));
}

QDateTime nextDay(const QDateTime& value) {
    return setTime(value, 0, 0).addSecs(kDaySecs);
}

QDateTime yesterday() {
    return clock::now().addSecs(-kDaySecs);
}

// Counting from the 1st keeps addMonths() from clamping to a shorter month, as it would from 31
// January.
QDateTime nextMonthFirstDay(const QDateTime& value, int monthCount) {
    const QDate first(value.date().year(), value.date().month(), 1);
    return QDateTime(first.addMonths(monthCount), QTime(0, 0), Qt::LocalTime);
}

QDateTime prevMonthFirstDay(const QDateTime& value) {
    return nextMonthFirstDay(value, -1);
}

// Moves forward only: 2 March gives 1 April, while any time on 1 March gives its own midnight.
QDateTime nearestMonthFirstDay(const QDateTime& value) {
    if (value.date().day() == 1)
        return setTime(value, 0, 0);
    return nextMonthFirstDay(value);
}

int daysInMonthCount(const QDateTime& value) {
    return value.date().daysInMonth();
}

QDateTime getDayStartUtc(const QDateTime& value) {
    return QDateTime(value.date(), QTime(0, 0), Qt::UTC);
}

// Drops seconds and milliseconds by leaving setTime() its default second of 0.
QDateTime normalizeToIso8061Time(const QDateTime& value) {
    return setTime(value, value.time().hour(), value.time().minute());
}

// Integer division groups the months: March gives 5 / 3 = 1, April 6 / 3 = 2, December 14 / 3 = 4.
int quarter(const QDateTime& value) {
    return (value.date().month() + 2) / 3;
}

QList<int> quarterMonths(const QDateTime& value) {
    const int first = (quarter(value) - 1) * 3 + 1;
    return {first, first + 1, first + 2};
}

// The table counts the days before each month of a common year, so a leap year adds one from March
// on.
int numberWeekOfYear(const QDateTime& value) {
    static const std::array<int, 12> daysBefore = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const QDate date = value.date();
    int ordinal = daysBefore.at(std::size_t(date.month() - 1)) + date.day();
    if (isLeapYear(value) && date.month() > 2)
        ++ordinal;
    // ISO week arithmetic, where the week belongs to the year of its Thursday. The result can be 0
    // or a false 53, both settled below.
    const int week = (ordinal - date.dayOfWeek() + 10) / 7;
    // A year has week 53 only if it starts or ends on a Thursday. 30 December 2024 computes (365 -
    // 1 + 10) / 7 = 53, but 2024 does neither, so it is week 1 of 2025.
    if (week == 53) {
        const bool jan1Thursday = QDate(date.year(), 1, 1).dayOfWeek() == 4;
        const bool dec31Thursday = QDate(date.year(), 12, 31).dayOfWeek() == 4;
        if (!jan1Thursday && !dec31Thursday)
            return 1;
    }
    // 28 December is always in its year's last week, so this recurses once. 1 January 2023, a
    // Sunday, gives (1 - 7 + 10) / 7 = 0 and takes week 52 from 2022.
    if (week == 0)
        return numberWeekOfYear(localMidnight(date.year() - 1, 12, 28));
    return week;
}

} // namespace zanth::ExtDateTime

namespace zanth::MonthDateTimeRu {

// A number outside 1..12 gives an empty string.
QString monthName(int month) {
    // Qt has no year 0; any year gives the same stand-alone name.
    if (month < 1 || month > 12)
        return {};
    return ExtDateTime::ruMonthName(QDateTime(QDate(2000, month, 1), QTime(0, 0), Qt::LocalTime));
}

} // namespace zanth::MonthDateTimeRu
