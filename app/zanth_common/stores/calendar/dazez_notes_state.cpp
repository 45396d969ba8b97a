/*
 * Turns the calendar service's password check into one status that screens can bind to. Each
 * outcome either sets the status, posts a no-connection event or records an error, and the
 * required flag is derived from the status alone.
 */
#include "dazez_notes_state.h"

#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/binding_storage.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth {

DazezNotesState::DazezNotesState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)) {
    reserveBindingStorage(this, m_authStatus, m_isPassEntryRequired);
    m_isPassEntryRequired.setBinding([this] { return m_authStatus.value() != DazezNotesAuthStatus::authorized; });
}

QCoro::Task<void> DazezNotesState::checkPasswordRequirement() {
    const auto guard = m_lifetime.guard();
    clearError();
    setLoading(true);
    // Preset to a failure, so a store built without checkPassword falls through to the last branch
    // and ends as notRegistered.
    LoadResult<DazezNotesAuthStatus> result =
        LoadResult<DazezNotesAuthStatus>::failure(QStringLiteral("Не удалось проверить установленный пользователем пароль в Dazez Notes"));
    if (m_c.checkPassword) {
        auto checking = m_c.checkPassword();
        result = co_await std::move(checking);
        if (!guard.alive())
            co_return;
    }
    if (result.isSuccess()) {
        // A success that carries no data counts as authorized.
        setAuthStatus(result.data.value_or(DazezNotesAuthStatus::authorized));
    } else if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard] {
            if (guard.alive())
                spawn(this, checkPasswordRequirement(), "DazezNotesState::checkPasswordRequirement");
        }));
    } else {
        setError(result.errorMessage());
        setAuthStatus(DazezNotesAuthStatus::notRegistered);
    }
    setLoading(false);
}

QCoro::Task<void> DazezNotesState::dispose() {
    m_lifetime.end();
    // Restarted at once because this class has no initialize() that could do it; the next check
    // needs a live guard to get past its await.
    m_lifetime.restart();
    setLoading(false);
    setAuthStatus(DazezNotesAuthStatus::notRegistered);
    co_return;
}

} // namespace zanth
