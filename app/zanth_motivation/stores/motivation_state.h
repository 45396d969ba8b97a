#pragma once

#include "zanth_motivation/stores/motivation_campaigns_state.h"
#include "zanth_motivation/stores/motivation_market_states.h"
#include "zanth_motivation/stores/motivation_profile_state.h"
#include "zanth_motivation/stores/motivation_task_state.h"
#include "zanth_motivation/stores/motivation_wallet_state.h"

#include <QProperty>

#include <memory>

namespace zanth::motivation {

enum class MotivationTabs { campaigns = 0, market = 1, profile = 2 };

// The ratings of the competitions; the rating page gives it its loads.
class MotivationRatingsState : public NetworkState {
public:
    using NetworkState::NetworkState;

    QList<MotivationProfile> ratings() const { return m_ratings; }
    bool isFirstLoading() const { return m_isFirstLoading; }
    void dispose() {
        m_isFirstLoading = true;
        setLoading(false);
    }

private:
    QProperty<QList<MotivationProfile>> m_ratings;
    QProperty<bool> m_isFirstLoading{true};
};

// The points programme's store: the tab shown and the stores its screens share, made at the first
// entry and kept until logout.
class MotivationState : public QObject {
public:
    explicit MotivationState(MotivationServices services, QObject* parent = nullptr);
    ~MotivationState() override;

    int selectedPageIndex() const { return m_selectedPageIndex; }
    QBindable<int> bindableSelectedPageIndex() { return &m_selectedPageIndex; }
    bool isContentLoaded() const { return m_isContentLoaded; }
    QBindable<bool> bindableIsContentLoaded() { return &m_isContentLoaded; }
    bool isInfoReadMoreExpanded() const { return m_isInfoReadMoreExpanded; }
    void setInfoReadMoreExpanded() { m_isInfoReadMoreExpanded = true; }
    QBindable<bool> bindableIsInfoReadMoreExpanded() { return &m_isInfoReadMoreExpanded; }
    const MotivationServices& services() const { return m_services; }

    // Null until the first initialize.
    MotivationCampaignsState* campaignsState() const { return m_campaigns.get(); }
    MotivationProductsState* marketState() const { return m_market.get(); }
    MotivationRatingsState* ratingState() const { return m_ratings.get(); }
    MotivationProfileState* profileState() const { return m_profile.get(); }
    MotivationWalletState* walletState() const { return m_wallet.get(); }
    MotivationTaskState* taskState() const { return m_task.get(); }

    // Makes the children and starts the campaign, shop and profile loads; nothing in it waits.
    void initialize(int tabIndex = 0);
    int changePageIndex(int index);
    void dispose();

private:
    MotivationServices m_services;
    QProperty<int> m_selectedPageIndex{0};
    QProperty<bool> m_isContentLoaded{false};
    QProperty<bool> m_isInfoReadMoreExpanded{false};
    std::unique_ptr<MotivationCampaignsState> m_campaigns;
    std::unique_ptr<MotivationProductsState> m_market;
    std::unique_ptr<MotivationRatingsState> m_ratings;
    std::unique_ptr<MotivationProfileState> m_profile;
    std::unique_ptr<MotivationWalletState> m_wallet;
    std::unique_ptr<MotivationTaskState> m_task;
};

// The tab index of the route's query: an integer clamped to the three tabs, 0 for anything else.
int clampedTabIndex(const QString& query);

} // namespace zanth::motivation
