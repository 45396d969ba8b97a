#pragma once

#include "zanth_calendar/utils/collapse_overlaps.h"
#include "zanth_common/models/calendar/dazez_calendar_event.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/base/observable_map.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QProperty>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

namespace zanth::calendar {

class DazezCalendarRepository;
class SelectedDayState;

// The calendar's events: every event loaded so far by its key, merged from each month window's
// reply, indexed by the day of its start, and cut per overlap group into what the day and week
// views draw; and the user's answers and changes to them, each with a network state of its own.
class DazezCalendarEventsState : public QObject, public Disposable {
    Q_OBJECT
public:
    using Event = DazezCalendarEvent;

    struct Collaborators {
        DazezCalendarRepository* repository = nullptr;
        // The signed-in user's login, whose answers the invitations record.
        QString currentUserUpn;
        // The calendar's selected day, owned by the root store.
        SelectedDayState* selectedDay = nullptr;
    };

    explicit DazezCalendarEventsState(Collaborators collaborators, QObject* parent = nullptr);
    ~DazezCalendarEventsState() override;

    ObservableMap<Event>& allEvents() { return m_allEvents; }
    KeyedLists<Event>& eventsByDays() { return m_byDays; }
    KeyedLists<Event>& collapsedEventsByDaysForDay() { return m_collapsedDay; }
    KeyedLists<Event>& collapsedEventsByDaysForWeek() { return m_collapsedWeek; }
    SelectedDayState& selectedDay() { return *m_c.selectedDay; }
    SelectedDayState& todayDayState() { return *m_today; }

    NetworkState& loadNetworkState() { return *m_load; }
    NetworkState& updateNetworkState() { return *m_update; }
    NetworkState& delegateNetworkState() { return *m_delegate; }
    NetworkState& acceptNetworkState() { return *m_accept; }
    NetworkState& tentativeNetworkState() { return *m_tentative; }
    NetworkState& cancelNetworkState() { return *m_cancel; }
    NetworkState& declineNetworkState() { return *m_decline; }

    // Invalid: none yet.
    QDateTime lastSuccessUpdate() const { return m_lastSuccessUpdate.value(); }
    QBindable<QDateTime> bindableLastSuccessUpdate() { return &m_lastSuccessUpdate; }
    QDateTime firstDateInEvents() const { return m_firstDate.value(); }
    QBindable<QDateTime> bindableFirstDateInEvents() { return &m_firstDate; }
    QDateTime lastDateInEvents() const { return m_lastDate.value(); }
    QBindable<QDateTime> bindableLastDateInEvents() { return &m_lastDate; }
    int daysCountInEvents() const { return m_daysCount.value(); }
    QBindable<int> bindableDaysCountInEvents() { return &m_daysCount; }

    QSet<QString> uniqueEventIds() const;
    // The lists of the selected day and of the current day (empty without one).
    QList<Event> dayEvents() const { return m_dayEvents.value(); }
    QBindable<QList<Event>> bindableDayEvents() { return &m_dayEvents; }
    QList<Event> currentDayEvents() const { return m_currentDayEvents.value(); }
    QBindable<QList<Event>> bindableCurrentDayEvents() { return &m_currentDayEvents; }
    // The first two of today's events that have not ended.
    QList<Event> actualTodayEvents() const;
    bool hasEventsAtDay(const QDateTime& day);

    // Starts keeping the day index; loads nothing.
    QCoro::Task<void> initialize();
    QCoro::Task<void> loadEventsForSelectedMonth(bool showPreload = true);
    QCoro::Task<void> loadEventsForMonth(int year, int month, bool showPreload = true);
    // Loads the selected month again; once it came, it alone is kept. Until then, and when it fails,
    // the events stored stay.
    QCoro::Task<void> refreshForMonth(bool showPreload);
    // Every stored event dropped (another owner's calendar is to be shown).
    void forgetAll();
    // A window's reply merged in: stored by key, those gone from inside the window removed (with
    // `replacing`, every event the reply lacks), the day index and the collapsed lists rebuilt;
    // observers hear of it once.
    void mergeWindow(const QList<Event>& loaded, const QDateTime& since, const QDateTime& before,
                     bool replacing = false);
    // The stored events of the ids, in their order; unknown ids are skipped.
    QList<Event> fetchConflictedEventsByIds(const QStringList& ids) const;

    QCoro::Task<void> updateEvent(Event event, bool wholeSeries);
    // What the caller of an answer does once the service heard it, refused or not (the refusal
    // stands in the answer's network state): reload, notice, the way back. It runs for the answer
    // sent at once and, when the connection was lost, for the one the no-connection page sends
    // again, after the asking dialog is long gone; it must hold nothing that dies with that dialog.
    using AnswerReport = std::function<void()>;
    // The answers end true once the service heard them; false when the connection was lost, the
    // no-connection notice then offering to send them again, or when the store ended meanwhile.
    QCoro::Task<bool> acceptInvite(Event event, AnswerReport report = {});
    QCoro::Task<bool> tentativelyAcceptInvite(Event event, AnswerReport report = {});
    QCoro::Task<bool> declineInvite(Event event, bool cancelAllSerial = false, AnswerReport report = {});
    QCoro::Task<void> cancelEvent(Event event, bool wholeSeries);
    QCoro::Task<bool> delegateEventTo(Event event, ZanthUser user, AnswerReport report = {});

    QCoro::Task<void> dispose() override;

private:
    QCoro::Task<void> loadWindow(int year, int month, bool showPreload, bool replacing);
    void onChange(const MapChange<Event>& change);
    void publishDirtyDays();
    void recomputeRange(const QDateTime& since, const QDateTime& before);
    void rebuildCollapsed();
    void removeById(const QString& id);
    QCoro::Task<bool> answerInvite(Event event, bool tentative, AnswerReport report);
    ConnectionRetry retryOf(std::function<QCoro::Task<void>()> action);

    Collaborators m_c;
    Lifetime m_lifetime;
    QTimeZone m_zone;
    std::unique_ptr<SelectedDayState> m_today;
    std::unique_ptr<NetworkState> m_load, m_update, m_delegate, m_accept, m_tentative, m_cancel, m_decline;
    ObservableMap<Event> m_allEvents;
    KeyedLists<Event> m_byDays;
    KeyedLists<Event> m_collapsedDay;
    KeyedLists<Event> m_collapsedWeek;
    // The day index as it is changed; its lists reach m_byDays when a change or a load ends.
    DayEvents m_days;
    QSet<QString> m_dirtyDays;
    QSet<QString> m_unsortedDays;
    int m_batchDepth = 0;
    std::function<void()> m_stopListening;
    QProperty<QDateTime> m_lastSuccessUpdate;
    QProperty<QDateTime> m_firstDate;
    QProperty<QDateTime> m_lastDate;
    QProperty<int> m_daysCount{0};
    QProperty<QList<Event>> m_dayEvents;
    QProperty<QList<Event>> m_currentDayEvents;
};

} // namespace zanth::calendar
