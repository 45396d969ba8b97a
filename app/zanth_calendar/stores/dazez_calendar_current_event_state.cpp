/*
 * Shows an event at once and then refreshes it from the repository. The events store is searched
 * first, and its copy replaces the given event before the fetch starts. The reply then replaces
 * the event or, for a series, fills in part of it, while a failure leaves the event standing and
 * sets the network error.
 */
#include "dazez_calendar_current_event_state.h"

#include "zanth_calendar/repository/dazez_calendar_repository.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_common/stores/base/lifecycle.h"

namespace zanth::calendar {

DazezCalendarCurrentEventState::DazezCalendarCurrentEventState(DazezCalendarEvent event,
                                                               DazezCalendarEventsState* events,
                                                               DazezCalendarRepository* repository,
                                                               bool loadForNotice, QObject* parent)
    : QObject(parent), m_events(events), m_repository(repository), m_loadForNotice(loadForNotice),
      m_event(std::move(event)) {}

DazezCalendarCurrentEventState::~DazezCalendarCurrentEventState() {
    m_lifetime.end();
}

QString DazezCalendarCurrentEventState::fetchIdentifier(const DazezCalendarEvent& event) {
    static const QStringList noticed{QStringLiteral("U"), QStringLiteral("E"), QStringLiteral("I"), QStringLiteral("L")};
    if (noticed.contains(event.noticeType)) {
        // The old notification id wins when both are set; without a usable one the event's own id
        // is used.
        const std::optional<QString> notice = event.notificationIdOld ? event.notificationIdOld : event.notificationId;
        if (notice && !notice->isEmpty())
            return *notice;
    }
    return event.id;
}

QCoro::Task<void> DazezCalendarCurrentEventState::initialize() {
    const auto guard = beginAction(m_lifetime);
    const DazezCalendarEvent* found = m_events ? m_events->allEvents().find(m_event.value().uniqId()) : nullptr;
    // Nothing to fetch still counts as initialized, so a view waiting for that flag goes on.
    if ((!found && !m_loadForNotice) || !m_repository) {
        m_isInitialized = true;
        co_return;
    }
    // A copy, so that the pointer into the store is not used after the wait, when the store may
    // have changed.
    const DazezCalendarEvent stored = found ? *found : m_event.value();
    if (found)
        m_event = stored;
    m_network.begin();
    auto fetching = m_repository->fetchEventById(fetchIdentifier(stored), stored.modified, stored.noticeType,
                                                 stored.seriesEventID);
    const auto result = co_await std::move(fetching);
    // The destructor ends the lifetime, so past this point the members are still there to write.
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.data) {
        if (stored.isSeriesOrException()) {
            // The occurrence keeps its own times and title; the series' record completes it in
            // place, for the calendar's views too.
            DazezCalendarEvent occurrence = stored;
            occurrence.setDescription(result.data->description());
            occurrence.setParticipants(result.data->participants());
            occurrence.organizator = result.data->organizator;
            m_event = occurrence;
        } else {
            m_event = *result.data;
        }
    } else if (!result.isSuccess()) {
        // A success without data reaches neither branch: the event stays as it was and no error is
        // set.
        m_network.setError(result.errorMessage());
    }
    m_network.setLoading(false);
    m_isInitialized = true;
}

} // namespace zanth::calendar
