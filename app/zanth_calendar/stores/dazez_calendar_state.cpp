/*
 * Builds the calendar's family of dependent stores, rebuilds it on request and starts loads into
 * it. initialize() retires the old family, makes the new one, points the computed last-update
 * values at it, then awaits the stores' own initialize() one after another before it reads the
 * view mode and raises m_isInitialized. The selected day and the week length come from the
 * constructor instead, so they exist before that and are shared by successive families. dispose()
 * starts the stores' disposal without waiting for it. LoadEventsMixin looks the events store up at
 * the moment of the call, so it works on the current family.
 */
#include "dazez_calendar_state.h"

#include "zanth_calendar/repository/dazez_calendar_repository.h"
#include "zanth_calendar/repository/schedule_notifications_manager.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_schedule_state_local.h"
#include "zanth_calendar/stores/dazez_calendar_work_year_view_state_local.h"
#include "zanth_calendar/stores/drag_create_dazez_event_state.h"
#include "zanth_calendar/stores/main_page_dazez_calendar_state.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/assistants_state.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/stores/calendar/dazez_notes_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"

#include <QCoroSignal>
#include <QPointer>

namespace zanth::calendar {

namespace {

// A store of the family the last initialize() made: dropped once nothing runs on it any more.
template <typename T> void retire(std::unique_ptr<T>& store) {
    // release() empties the pointer at once, while deleteLater() leaves the deletion to the event
    // loop: a call still on the stack of the old store can return first.
    if (store)
        store.release()->deleteLater();
}

} // namespace

DazezCalendarState::DazezCalendarState(Collaborators collaborators, QObject* parent)
    : UserParamsState(*collaborators.settingsRepository, parent), m_c(std::move(collaborators)) {
    // Both lambdas read the pointers when called. m_events is still null here and changes with
    // initialize(), so a pointer taken now would be of no use.
    m_selectedDay = std::make_unique<SelectedDayState>(DazezCalendarSwipeState::Collaborators{
        [this] { return m_selectedDay.get(); }, [this] { return m_events.get(); }});
    m_weekLength = std::make_unique<CalendarWeekLengthState>();
    // An invalid time gives the "неизвестно" text, so the label has a value before initialize()
    // binds it.
    m_humanize = humanize(QDateTime());
}

DazezCalendarState::~DazezCalendarState() = default;

QString DazezCalendarState::humanize(const QDateTime& last) {
    const QString prefix = QStringLiteral("Обновлено: ");
    if (!last.isValid())
        return prefix + QStringLiteral("неизвестно");
    // Beyond the days that have a word, the date itself ("5 марта").
    const QDateTime local = last.toLocalTime();
    // Date and time both come from the local time: 22:30 UTC on 4 March is shown as 5 March in a
    // UTC+3 zone.
    return prefix + ExtDateTime::ruFormatMonthDay(local) + QStringLiteral(", ") + ExtDateTime::timeWithoutZeroPrefix(local);
}

QList<DazezCalendarEvent> DazezCalendarState::todayUnacceptedEvents() const {
    QList<DazezCalendarEvent> out;
    if (!m_events)
        return out;
    // Without settings or a stored user both identifiers stay nullopt, and the filter below still
    // runs with them.
    const std::optional<ZanthUser> me = m_c.settings ? m_c.settings->zanthUser() : std::nullopt;
    const std::optional<QString> upn = me ? me->upn : std::nullopt;
    const std::optional<QString> email = me ? me->email : std::nullopt;
    for (const DazezCalendarEvent& e : m_events->dayEvents()) {
        if (e.statusForLegend() == DazezCalendarEventLegend::participationNotConfirmed &&
            !e.isCurrentUserOrganizator(upn, email))
            out << e;
    }
    return out;
}

QDateTime DazezCalendarState::currentDay() const {
    return m_events ? m_events->todayDayState().value() : clock::now();
}

void DazezCalendarState::fetchCalendarViewModeSettings() {
    // The two fallbacks differ: no Settings object gives TIMETABLE, while a stored string that
    // matches none of the four gives DAY.
    const QString type = m_c.settings ? m_c.settings->calendarType() : QStringLiteral("TIMETABLE");
    CalendarView view = CalendarView::DAY;
    if (type == QLatin1String("TIMETABLE"))
        view = CalendarView::TIMETABLE;
    else if (type == QLatin1String("WEEK7"))
        view = CalendarView::WEEK7;
    else if (type == QLatin1String("WEEK5"))
        view = CalendarView::WEEK5;
    else if (type == QLatin1String("MONTH"))
        view = CalendarView::MONTH;
    // Written once, after the choice, so a binding on the view does not see a passing DAY.
    m_calendarView = view;
}

QCoro::Task<void> DazezCalendarState::initialize() {
    if (m_initializing) {
        // One family at a time: the second caller gets the first's.
        auto finished = qCoro(this, &DazezCalendarState::initializeFinished);
        // The signal also comes when the first run stops early, so a waiter that needs the stores
        // checks isInitialized() afterwards.
        co_await std::move(finished);
        co_return;
    }
    // Nothing suspends between the check above and this line, so two callers on one thread cannot
    // both get past it.
    m_initializing = true;
    const auto guard = beginAction(m_lifetime);
    m_isInitialized = false;
    // Users go before what they use: the main page and drag stores hold the schedule or the events
    // by reference, and the schedule holds the events. Deferred deletions run in the order they
    // were posted.
    retire(m_monthExpanded);
    retire(m_mainPage);
    retire(m_drag);
    retire(m_dragWeek);
    retire(m_schedule);
    retire(m_events);
    m_monthExpanded = std::make_unique<MonthExpandedState>(*m_selectedDay, false);
    const std::optional<ZanthUser> me = m_c.settings ? m_c.settings->zanthUser() : std::nullopt;
    m_events = std::make_unique<DazezCalendarEventsState>(DazezCalendarEventsState::Collaborators{
        m_c.repository, me && me->upn ? *me->upn : QString(), m_selectedDay.get()});
    m_schedule = std::make_unique<DazezCalendarScheduleStateLocal>(*m_events, 1, 23, *m_selectedDay);
    // The main page store gets this maker rather than a finished drag store, since the schedule to
    // drag on is its argument. Week length and selected day are read on demand through `this`, so
    // they stay current.
    const auto makeDrag = [this](DazezCalendarScheduleStateLocal& schedule) {
        DragCreateDazezEventState::Collaborators c;
        c.weekLength = [this] { return m_weekLength->weekLength(); };
        c.selectedDay = [this] { return m_selectedDay->value(); };
        return std::make_unique<DragCreateDazezEventState>(schedule, std::move(c));
    };
    m_mainPage = std::make_unique<MainPageDazezCalendarState>(*m_events, *m_selectedDay, makeDrag);
    m_drag = makeDrag(*m_schedule);
    // Both drag stores share one schedule; the false and true given to their initialize() below
    // set them apart.
    m_dragWeek = makeDrag(*m_schedule);
    // It refers to the selected day and the repository and to nothing in the retired family, so it
    // can stay.
    if (!m_workYear)
        m_workYear = std::make_unique<DazezCalendarWorkYearViewStateLocal>(m_c.repository, *m_selectedDay);
    // The computed values follow the new family at once: the old one is dropped soon.
    DazezCalendarEventsState* eventsState = m_events.get();
    DazezCalendarScheduleStateLocal* scheduleState = m_schedule.get();
    // The raw pointer is captured on purpose: a binding reacts to properties, and swapping the
    // unique_ptr would not make it run again. It has to be set anew for each family.
    m_humanize.setBinding([eventsState] {
        return humanize(eventsState->bindableLastSuccessUpdate().value());
    });
    m_last10.setBinding([eventsState, scheduleState] {
        const QDateTime last = eventsState->bindableLastSuccessUpdate().value();
        CurrentTimeState* minute = scheduleState->currentTimeMinuteState();
        if (!last.isValid() || !minute)
            return false;
        // Whole minutes, rounded towards zero: 659 s gives 10 and still counts, 660 s gives 11 and
        // does not. A load later than the minute clock's value gives zero or less and counts too.
        return last.secsTo(minute->bindableValue().value()) / 60 <= 10;
    });

    // One at a time, in order of dependence: the selected day, then the events that were given it,
    // then the schedule over the events, then the stores over the schedule.
    auto selected = m_selectedDay->initialize();
    co_await std::move(selected);
    auto month = m_monthExpanded->initialize();
    co_await std::move(month);
    auto events = m_events->initialize();
    co_await std::move(events);
    if (m_c.notifications)
        m_c.notifications->cancelAll();
    auto schedule = m_schedule->initialize();
    co_await std::move(schedule);
    auto mainPage = m_mainPage->initialize();
    co_await std::move(mainPage);
    auto drag = m_drag->initialize(false);
    co_await std::move(drag);
    auto dragWeek = m_dragWeek->initialize(true);
    co_await std::move(dragWeek);
    if (m_c.assistants) {
        auto assistants = m_c.assistants->initialize();
        co_await std::move(assistants);
        m_isAssistantsInitialized = true;
    }
    // Waiters are released on this path too. Without the signal they would stay suspended, and
    // with m_initializing left true later calls would join them.
    if (!guard.alive()) {
        m_initializing = false;
        Q_EMIT initializeFinished();
        co_return;
    }
    fetchCalendarViewModeSettings();
    // Both flags change before the signal: a resumed waiter sees the calendar ready, and a handler
    // may call initialize() again without waiting for a run that is over.
    m_isInitialized = true;
    m_initializing = false;
    Q_EMIT initializeFinished();
}

QCoro::Task<void> DazezCalendarState::dispose() {
    if (m_isInitialized.value()) {
        if (m_events)
            spawn(m_events.get(), m_events->dispose(), "DazezCalendarEventsState::dispose");
        if (m_mainPage)
            spawn(m_mainPage.get(), m_mainPage->dispose(), "MainPageDazezCalendarState::dispose");
    }
    spawn(m_selectedDay.get(), m_selectedDay->dispose(), "SelectedDayState::dispose");
    if (m_workYear)
        spawn(m_workYear.get(), m_workYear->dispose(), "DazezCalendarWorkYearViewStateLocal::dispose");
    if (m_c.assistants)
        spawn(m_c.assistants, m_c.assistants->dispose(), "AssistantsState::dispose");
    m_isInitialized = false;
    co_return;
}

QCoro::Task<void> DazezCalendarState::changeCalendarView(CalendarView view) {
    // The property changes before the save is awaited, so the view switches without waiting for
    // it.
    m_calendarView = view;
    auto saving = changeCalendarViewSetting(view);
    co_await std::move(saving);
}

QCoro::Task<void> LoadEventsMixin::loadEvents(bool clearEvents, bool isInitialLoad, bool showPreload) {
    Q_UNUSED(isInitialLoad);
    DazezCalendarState* calendar = m_c.calendar ? m_c.calendar() : nullptr;
    if (!calendar || !calendar->eventsState())
        co_return;
    DazezNotesState* notes = m_c.dazezNotes ? m_c.dazezNotes() : nullptr;
    DazezCalendarEventsState* events = calendar->eventsState();
    if (notes && notes->isPassEntryRequired()) {
        // No load follows to lower the flag, so it is lowered here; otherwise a view already
        // showing its placeholders would keep them.
        events->loadNetworkState().setLoading(false);
        co_return;
    }
    // Not awaited: the events do not wait for the assistants, and the caller resumes when the
    // month's load is done.
    if (AssistantsState* assistants = calendar->assistantsState())
        spawn(assistants, assistants->loadData(), "AssistantsState::loadData");
    auto loading = clearEvents ? events->refreshForMonth(showPreload) : events->loadEventsForSelectedMonth(showPreload);
    co_await std::move(loading);
}

} // namespace zanth::calendar
