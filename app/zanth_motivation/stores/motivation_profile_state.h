/*
 * Holds what the profile tab, the full order and report lists and the page of a single order show.
 * Data sits in QProperty members that views follow through the bindable accessors, while totals
 * and paging flags are plain members read on demand. MotivationProfileState keeps short lists of
 * its own and hands out the two paged stores by reference, so a change in one list does not reach
 * the other by itself. Loads are coroutines, and those of the profile store carry a run number
 * that tells a late result from a current one.
 */
#pragma once

#include "zanth_common/utils/async/lifetime.h"
#include "zanth_motivation/models/campaign_models.h"
#include "zanth_motivation/models/market_models.h"
#include "zanth_motivation/models/profile_models.h"
#include "zanth_motivation/models/wallet_models.h"
#include "zanth_motivation/stores/motivation_market_states.h"
#include "zanth_motivation/stores/motivation_services.h"

#include <QProperty>

namespace zanth::motivation {

// The user's orders with a status filter, page by page.
class MotivationOrdersState : public NetworkState {
public:
    explicit MotivationOrdersState(MotivationServices services, QObject* parent = nullptr);

    QList<MotivationOrder> orders() const { return m_orders; }
    // The bindable points at the member itself: it can write as well as observe, and it must not
    // be used once the store is destroyed.
    QBindable<QList<MotivationOrder>> bindableOrders() { return &m_orders; }
    QList<MotivationOrderStatus> statuses() const { return m_statuses; }
    QBindable<QList<MotivationOrderStatus>> bindableStatuses() { return &m_statuses; }
    MotivationOrderStatus selectedStatus() const { return m_selectedStatus; }
    QBindable<MotivationOrderStatus> bindableSelectedStatus() { return &m_selectedStatus; }
    // A plain member stands behind this, so a change of the total alone notifies no observer.
    std::int64_t totalOrders() const { return m_totalOrders; }
    // With 20 orders held and a total of 45 this is true; at 45 held, or with the initial total of
    // 0, it is false. A binding that calls it re-evaluates when m_orders changes but not when the
    // total or the end flag does, so those two need their new values before the list is assigned.
    bool canLoadMore() const { return !m_pagingEnded && m_orders.value().size() < m_totalOrders; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> refresh();
    QCoro::Task<void> loadOrders(bool clear = false);
    void selectStatus(MotivationOrderStatus status);
    void dispose();

private:
    QCoro::Task<void> loadOrdersStatuses();

    MotivationServices m_services;
    Lifetime m_lifetime;
    QProperty<QList<MotivationOrder>> m_orders;
    QProperty<QList<MotivationOrderStatus>> m_statuses;
    QProperty<MotivationOrderStatus> m_selectedStatus{MotivationOrderStatus::all};
    std::int64_t m_totalOrders = 0;
    // Stops paging regardless of the total, for the case where the held list stays shorter than
    // m_totalOrders.
    bool m_pagingEnded = false;
    quint64 m_generation = 0;
};

// The user's reports with a status filter, page by page; the filter chosen stays between visits.
class MotivationTaskExecutionsState : public NetworkState {
public:
    explicit MotivationTaskExecutionsState(MotivationServices services, QObject* parent = nullptr);

    QList<MotivationTaskExecution> taskExecutions() const { return m_taskExecutions; }
    QBindable<QList<MotivationTaskExecution>> bindableTaskExecutions() { return &m_taskExecutions; }
    // The reports the list shows: those that name their task.
    QList<MotivationTaskExecution> shownTaskExecutions() const { return m_shown; }
    QBindable<QList<MotivationTaskExecution>> bindableShownTaskExecutions() { return &m_shown; }
    QList<MotivationTaskExecutionStatus> statuses() const { return m_statuses; }
    QBindable<QList<MotivationTaskExecutionStatus>> bindableStatuses() { return &m_statuses; }
    MotivationTaskExecutionStatus selectedStatus() const { return m_selectedStatus; }
    QBindable<MotivationTaskExecutionStatus> bindableSelectedStatus() { return &m_selectedStatus; }
    std::int64_t total() const { return m_total; }
    // Counts the full list, not the shown one. With a total of 30, all 30 loaded and 4 of them
    // without a task, 26 are shown and this is still false; counting the shown ones would keep
    // asking for more.
    bool canLoadMore() const { return !m_pagingEnded && m_taskExecutions.value().size() < m_total; }

    // The statuses, then the list from its first page.
    QCoro::Task<void> initialize();
    QCoro::Task<void> refresh();
    QCoro::Task<void> loadTaskExecutions(bool reset = false);
    // Another status than the chosen one reloads from the first page.
    void selectStatus(MotivationTaskExecutionStatus status);
    // Ends only the loading mark. The lists and the selected status stay, which is what lets the
    // filter survive between visits.
    void dispose() { setLoading(false); }

private:
    QCoro::Task<void> loadStatuses();

    MotivationServices m_services;
    Lifetime m_lifetime;
    QProperty<QList<MotivationTaskExecution>> m_taskExecutions;
    // Stored next to the full list rather than computed on read, so it has to be brought up to
    // date whenever m_taskExecutions changes.
    QProperty<QList<MotivationTaskExecution>> m_shown;
    QProperty<QList<MotivationTaskExecutionStatus>> m_statuses;
    QProperty<MotivationTaskExecutionStatus> m_selectedStatus{MotivationTaskExecutionStatus::all};
    std::int64_t m_total = 0;
    bool m_pagingEnded = false;
    quint64 m_generation = 0;
};

// The profile tab: badges, points, the two latest reports and orders.
class MotivationProfileState : public NetworkState {
public:
    explicit MotivationProfileState(MotivationServices services, QObject* parent = nullptr);

    std::optional<MotivationProfile> profile() const { return m_profile; }
    QBindable<std::optional<MotivationProfile>> bindableProfile() { return &m_profile; }
    std::optional<MotivationWallet> wallet() const { return m_wallet; }
    QBindable<std::optional<MotivationWallet>> bindableWallet() { return &m_wallet; }
    QList<MotivationOrder> orders() const { return m_orders; }
    QBindable<QList<MotivationOrder>> bindableOrders() { return &m_orders; }
    QList<MotivationTaskExecution> taskExecutions() const { return m_taskExecutions; }
    QBindable<QList<MotivationTaskExecution>> bindableTaskExecutions() { return &m_taskExecutions; }
    int totalBadges() const { return m_totalBadges; }
    // Setting the value already held notifies nobody, as QProperty compares before it signals.
    void setTotalBadges(int count) { m_totalBadges = count; }
    QBindable<int> bindableTotalBadges() { return &m_totalBadges; }
    // Dereferences without a check and the reference lives no longer than the store behind it, so
    // callers should not keep it past this object.
    MotivationOrdersState& ordersState() { return *m_ordersState; }
    MotivationTaskExecutionsState& taskExecutionsState() { return *m_taskExecutionsState; }

    QCoro::Task<void> initialize();
    // A refresh that overlaps an earlier one keeps only its own results.
    QCoro::Task<void> refresh();
    QCoro::Task<void> refreshTaskExecutions();
    QCoro::Task<void> loadWallet();
    // A new order goes first.
    void insertOrder(const MotivationOrder& order);
    // An accepted report shows at once, before the reload brings the service's copy.
    void setTaskExecutions(const QList<MotivationTaskExecution>& executions) { m_taskExecutions = executions; }
    void dispose();

private:
    // The loaders taking a run are the parts of one refresh; each gets the number it was started
    // under, to compare with current() after a wait.
    QCoro::Task<void> loadWalletOf(quint64 run);
    QCoro::Task<void> loadProfile(quint64 run);
    QCoro::Task<void> loadOrders(quint64 run);
    QCoro::Task<void> loadTaskExecutions(quint64 run);
    QCoro::Task<void> updateUser(quint64 run);
    // A loader started as run 2 that resumes after m_run has moved on to 3 gets false here, so its
    // outdated result can be told apart before it is written.
    bool current(quint64 run) const { return run == m_run; }

    MotivationServices m_services;
    Lifetime m_lifetime;
    // Neither pointer has an initializer, so the constructor has to set both before the reference
    // accessors can be used.
    MotivationOrdersState* m_ordersState;
    MotivationTaskExecutionsState* m_taskExecutionsState;
    QProperty<std::optional<MotivationProfile>> m_profile;
    QProperty<std::optional<MotivationWallet>> m_wallet;
    QProperty<QList<MotivationOrder>> m_orders;
    QProperty<QList<MotivationTaskExecution>> m_taskExecutions;
    QProperty<int> m_totalBadges{0};
    quint64 m_run = 0;
};

// One order of the order page: the profile's copy when it holds one, else the service's.
class MotivationOrderState : public NetworkState {
public:
    MotivationOrderState(MotivationServices services, std::int64_t orderId,
                         std::function<MotivationProfileState*()> profile, QObject* parent = nullptr);

    std::int64_t orderId() const { return m_orderId; }
    // Empty until an order has been found, so callers have to test it before reading.
    std::optional<MotivationOrder> order() const { return m_order; }
    QBindable<std::optional<MotivationOrder>> bindableOrder() { return &m_order; }
    MotivationImageViewState& imageViewState() { return *m_imageViewState; }

    QCoro::Task<void> initialize();
    void dispose();

private:
    QCoro::Task<void> loadOrder();

    MotivationServices m_services;
    std::int64_t m_orderId = 0;
    // A lookup instead of a pointer, because MotivationState::initialize replaces its profile
    // store and a kept pointer would dangle. It can yield null, as no profile store exists before
    // the first initialize.
    std::function<MotivationProfileState*()> m_profile;
    MotivationImageViewState* m_imageViewState;
    Lifetime m_lifetime;
    QProperty<std::optional<MotivationOrder>> m_order;
};

} // namespace zanth::motivation
