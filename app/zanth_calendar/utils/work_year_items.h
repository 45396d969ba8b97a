#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace zanth::calendar {

// One entry of the production-calendar year, in display order: a month's name or a week row.
struct WorkYearItem {
    enum class Kind { monthName, week };
    Kind kind = Kind::week;
    // The capitalised stand-alone month name of a header ("Январь").
    QString name;
    // A row: the Monday that opens it, the month whose days it shows (1..12), and the 1-based
    // number of its week counted from the week of 1 January; both rows of a week split between two
    // months carry one index.
    QDate monday;
    int month = 0;
    int index = 0;

    bool isWeek() const { return kind == Kind::week; }
    // The ISO-8601 week number of the row's Monday: 52 or 53 for a first row whose Monday lies in
    // the year before a Friday, Saturday or Sunday New Year; 1 for a last row in the next year's
    // first week.
    int number() const { return monday.weekNumber(); }
    // The row's seven calendar days, Monday first.
    QList<QDate> days() const;
    // Whether a day of the row belongs to another month than the row's.
    bool isOutOfMonth(const QDate& day) const { return day.month() != month; }
};

struct WorkYearLayout {
    static constexpr int kHeaderHeight = 56;
    static constexpr int kRowHeight = 36;
    static constexpr int kRowStaggerMs = 30;
};

// The year's items: every month behind its header, each as Monday-to-Sunday rows; a week holding
// days of two months shows twice, as the first month's last row and the second's first.
QList<WorkYearItem> buildWorkYearItems(int year);

// Where the column scrolls for a month of the displayed year, and the index of the row that holds
// the month's first day (the scroll waits for the rows before it to start showing).
struct WorkYearScrollTarget {
    int offset = 0;
    int rowIndex = 0;
};
// None when no row holds a day of that month in the year.
std::optional<WorkYearScrollTarget> workYearScrollTarget(const QList<WorkYearItem>& items, int year, int month);

// The week of a date as the day sheets name it: the week's index counted from the Monday on or
// before 1 January of its year, so the index of the year's rows.
int workYearWeekIndex(const QDate& date);

} // namespace zanth::calendar
