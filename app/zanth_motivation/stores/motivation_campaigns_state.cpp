/*
 * Loads campaigns for two screens' worth of state: a filtered list that grows page by page, and
 * one campaign with a preview of its tasks. Both fetch through the repository taken from
 * m_services, then check a lifetime guard after each repository await before touching members,
 * since dispose may have run meanwhile. The list allows one request at a time and uses a
 * generation counter to discard answers that a refresh has overtaken. The single campaign, once
 * loaded, is copied back into the list so both show the same data.
 */
#include "motivation_campaigns_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_motivation/services/motivation_repository.h"

#include <QSet>

namespace zanth::motivation {

MotivationCampaignsState::MotivationCampaignsState(MotivationServices services, QObject* parent)
    : NetworkState(parent), m_services(std::move(services)) {
    // With 10 campaigns held and a total of 25 this is true; at 25 held it turns false.
    // m_pagingEnded overrides the count when the service stops giving new entries before the total
    // is reached.
    m_canLoadMore.setBinding(
        [this] { return !m_pagingEnded.value() && m_campaigns.value().size() < m_total.value(); });
}

QCoro::Task<void> MotivationCampaignsState::initialize() {
    // A state disposed earlier can be started again. The restart must precede refresh, because
    // loadCampaigns takes its guard from the current lifetime.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    auto refreshing = refresh();
    co_await std::move(refreshing);
}

QCoro::Task<void> MotivationCampaignsState::refresh() {
    // A first page of this filter is on its way to an empty list already: it is this refresh's.
    if (m_requesting && m_requestedPage == 0 && m_requestedFilter == m_filter.value() && m_campaigns.value().isEmpty())
        co_return;
    {
        PropertyBatch batch;
        m_campaigns = QList<MotivationCampaign>();
        m_pagingEnded = false;
        // Marks any request in flight as outdated. If one started at generation 4 and this makes
        // it 5, its answer is dropped and the first page is loaded instead.
        ++m_generation;
    }
    // Returns at once while an older request is running; that request notices the new generation
    // and does the reload itself.
    auto loading = loadCampaigns();
    co_await std::move(loading);
}

QCoro::Task<void> MotivationCampaignsState::loadCampaigns() {
    // The tab's start and the page's creation both refresh: the second waits for nothing and
    // leaves the page to the first.
    if (m_requesting)
        co_return;
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    // Set before the first suspension, so another call arriving while this one waits is turned
    // away by the test above.
    m_requesting = true;
    begin();
    const quint64 generation = m_generation;
    const MotivationCampaignsFilterType filter = m_filter;
    // Integer division: 0 held gives page 0, 20 give page 2. With 23 held, page 2 is asked for
    // again, and the id check below drops the three already there.
    const std::int64_t page = m_campaigns.value().size() / kCampaignsPageSize;
    // Recorded with the filter so that refresh can tell whether the running request is already the
    // one it would make.
    m_requestedPage = page;
    m_requestedFilter = filter;
    // Stands as the outcome when there is no repository, so that case runs through the same finish
    // call as a failed request.
    ListLoadResult<MotivationCampaign> result =
        ListLoadResult<MotivationCampaign>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchCampaigns(filter, page);
        result = co_await std::move(fetching);
    }
    // Members must not be touched past this point once the lifetime has ended. Nothing is left
    // hanging, as dispose has reset m_requesting and the loading flag itself.
    if (!guard.alive())
        co_return;
    // Must be cleared before the generation test, or the nested loadCampaigns would return at once
    // and the list would stay empty.
    m_requesting = false;
    if (generation != m_generation) {
        // A refresh emptied the list meanwhile: this page belongs to the list that was.
        auto again = loadCampaigns();
        co_await std::move(again);
        co_return;
    }
    if (result.isSuccess()) {
        PropertyBatch batch;
        QList<MotivationCampaign> list = m_campaigns;
        QSet<std::int64_t> ids;
        for (const MotivationCampaign& c : list)
            ids.insert(c.id);
        const qsizetype before = list.size();
        for (const MotivationCampaign& c : result.items.value_or(QList<MotivationCampaign>())) {
            // Entries can shift between pages while the user scrolls: one new campaign at the
            // front pushes the last of page 0 onto page 1. A repeated id is skipped and the copy
            // already held stays.
            if (!ids.contains(c.id)) {
                ids.insert(c.id);
                list.append(c);
            }
        }
        m_total = result.total;
        // A page that added nothing although the total promises more, say 10 held of 12, would be
        // requested again and again, since the page number comes from the unchanged size. Ending
        // the paging stops that.
        if (list.size() == before && list.size() < result.total)
            m_pagingEnded = true;
        m_campaigns = list;
    }
    // A failure leaves the list as it was, so the retry works out the same page number and asks
    // for the missing page again.
    finish(result, retryOf(this, [](MotivationCampaignsState& s) { return s.loadCampaigns(); },
                           "MotivationCampaignsState::loadCampaigns"),
           false);
}

void MotivationCampaignsState::selectFilterType(MotivationCampaignsFilterType filter) {
    if (isLoading() || filter == m_filter)
        return;
    // Set before refresh starts, because refresh compares it with the running request and
    // loadCampaigns sends it.
    m_filter = filter;
    spawn(this, refresh(), "MotivationCampaignsState::refresh");
}

// Swaps in a newer copy at the same position; a campaign not in the list is ignored. Stopping at
// the first match is enough because loadCampaigns keeps ids unique. The edit is made on a local
// copy and assigned whole, so the property sees a change.
void MotivationCampaignsState::replaceCampaign(const MotivationCampaign& campaign) {
    QList<MotivationCampaign> list = m_campaigns;
    for (MotivationCampaign& c : list) {
        if (c.id == campaign.id) {
            c = campaign;
            m_campaigns = list;
            return;
        }
    }
}

// Suspended loads return early once the lifetime has ended and skip their own cleanup, so the
// flags are reset here. A leftover m_requesting would block loading after a later initialize.
void MotivationCampaignsState::dispose() {
    m_lifetime.end();
    m_requesting = false;
    setLoading(false);
}

MotivationCampaignState::MotivationCampaignState(MotivationServices services, std::int64_t campaignId,
                                                 std::optional<MotivationTaskExecution> taskExecution,
                                                 std::function<MotivationCampaignsState*()> campaigns,
                                                 std::function<void()> startModule, QObject* parent)
    : NetworkState(parent), m_services(std::move(services)), m_campaignId(campaignId),
      m_taskExecution(std::move(taskExecution)), m_campaigns(std::move(campaigns)),
      m_startModule(std::move(startModule)) {}

// Distinct categories in order of first appearance: tasks of A, B, A give A, B.
QStringList MotivationCampaignState::taskCategories() const {
    QStringList out;
    for (const MotivationTask& t : m_tasks.value())
        if (!out.contains(t.category))
            out << t.category;
    return out;
}

QCoro::Task<void> MotivationCampaignState::initialize() {
    auto refreshing = refresh();
    co_await std::move(refreshing);
}

QCoro::Task<void> MotivationCampaignState::refresh() {
    // Has to come first: fetchTasks appends to m_tasks, so old tasks would otherwise remain in
    // front of the new ones.
    clear();
    if (!m_campaign.value()) {
        // QCoro tasks start running when called, so both requests are under way before the first
        // await and overlap. A campaign already loaded is kept, and then only its tasks are
        // fetched anew.
        auto loading = loadCampaignById(m_campaignId);
        auto fetching = fetchTasks(m_campaignId);
        co_await std::move(loading);
        co_await std::move(fetching);
    } else {
        auto fetching = fetchTasks(m_campaignId);
        co_await std::move(fetching);
    }
}

QCoro::Task<void> MotivationCampaignState::loadCampaignById(std::int64_t id) {
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    setLoading(true);
    LoadResult<MotivationCampaign> result = LoadResult<MotivationCampaign>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchCampaignById(id);
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.data) {
        // Stored before m_startModule runs, so the callback finds the campaign in place. Both
        // callbacks may be empty, and m_campaigns may also return null when there is no list to
        // update.
        m_campaign = *result.data;
        if (m_startModule)
            m_startModule();
        if (MotivationCampaignsState* campaigns = m_campaigns ? m_campaigns() : nullptr)
            campaigns->replaceCampaign(*result.data);
    }
    finish(result, retryOf(this, [id](MotivationCampaignState& s) { return s.loadCampaignById(id); },
                           "MotivationCampaignState::loadCampaignById"),
           false);
}

// Gives an empty list on failure or after dispose, which makes the loop in fetchTasks do nothing.
// A lost connection goes out as an event with a retry, other failures into the error properties.
// The retry runs fetchTasks, since the names alone are of no use without the tasks fetched for
// them.
QCoro::Task<QStringList> MotivationCampaignState::loadTaskStatuses() {
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    ListLoadResult<QString> result = ListLoadResult<QString>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchTasksStatuses();
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return QStringList();
    if (result.isSuccess())
        co_return result.items.value_or(QList<QString>());
    if (result.noConnection) {
        const std::int64_t id = m_campaignId;
        EventBus::instance().post(NoInternetConnectionException::make(
            retryOf(this, [id](MotivationCampaignState& s) { return s.fetchTasks(id); },
                    "MotivationCampaignState::loadTaskStatuses")));
    } else {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
    co_return QStringList();
}

// Asks for page 0 with a limit of 3 for each category, one after another, so four categories mean
// at most 12 tasks requested. Results are appended after each answer and keep the category order;
// a failed category doesn't stop the next.
QCoro::Task<void> MotivationCampaignState::fetchTasks(std::int64_t id) {
    const auto guard = m_lifetime.guard();
    m_isTasksLoading = true;
    auto statusing = loadTaskStatuses();
    const QStringList categories = co_await std::move(statusing);
    if (!guard.alive())
        co_return;
    for (const QString& category : categories) {
        // Looked up afresh in each pass, as the previous one suspended. Leaving by break rather
        // than co_return lets the loading flag be reset below.
        MotivationRepository* repository = m_services.repo();
        if (!repository)
            break;
        auto fetching = repository->fetchCampaignTasks(id, 0, category, 3);
        const ListLoadResult<MotivationTask> result = co_await std::move(fetching);
        if (!guard.alive())
            co_return;
        if (result.isSuccess()) {
            m_tasks = m_tasks.value() + result.items.value_or(QList<MotivationTask>());
        } else if (result.noConnection) {
            EventBus::instance().post(NoInternetConnectionException::make(
                retryOf(this, [id](MotivationCampaignState& s) { return s.fetchTasks(id); },
                        "MotivationCampaignState::fetchTasks")));
        } else {
            setError(result.errorMessage());
            setRequestId(result.requestId.value_or(QString()));
        }
    }
    m_isTasksLoading = false;
}

// Leaves m_campaign alone, which is what lets refresh skip loading it a second time.
void MotivationCampaignState::clear() {
    m_tasks = QList<MotivationTask>();
    clearError();
}

// Ends the lifetime first, then resets both loading flags, because a fetch resuming later returns
// before it reaches its own reset.
void MotivationCampaignState::dispose() {
    m_lifetime.end();
    setLoading(false);
    m_isTasksLoading = false;
}

} // namespace zanth::motivation
