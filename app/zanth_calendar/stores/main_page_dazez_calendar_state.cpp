#include "main_page_dazez_calendar_state.h"

#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_schedule_state_local.h"
#include "zanth_calendar/stores/drag_create_dazez_event_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"

namespace zanth::calendar {

MainPageDazezCalendarState::MainPageDazezCalendarState(DazezCalendarEventsState& eventsState,
                                                       SelectedDayState& selectedDay, MakeDrag makeDrag,
                                                       QObject* parent)
    : QObject(parent), m_events(eventsState), m_selectedDay(selectedDay), m_makeDrag(std::move(makeDrag)) {}

MainPageDazezCalendarState::~MainPageDazezCalendarState() = default;

int MainPageDazezCalendarState::mainPageWorkingHourFrom() const {
    const QDateTime now = (m_minute ? m_minute->value() : clock::now()).toLocalTime();
    const QDateTime selected = m_selectedDay.value();
    if (!ExtDateTime::isTheSameDayAs(now, selected))
        return now.time().hour() + 1;
    for (const DazezCalendarEvent& e : m_events.eventsByDays().list(m_selectedDay.key())) {
        if (e.start < now && e.start.addMSecs(qint64(e.duration().count())) > now)
            return e.start.toLocalTime().time().hour() + 1;
    }
    return now.time().hour() + 1;
}

QCoro::Task<void> MainPageDazezCalendarState::initialize() {
    m_minute = std::make_unique<CurrentTimeState>(std::chrono::seconds(60));
    m_hour = std::make_unique<CurrentTimeState>(std::chrono::seconds(3600));
    const int from = mainPageWorkingHourFrom();
    m_homeDay = std::make_unique<SelectedDayState>();
    m_schedule = std::make_unique<DazezCalendarScheduleStateLocal>(m_events, from, from + 3, *m_homeDay);
    spawn(this, m_schedule->initialize(), "DazezCalendarScheduleStateLocal::initialize");
    if (m_makeDrag) {
        m_drag = m_makeDrag(*m_schedule);
        spawn(this, m_drag->initialize(false), "DragCreateDazezEventState::initialize");
    }
    m_hourReaction = m_hour->bindableValue().addNotifier([this] {
        const int hour = mainPageWorkingHourFrom();
        m_schedule->setWorkingHours(hour, hour + 3);
    });
    co_return;
}

QCoro::Task<void> MainPageDazezCalendarState::dispose() {
    m_hourReaction = QPropertyNotifier();
    if (m_minute)
        spawn(this, m_minute->dispose(), "CurrentTimeState::dispose");
    if (m_hour)
        spawn(this, m_hour->dispose(), "CurrentTimeState::dispose");
    co_return;
}

} // namespace zanth::calendar
