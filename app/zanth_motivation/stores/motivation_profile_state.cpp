/*
 * Loads the profile's summary, the full lists of orders and of task executions with their status
 * filters, and a single order. The profile state owns the two list states and loads its own parts
 * one after another, tagged with a run number, so that lists from an older refresh are not added
 * to those of a newer one. The list states do the same with a generation number, raised whenever a
 * list is emptied. A single order is looked for in the lists already loaded before the repository
 * is asked.
 */
#include "motivation_profile_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_motivation/services/motivation_repository.h"

namespace zanth::motivation {

namespace {

// Expects a failure and does not test for success itself. Without a connection the retry travels
// with the event; otherwise the error text is set and the retry is dropped. The loading flag is
// not touched, so loaders that raised it lower it themselves.
void postOrSet(NetworkState& state, const BaseLoadResult& result, std::function<void()> retry) {
    if (result.noConnection)
        EventBus::instance().post(NoInternetConnectionException::make(&state, std::move(retry)));
    else
        state.setError(result.errorMessage());
}

} // namespace

MotivationOrdersState::MotivationOrdersState(MotivationServices services, QObject* parent)
    : NetworkState(parent), m_services(std::move(services)) {}

// Statuses first, then the orders. loadOrdersStatuses reports its failure itself and returns
// normally, so the orders are requested even when the statuses could not be loaded.
QCoro::Task<void> MotivationOrdersState::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    auto statusing = loadOrdersStatuses();
    co_await std::move(statusing);
    if (!guard.alive())
        co_return;
    auto refreshing = refresh();
    co_await std::move(refreshing);
}

QCoro::Task<void> MotivationOrdersState::loadOrdersStatuses() {
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    begin();
    ListLoadResult<MotivationOrderStatus> result = ListLoadResult<MotivationOrderStatus>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchOrdersStatuses();
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        // The entry for all comes first and is there even if the answer is empty. Repeats are
        // dropped: an answer of B, C, B becomes all, B, C. After a failure the former statuses
        // stay.
        QList<MotivationOrderStatus> statuses{MotivationOrderStatus::all};
        for (MotivationOrderStatus s : result.items.value_or(QList<MotivationOrderStatus>()))
            if (!statuses.contains(s))
                statuses.append(s);
        m_statuses = statuses;
    }
    finish(result, retryOf(this, [](MotivationOrdersState& s) { return s.loadOrdersStatuses(); },
                           "MotivationOrdersState::loadOrdersStatuses"),
           false);
}

// Emptying the list is left to loadOrders, where it goes together with raising the generation.
QCoro::Task<void> MotivationOrdersState::refresh() {
    m_totalOrders = 0;
    m_pagingEnded = false;
    auto loading = loadOrders(true);
    co_await std::move(loading);
}

QCoro::Task<void> MotivationOrdersState::loadOrders(bool clear) {
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    begin();
    // Must come before the page number is worked out, so that a cleared list asks for page 0.
    // Raising the generation shuts out pages still on their way for the former list or filter.
    if (clear) {
        m_orders = QList<MotivationOrder>();
        ++m_generation;
    }
    const quint64 generation = m_generation;
    // Counts the full pages already listed. If a page held 20, 20 orders would ask for page 1 and
    // 40 for page 2.
    const std::int64_t page = m_orders.value().size() / kOrdersPageSize;
    const MotivationOrderStatus selected = m_selectedStatus;
    // The choice of all is sent as no filter, not as a status of its own.
    const std::optional<MotivationOrderStatus> status =
        selected == MotivationOrderStatus::all ? std::nullopt : std::optional<MotivationOrderStatus>(selected);
    ListLoadResult<MotivationOrder> result = ListLoadResult<MotivationOrder>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchOrders(page, kOrdersPageSize, status);
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    // The list may have been cleared during the wait; a page of the former one is then left out,
    // together with its total.
    if (result.isSuccess() && generation == m_generation) {
        const QList<MotivationOrder> items = result.items.value_or(QList<MotivationOrder>());
        m_totalOrders = result.total;
        // An empty page while, say, 40 of 45 are listed would lead to the same page being asked
        // for again, so paging stops until the next refresh.
        if (items.isEmpty() && m_orders.value().size() < result.total)
            m_pagingEnded = true;
        m_orders = m_orders.value() + items;
    }
    // The retry keeps the value of clear: after a failed refresh it starts over at page 0, after a
    // failed next page it asks for that page again.
    finish(result, retryOf(this, [clear](MotivationOrdersState& s) { return s.loadOrders(clear); },
                           "MotivationOrdersState::loadOrders"),
           false);
}

// Choosing the present status again does nothing. A new one has to be stored before refresh
// starts, because loadOrders reads m_selectedStatus for its request.
void MotivationOrdersState::selectStatus(MotivationOrderStatus status) {
    if (status == m_selectedStatus)
        return;
    m_selectedStatus = status;
    spawn(this, refresh(), "MotivationOrdersState::refresh");
}

void MotivationOrdersState::dispose() {
    setLoading(false);
}

MotivationTaskExecutionsState::MotivationTaskExecutionsState(MotivationServices services, QObject* parent)
    : NetworkState(parent), m_services(std::move(services)) {
    // Executions without a task are left out of what is shown but stay in m_taskExecutions, by
    // which the paging counts. If 20 are loaded and 2 have no task, 18 are shown and the next page
    // is still worked out from 20.
    m_shown.setBinding([this] {
        QList<MotivationTaskExecution> out;
        for (const MotivationTaskExecution& e : m_taskExecutions.value())
            if (e.task)
                out.append(e);
        return out;
    });
}

// The statuses are awaited before the list, and a failure to load them does not hold the list
// back.
QCoro::Task<void> MotivationTaskExecutionsState::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    auto statusing = loadStatuses();
    co_await std::move(statusing);
    if (!guard.alive())
        co_return;
    auto refreshing = refresh();
    co_await std::move(refreshing);
}

QCoro::Task<void> MotivationTaskExecutionsState::loadStatuses() {
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    begin();
    auto result = ListLoadResult<MotivationTaskExecutionStatus>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchTaskExecutionsStatuses();
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        QList<MotivationTaskExecutionStatus> statuses{MotivationTaskExecutionStatus::all};
        for (MotivationTaskExecutionStatus s : result.items.value_or(QList<MotivationTaskExecutionStatus>())) {
            // Points of a competition read as awarded points: one chip "Баллы начислены", whose
            // filter asks for both.
            if (s == MotivationTaskExecutionStatus::awardedCompetition)
                s = MotivationTaskExecutionStatus::awarded;
            // Checked after the replacement above, so awarded and awardedCompetition in one answer
            // leave a single entry, whichever came first.
            if (!statuses.contains(s))
                statuses.append(s);
        }
        m_statuses = statuses;
    }
    finish(result, retryOf(this, [](MotivationTaskExecutionsState& s) { return s.loadStatuses(); },
                           "MotivationTaskExecutionsState::loadStatuses"),
           false);
}

QCoro::Task<void> MotivationTaskExecutionsState::refresh() {
    m_total = 0;
    m_pagingEnded = false;
    auto loading = loadTaskExecutions(true);
    co_await std::move(loading);
}

QCoro::Task<void> MotivationTaskExecutionsState::loadTaskExecutions(bool reset) {
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    begin();
    // As in the orders list, the emptying comes before the page number is computed, and the raised
    // generation makes pages already requested outdated.
    if (reset) {
        m_taskExecutions = QList<MotivationTaskExecution>();
        ++m_generation;
    }
    const quint64 generation = m_generation;
    const std::int64_t page = m_taskExecutions.value().size() / kExecutionsPageSize;
    const MotivationTaskExecutionStatus selected = m_selectedStatus;
    QList<MotivationTaskExecutionStatus> filter;
    // For all, the filter stays an empty list.
    if (selected != MotivationTaskExecutionStatus::all)
        filter << selected;
    auto result = ListLoadResult<MotivationTaskExecution>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchTaskExecutions(page, kExecutionsPageSize, filter);
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    // A page of the filter chosen before belongs to no list any more.
    if (result.isSuccess() && generation == m_generation) {
        const QList<MotivationTaskExecution> items = result.items.value_or(QList<MotivationTaskExecution>());
        m_total = result.total;
        // A page that adds nothing while the total says more would be asked for again and again.
        if (items.isEmpty() && m_taskExecutions.value().size() < result.total)
            m_pagingEnded = true;
        // The assignment also brings the shown executions up to date through the binding made in
        // the constructor.
        m_taskExecutions = m_taskExecutions.value() + items;
    }
    finish(result, retryOf(this, [reset](MotivationTaskExecutionsState& s) { return s.loadTaskExecutions(reset); },
                           "MotivationTaskExecutionsState::loadTaskExecutions"),
           false);
}

void MotivationTaskExecutionsState::selectStatus(MotivationTaskExecutionStatus status) {
    if (status == m_selectedStatus)
        return;
    // Stored first, since refresh runs into loadTaskExecutions, which reads the status for its
    // filter.
    m_selectedStatus = status;
    spawn(this, refresh(), "MotivationTaskExecutionsState::refresh");
}

// services is copied into the member and not moved, because the two list states are built from it
// as well. Both are children of this object and are deleted with it.
MotivationProfileState::MotivationProfileState(MotivationServices services, QObject* parent)
    : NetworkState(parent), m_services(services), m_ordersState(new MotivationOrdersState(services, this)),
      m_taskExecutionsState(new MotivationTaskExecutionsState(services, this)) {}

QCoro::Task<void> MotivationProfileState::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    // The stored user gives a badge count at once, or 0 if there is none; updateUser replaces it
    // at the end of refresh.
    const std::optional<ZanthUser> user = m_services.storedUser ? m_services.storedUser() : std::nullopt;
    m_totalBadges = user ? static_cast<int>(user->badges().size()) : 0;
    auto refreshing = refresh();
    co_await std::move(refreshing);
}

// Runs its five steps strictly in turn. A step that fails reports it and the next one still
// starts; what ends the chain early is a dead guard.
QCoro::Task<void> MotivationProfileState::refresh() {
    const auto guard = m_lifetime.guard();
    // Tags the answers of this refresh. If a second refresh starts while the first waits, m_run
    // goes from 1 to 2, and what comes back tagged 1 is no longer current.
    const quint64 run = ++m_run;
    {
        PropertyBatch batch;
        m_profile = std::nullopt;
        m_orders = QList<MotivationOrder>();
        m_taskExecutions = QList<MotivationTaskExecution>();
    }
    auto wallet = loadWalletOf(run);
    co_await std::move(wallet);
    if (!guard.alive())
        co_return;
    auto profile = loadProfile(run);
    co_await std::move(profile);
    if (!guard.alive())
        co_return;
    auto orders = loadOrders(run);
    co_await std::move(orders);
    if (!guard.alive())
        co_return;
    auto executions = loadTaskExecutions(run);
    co_await std::move(executions);
    if (!guard.alive())
        co_return;
    auto user = updateUser(run);
    co_await std::move(user);
}

// Empties the list first because loadTaskExecutions appends to it. It passes the present run, so
// its answer counts as current.
QCoro::Task<void> MotivationProfileState::refreshTaskExecutions() {
    m_taskExecutions = QList<MotivationTaskExecution>();
    auto loading = loadTaskExecutions(m_run);
    co_await std::move(loading);
}

// Fetches the balance alone, leaving the profile and the lists as they are; the product state
// calls it after an order.
QCoro::Task<void> MotivationProfileState::loadWallet() {
    auto loading = loadWalletOf(m_run);
    co_await std::move(loading);
}

QCoro::Task<void> MotivationProfileState::loadWalletOf(quint64 run) {
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    begin();
    LoadResult<MotivationWallet> result = LoadResult<MotivationWallet>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchWallet();
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    // The wallet is one value that gets replaced, not a list that grows, so it is taken from any
    // run. The run decides only whether a failure is still reported.
    if (result.isSuccess() && result.data)
        m_wallet = *result.data;
    else if (current(run))
        postOrSet(*this, result, retryOf(this, [](MotivationProfileState& s) { return s.loadWallet(); },
                                         "MotivationProfileState::loadWallet"));
    setLoading(false);
}

QCoro::Task<void> MotivationProfileState::loadProfile(quint64 run) {
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    begin();
    LoadResult<MotivationProfile> result = LoadResult<MotivationProfile>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchProfile();
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    // An answer from an older refresh is neither stored nor reported. The retry reads m_run when
    // it is carried out, since the number of this call may be outdated by then and its answer
    // would be thrown away.
    if (current(run)) {
        if (result.isSuccess())
            m_profile = result.data;
        else
            postOrSet(*this, result, retryOf(this, [](MotivationProfileState& s) { return s.loadProfile(s.m_run); },
                                             "MotivationProfileState::loadProfile"));
    }
    setLoading(false);
}

QCoro::Task<void> MotivationProfileState::loadOrders(quint64 run) {
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    begin();
    ListLoadResult<MotivationOrder> result = ListLoadResult<MotivationOrder>::failure(noServiceText());
    if (repository) {
        // Page 0 with a page size of 2: the summary holds a couple of orders, while the full list
        // is kept by MotivationOrdersState.
        auto fetching = repository->fetchOrders(0, 2);
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    // The answer is appended, so the check matters: two overlapping refreshes would otherwise both
    // add their two orders and the summary would show four.
    if (current(run)) {
        if (result.isSuccess())
            m_orders = m_orders.value() + result.items.value_or(QList<MotivationOrder>());
        else
            postOrSet(*this, result, retryOf(this, [](MotivationProfileState& s) { return s.loadOrders(s.m_run); },
                                             "MotivationProfileState::loadOrders"));
    }
    setLoading(false);
}

QCoro::Task<void> MotivationProfileState::loadTaskExecutions(quint64 run) {
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    begin();
    ListLoadResult<MotivationTaskExecution> result = ListLoadResult<MotivationTaskExecution>::failure(noServiceText());
    if (repository) {
        // The first two without a status filter, as with the orders.
        auto fetching = repository->fetchTaskExecutions(0, 2);
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    // Here too the list is appended to, and the check keeps an older refresh from adding its two
    // executions to those of the newer one.
    if (current(run)) {
        if (result.isSuccess())
            m_taskExecutions = m_taskExecutions.value() + result.items.value_or(QList<MotivationTaskExecution>());
        else
            postOrSet(*this, result,
                      retryOf(this, [](MotivationProfileState& s) { return s.loadTaskExecutions(s.m_run); },
                              "MotivationProfileState::loadTaskExecutions"));
    }
    setLoading(false);
}

// Does nothing when no loader for the user was supplied. It leaves the loading flag alone, so the
// badge count is brought up to date without a loading sign of its own.
QCoro::Task<void> MotivationProfileState::updateUser(quint64 run) {
    if (!m_services.loadCurrentUser)
        co_return;
    const auto guard = m_lifetime.guard();
    auto loading = m_services.loadCurrentUser();
    const LoadResult<ZanthUser> result = co_await std::move(loading);
    // Checked before the user is stored, so an outdated answer does not replace the stored user
    // either.
    if (!guard.alive() || !current(run))
        co_return;
    if (result.isSuccess() && result.data) {
        // Storing is optional; the badge count is updated with or without it.
        if (m_services.storeUser)
            m_services.storeUser(*result.data);
        m_totalBadges = static_cast<int>(result.data->badges().size());
        co_return;
    }
    postOrSet(*this, result, retryOf(this, [](MotivationProfileState& s) { return s.updateUser(s.m_run); },
                                     "MotivationProfileState::updateUser"));
}

// Works on a copy and assigns it back, so that the property notices the change. The new order goes
// in front and nothing is cut off: two loaded orders become three until the next refresh.
void MotivationProfileState::insertOrder(const MotivationOrder& order) {
    QList<MotivationOrder> list = m_orders;
    list.prepend(order);
    m_orders = list;
}

void MotivationProfileState::dispose() {
    // With the lifetime ended, requests still out stop at their guards and cannot refill the lists
    // emptied below.
    m_lifetime.end();
    PropertyBatch batch;
    setLoading(false);
    m_orders = QList<MotivationOrder>();
    m_taskExecutions = QList<MotivationTaskExecution>();
}

MotivationOrderState::MotivationOrderState(MotivationServices services, std::int64_t orderId,
                                           std::function<MotivationProfileState*()> profile, QObject* parent)
    : NetworkState(parent), m_services(std::move(services)), m_orderId(orderId), m_profile(std::move(profile)),
      m_imageViewState(new MotivationImageViewState(this)) {}

// The pictures belong to the product inside the order, so they are set after the order has
// arrived. Without an order the viewer gets an empty list.
QCoro::Task<void> MotivationOrderState::initialize() {
    const auto guard = m_lifetime.guard();
    auto loading = loadOrder();
    co_await std::move(loading);
    if (!guard.alive())
        co_return;
    const std::optional<MotivationOrder> order = m_order;
    m_imageViewState->initialize(order ? std::optional<QList<StorageFile>>(order->product.images()) : std::nullopt);
}

QCoro::Task<void> MotivationOrderState::loadOrder() {
    const auto guard = m_lifetime.guard();
    setLoading(true);
    if (MotivationProfileState* profile = m_profile ? m_profile() : nullptr) {
        // Looks through the full list first and then the summary's orders. A match is copied and
        // spares the request.
        for (const MotivationOrder& o : profile->ordersState().orders() + profile->orders()) {
            if (o.id == m_orderId) {
                m_order = o;
                // This path returns before finish, so it lowers the flag itself.
                setLoading(false);
                co_return;
            }
        }
    }
    MotivationRepository* repository = m_services.repo();
    LoadResult<MotivationOrder> result = LoadResult<MotivationOrder>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchOrderById(m_orderId);
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    if (result.isSuccess())
        m_order = result.data;
    finish(result, retryOf(this, [](MotivationOrderState& s) { return s.loadOrder(); },
                           "MotivationOrderState::loadOrder"));
}

void MotivationOrderState::dispose() {
    // Ended so that an answer still on its way does not put back the order cleared below.
    m_lifetime.end();
    setLoading(false);
    m_order = std::nullopt;
    m_imageViewState->dispose();
}

} // namespace zanth::motivation
