#include "feedback_state.h"

#include "zanth_claims/services/claims_repository.h"
#include "zanth_common/stores/base/binding_storage.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>

namespace zanth::claims {

FeedbackState::FeedbackState(RepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {
    reserveBindingStorage(this, m_claims, m_totalCount, m_currentClaim, m_canLoadMore, m_showLoadingAlone,
                          m_showErrorAlone, m_showEmptyAlone, m_shouldRefetching);
    m_canLoadMore.setBinding([this] {
        const std::optional<qint64> total = m_totalCount.value();
        return !total || m_claims.value().size() < *total;
    });
    m_showLoadingAlone.setBinding([this] { return bindableIsLoading().value() && m_claims.value().isEmpty(); });
    m_showErrorAlone.setBinding([this] {
        return !bindableIsLoading().value() && bindableHasNetworkError().value() && m_claims.value().isEmpty();
    });
    m_showEmptyAlone.setBinding([this] {
        return !bindableIsLoading().value() && !bindableHasNetworkError().value() && m_claims.value().isEmpty();
    });
    m_shouldRefetching.setBinding([this] {
        return !bindableIsLoading().value() && (m_claims.value().isEmpty() || bindableHasNetworkError().value());
    });
}

FeedbackState::~FeedbackState() = default;

void FeedbackState::reset() {
    clearState();
    m_claims = QList<ClaimPtr>();
    m_totalCount = std::nullopt;
}

QCoro::Task<void> FeedbackState::refresh() {
    // A page still on its way belongs to the list being replaced.
    m_lifetime.end();
    m_lifetime.restart();
    reset();
    spawn(this, [this] { return fetchList(); }, "FeedbackState::fetchList");
    co_return;
}

QCoro::Task<void> FeedbackState::fetchList() {
    if (!m_canLoadMore.value() || isLoading())
        co_return;
    ClaimsRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    clearState();
    setLoading(true);
    ClaimFilter filter;
    filter.entryType = ClaimsEntryType::feedbackRequests;
    filter.filterType = ClaimFilterType::all;
    filter.isDraftAndContainsViruses = false;
    const std::int64_t page = m_claims.value().size() / kPageSize;
    auto loading = repository->fetchList(filter, page);
    const ListLoadResult<ClaimPtr> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    QPointer<FeedbackState> self(this);
    const bool loaded = finish(result, [self] {
        if (self)
            spawn(self.data(), [self] { return self->fetchList(); }, "FeedbackState::fetchList");
    });
    if (!loaded)
        co_return;
    QList<ClaimPtr> all = m_claims.value();
    if (result.items)
        all += *result.items;
    m_claims = all;
    m_totalCount = result.total;
}

QCoro::Task<void> FeedbackState::loadClaimById(qint64 id) {
    ClaimsRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    setLoading(true);
    auto loading = repository->loadById(id);
    const LoadResult<ClaimPtr> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.data && *result.data) {
        m_currentClaim = *result.data;
        setLoading(false);
        co_return;
    }
    QPointer<FeedbackState> self(this);
    finish(result.isSuccess() ? LoadResult<ClaimPtr>::failure(QStringLiteral("Не удалось загрузить данные заявки")) : result,
           [self, id] {
               if (self)
                   spawn(self.data(), [self, id] { return self->loadClaimById(id); }, "FeedbackState::loadClaimById");
           });
}

void FeedbackState::dispose() {
    m_lifetime.end();
    reset();
    m_currentClaim = ClaimPtr();
}

QString FeedbackState::toString() const {
    const std::optional<qint64> total = m_totalCount.value();
    const ClaimPtr current = m_currentClaim.value();
    return QStringLiteral("totalCount: %1\ncurrentClaim: %2\nclaims: %3\ncanLoadMore: %4\nshowLoadingAlone: %5\n"
                          "showErrorAlone: %6\nshowEmptyAlone: %7\nshouldRefetching: %8")
        .arg(total ? QString::number(*total) : QStringLiteral("null"),
             current ? QString::number(current->id) : QStringLiteral("null"))
        .arg(m_claims.value().size())
        .arg(m_canLoadMore.value())
        .arg(m_showLoadingAlone.value())
        .arg(m_showErrorAlone.value())
        .arg(m_showEmptyAlone.value())
        .arg(m_shouldRefetching.value());
}

} // namespace zanth::claims
