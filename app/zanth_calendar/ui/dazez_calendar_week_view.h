#pragma once

#include "zanth_calendar/ui/calendar_timetable.h"

namespace zanth {
class InkSurface;
}

namespace zanth::calendar {

class CalendarWeekViewAllDay;

// A tile of the week grid: an entry of a day column at full width, or in a half beside the "+N"
// marker that stands for it, or the part of a meeting carried over past midnight.
struct WeekTile {
    enum class Kind { ordinary, marker, carryOver };
    DazezCalendarEvent event{QDateTime(), QDateTime()};
    QRectF rect;
    Kind kind = Kind::ordinary;
    int column = 0;
    bool normal = true;
    // A marker's title size.
    double titleSize = 14;
};

// The tiles of the week of Monday `monday`, `length` columns of width `d`: each column's collapsed
// list in its order, then the carry-over of a meeting into a next day that has no list at all.
QList<WeekTile> layoutWeek(DazezCalendarState& root, const QDateTime& monday, int length, double d);

// One week of the week view: the grid lines, the tiles and, in today's column, the current time.
class DazezCalendarWeekPage : public TimetablePage {
    Q_OBJECT
public:
    DazezCalendarWeekPage(CalendarTimetable& view, QWidget* parent = nullptr);

    void setMonday(const QDateTime& monday);
    QDateTime monday() const { return m_monday; }
    const QList<WeekTile>& tiles() const { return m_tiles; }
    const DazezCalendarEvent* eventOf(int index) const override;
    double dayWidth() const;
    // The current time's column and top, none when today is not shown.
    std::optional<std::pair<int, double>> timeLine() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutTiles();

    QDateTime m_monday;
    QList<WeekTile> m_tiles;
};

// The week modes: five or seven day columns on a pixel a minute, swiped from week to week, the
// hours on the left, the switch between five and seven days on the right and the week's all-day
// bars along the top.
class DazezCalendarWeekView : public CalendarTimetable {
    Q_OBJECT
public:
    static constexpr int kHoursRoom = 36;
    static constexpr int kSwitchWidth = 24;
    static constexpr int kHoursWidth = 32;

    explicit DazezCalendarWeekView(CalendarViewContext& context, QWidget* parent = nullptr);

    DazezCalendarWeekPage* currentWeek() const;
    CalendarWeekViewAllDay* allDayBars() const { return m_bars; }
    InkSurface* weekSwitch() const { return m_switch; }
    // The Monday a page shows: of the loaded window's first day and so many weeks on, or the
    // selected day's.
    QDateTime mondayOfPage(int page) const;
    // The day columns' width: the view's own width less the hours and the switch.
    double dayWidth() const;
    void switchWeekLength();

protected:
    int contentHeight() const override { return 1441; }
    int pagerLeft() const override { return kHoursRoom; }
    int rightInset() const override { return kSwitchWidth; }
    int hoursWidth() const override { return kHoursWidth; }
    int feedbackWidth() const override { return int(dayWidth()) - 24; }
    int feedbackInset() const override { return 100; }
    TimetablePage* makePage(QWidget* parent) override;
    void fillPage(TimetablePage* page, int index) override;
    std::optional<int> selectedPage() const override;
    void onPageChanged(int page) override;
    void moveFocus(int key) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void placeExtras();
    void updateBars();

    CalendarWeekViewAllDay* m_bars = nullptr;
    InkSurface* m_switch = nullptr;
};

} // namespace zanth::calendar
