#pragma once

#include "zanth_calendar/ui/calendar_view_context.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

class QKeyEvent;

namespace zanth::calendar {

class CalendarWeekDayNames;
class DazezCalendarWeek;
class HorizontalPager;

// The keyboard's ring around a strip, drawn over its cells.
void attachCalendarFocusRing(QWidget* control);
// Moves the calendar's selected day and loads the new day's month when the month changed.
void selectCalendarDay(DazezCalendarState& root, const QDateTime& day);
// Menu or Shift+F10: the keyboard's long press.
bool isLongPressKey(const QKeyEvent* event);
// Return, Enter or Space: the keyboard's tap of a day.
bool isDayTapKey(const QKeyEvent* event);
// The days an arrow moves across rows of weeks: Left and Right one, Up and Down seven; 0 for
// another key.
int weekGridArrowStep(const QKeyEvent* event);
// Menu or Shift+F10 on a strip: what a long press of the selected day's cell opens. False for
// another key.
bool showSelectedDayInfo(CalendarViewContext& context, const QKeyEvent* event);

// The week strip of the app bar: the weekday names over one week of day cells, paged week by
// week. A swipe selects the Monday of the week it goes to; a greyed day of the next or previous
// month selects it. In the week modes the strip follows the week length and does not page.
class DazezCalendarWeeksInline : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirstPage = 106;

    DazezCalendarWeeksInline(CalendarViewContext& context, bool useWeekLength, int sidePadding,
                             QWidget* parent = nullptr);

    HorizontalPager* pager() const { return m_pager; }
    int currentPage() const { return m_currentPage; }
    // The week row of the page on screen.
    DazezCalendarWeek* currentWeek() const;
    QList<QDateTime> weekDates() const { return m_weekDates; }
    // The dates of the week a page shows.
    QList<QDateTime> calculateCurrentWeek(int page);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Left and Right move the day, Page Up and Page Down the week, Enter selects the day again.
    void keyPressEvent(QKeyEvent* event) override;

private:
    int dayCount() const;
    void buildWeekForIndex(QWidget* page, int index);
    void updateDate(int page);
    void onTapOtherMonth(const QDateTime& day);

    CalendarViewContext& m_context;
    bool m_useWeekLength;
    int m_sidePadding;
    int m_currentPage = kFirstPage;
    QList<QDateTime> m_weekDates;
    CalendarWeekDayNames* m_names = nullptr;
    HorizontalPager* m_pager = nullptr;
};

} // namespace zanth::calendar
