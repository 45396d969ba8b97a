#pragma once

#include "zanth_common/models/calendar/dazez_calendar_event.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QProperty>
#include <QRectF>

#include <functional>
#include <optional>

namespace zanth::calendar {

class DazezCalendarScheduleStateLocal;

// The time under a pointer dragged over a timetable (a column a day in week mode), snapped up to a
// quarter hour: where a new one-hour meeting would start.
class DragCreateDazezEventState : public QObject, public Disposable {
    Q_OBJECT
public:
    struct Collaborators {
        // The calendar's week length and selected day.
        std::function<int()> weekLength;
        std::function<QDateTime()> selectedDay;
        // The global boxes of the schedule's drawing area and of the new meeting's block, while
        // they are shown (the views set them).
        std::function<std::optional<QRectF>()> scheduleBox;
        std::function<std::optional<QRectF>()> feedbackBox;
    };

    DragCreateDazezEventState(DazezCalendarScheduleStateLocal& schedule, Collaborators collaborators,
                              QObject* parent = nullptr);

    bool isWeek() const { return m_isWeek; }
    QPointF offsetFeedbackCursor() const { return m_offsetFeedbackCursor; }
    // Invalid: none.
    QDateTime time() const { return m_time.value(); }
    QBindable<QDateTime> bindableTime() { return &m_time; }
    // The proposed meeting: an hour from the time, or from now without one.
    DazezCalendarEvent event() const;
    void setCollaborators(Collaborators collaborators) { m_c = std::move(collaborators); }

    QCoro::Task<void> initialize(bool initIsWeek = false);
    void onDragUpdate(const QPointF& globalPosition);
    void recalculateCurrentPosition();
    // The time under `globalPosition` over a schedule box at `box` (global top-left and size).
    QDateTime timeAt(const QPointF& globalPosition, const QRectF& box) const;
    QDateTime setTimeRound15Minutes(const QDateTime& t);
    void reset();
    QCoro::Task<void> dispose() override { co_return; }

private:
    Lifetime m_lifetime;

private:
    DazezCalendarScheduleStateLocal& m_schedule;
    Collaborators m_c;
    bool m_isWeek = false;
    QPointF m_offsetFeedbackCursor{150, 80};
    QProperty<QDateTime> m_time;
};

} // namespace zanth::calendar
