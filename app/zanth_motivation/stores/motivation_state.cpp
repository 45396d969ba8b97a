#include "motivation_state.h"

#include "zanth_common/stores/base/property_batch.h"

#include <algorithm>

namespace zanth::motivation {

MotivationState::MotivationState(MotivationServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

MotivationState::~MotivationState() = default;

void MotivationState::initialize(int tabIndex) {
    m_selectedPageIndex = tabIndex;
    // The old children go; a load of theirs still running ends with their lifetime.
    m_campaigns = std::make_unique<MotivationCampaignsState>(m_services);
    spawn(m_campaigns.get(), m_campaigns->initialize(), "MotivationCampaignsState::initialize");
    m_market = std::make_unique<MotivationProductsState>(m_services, true);
    spawn(m_market.get(), m_market->initialize(), "MotivationMarketState::initialize");
    m_ratings = std::make_unique<MotivationRatingsState>();
    m_profile = std::make_unique<MotivationProfileState>(m_services);
    spawn(m_profile.get(), m_profile->initialize(), "MotivationProfileState::initialize");
    m_wallet = std::make_unique<MotivationWalletState>(m_services);
    MotivationTaskState::Links links;
    links.profile = [this] { return m_profile.get(); };
    links.campaigns = [this] { return m_campaigns.get(); };
    m_task = std::make_unique<MotivationTaskState>(m_services, std::move(links));
    m_isContentLoaded = true;
}

int MotivationState::changePageIndex(int index) {
    m_selectedPageIndex = index;
    return index;
}

void MotivationState::dispose() {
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

int clampedTabIndex(const QString& query) {
    bool ok = false;
    const qlonglong value = query.toLongLong(&ok);
    if (!ok)
        return 0;
    return static_cast<int>(std::clamp<qlonglong>(value, 0, 2));
}

} // namespace zanth::motivation
