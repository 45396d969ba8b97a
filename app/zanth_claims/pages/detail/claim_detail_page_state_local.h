#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>

#include <functional>

namespace zanth::claims {

class ClaimsRepository;
class ClaimsState;

// The detail page's own store: loads its claim afresh and closes a completed one.
class ClaimDetailPageStateLocal : public NetworkState {
    Q_OBJECT
public:
    ClaimDetailPageStateLocal(ClaimsState& claims, std::function<ClaimsRepository*()> repository, std::int64_t id,
                              QString type, QObject* parent = nullptr);

    std::int64_t id() const { return m_id; }
    const QString& type() const { return m_type; }
    // The claims store's open claim while it is this page's claim: a claim held from an earlier
    // page is never shown under this one's number.
    ClaimPtr claim() const;
    bool isClaimLoaded() const { return claim() != nullptr; }

    QCoro::Task<void> initialize();
    // Only a completed claim is closed.
    QCoro::Task<void> confirmClose();
    QString toString() const;

private:
    ClaimsState& m_claims;
    std::function<ClaimsRepository*()> m_repository;
    std::int64_t m_id;
    QString m_type;
    Lifetime m_lifetime;
};

} // namespace zanth::claims
