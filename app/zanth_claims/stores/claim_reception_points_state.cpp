/*
 * Loads the reception points for a claim type and tells the page when there is nothing to show. A
 * load counter and the lifetime guard decide whether a reply still matters; a failed load can be
 * repeated through the callback given to finish.
 */
#include "claim_reception_points_state.h"

#include "zanth_claims/services/claim_reception_points_repository.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QPointer>

namespace zanth::claims {

ClaimReceptionPointsState::ClaimReceptionPointsState(RepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {
    reserveBindingStorage(this, m_points, m_showAlert);
}

QCoro::Task<void> ClaimReceptionPointsState::loadPickupPoints(ClaimType claimType) {
    const auto guard = m_lifetime.guard();
    ClaimReceptionPointsRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    // If a second load starts while the first waits, m_loads is 2 when reply 1 arrives, and that
    // reply is dropped without touching the flags.
    const quint64 load = ++m_loads;
    setError(QString());
    m_showAlert = false;
    setLoading(true);
    auto loadingPoints = repository->loadPickupPoints(claimType);
    const ListLoadResult<ClaimReceivingPoint> result = co_await std::move(loadingPoints);
    if (!guard.alive() || load != m_loads)
        co_return;
    if (result.isSuccess() && result.items) {
        m_points = *result.items;
        if (!result.items->isEmpty()) {
            setLoading(false);
            co_return;
        }
        // An empty list is a success, so the alert rises with no error text.
        m_showAlert = true;
        setLoading(false);
        co_return;
    }
    QPointer<ClaimReceptionPointsState> self(this);
    // A failure leaves the points loaded before in the list.
    finish(result, [self, claimType] {
        if (self)
            spawn(self.data(), [self, claimType] { return self->loadPickupPoints(claimType); },
                  "ClaimReceptionPointsState::loadPickupPoints");
    });
    m_showAlert = true;
}

QCoro::Task<void> ClaimReceptionPointsState::refresh(ClaimType claimType) {
    // Emptied at once, unlike a plain load, which shows the old points until the reply.
    m_points = QList<ClaimReceivingPoint>();
    auto loadingPoints = loadPickupPoints(claimType);
    co_await std::move(loadingPoints);
}

void ClaimReceptionPointsState::dispose() {
    // Ending kills the guards of running loads; restarting lets later loads get live ones.
    m_lifetime.end();
    m_lifetime.restart();
    setLoading(false);
    m_showAlert = false;
    m_points = QList<ClaimReceivingPoint>();
}

} // namespace zanth::claims
