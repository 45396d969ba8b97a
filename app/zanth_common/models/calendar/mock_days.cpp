/*
 * Builds a table of weekends, holidays, shortened days and other days off from a list of yearly
 * holidays and a list of transfers per year, and answers questions about single dates from it. The
 * table is built on first use and stays unchanged after that. Building and lookup both go through
 * mockDayKey, so the text form of a date is the link between them. The year check reads the same
 * transfers list that build reads, so a new entry there extends both. For years without an entry,
 * weekends come from the day of the week.
 */
#include "mock_days.h"

#include <QList>

#include <algorithm>

namespace zanth {

namespace {

struct Named {
    int month;
    int day;
    const char* name;
};

// The public holidays of every year; the first eight days of January are the New Year break.
const Named kHolidays[] = {
    {1, 1, "Новый год"},
    {1, 2, "Новогодние каникулы"},
    {1, 3, "Новогодние каникулы"},
    {1, 4, "Новогодние каникулы"},
    {1, 5, "Новогодние каникулы"},
    {1, 6, "Новогодние каникулы"},
    {1, 7, "Рождество Христово"},
    {1, 8, "Новогодние каникулы"},
    {2, 23, "День защитника Отечества"},
    {3, 8, "Международный женский день"},
    {5, 1, "Праздник Весны и Труда"},
    {5, 9, "День Победы"},
    {6, 12, "День России"},
    {11, 4, "День народного единства"},
};

// The rows in transfers() are filled by position, and five of the lists have the same type, so a
// changed field order would still compile and mix up the kinds of day.
struct Transfers {
    int year;
    // Weekdays off in place of a holiday that fell on a weekend; they carry its name.
    QList<Named> movedHolidays;
    // Weekend days that still belong to the New Year break.
    QList<QDate> breakDays;
    // Weekdays off by the yearly transfer of days off.
    QList<QDate> daysOff;
    // Saturdays worked in exchange.
    QList<QDate> workingSaturdays;
    // Shortened working days before a holiday.
    QList<QDate> shortened;
    // Weekdays declared non-working beyond the calendar.
    QList<QDate> declaredOff;
};

// The published transfers of 2021 to 2024. The year-end days off of 2024 (30 and 31 December)
// are not part of this calendar.
const QList<Transfers>& transfers() {
    static const QList<Transfers> list = {
        {2021,
         {{5, 3, "Праздник Весны и Труда"}, {5, 10, "День Победы"}, {6, 14, "День России"}},
         {QDate(2021, 1, 9), QDate(2021, 1, 10)},
         {QDate(2021, 2, 22), QDate(2021, 12, 31)},
         {QDate(2021, 2, 20)},
         {QDate(2021, 2, 20), QDate(2021, 4, 30), QDate(2021, 6, 11)},
         {QDate(2021, 5, 4), QDate(2021, 5, 5), QDate(2021, 5, 6), QDate(2021, 5, 7), QDate(2021, 11, 1),
          QDate(2021, 11, 2), QDate(2021, 11, 3), QDate(2021, 11, 5)}},
        {2022,
         {{5, 2, "Праздник Весны и Труда"}, {6, 13, "День России"}},
         {QDate(2022, 1, 9)},
         {QDate(2022, 3, 7), QDate(2022, 5, 3), QDate(2022, 5, 10)},
         {QDate(2022, 3, 5)},
         {QDate(2022, 2, 22), QDate(2022, 3, 5), QDate(2022, 11, 3)},
         {}},
        {2023,
         {{11, 6, "День народного единства"}},
         {},
         {QDate(2023, 2, 24), QDate(2023, 5, 8)},
         {},
         {QDate(2023, 2, 22), QDate(2023, 3, 7), QDate(2023, 11, 3)},
         {}},
        {2024,
         {},
         {},
         {QDate(2024, 4, 29), QDate(2024, 4, 30), QDate(2024, 5, 10)},
         {QDate(2024, 4, 27), QDate(2024, 11, 2), QDate(2024, 12, 28)},
         {QDate(2024, 2, 22), QDate(2024, 3, 7), QDate(2024, 5, 8), QDate(2024, 6, 11), QDate(2024, 11, 2),
          QDate(2024, 12, 28)},
         {}},
    };
    return list;
}

// Later steps win over earlier ones through the same key. 20 February 2021 is a Saturday: it
// enters as a weekend, is removed as a working Saturday, and comes back as a shortened day, so the
// removal has to run before the shortened list.
QHash<QString, Day> build() {
    QHash<QString, Day> days;
    for (const Transfers& year : transfers()) {
        // Weekends by rule first; holidays, transfers and working Saturdays then overwrite them.
        for (QDate d(year.year, 1, 1); d.year() == year.year; d = d.addDays(1)) {
            // Qt numbers Saturday 6 and Sunday 7, so one comparison takes both.
            if (d.dayOfWeek() >= Qt::Saturday)
                days.insert(mockDayKey(d), Day{QString(), DayType::WEEKEND, std::nullopt});
        }
        for (const QDate& d : year.workingSaturdays)
            days.remove(mockDayKey(d));
        for (const QDate& d : year.daysOff)
            days.insert(mockDayKey(d), Day{QString(), DayType::WEEKEND, std::nullopt});
        for (const QDate& d : year.breakDays)
            days.insert(mockDayKey(d), Day{QStringLiteral("Новогодние каникулы"), DayType::HOLIDAY, std::nullopt});
        for (const Named& h : kHolidays)
            days.insert(mockDayKey(QDate(year.year, h.month, h.day)),
                        Day{QString::fromUtf8(h.name), DayType::HOLIDAY, std::nullopt});
        for (const Named& h : year.movedHolidays)
            days.insert(mockDayKey(QDate(year.year, h.month, h.day)),
                        Day{QString::fromUtf8(h.name), DayType::HOLIDAY, std::nullopt});
        for (const QDate& d : year.shortened)
            days.insert(mockDayKey(d), Day{QStringLiteral("Предпраздничный день"), DayType::SHORT, std::nullopt});
        for (const QDate& d : year.declaredOff)
            days.insert(mockDayKey(d), Day{QStringLiteral("Нерабочий день"), DayType::VACATION, std::nullopt});
    }
    return days;
}

} // namespace

const QHash<QString, Day>& mockDays() {
    static const QHash<QString, Day> days = build();
    return days;
}

QString mockDayKey(const QDate& date) {
    return date.toString(QStringLiteral("yyyy.MM.dd"));
}

bool mockDaysCover(int year) {
    const auto& years = transfers();
    return std::any_of(years.begin(), years.end(), [year](const Transfers& t) { return t.year == year; });
}

// None has several meanings: an invalid date, a working day, or a weekday in a year outside the
// table. 27 April 2024, a Saturday, also gives none, because build removed it as a worked day.
std::optional<Day> mockDay(const QDate& date) {
    if (!date.isValid())
        return std::nullopt;
    if (!mockDaysCover(date.year())) {
        if (date.dayOfWeek() >= Qt::Saturday)
            return Day{QString(), DayType::WEEKEND, std::nullopt};
        return std::nullopt;
    }
    const auto& days = mockDays();
    const auto it = days.constFind(mockDayKey(date));
    if (it == days.constEnd())
        return std::nullopt;
    return *it;
}

QHash<QString, Day> builtInDays(int year) {
    // The copy shares its data with the static table until the first insert, so adding weekends
    // does not change mockDays().
    QHash<QString, Day> days = mockDays();
    if (mockDaysCover(year))
        return days;
    // The validity test is what ends the loop for year 0: QDate(0, 1, 1) is invalid, its year() is
    // 0 and addDays leaves it invalid, so the year comparison alone would hold forever.
    for (QDate d(year, 1, 1); d.isValid() && d.year() == year; d = d.addDays(1)) {
        if (d.dayOfWeek() >= Qt::Saturday)
            days.insert(mockDayKey(d), Day{QString(), DayType::WEEKEND, std::nullopt});
    }
    return days;
}

} // namespace zanth
