#pragma once

#include "zanth_claims/models/claim_receiving_point.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QList>

#include <functional>

namespace zanth::claims {

class ClaimReceptionPointsRepository;

// The reception points of the claim type being filled in.
class ClaimReceptionPointsState : public NetworkState {
    Q_OBJECT
public:
    // Null while there is no session: a load then does nothing.
    using RepositoryLookup = std::function<ClaimReceptionPointsRepository*()>;
    explicit ClaimReceptionPointsState(RepositoryLookup repository, QObject* parent = nullptr);

    QList<ClaimReceivingPoint> pickupPoints() const { return m_points; }
    QBindable<QList<ClaimReceivingPoint>> bindablePickupPoints() { return &m_points; }
    bool isShowAlertDialog() const { return m_showAlert; }
    void setShowAlertDialog(bool v) { m_showAlert = v; }
    QBindable<bool> bindableIsShowAlertDialog() { return &m_showAlert; }

    // Only the latest load's reply fills the list: a slower reply for an earlier type is dropped.
    QCoro::Task<void> loadPickupPoints(ClaimType claimType);
    QCoro::Task<void> refresh(ClaimType claimType);
    // The error text stays; the list and both flags go.
    void dispose();

Q_SIGNALS:
    void pickupPointsChanged();
    void isShowAlertDialogChanged();

private:
    RepositoryLookup m_repository;
    quint64 m_loads = 0;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY(ClaimReceptionPointsState, QList<ClaimReceivingPoint>, m_points,
                               &ClaimReceptionPointsState::pickupPointsChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ClaimReceptionPointsState, bool, m_showAlert, false,
                                         &ClaimReceptionPointsState::isShowAlertDialogChanged)
};

} // namespace zanth::claims
