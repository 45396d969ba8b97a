/*
 * Builds up the task list of one campaign category page by page: a load works out the next page
 * from the number of tasks held, fetches it and appends the ids not seen yet. The total and the
 * exhausted flag, both written by a successful load, decide whether more can be asked for. The
 * campaign is not kept here but looked up in the shared campaigns store at each call, so it
 * appears once that store has it.
 */
#include "motivation_task_list_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_motivation/services/motivation_repository.h"
#include "zanth_motivation/stores/motivation_campaigns_state.h"

#include <QSet>

namespace zanth::motivation {

MotivationTaskListState::MotivationTaskListState(MotivationServices services, std::int64_t campaignId, QString category,
                                                 std::function<MotivationCampaignsState*()> campaigns, QObject* parent)
    : NetworkState(parent), m_services(std::move(services)), m_campaignId(campaignId), m_category(std::move(category)),
      m_campaigns(std::move(campaigns)) {}

std::optional<MotivationCampaign> MotivationTaskListState::campaign() const {
    MotivationCampaignsState* campaigns = m_campaigns ? m_campaigns() : nullptr;
    if (!campaigns)
        return std::nullopt;
    for (const MotivationCampaign& c : campaigns->campaigns())
        if (c.id == m_campaignId)
            return c;
    return std::nullopt;
}

bool MotivationTaskListState::canLoadMore() const {
    // With no total known, as before the first successful load, there is assumed to be more.
    if (!m_total)
        return true;
    return !m_exhausted && m_tasks.value().size() < *m_total;
}

QCoro::Task<void> MotivationTaskListState::initialize() {
    const auto guard = m_lifetime.guard();
    // The refresh is spawned and not awaited, so the tasks load beside it and a slow campaigns
    // request does not hold them up.
    if (!campaign())
        if (MotivationCampaignsState* campaigns = m_campaigns ? m_campaigns() : nullptr)
            spawn(campaigns, campaigns->refresh(), "MotivationCampaignsState::refresh");
    auto loading = loadCampaignTasksByCategory();
    co_await std::move(loading);
}

QCoro::Task<void> MotivationTaskListState::loadCampaignTasksByCategory() {
    const auto guard = m_lifetime.guard();
    begin();
    const QList<MotivationTask> held = m_tasks.value();
    // Pages count from 0 and only full ones are skipped: with five a page, 10 held tasks ask for
    // page 2, while 7 ask for page 1 again, and the id check below drops the two already held.
    const std::int64_t page = held.isEmpty() ? 0 : held.size() / kCampaignTasksPageSize;
    MotivationRepository* repository = m_services.repo();
    auto result = ListLoadResult<MotivationTask>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchCampaignTasks(m_campaignId, page, m_category, kCampaignTasksPageSize);
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    const PropertyBatch batch;
    if (result.isSuccess()) {
        m_total = result.total;
        // Read again instead of using the copy from before the wait, so tasks added meanwhile by
        // another load are kept.
        QList<MotivationTask> tasks = m_tasks.value();
        QSet<std::int64_t> ids;
        for (const MotivationTask& t : tasks)
            ids.insert(t.id);
        const qsizetype before = tasks.size();
        for (const MotivationTask& t : result.items.value_or(QList<MotivationTask>()))
            if (!ids.contains(t.id)) {
                ids.insert(t.id);
                tasks.append(t);
            }
        // Worked out anew by each successful load: a later call that does bring a new id opens the
        // paging again, and a failed one leaves the flag as it was.
        m_exhausted = tasks.size() == before;
        m_tasks = tasks;
    }
    finish(result, retryOf(this, [](MotivationTaskListState& s) { return s.loadCampaignTasksByCategory(); },
                           "MotivationTaskListState::loadCampaignTasksByCategory"));
}

QString MotivationTaskListState::toString() const {
    const std::optional<MotivationCampaign> c = campaign();
    return QStringLiteral("tasks: %1,\ncanLoadMore: %2,\ncampaign: %3")
        .arg(m_tasks.value().size())
        .arg(canLoadMore() ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(c ? c->title : QStringLiteral("null"));
}

} // namespace zanth::motivation
