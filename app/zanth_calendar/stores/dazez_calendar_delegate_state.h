#pragma once

#include "zanth_common/models/calendar/dazez_calendar_event.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/contacts_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::calendar {

class DazezCalendarEventsState;

// A delegation goes to the colleague's e-mail; none, or a blank one, cannot take it.
inline bool hasMail(const ZanthUser& user) {
    return user.email && !user.email->trimmed().isEmpty();
}

// Whom one delegate dialog hands the invitation to, and whether its colleague search is open.
// The directory's search text belongs to the directory and outlives the dialog.
class DazezCalendarDelegateState : public QObject {
    Q_OBJECT
public:
    DazezCalendarDelegateState(DazezCalendarEventsState* events, ContactsState* contacts, QObject* parent = nullptr);

    std::optional<ZanthUser> selectedUser() const { return m_selectedUser.value(); }
    QBindable<std::optional<ZanthUser>> bindableSelectedUser() { return &m_selectedUser; }
    bool showSelectUser() const { return m_showSelectUser.value(); }
    QBindable<bool> bindableShowSelectUser() { return &m_showSelectUser; }
    // A colleague chosen who has an e-mail to hand the invitation to.
    bool isValid() const { return m_selectedUser.value() && hasMail(*m_selectedUser.value()); }
    ContactsState* contacts() const { return m_contacts; }

    void setUser(ZanthUser user) { m_selectedUser = std::move(user); }
    void triggerShowSelect(bool value) { m_showSelectUser = value; }
    // True once the service heard it (refused or not); false without a connection, without a
    // chosen user or once the calendar's store is gone. `report` runs once the service heard it,
    // also when the no-connection page sent it again (DazezCalendarEventsState::AnswerReport).
    QCoro::Task<bool> delegateEvent(DazezCalendarEvent event, std::function<void()> report = {});

private:
    QPointer<DazezCalendarEventsState> m_events;
    QPointer<ContactsState> m_contacts;
    QProperty<std::optional<ZanthUser>> m_selectedUser;
    QProperty<bool> m_showSelectUser{false};
};

} // namespace zanth::calendar
