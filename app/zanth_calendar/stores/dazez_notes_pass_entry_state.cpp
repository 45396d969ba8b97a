/*
 * Runs the form that takes the Dazez Notes password: it owns the two field stores, sends their
 * text to the repository and keeps count of failures. initialize() has to come first, since it
 * makes the fields; until then the texts read as empty and the form is not valid. On success
 * setPassword() marks the notes authorized and starts a calendar load; on failure it either posts
 * a retry to the event bus or stores the error. dispose() ends the lifetime, so a reply that
 * arrives later is ignored.
 */
#include "dazez_notes_pass_entry_state.h"

#include "zanth_calendar/repository/dazez_calendar_repository.h"
#include "zanth_common/stores/calendar/dazez_notes_state.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/stores/zanth_password_text_field_state.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>

namespace zanth::calendar {

namespace {

QString modeName(LNPassEntryMode mode) {
    switch (mode) {
    case LNPassEntryMode::update:
        return QStringLiteral("update");
    case LNPassEntryMode::login:
        return QStringLiteral("login");
    case LNPassEntryMode::register_:
        break;
    }
    // register_ leaves the switch and ends here. With no default branch, a compiler can warn when
    // a new mode is not handled.
    return QStringLiteral("register");
}

} // namespace

DazezNotesPassEntryState::DazezNotesPassEntryState(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_c(std::move(collaborators)) {}

DazezNotesPassEntryState::~DazezNotesPassEntryState() = default;

void DazezNotesPassEntryState::initialize(LNPassEntryMode mode) {
    m_mode = mode;
    // A repeated call destroys the old fields with their text, so pointers to them must not be
    // kept across it.
    m_login = std::make_unique<ZanthTextFieldStateLocal>();
    const std::optional<ZanthUser> user = m_c.storedUser ? m_c.storedUser() : std::nullopt;
    // Both complete at once: they only make their controllers.
    spawn(m_login.get(), m_login->initialize(user && user->email ? *user->email : QString()), "the e-mail field");
    m_password = std::make_unique<ZanthPasswordTextFieldState>();
    spawn(m_password.get(), m_password->initialize(), "the password field");
}

QString DazezNotesPassEntryState::email() const {
    return m_login ? m_login->text() : QString();
}

QString DazezNotesPassEntryState::password() const {
    return m_password ? m_password->text() : QString();
}

bool DazezNotesPassEntryState::isFormValid() const {
    // The e-mail is the stored user's: its form is not checked, an empty one is sent as it is.
    return !password().isEmpty() && m_login;
}

QString DazezNotesPassEntryState::toString() const {
    const auto flag = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    // The last six values go into one arg() call, which fills %3 to %8 in a single pass: a percent
    // sign in the e-mail is not taken for a place marker. The password itself is left out.
    return QStringLiteral("mode: %1\ncountOfFails: %2\nisUpdateMode: %3\nisRegisterMode: %4\nisLoginMode: %5\n"
                          "isSkipAllowed: %6\nisFormValid: %7\nemail: %8")
        .arg(modeName(mode()))
        .arg(countOfFails())
        .arg(flag(isUpdateMode()), flag(isRegisterMode()), flag(isLoginMode()), flag(isSkipAllowed()),
             flag(isFormValid()), email());
}

QCoro::Task<bool> DazezNotesPassEntryState::setPassword() {
    const auto guard = beginAction(m_lifetime);
    m_network.clearError();
    // An incomplete form is not an attempt: the failure count and the loading flag stay untouched,
    // though an earlier error is already cleared.
    if (!isFormValid() || !m_c.repository)
        co_return false;
    m_network.setLoading(true);
    auto sending = m_c.repository->setDazezNotesPassword(password(), email());
    const LoadResult<bool> result = co_await std::move(sending);
    if (!guard.alive())
        co_return false;
    const bool ok = result.isSuccess();
    if (ok) {
        // The status is set before the load starts, because loadEvents() gives up while
        // isPassEntryRequired() holds.
        if (m_c.notes)
            m_c.notes->setAuthStatus(DazezNotesAuthStatus::authorized);
        if (m_c.loadEvents) {
            LoadEventsMixin mixin = *m_c.loadEvents;
            spawn(this, [mixin]() mutable -> QCoro::Task<void> {
                auto loading = mixin.loadEvents(false, false, false);
                co_await std::move(loading);
            }(), "the calendar after the password");
        }
        m_fails = 0;
    } else {
        // A lost connection counts as a failure just as a refusal does.
        m_fails = m_fails.value() + 1;
        if (result.noConnection) {
            // The retry calls setPassword() anew, so it sends what the fields hold by then, and
            // another failure adds to the count again.
            QPointer<DazezNotesPassEntryState> self(this);
            EventBus::instance().post(NoInternetConnectionException::make(self, [self] {
                if (self)
                    spawn(self.data(), [self]() -> QCoro::Task<void> {
                        auto again = self->setPassword();
                        co_await std::move(again);
                    }(), "the password again");
            }));
        } else {
            m_network.setError(result.errorMessage());
            // Written even when the result has no id, so one from an earlier failure does not stay
            // beside the new error.
            m_network.setRequestId(result.requestId.value_or(QString()));
        }
    }
    m_network.setLoading(false);
    co_return ok;
}

QCoro::Task<void> DazezNotesPassEntryState::dispose() {
    // Ended before the fields are cleared: a send still waiting then returns false without
    // starting a load or posting a retry.
    m_lifetime.end();
    // The password goes with the page.
    if (m_password)
        m_password->setControllerText(QString());
    m_fails = 0;
    co_return;
}

} // namespace zanth::calendar
