#pragma once

#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_common/models/calendar/calendar_view.h"
#include "zanth_common/models/calendar/dazez_calendar_event.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/user_params_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QProperty>
#include <QString>

#include <functional>
#include <memory>

namespace zanth {
class AssistantsState;
class DazezNotesState;
class Settings;
} // namespace zanth

namespace zanth::calendar {

class DazezCalendarEventsState;
class DazezCalendarRepository;
class DazezCalendarScheduleStateLocal;
class DragCreateDazezEventState;
class MainPageDazezCalendarState;
class ScheduleNotificationsManager;

class DazezCalendarWorkYearViewStateLocal;

// The calendar's root: the selected day and week length, the assistants, the view mode, and the
// family of calendar stores each initialize() makes anew (events, month folding, the timetable, the
// home block, drag-to-create). Pages and other stores reach them through it.
class DazezCalendarState : public UserParamsState, public Initializable, public Disposable {
    Q_OBJECT
public:
    struct Collaborators {
        UserSettingsRepository* settingsRepository = nullptr;
        DazezCalendarRepository* repository = nullptr;
        Settings* settings = nullptr;
        AssistantsState* assistants = nullptr;
        ScheduleNotificationsManager* notifications = nullptr;
    };

    explicit DazezCalendarState(Collaborators collaborators, QObject* parent = nullptr);
    ~DazezCalendarState() override;

    SelectedDayState& selectedDay() { return *m_selectedDay; }
    CalendarWeekLengthState& calendarWeekLength() { return *m_weekLength; }
    AssistantsState* assistantsState() const { return m_c.assistants; }
    bool isAssistantsInitialized() const { return m_isAssistantsInitialized; }
    bool isInitialized() const { return m_isInitialized.value(); }
    QBindable<bool> bindableIsInitialized() { return &m_isInitialized; }

    CalendarView calendarView() const { return m_calendarView.value(); }
    QBindable<CalendarView> bindableCalendarView() { return &m_calendarView; }

    // None before the first initialize().
    MonthExpandedState* monthExpandedState() const { return m_monthExpanded.get(); }
    DazezCalendarEventsState* eventsState() const { return m_events.get(); }
    DazezCalendarScheduleStateLocal* calendarScheduleStateLocal() const { return m_schedule.get(); }
    MainPageDazezCalendarState* mainPageCalendarState() const { return m_mainPage.get(); }
    DragCreateDazezEventState* dragCreateEventState() const { return m_drag.get(); }
    DragCreateDazezEventState* dragCreateEventWeekState() const { return m_dragWeek.get(); }
    // Made by the first initialize() and kept: its year and days outlive a reload of the others.
    DazezCalendarWorkYearViewStateLocal* workYearViewStateLocal() const { return m_workYear.get(); }

    // The selected day's invitations not answered yet, but the user's own meetings.
    QList<DazezCalendarEvent> todayUnacceptedEvents() const;
    // "Обновлено: " and when the events last loaded.
    QString lastSuccessUpdateHumanize() const { return m_humanize.value(); }
    QBindable<QString> bindableLastSuccessUpdateHumanize() { return &m_humanize; }
    // The last load is at most 10 whole minutes before the timetable's minute clock.
    bool isUpdateLast10Minutes() const { return m_last10.value(); }
    QBindable<bool> bindableIsUpdateLast10Minutes() { return &m_last10; }
    QDateTime currentDay() const;

    // Makes the sub-stores; a second call while one runs waits for it.
    QCoro::Task<void> initialize() override;
    QCoro::Task<void> dispose() override;
    QCoro::Task<void> changeCalendarView(CalendarView view);

    // "Обновлено: " and when `last` was: a day's word and the time, or the date and the time.
    static QString humanize(const QDateTime& last);

Q_SIGNALS:
    void initializeFinished();

private:
    void fetchCalendarViewModeSettings();

    Collaborators m_c;
    std::unique_ptr<SelectedDayState> m_selectedDay;
    std::unique_ptr<CalendarWeekLengthState> m_weekLength;
    std::unique_ptr<MonthExpandedState> m_monthExpanded;
    std::unique_ptr<DazezCalendarEventsState> m_events;
    std::unique_ptr<DazezCalendarScheduleStateLocal> m_schedule;
    std::unique_ptr<MainPageDazezCalendarState> m_mainPage;
    std::unique_ptr<DragCreateDazezEventState> m_drag;
    std::unique_ptr<DragCreateDazezEventState> m_dragWeek;
    std::unique_ptr<DazezCalendarWorkYearViewStateLocal> m_workYear;
    bool m_isAssistantsInitialized = false;
    bool m_initializing = false;
    QProperty<bool> m_isInitialized{false};
    QProperty<CalendarView> m_calendarView{CalendarView::TIMETABLE};
    QProperty<QString> m_humanize;
    QProperty<bool> m_last10{false};
};

// Starts a calendar load for the stores that start one: the assistants' data, then the selected
// month; nothing while the Dazez Notes password must be entered first.
class LoadEventsMixin {
public:
    struct Collaborators {
        std::function<DazezNotesState*()> dazezNotes;
        std::function<DazezCalendarState*()> calendar;
    };

    explicit LoadEventsMixin(Collaborators collaborators) : m_c(std::move(collaborators)) {}

    // isInitialLoad false runs the same steps: the callers that pass it rely on a reload.
    QCoro::Task<void> loadEvents(bool clearEvents = false, bool isInitialLoad = false, bool showPreload = true);

private:
    Collaborators m_c;
};

} // namespace zanth::calendar
