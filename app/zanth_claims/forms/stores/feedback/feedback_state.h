#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::claims {

class ClaimsRepository;

// The signed-in user's feedback, paged by ten as the list scrolls, and the one a detail page shows.
class FeedbackState : public NetworkState {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    // Null while there is no session: a load then does nothing.
    using RepositoryLookup = std::function<ClaimsRepository*()>;

    explicit FeedbackState(RepositoryLookup repository, QObject* parent = nullptr);
    ~FeedbackState() override;

    QList<ClaimPtr> claims() const { return m_claims; }
    QBindable<QList<ClaimPtr>> bindableClaims() { return &m_claims; }
    std::optional<qint64> totalCount() const { return m_totalCount; }
    QBindable<std::optional<qint64>> bindableTotalCount() { return &m_totalCount; }
    ClaimPtr currentClaim() const { return m_currentClaim; }
    QBindable<ClaimPtr> bindableCurrentClaim() { return &m_currentClaim; }
    void setCurrentClaim(ClaimPtr claim) { m_currentClaim = std::move(claim); }

    bool canLoadMore() const { return m_canLoadMore; }
    QBindable<bool> bindableCanLoadMore() { return &m_canLoadMore; }
    bool showLoadingAlone() const { return m_showLoadingAlone; }
    QBindable<bool> bindableShowLoadingAlone() { return &m_showLoadingAlone; }
    bool showErrorAlone() const { return m_showErrorAlone; }
    QBindable<bool> bindableShowErrorAlone() { return &m_showErrorAlone; }
    bool showEmptyAlone() const { return m_showEmptyAlone; }
    QBindable<bool> bindableShowEmptyAlone() { return &m_showEmptyAlone; }
    bool shouldRefetching() const { return m_shouldRefetching; }

    // From the first page again; the load is not awaited.
    QCoro::Task<void> refresh();
    // The next page; nothing while one loads or when all are here.
    QCoro::Task<void> fetchList();
    QCoro::Task<void> loadClaimById(qint64 id);
    // The session ended: nothing of the user stays, and late replies are dropped.
    void dispose();

    QString toString() const;

Q_SIGNALS:
    void claimsChanged();
    void totalCountChanged();
    void currentClaimChanged();
    void canLoadMoreChanged();
    void showLoadingAloneChanged();
    void showErrorAloneChanged();
    void showEmptyAloneChanged();
    void shouldRefetchingChanged();

private:
    void reset();

    RepositoryLookup m_repository;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY(FeedbackState, QList<ClaimPtr>, m_claims, &FeedbackState::claimsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(FeedbackState, std::optional<qint64>, m_totalCount, &FeedbackState::totalCountChanged)
    Q_OBJECT_BINDABLE_PROPERTY(FeedbackState, ClaimPtr, m_currentClaim, &FeedbackState::currentClaimChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(FeedbackState, bool, m_canLoadMore, true, &FeedbackState::canLoadMoreChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(FeedbackState, bool, m_showLoadingAlone, false,
                                         &FeedbackState::showLoadingAloneChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(FeedbackState, bool, m_showErrorAlone, false, &FeedbackState::showErrorAloneChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(FeedbackState, bool, m_showEmptyAlone, false, &FeedbackState::showEmptyAloneChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(FeedbackState, bool, m_shouldRefetching, false,
                                         &FeedbackState::shouldRefetchingChanged)
};

} // namespace zanth::claims
