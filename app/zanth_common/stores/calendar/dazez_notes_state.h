#pragma once

#include "zanth_common/models/calendar/dazez_notes_auth_status.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>

#include <functional>

namespace zanth {

// Whether the user's Dazez Notes password is registered with the calendar service: the calendar
// and the mail load nothing while it must be entered. It starts authorised, so nothing asks for a
// password before a check said otherwise.
class DazezNotesState : public NetworkState {
    Q_OBJECT
    Q_PROPERTY(bool isPassEntryRequired READ isPassEntryRequired NOTIFY isPassEntryRequiredChanged BINDABLE
                   bindableIsPassEntryRequired)
public:
    struct Collaborators {
        // The calendar service's check; none: the check fails as not registered.
        std::function<QCoro::Task<LoadResult<DazezNotesAuthStatus>>()> checkPassword;
    };

    explicit DazezNotesState(Collaborators collaborators, QObject* parent = nullptr);

    DazezNotesAuthStatus authStatus() const { return m_authStatus; }
    // Also set by the password page once a registration succeeded.
    void setAuthStatus(DazezNotesAuthStatus status) { m_authStatus = status; }
    QBindable<DazezNotesAuthStatus> bindableAuthStatus() { return &m_authStatus; }

    bool isPassEntryRequired() const { return m_isPassEntryRequired; }
    QBindable<bool> bindableIsPassEntryRequired() { return &m_isPassEntryRequired; }

    // A lost connection keeps the status and offers the no-connection page with a retry; any
    // other failure makes the password required and keeps its text in `error`.
    QCoro::Task<void> checkPasswordRequirement();
    // At logout: the next user's first check decides anew.
    QCoro::Task<void> dispose();

Q_SIGNALS:
    void authStatusChanged();
    void isPassEntryRequiredChanged();

private:
    Collaborators m_c;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(DazezNotesState, DazezNotesAuthStatus, m_authStatus,
                                         DazezNotesAuthStatus::authorized, &DazezNotesState::authStatusChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DazezNotesState, bool, m_isPassEntryRequired,
                               &DazezNotesState::isPassEntryRequiredChanged)
};

} // namespace zanth
