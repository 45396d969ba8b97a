#include "drag_create_dazez_event_state.h"

#include "zanth_calendar/stores/dazez_calendar_schedule_state_local.h"
#include "zanth_calendar/utils/calendar_days.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"

#include <cmath>

namespace zanth::calendar {

DragCreateDazezEventState::DragCreateDazezEventState(DazezCalendarScheduleStateLocal& schedule,
                                                     Collaborators collaborators, QObject* parent)
    : QObject(parent), m_schedule(schedule), m_c(std::move(collaborators)) {}

QCoro::Task<void> DragCreateDazezEventState::initialize(bool initIsWeek) {
    m_isWeek = initIsWeek;
    m_offsetFeedbackCursor = QPointF(150, 80);
    co_return;
}

DazezCalendarEvent DragCreateDazezEventState::event() const {
    const QDateTime t = m_time.value();
    const QDateTime start = t.isValid() ? t : clock::now();
    const QDateTime end = t.isValid() ? t.addSecs(3600) : clock::now().addSecs(3600);
    return DazezCalendarEvent(start, end);
}

QDateTime DragCreateDazezEventState::timeAt(const QPointF& p, const QRectF& box) const {
    const QDateTime selected = m_c.selectedDay ? m_c.selectedDay() : clock::now();
    QDateTime day = selected;
    if (m_isWeek) {
        const int n = std::max(1, m_c.weekLength ? m_c.weekLength() : 7);
        const double e = (box.width() - 36 - 24) / n;
        // The column from the pointer's place inside the box: the grid stands right of other panes.
        const double x = p.x() - box.left();
        int column = n - 1;
        double previousEdge = 0;
        for (int i = 1; i <= n; ++i) {
            const double edge = i == 1 ? 36 + e : previousEdge + e;
            if (previousEdge <= x && x <= edge)
                column = i - 1;
            previousEdge = edge;
        }
        day = days::monday(selected).addDays(column);
    }
    const int from = m_schedule.hourFrom();
    const int to = m_schedule.hourTo();
    const double y = p.y() - box.top() - m_offsetFeedbackCursor.y();
    const qint64 minutes =
        box.height() > 0 ? qint64(std::trunc(y * ((to - from + 2) * 60) / box.height())) : 0;
    // Wall-clock minutes of the day, so a clock change does not shift the hours.
    const qint64 total = qint64(from - 1) * 60 + minutes;
    const qint64 dayShift = total >= 0 ? total / 1440 : -((-total + 1439) / 1440);
    const qint64 inDay = total - dayShift * 1440;
    const QTime clockTime(int(inDay / 60), int(inDay % 60));
    const QDate date = day.date().addDays(dayShift);
    return day.timeSpec() == Qt::TimeZone ? QDateTime(date, clockTime, day.timeZone())
                                          : QDateTime(date, clockTime, Qt::LocalTime);
}

void DragCreateDazezEventState::onDragUpdate(const QPointF& globalPosition) {
    const std::optional<QRectF> box = m_c.scheduleBox ? m_c.scheduleBox() : std::nullopt;
    if (!box)
        return;
    setTimeRound15Minutes(timeAt(globalPosition, *box));
}

void DragCreateDazezEventState::recalculateCurrentPosition() {
    // After the next frame: the block stands where the view put it by then.
    m_lifetime.singleShot(std::chrono::milliseconds(0), [this] {
        const std::optional<QRectF> feedback = m_c.feedbackBox ? m_c.feedbackBox() : std::nullopt;
        if (feedback)
            onDragUpdate(feedback->topLeft() + m_offsetFeedbackCursor);
    });
}

QDateTime DragCreateDazezEventState::setTimeRound15Minutes(const QDateTime& t) {
    const QDateTime rounded = ExtDateTime::round15Minutes(t);
    m_time = rounded;
    return rounded;
}

void DragCreateDazezEventState::reset() {
    m_time = QDateTime();
}

} // namespace zanth::calendar
