#pragma once

#include "zanth_calendar/ui/calendar_view_context.h"

#include <QDateTime>
#include <QWidget>

namespace zanth::calendar {

class DazezCalendarWeek;
class HorizontalPager;

// The month grid: the weekday names over one row of day cells a week of the selected day's month,
// paged month by month, at most three months back from where it opened. Paging selects the first
// of the month it goes to and loads that month.
class DazezCalendarMonth : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirstPage = 3;

    DazezCalendarMonth(CalendarViewContext& context, int height, QWidget* parent = nullptr);

    HorizontalPager* pager() const { return m_pager; }
    int currentPage() const { return m_currentPage; }
    // The rows of the page on screen.
    QList<DazezCalendarWeek*> currentRows() const;
    // The first day of the month a page shows.
    QDateTime baseOf(int page) const;
    // The Mondays of a month's rows: those that hold days of it.
    static QList<QDate> rowStarts(const QDate& anyDayOfMonth);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Arrows move the day (Up and Down a week), Page Up and Page Down the month.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildMonthForIndex(QWidget* page, int index);
    void updateDate(int page);

    CalendarViewContext& m_context;
    int m_currentPage = kFirstPage;
    HorizontalPager* m_pager = nullptr;
};

} // namespace zanth::calendar
