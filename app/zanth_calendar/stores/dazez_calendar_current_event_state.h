#pragma once

#include "zanth_common/models/calendar/dazez_calendar_event.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QObject>
#include <QProperty>

namespace zanth::calendar {

class DazezCalendarEventsState;
class DazezCalendarRepository;

// The event one info dialog shows: first as the calendar holds it, then as the service sends it
// again. Lives as long as its dialog; a reply that comes after the dialog closed is dropped.
class DazezCalendarCurrentEventState : public QObject {
    Q_OBJECT
public:
    // `loadForNotice`: the event comes from a tapped notification and is fetched even when the
    // calendar does not hold it (another month, or its load still running).
    DazezCalendarCurrentEventState(DazezCalendarEvent event, DazezCalendarEventsState* events,
                                   DazezCalendarRepository* repository, bool loadForNotice = false,
                                   QObject* parent = nullptr);
    ~DazezCalendarCurrentEventState() override;

    DazezCalendarEvent event() const { return m_event.value(); }
    QBindable<DazezCalendarEvent> bindableEvent() { return &m_event; }
    bool isInitialized() const { return m_isInitialized.value(); }
    QBindable<bool> bindableIsInitialized() { return &m_isInitialized; }
    NetworkState& network() { return m_network; }
    bool isLoading() const { return m_network.isLoading(); }

    // The identifier the service knows the event by: an invitation's notice (the rescheduled one
    // first), else the event's id.
    static QString fetchIdentifier(const DazezCalendarEvent& event);

    // Looks the event up in the calendar's store; only an event held there, or one given for a
    // notice, is fetched again.
    QCoro::Task<void> initialize();

private:
    DazezCalendarEventsState* m_events;
    DazezCalendarRepository* m_repository;
    bool m_loadForNotice;
    Lifetime m_lifetime;
    NetworkState m_network;
    QProperty<DazezCalendarEvent> m_event;
    QProperty<bool> m_isInitialized{false};
};

} // namespace zanth::calendar
