#pragma once

#include "zanth_calendar/ui/calendar_services.h"

#include "zanth_calendar/stores/dazez_calendar_work_year_view_state_local.h"
#include "zanth_calendar/ui/calendar_view_context.h"

#include <QDate>
#include <QStringList>
#include <QWidget>

class QStackedWidget;

namespace zanth {
class TextView;
class ZanthTabBar;
} // namespace zanth

namespace zanth::calendar {

// What the production calendar says of one date: the date, its kind, the weekday and the week.
class DazezDayInfoDialog : public QWidget {
    Q_OBJECT
public:
    DazezDayInfoDialog(KitContext& kit, DazezCalendarWorkYearViewStateLocal* store, const QDate& date,
                       QWidget* parent = nullptr);
    const QDate& date() const { return m_date; }
    TextView* dateText() const { return m_title; }
    TextView* kindText() const { return m_kind; }
    TextView* weekdayText() const { return m_weekday; }
    TextView* weekText() const { return m_week; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    QDate m_date;
    QWidget* m_top = nullptr;
    TextView* m_title = nullptr;
    TextView* m_kind = nullptr;
    TextView* m_weekday = nullptr;
    TextView* m_week = nullptr;
};

// The selected day's sheet: its date, kind or holiday, week, nearest day off and its meetings.
class DazezCalendarDayInfo : public QWidget {
    Q_OBJECT
public:
    DazezCalendarDayInfo(CalendarViewContext& context, DazezCalendarWorkYearViewStateLocal& store,
                         QWidget* parent = nullptr);
    TextView* titleText() const;
    TextView* descriptionText() const { return m_description; }
    TextView* weekText() const { return m_week; }
    // Null for a day that is not an ordinary working day.
    QWidget* nearestWeekendLine() const { return m_nearest; }
    // What the meetings' block shows now: the placeholders, the list or the empty section.
    QWidget* eventsBlock() const { return m_events; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followEvents();

    CalendarViewContext& m_context;
    DazezCalendarWorkYearViewStateLocal& m_store;
    QWidget* m_header = nullptr;
    TextView* m_description = nullptr;
    TextView* m_week = nullptr;
    QWidget* m_nearest = nullptr;
    QWidget* m_eventsSlot = nullptr;
    QWidget* m_events = nullptr;
    int m_eventsMaxHeight = 0;
};

// "Нормы рабочего времени": the calendar, working and non-working days and the hour norms of the
// selected day's month, quarter, half-year and year, one tab each.
class DazezCalendarWorkingHoursStandard : public QWidget {
    Q_OBJECT
public:
    static const QStringList& tabsTitles();

    DazezCalendarWorkingHoursStandard(CalendarViewContext& context, DazezCalendarWorkYearViewStateLocal& store,
                                      QWidget* parent = nullptr);
    int selectedTabIndex() const { return m_selected; }
    void selectTab(int index);
    ZanthTabBar* tabBar() const { return m_tabs; }
    // The shown tab's rows: label and value.
    QList<std::pair<QString, QString>> shownRows() const;

    int fetchAllDaysForTab(int index) const;
    int fetchWorkingDaysForTab(int index) const;
    int fetchNonWorkingDaysForTab(int index) const;
    // A week of `hours` over the working days: one digit after the point ("158.4").
    static QString norm(int workingDays, int hours);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildTab(int index);

    CalendarViewContext& m_context;
    DazezCalendarWorkYearViewStateLocal& m_store;
    ZanthTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    int m_selected = 0;
};

// Opens the day's dialog over the page.
void openDazezDayInfoDialog(CalendarServices services, const QDate& date);

} // namespace zanth::calendar
