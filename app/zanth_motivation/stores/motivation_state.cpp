/*
 * Builds the module's child stores, switches between its tabs and pages through a competition's
 * rating. MotivationState::initialize replaces all children and starts some of their loads without
 * waiting, and dispose quiets them but keeps them allocated. A rating load takes a lifetime guard
 * before it suspends and checks it on resuming, since the store may be gone by then.
 */
#include "motivation_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_motivation/services/motivation_repository.h"

#include <QSet>

#include <algorithm>

namespace zanth::motivation {

MotivationState::MotivationState(MotivationServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

// Members are destroyed in reverse order of declaration, so the task store goes first, while the
// profile and campaign stores its links look up still exist.
MotivationState::~MotivationState() = default;

void MotivationState::initialize(int tabIndex) {
    m_selectedPageIndex = tabIndex;
    // The old children go; a load of theirs still running ends with their lifetime.
    m_campaigns = std::make_unique<MotivationCampaignsState>(m_services);
    spawn(m_campaigns.get(), m_campaigns->initialize(), "MotivationCampaignsState::initialize");
    m_market = std::make_unique<MotivationProductsState>(m_services, true);
    spawn(m_market.get(), m_market->initialize(), "MotivationMarketState::initialize");
    // No load is started for the ratings or, below, for the wallet.
    m_ratings = std::make_unique<MotivationRatingsState>(m_services);
    m_profile = std::make_unique<MotivationProfileState>(m_services);
    spawn(m_profile.get(), m_profile->initialize(), "MotivationProfileState::initialize");
    m_wallet = std::make_unique<MotivationWalletState>(m_services);
    MotivationTaskState::Links links;
    // The links read the members when called, so they yield the current stores even after another
    // initialize.
    links.profile = [this] { return m_profile.get(); };
    links.campaigns = [this] { return m_campaigns.get(); };
    m_task = std::make_unique<MotivationTaskState>(m_services, std::move(links));
    // Set after all children exist, so an observer of this flag never meets a null store.
    m_isContentLoaded = true;
}

int MotivationState::changePageIndex(int index) {
    m_selectedPageIndex = index;
    return index;
}

void MotivationState::dispose() {
    // Before the first initialize the children are null, and after a dispose the flag is false
    // again, so a repeated call does nothing.
    if (!m_isContentLoaded)
        return;
    m_campaigns->dispose();
    m_market->dispose();
    m_ratings->dispose();
    m_profile->dispose();
    m_wallet->dispose();
    spawn(m_task.get(), m_task->dispose(), "MotivationTaskState::dispose");
    PropertyBatch batch;
    m_isContentLoaded = false;
    m_selectedPageIndex = 0;
}

MotivationRatingState::MotivationRatingState(MotivationServices services, QObject* parent)
    : NetworkState(parent), m_services(std::move(services)) {}

QCoro::Task<void> MotivationRatingState::loadRatings(std::int64_t campaignId, bool reset) {
    const auto guard = m_lifetime.guard();
    begin();
    const QList<MotivationProfile> held = reset ? QList<MotivationProfile>() : m_ratings.value();
    // If the page size were 20, 40 held entries would ask for page 2, and 45 would ask for page 2
    // again, whose repeats are dropped below.
    const std::int64_t page = held.isEmpty() ? 0 : held.size() / kRatingsPageSize;
    MotivationRepository* repository = m_services.repo();
    // This failure stands when there is no repository, so finish still gets a result to report.
    auto result = ListLoadResult<MotivationProfile>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchRatings(campaignId, page);
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    // A failed load leaves m_ratings alone, even on a reset.
    if (result.isSuccess()) {
        const PropertyBatch batch;
        QList<MotivationProfile> list = held;
        if (reset) {
            m_total = result.total;
            m_exhausted = false;
        }
        QSet<QString> ids;
        for (const MotivationProfile& entry : list)
            ids.insert(entry.id);
        const qsizetype before = list.size();
        for (const MotivationProfile& entry : result.items.value_or(QList<MotivationProfile>()))
            if (!ids.contains(entry.id)) {
                ids.insert(entry.id);
                list.append(entry);
            }
        if (list.size() == before)
            m_exhausted = true;
        // Assigned after the total and the end flag, which do not notify, so observers that ask
        // canLoadMore see matching values.
        m_ratings = list;
    }
    finish(result, retryOf(this, [campaignId, reset](MotivationRatingState& s) { return s.loadRatings(campaignId, reset); },
                           "MotivationRatingState::loadRatings"),
           false);
}

QCoro::Task<void> MotivationRatingState::selectFilter(std::int64_t campaignId) {
    if (m_selected == campaignId)
        co_return;
    const auto guard = m_lifetime.guard();
    auto loading = loadRatings(campaignId, true);
    co_await std::move(loading);
    // The inner load's guard covers only its own frame, so this one is checked again before the
    // member is written. Until then selectedCampaignId() still names the earlier competition.
    if (guard.alive())
        m_selected = campaignId;
}

QCoro::Task<void> MotivationRatingState::refresh() {
    // Empties the list even when no competition is selected, in which case nothing is loaded.
    m_ratings = QList<MotivationProfile>();
    if (!m_selected)
        co_return;
    auto loading = loadRatings(*m_selected, true);
    co_await std::move(loading);
}

void MotivationRatingState::dispose() {
    const PropertyBatch batch;
    setLoading(false);
    clearError();
}

int clampedTabIndex(const QString& query) {
    bool ok = false;
    const qlonglong value = query.toLongLong(&ok);
    if (!ok)
        return 0;
    // Clamped before narrowing: "7" gives 2, "-1" gives 0, and 4294967297 gives 2 where a direct
    // cast to int would give 1.
    return static_cast<int>(std::clamp<qlonglong>(value, 0, 2));
}

} // namespace zanth::motivation
