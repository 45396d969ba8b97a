#pragma once

#include "zanth_calendar/ui/calendar_view_context.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <QWidget>

#include <functional>

namespace zanth::calendar {

// A filled circle in an event's legend colour.
class DazezCalendarLegendDot : public QWidget {
public:
    DazezCalendarLegendDot(QColor colour, int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};

// The tap and long press every event tile of the calendar shares: the tap opens the event's
// detail page (or runs its own action), the long press its quick actions.
class DazezCalendarEventWrapper : public InkSurface {
    Q_OBJECT
public:
    DazezCalendarEventWrapper(CalendarViewHooks hooks, DazezCalendarEvent event, QWidget* child,
                              bool disableLongPress = false, std::function<void()> onTap = {},
                              QWidget* parent = nullptr);
    const DazezCalendarEvent& event() const { return m_event; }
    // Minutes from the event's start to its end.
    static qint64 durationMinutes(const DazezCalendarEvent& event);

private:
    DazezCalendarEvent m_event;
};

// The compact card of an event: its legend dot and title over its time span.
class DazezCalendarEventItem : public QWidget {
    Q_OBJECT
public:
    DazezCalendarEventItem(KitContext& kit, CalendarViewHooks hooks, DazezCalendarEvent event,
                           QWidget* parent = nullptr);
    const DazezCalendarEvent& event() const { return m_event; }
    // The card's press surface.
    QWidget* surface() const { return m_surface; }

private:
    DazezCalendarEvent m_event;
    QWidget* m_surface = nullptr;
};

} // namespace zanth::calendar
