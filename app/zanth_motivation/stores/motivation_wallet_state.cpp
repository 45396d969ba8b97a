/*
 * Loads the wallet's operations page by page under one filter and republishes them grouped by day.
 * A changed month, type or search text is written into m_filter, then reset() empties the list and
 * loadTransactions() asks for the first page again. m_generation ties the two together: a load
 * still running when reset() is called sees that its number is stale and starts over. The lifetime
 * guard does the same job for dispose(), after which a resumed load leaves the state alone.
 */
#include "motivation_wallet_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_motivation/services/motivation_repository.h"

#include <QSet>

namespace zanth::motivation {

MotivationWalletState::MotivationWalletState(MotivationServices services, QObject* parent)
    : NetworkState(parent), m_services(std::move(services)) {
    m_statsDate = currentMonthStart();
    // The binding reads m_operations, so each assignment to that property regroups the days;
    // nothing else has to set m_transactions.
    m_transactions.setBinding([this] { return groupByDay(m_operations.value()); });
    // A plain value, not a binding: m_filter is no property, so whoever changes the date range or
    // m_statsDate must assign m_period again.
    m_period = period();
}

QDateTime MotivationWalletState::currentMonthStart() {
    const QDate today = clock::now().date();
    return QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0), Qt::LocalTime);
}

bool MotivationWalletState::canLoadMore() const {
    // Until a first page has given a total, there is always more to ask for. With a total of 45
    // and 20 operations held it is true, with 45 held false.
    return !m_pagingEnded && (!m_total || m_operations.value().size() < *m_total);
}

QString MotivationWalletState::period() const {
    if (!m_filter.dateRange)
        return QStringLiteral("всё время");
    const QDateTime date = m_statsDate;
    if (date.date().year() == clock::now().date().year())
        return MonthDateTimeRu::monthName(date.date().month()).toLower();
    return ExtDateTime::ruMonthAndYear(date);
}

QCoro::Task<void> MotivationWalletState::initialize() {
    // dispose() ends the lifetime; restarting it here lets the same object be used again.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    reset();
    // Watching the field starts with one search, which loads the first page.
    auto searching = initializeSearch();
    co_await std::move(searching);
}

void MotivationWalletState::reset() {
    PropertyBatch batch;
    m_total = std::nullopt;
    m_pagingEnded = false;
    m_operations = QList<MotivationWalletTransaction>();
    m_stats = MotivationWalletStats();
    // Marks any load still in flight as stale. The filter and the loading flag stay as they are,
    // so callers start a load themselves.
    ++m_generation;
}

QCoro::Task<void> MotivationWalletState::loadTransactions() {
    // A call made during a running load returns at once. After a reset() nothing is lost, because
    // the running load notices the new generation and loads again.
    if (isLoading() || !canLoadMore())
        co_return;
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    begin();
    const quint64 generation = m_generation;
    // Whole pages held give the next index: none held asks for page 0, one full page for page 1.
    // One and a half pages ask for page 1 again, and applyPage() drops the repeats.
    const std::int64_t page = m_operations.value().size() / kTransactionsPageSize;
    // Stays the result when there is no repository, so finish() reports the missing service.
    ListLoadResult<MotivationWalletHistory> result = ListLoadResult<MotivationWalletHistory>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchTransactions(m_filter, page);
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    if (generation != m_generation) {
        // The filter changed meanwhile: this page belongs to the old one.
        setLoading(false);
        auto again = loadTransactions();
        co_await std::move(again);
        co_return;
    }
    if (result.isSuccess() && result.items && !result.items->isEmpty())
        applyPage(std::move(result.items->first()), result.total);
    finish(result, retryOf(this, [](MotivationWalletState& s) { return s.loadTransactions(); },
                           "MotivationWalletState::loadTransactions"),
           false);
}

void MotivationWalletState::applyPage(MotivationWalletHistory history, std::int64_t total) {
    PropertyBatch batch;
    QList<MotivationWalletTransaction> list = m_operations;
    // Statistics are taken only while the list is empty; later pages leave them alone.
    if (list.isEmpty())
        m_stats = history.statistics ? history.statistics->asMap() : MotivationWalletStats();
    m_total = total;
    QSet<std::int64_t> ids;
    ids.reserve(list.size() + history.history.size());
    for (const MotivationWalletTransaction& t : list)
        ids.insert(t.id);
    const qsizetype before = list.size();
    list.reserve(list.size() + history.history.size());
    for (MotivationWalletTransaction& t : history.history) {
        if (!ids.contains(t.id)) {
            ids.insert(t.id);
            list.append(std::move(t));
        }
    }
    // A page that brought nothing new while the total says more would be asked for again and again.
    if (list.size() == before && list.size() < total)
        m_pagingEnded = true;
    m_operations = list;
}

void MotivationWalletState::refresh() {
    reset();
    spawn(this, loadTransactions(), "MotivationWalletState::loadTransactions");
}

void MotivationWalletState::setStatsDate(const QDateTime& date) {
    const QDateTime first = ExtDateTime::nearestMonthFirstDay(date);
    const QDate day = first.date();
    const QDateTime start(QDate(day.year(), day.month(), 1), QTime(0, 0), Qt::LocalTime);
    // The range runs to midnight of the next month's first day: March gives 1 March to 1 April,
    // and December ends in January of the next year.
    const QDateTime end(QDate(day.year(), day.month(), 1).addMonths(1), QTime(0, 0), Qt::LocalTime);
    m_statsDate = start;
    m_filter.dateRange = ZanthDateTimeRange(start, end);
    // period() reads both m_statsDate and m_filter.dateRange, so it comes after them.
    m_period = period();
    reset();
    spawn(this, loadTransactions(), "MotivationWalletState::loadTransactions");
}

void MotivationWalletState::setSelectedType(std::optional<MotivationWalletTransactionType> type) {
    m_selectedType = type;
    m_filter.historyType = type;
    reset();
    spawn(this, loadTransactions(), "MotivationWalletState::loadTransactions");
}

QCoro::Task<void> MotivationWalletState::search() {
    const auto guard = m_lifetime.guard();
    auto searching = SearchActions::search();
    co_await std::move(searching);
    if (!guard.alive())
        co_return;
    const QString text = term();
    // An empty term removes the text filter instead of searching for an empty string.
    m_filter.searchText = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    reset();
    auto loading = loadTransactions();
    co_await std::move(loading);
}

void MotivationWalletState::dispose() {
    // Ended first, so that a suspended load or search stops at its guard. Such a load no longer
    // clears the loading flag, which is why it is cleared here.
    m_lifetime.end();
    PropertyBatch batch;
    setLoading(false);
    m_filter = MotivationWalletTransactionsFilter();
    m_isStatsExpanded = false;
    m_selectedType = std::nullopt;
    m_statsDate = currentMonthStart();
    m_period = period();
    reset();
    disposeSearch();
}

} // namespace zanth::motivation
