#pragma once

#include "zanth_calendar/ui/calendar_view_context.h"

#include <QColor>
#include <QList>
#include <QScrollArea>
#include <QWidget>

#include <optional>

namespace zanth {
class TextView;
}

namespace zanth::calendar {

// One entry of the timeline.
struct ZanthSteppersDazezCalendarItem {
    QString title;
    QString timeText;
    QColor dotColor;
    DazezCalendarEvent event{QDateTime(), QDateTime()};
    bool isModified = false;
    DazezCalendarEventLegend legend = DazezCalendarEventLegend::participant;
    bool isPastTitle = false;
    bool isPastTime = false;
    // The all-day blue title.
    bool isAllDayTitle = false;
};

// The events of a day as a timeline: dots joined by a line, with each event's title and time
// beside its dot; each entry opens its event.
class ZanthSteppersDazezCalendar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLead = 20;
    static constexpr int kDot = 8;
    static constexpr int kGap = 14;

    ZanthSteppersDazezCalendar(CalendarViewContext& context, QList<ZanthSteppersDazezCalendarItem> items,
                               QWidget* parent = nullptr);
    const QList<ZanthSteppersDazezCalendarItem>& items() const { return m_items; }
    // The entries' tap surfaces, in order.
    const QList<QWidget*>& entries() const { return m_entries; }
    // The dots' rectangles as drawn.
    QList<QRectF> dotRects() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildStepContent(const ZanthSteppersDazezCalendarItem& item, bool last);

    CalendarViewContext& m_context;
    QList<ZanthSteppersDazezCalendarItem> m_items;
    QList<QWidget*> m_entries;
};

// The seven days from the selected day (or one given day's events): each day's date beside its
// events' timeline, all-day events first, or "Нет событий".
class DazezCalendarEventListView : public QScrollArea {
    Q_OBJECT
public:
    DazezCalendarEventListView(CalendarViewContext& context, QWidget* parent = nullptr);

    // The width of "30" in the date's style: the date column's width.
    static double fetchDateMaxWidth(KitContext& kit);
    // The entries of a day's list in the order shown: all-day and anniversaries first.
    static QList<ZanthSteppersDazezCalendarItem> itemsOf(const QList<DazezCalendarEvent>& events);

    // The events column of the list.
    class Events;
    Events* events() const { return m_events; }

private:
    Events* m_events = nullptr;
};

class DazezCalendarEventListView::Events : public QWidget {
    Q_OBJECT
public:
    // The seven-day form follows the selected day; the one-day form shows the given events.
    Events(CalendarViewContext& context, bool showWeek, bool hideBanner,
           std::optional<QList<DazezCalendarEvent>> events = std::nullopt, QWidget* parent = nullptr);

    // The days shown, and each day's timeline (null for a day without events).
    QList<QDate> days() const;
    ZanthSteppersDazezCalendar* timelineOf(const QDate& day) const;
    // The "Нет событий" text of a day, or null.
    TextView* emptyTextOf(const QDate& day) const;

private:
    class DayRow;
    static constexpr int kFirstRows = 2;
    void buildWeekEvents();
    void fillRows(int from, int to);

    CalendarViewContext& m_context;
    bool m_showWeek;
    bool m_restPending = false;
    QList<DayRow*> m_rows;
};

} // namespace zanth::calendar
