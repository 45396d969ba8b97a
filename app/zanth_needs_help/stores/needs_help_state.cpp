/*
 * Holds the fetched help requests and splits them by archive day when asked. A fetch looks up the
 * repository, waits for its list and, if the lifetime guard is still alive, stores items and total
 * together before finish() gets the outcome. The achieved and actual lists are not stored: both
 * are filtered from m_items through isAchieved, so on a given day an item falls into exactly one
 * of them. GoodDeedsAchievePageStateLocal owns a separate state and passes initialize() and
 * dispose() on to it.
 */
#include "needs_help_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_needs_help/repository/needs_help_repository.h"

#include <QPointer>

#include <boost/json/serialize.hpp>

namespace zanth::needs_help {

namespace {

QString listText(const QList<CmsNeedsHelpInfo>& items) {
    QStringList parts;
    for (const CmsNeedsHelpInfo& item : items)
        parts << item.toString();
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

NeedsHelpState::NeedsHelpState(NeedsHelpRepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {}

NeedsHelpState::~NeedsHelpState() { m_lifetime.end(); }

// The day counts, not the hour, and it is taken in local time. At UTC+3 an archive time of 22:30
// UTC on 9 May falls on 10 May, so the item is not achieved on the 10th but is on the 11th. An
// item without an archive date is never achieved.
bool NeedsHelpState::isAchieved(const CmsNeedsHelpInfo& item, const QDate& today) {
    return item.inArchiveDate && item.inArchiveDate->toLocalTime().date() < today;
}

QList<CmsNeedsHelpInfo> NeedsHelpState::achievedItems() const {
    // Read once before the loop, so that midnight passing meanwhile cannot judge the items by two
    // different days.
    const QDate today = clock::now().date();
    QList<CmsNeedsHelpInfo> achieved;
    for (const CmsNeedsHelpInfo& item : m_items.value())
        if (isAchieved(item, today))
            achieved.push_back(item);
    return achieved;
}

QList<CmsNeedsHelpInfo> NeedsHelpState::actualItems() const {
    const QDate today = clock::now().date();
    QList<CmsNeedsHelpInfo> actual;
    for (const CmsNeedsHelpInfo& item : m_items.value())
        if (!isAchieved(item, today))
            actual.push_back(item);
    return actual;
}

QCoro::Task<void> NeedsHelpState::initialize() {
    auto fetching = fetchNeedsHelpInfos();
    co_await std::move(fetching);
}

QCoro::Task<void> NeedsHelpState::fetchNeedsHelpInfos() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    begin();
    // Looked up anew for each fetch and not kept, since the session may have no repository by
    // then. An empty function and a null result both lead to the failure below, which takes the
    // same path through finish().
    NeedsHelpRepository* repository = m_repository ? m_repository() : nullptr;
    ListLoadResult<CmsNeedsHelpInfo> result;
    if (repository) {
        auto loading = repository->loadNeedsHelpList();
        result = co_await std::move(loading);
    } else {
        result = ListLoadResult<CmsNeedsHelpInfo>::failure(QStringLiteral("Не удалось загрузить данные"));
    }
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    if (result.isSuccess()) {
        m_items = result.items.value_or(QList<CmsNeedsHelpInfo>());
        m_totalCount = result.total;
    }
    QPointer<NeedsHelpState> self(this);
    finish(result, [self] {
        if (self)
            spawn(self.data(), self->fetchNeedsHelpInfos(), "NeedsHelpState::fetchNeedsHelpInfos");
    }, false);
}

QCoro::Task<void> NeedsHelpState::refresh() {
    // Emptied before the fetch, so a failed refresh leaves no items, whereas a failed fetch alone
    // keeps the former ones.
    m_items = QList<CmsNeedsHelpInfo>();
    auto fetching = fetchNeedsHelpInfos();
    co_await std::move(fetching);
}

void NeedsHelpState::dispose() {
    // A fetch still waiting now finds its guard dead and returns before finish(), so the loading
    // state has to be cleared here.
    m_lifetime.end();
    PropertyBatch batch;
    m_items = QList<CmsNeedsHelpInfo>();
    setLoading(false);
}

QString NeedsHelpState::toString() const {
    const auto total = m_totalCount.value();
    return QStringLiteral("items: ") + listText(m_items.value()) + QStringLiteral("\ntotalCount: ") +
           (total ? QString::number(*total) : QStringLiteral("null")) + QStringLiteral("\nachievedItems: ") +
           listText(achievedItems()) + QStringLiteral("\nactualItems: ") + listText(actualItems());
}

GoodDeedsAchievePageStateLocal::GoodDeedsAchievePageStateLocal(NeedsHelpRepositoryLookup repository)
    : m_state(std::make_unique<NeedsHelpState>(std::move(repository))) {}

void GoodDeedsAchievePageStateLocal::initialize() {
    spawn(m_state.get(), m_state->initialize(), "GoodDeedsAchievePageStateLocal::initialize");
}

void GoodDeedsAchievePageStateLocal::dispose() { m_state->dispose(); }

} // namespace zanth::needs_help
