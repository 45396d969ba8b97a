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

// One competition's rating, page by page in the service's order. An entry the service sends again
// is kept once; a page that brings nothing new ends the paging until the next reset load, so a total
// above what the service delivers never asks for the same page for ever.
class MotivationRatingState : public NetworkState {
public:
    explicit MotivationRatingState(MotivationServices services, QObject* parent = nullptr);

    QList<MotivationProfile> ratings() const { return m_ratings; }
    QBindable<QList<MotivationProfile>> bindableRatings() { return &m_ratings; }
    // The campaign of the competition shown; absent before the first choice.
    std::optional<std::int64_t> selectedCampaignId() const { return m_selected; }
    std::optional<std::int64_t> total() const { return m_total; }
    bool canLoadMore() const { return !m_exhausted && m_ratings.value().size() < m_total.value_or(0); }

    QCoro::Task<void> loadRatings(std::int64_t campaignId, bool reset);
    // Another competition loads from its first page; the same one again does nothing.
    QCoro::Task<void> selectFilter(std::int64_t campaignId);
    QCoro::Task<void> refresh();
    void dispose();

private:
    MotivationServices m_services;
    Lifetime m_lifetime;
    QProperty<QList<MotivationProfile>> m_ratings;
    std::optional<std::int64_t> m_selected;
    std::optional<std::int64_t> m_total;
    bool m_exhausted = false;
};

// The module's ratings store: the competition's rating and whether its first load is still to come.
class MotivationRatingsState : public MotivationRatingState {
public:
    using MotivationRatingState::MotivationRatingState;

    bool isFirstLoading() const { return m_isFirstLoading; }
    void dispose() {
        m_isFirstLoading = true;
        MotivationRatingState::dispose();
    }

private:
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
