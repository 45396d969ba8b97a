#pragma once

#include "zanth_calendar/ui/calendar_view_context.h"
#include "zanth_calendar/ui/painted_items.h"

#include <QList>

class QVariantAnimation;

namespace zanth::calendar {

// A chip of the all-day bands: an event (its bar or its titled chip) or a "+N" for a list.
struct AllDayChip {
    QRectF rect;
    QList<DazezCalendarEvent> events; // one for an event's chip, all it stands for for "+N"
    QString text;                     // the title, "+N", or none for a bare bar
    bool plus = false;
    bool past = false;
};

// An all-day entry counts as past once its end lies on an earlier day than today.
bool isPastAllDay(const DazezCalendarEvent& event);

// The chips' shared look and hands: painted, read out and pressed as parts of one widget.
class AllDayChips : public PaintedItemsWidget {
    Q_OBJECT
public:
    AllDayChips(CalendarViewContext& context, QWidget* parent = nullptr);
    const QList<AllDayChip>& chips() const { return m_chips; }
    int chipAt(const QPointF& point) const;

protected:
    void setChips(QList<AllDayChip> chips);
    void paintChips(QPainter& painter, double opacity);
    void paintFocusRing(QPainter& painter);
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

    CalendarViewContext& m_context;

private:
    void run(int index, bool longPress);

    QList<AllDayChip> m_chips;
};

// The day's all-day band: "Весь день", up to two event chips and "+N" for the rest; its height
// slides to 24 while the day has all-day events and to 0 without.
class DazezCalendarLinearBarAllDayEvents : public AllDayChips {
    Q_OBJECT
public:
    static constexpr int kHeight = 24;
    static constexpr int kSlideMs = 500;

    DazezCalendarLinearBarAllDayEvents(CalendarViewContext& context, QWidget* parent = nullptr);
    void setEvents(QList<DazezCalendarEvent> events);
    const QList<DazezCalendarEvent>& events() const { return m_events; }
    int targetHeight() const { return m_events.isEmpty() ? 0 : kHeight; }
    void finishAnimation();

Q_SIGNALS:
    void heightChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutChips();

    QList<DazezCalendarEvent> m_events;
    QVariantAnimation* m_slide = nullptr;
};

// The week's all-day bars along the top of its day columns: one bar, or a half bar and "+N" in a
// five-day week, or "+N" alone for more in a seven-day week; they fade in while the week has any.
class CalendarWeekViewAllDay : public AllDayChips {
    Q_OBJECT
public:
    static constexpr int kHeight = 16;
    static constexpr int kFadeMs = 300;

    CalendarWeekViewAllDay(CalendarViewContext& context, QWidget* parent = nullptr);
    // The all-day entries of each day of the week, and the columns' room.
    void setWeek(const QList<QList<DazezCalendarEvent>>& days, double left, double dayWidth);
    void finishAnimation();
    double opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_opacity = 0;
    QVariantAnimation* m_fade = nullptr;
};

} // namespace zanth::calendar
