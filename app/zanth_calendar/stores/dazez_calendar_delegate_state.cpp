/*
 * Delegates an event to the selected user through the events store, which does the sending and
 * receives the report callback.
 */
#include "dazez_calendar_delegate_state.h"

#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_common/stores/contacts_state.h"

namespace zanth::calendar {

DazezCalendarDelegateState::DazezCalendarDelegateState(DazezCalendarEventsState* events, ContactsState* contacts,
                                                       QObject* parent)
    : QObject(parent), m_events(events), m_contacts(contacts) {}

QCoro::Task<bool> DazezCalendarDelegateState::delegateEvent(DazezCalendarEvent event, std::function<void()> report) {
    const std::optional<ZanthUser> user = m_selectedUser.value();
    // Without a user, the user's mail or a store the answer is false, and report is not called.
    if (!user || !hasMail(*user) || !m_events)
        co_return false;
    auto sending = m_events->delegateEventTo(std::move(event), *user, std::move(report));
    co_return co_await std::move(sending);
}

} // namespace zanth::calendar
