#pragma once

#include "zanth_common/stores/base/search_actions.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_motivation/models/wallet_models.h"
#include "zanth_motivation/stores/motivation_services.h"

#include <QProperty>

namespace zanth::motivation {

// The operations history of a month, a type and a search text, by day.
class MotivationWalletState : public NetworkState, public SearchActions {
public:
    explicit MotivationWalletState(MotivationServices services, QObject* parent = nullptr);

    MotivationWalletStats stats() const { return m_stats; }
    QBindable<MotivationWalletStats> bindableStats() { return &m_stats; }
    std::optional<MotivationWalletTransactionType> selectedType() const { return m_selectedType; }
    QBindable<std::optional<MotivationWalletTransactionType>> bindableSelectedType() { return &m_selectedType; }
    // The operations as loaded.
    QList<MotivationWalletTransaction> operations() const { return m_operations; }
    // The operations with a header before each day's first.
    QList<MotivationWalletTransaction> transactions() const { return m_transactions; }
    QBindable<QList<MotivationWalletTransaction>> bindableTransactions() { return &m_transactions; }
    QDateTime statsDate() const { return m_statsDate; }
    QBindable<QDateTime> bindableStatsDate() { return &m_statsDate; }
    bool isStatsExpanded() const { return m_isStatsExpanded; }
    void setStatsExpanded(bool value) { m_isStatsExpanded = value; }
    QBindable<bool> bindableIsStatsExpanded() { return &m_isStatsExpanded; }
    const MotivationWalletTransactionsFilter& transactionsFilter() const { return m_filter; }
    std::optional<std::int64_t> totalTransactions() const { return m_total; }
    bool canLoadMore() const;
    // "всё время", or the chosen month ("март"), with its year when it is not this one.
    QString period() const;
    QBindable<QString> bindablePeriod() { return &m_period; }

    QCoro::Task<void> initialize();
    void reset();
    QCoro::Task<void> loadTransactions();
    // A page as it arrived: the first page's statistics, the total, the operations not held yet.
    // Takes the page's operations over: a page of a thousand is not copied on its way in.
    void applyPage(MotivationWalletHistory history, std::int64_t total);
    void refresh();
    void setStatsDate(const QDateTime& date);
    void setSelectedType(std::optional<MotivationWalletTransactionType> type);
    QCoro::Task<void> search() override;
    void dispose();

private:
    static QDateTime currentMonthStart();

    MotivationServices m_services;
    Lifetime m_lifetime;
    QProperty<MotivationWalletStats> m_stats;
    QProperty<std::optional<MotivationWalletTransactionType>> m_selectedType;
    QProperty<QList<MotivationWalletTransaction>> m_operations;
    QProperty<QList<MotivationWalletTransaction>> m_transactions;
    QProperty<QDateTime> m_statsDate;
    QProperty<bool> m_isStatsExpanded{false};
    QProperty<QString> m_period;
    MotivationWalletTransactionsFilter m_filter;
    std::optional<std::int64_t> m_total;
    bool m_pagingEnded = false;
    quint64 m_generation = 0;
};

} // namespace zanth::motivation
