#pragma once

#include "zanth_calendar/models/ln_pass_entry_mode.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QObject>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class DazezNotesState;
class ZanthPasswordTextFieldState;
class ZanthTextFieldStateLocal;
} // namespace zanth

namespace zanth::calendar {

class DazezCalendarRepository;

// The Dazez Notes password page's store: the user's e-mail (read-only) and the password, which
// lives in its field only and leaves in the one registration request.
class DazezNotesPassEntryState : public QObject, public Disposable {
    Q_OBJECT
public:
    struct Collaborators {
        DazezCalendarRepository* repository = nullptr;
        DazezNotesState* notes = nullptr;
        std::function<std::optional<ZanthUser>()> storedUser;
        // The calendar's reload once the password is registered.
        std::optional<LoadEventsMixin> loadEvents;
    };

    explicit DazezNotesPassEntryState(Collaborators collaborators, QObject* parent = nullptr);
    ~DazezNotesPassEntryState() override;

    NetworkState& network() { return m_network; }
    ZanthTextFieldStateLocal* loginState() const { return m_login.get(); }
    ZanthPasswordTextFieldState* passwordState() const { return m_password.get(); }
    LNPassEntryMode mode() const { return m_mode.value(); }
    QBindable<LNPassEntryMode> bindableMode() { return &m_mode; }
    int countOfFails() const { return m_fails.value(); }
    QBindable<int> bindableCountOfFails() { return &m_fails; }
    bool isUpdateMode() const { return mode() == LNPassEntryMode::update; }
    bool isRegisterMode() const { return mode() == LNPassEntryMode::register_; }
    bool isLoginMode() const { return mode() == LNPassEntryMode::login; }
    bool isSkipAllowed() const { return countOfFails() >= 1 && isRegisterMode(); }
    QString email() const;
    bool isFormValid() const;
    // The store's text form: never the password.
    QString toString() const;

    void initialize(LNPassEntryMode mode);
    // True once the service took the password.
    QCoro::Task<bool> setPassword();
    QCoro::Task<void> dispose() override;

private:
    QString password() const;

    Collaborators m_c;
    Lifetime m_lifetime;
    NetworkState m_network;
    std::unique_ptr<ZanthTextFieldStateLocal> m_login;
    std::unique_ptr<ZanthPasswordTextFieldState> m_password;
    QProperty<LNPassEntryMode> m_mode{LNPassEntryMode::update};
    QProperty<int> m_fails{0};
};

} // namespace zanth::calendar
