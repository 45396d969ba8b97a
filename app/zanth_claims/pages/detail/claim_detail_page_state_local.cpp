/*
 * Loads one claim into the shared claims store and reads it back from there, keeping no copy of
 * its own. A load or a close changes the store's current claim, and claim() lets it through only
 * if the id matches. Coroutines hold a lifetime guard across each wait.
 */
#include "claim_detail_page_state_local.h"

#include "zanth_claims/services/claims_repository.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>

namespace zanth::claims {

// An empty type becomes "all". The repository is kept as a function and asked for at each close,
// since it may be absent.
ClaimDetailPageStateLocal::ClaimDetailPageStateLocal(ClaimsState& claims,
                                                     std::function<ClaimsRepository*()> repository, std::int64_t id,
                                                     QString type, QObject* parent)
    : NetworkState(parent), m_claims(claims), m_repository(std::move(repository)), m_id(id),
      m_type(type.isEmpty() ? QStringLiteral("all") : std::move(type)) {}

// With m_id 15 and claim 12 open in the claims store, the result is null.
ClaimPtr ClaimDetailPageStateLocal::claim() const {
    const ClaimPtr held = m_claims.currentClaim();
    return held && held->id == m_id ? held : ClaimPtr();
}

// The claim arrives through m_claims, not as a return value. If the load fails and nothing with
// this id is held, loading simply ends and claim() is null.
QCoro::Task<void> ClaimDetailPageStateLocal::initialize() {
    const auto guard = m_lifetime.guard();
    setLoading(true);
    auto loading = m_claims.loadClaimById(m_id);
    co_await std::move(loading);
    if (guard.alive())
        setLoading(false);
}

QCoro::Task<void> ClaimDetailPageStateLocal::confirmClose() {
    const ClaimPtr current = claim();
    // Returns before the loading flag is touched and with no error set.
    if (!current || current->status != ClaimStatus::completed)
        co_return;
    ClaimsRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    auto closing = repository->updateClaimStatus(m_id, ClaimStatus::closed, repository->baseUrl() + QStringLiteral("/status"));
    const LoadResult<ClaimPtr> result = co_await std::move(closing);
    if (!guard.alive())
        co_return;
    // Both the result's data and the pointer inside it may be empty; only a real claim replaces
    // the open one.
    if (result.isSuccess() && result.data && *result.data)
        m_claims.setCurrentClaim(*result.data);
    QPointer<ClaimDetailPageStateLocal> self(this);
    // The callback runs the whole close again, status check included, so a claim closed in the
    // meantime is not sent twice.
    finish(result, [self] {
        if (self)
            spawn(self.data(), [self] { return self->confirmClose(); }, "ClaimDetailPageStateLocal.confirmClose");
    });
    setPayload(result.data ? QVariant::fromValue(*result.data) : QVariant());
}

QString ClaimDetailPageStateLocal::toString() const {
    const ClaimPtr held = claim();
    return QStringLiteral("isClaimLoaded: ") + (held ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral(",\nclaim: ") + (held ? QString::number(held->id) : QStringLiteral("null")) +
           QStringLiteral("\n    ");
}

} // namespace zanth::claims
