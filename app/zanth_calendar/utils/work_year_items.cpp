/*
 * Lays a year out as one list of month headers and week rows, and finds scroll positions and week
 * indexes in it. Weeks are counted from the Monday given by weekMonday for 1 January, in the list
 * and in workYearWeekIndex alike, so the two numberings agree.
 */
#include "work_year_items.h"

#include "zanth_common/utils/ext_date_time.h"

namespace zanth::calendar {

namespace {

QDate weekMonday(const QDate& day) {
    return day.addDays(1 - day.dayOfWeek());
}

WorkYearItem weekRow(const QDate& monday, int month, int index) {
    WorkYearItem item;
    item.kind = WorkYearItem::Kind::week;
    item.monday = monday;
    item.month = month;
    item.index = index;
    return item;
}

WorkYearItem monthHeader(int month) {
    WorkYearItem item;
    item.kind = WorkYearItem::Kind::monthName;
    item.name = MonthDateTimeRu::monthName(month);
    return item;
}

} // namespace

QList<QDate> WorkYearItem::days() const {
    QList<QDate> out;
    out.reserve(7);
    // Calendar days, not 24-hour steps: a change of daylight saving moves no cell.
    for (int i = 0; i < 7; ++i)
        out << monday.addDays(i);
    return out;
}

QList<WorkYearItem> buildWorkYearItems(int year) {
    QList<WorkYearItem> items;
    const QDate first(year, 1, 1);
    const QDate last(year, 12, 31);
    if (!first.isValid() || !last.isValid())
        return items;
    const QDate start = weekMonday(first);
    // Every Monday-to-Sunday week that holds a day of the year.
    const int rows = int(start.daysTo(weekMonday(last)) / 7) + 1;
    // The loop adds a header only where a week leads into a new month, so a January that opens on
    // a Monday needs its own here.
    if (first.dayOfWeek() == 1)
        items << monthHeader(1);
    for (int i = 1; i <= rows; ++i) {
        const QDate monday = start.addDays(qint64(i - 1) * 7);
        const QDate sunday = monday.addDays(6);
        const QDate next = monday.addDays(7);
        if (monday.month() == next.month()) {
            items << weekRow(monday, monday.month(), i);
            continue;
        }
        // The first week's part in the year before gets no row.
        if (i > 1)
            items << weekRow(monday, monday.month(), i);
        // The last week leads into the next year, whose January gets no header.
        if (sunday.year() != year || sunday == last)
            continue;
        items << monthHeader(next.month());
        // A month ending on a Sunday has no shared week. The week of 29 January 2024 does: row 5
        // for January, the February header, then row 5 again.
        if (monday.month() != sunday.month())
            items << weekRow(monday, sunday.month(), i);
    }
    return items;
}

// February 2024 is first met in the fifth row: 4 rows of 36 plus 2 headers of 56, less 12, gives
// offset 244 and index 5.
std::optional<WorkYearScrollTarget> workYearScrollTarget(const QList<WorkYearItem>& items, int year, int month) {
    int rowsSeen = 0;
    for (const WorkYearItem& item : items) {
        if (!item.isWeek())
            continue;
        ++rowsSeen;
        for (const QDate& day : item.days()) {
            // Hidden days count: a month's first row may be the month before's last.
            if (day.year() == year && day.month() == month)
                return WorkYearScrollTarget{(rowsSeen - 1) * WorkYearLayout::kRowHeight +
                                                month * WorkYearLayout::kHeaderHeight - 12,
                                            item.index};
        }
    }
    return std::nullopt;
}

// 1 February 2024 is 31 days after the starting Monday: 31 / 7 + 1 = 5. An invalid date gives 0,
// which no row carries.
int workYearWeekIndex(const QDate& date) {
    if (!date.isValid())
        return 0;
    const QDate start = weekMonday(QDate(date.year(), 1, 1));
    return int(start.daysTo(date) / 7) + 1;
}

} // namespace zanth::calendar
