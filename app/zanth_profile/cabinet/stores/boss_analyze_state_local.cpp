/*
 * Drives a date-ranged list and its head counts through three independent loads: statistics, a
 * paged list and the offered filter values. A load takes a lifetime guard and a new number, awaits
 * the repository, and writes its result only if the guard is alive and the number is still the
 * latest. A valid range is the gate for refresh and for the loads themselves. The applied filter
 * set comes from the base class, whose filter actions call back into the list load handed over in
 * initialize().
 */
#include "boss_analyze_state_local.h"

#include "subordinates_state_local.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_profile/cabinet/repository/org_structure_repostitory.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QPointer>

namespace zanth::profile {

BossAnalyzeStateLocal::BossAnalyzeStateLocal(OrgStructureRepostitory* repository, QObject* parent)
    : SubordinatesFiltersState(repository, parent), m_listNetwork(new NetworkState(this)),
      m_statsNetwork(new NetworkState(this)), m_range(new IntervalDatePickerStateLocal(this)),
      m_subordinates(new ListModel<ZanthUser, QString>(&subordinateKey, this)) {
    reserveBindingStorage(this, m_stats, m_totalSubordinates, m_isPieChartExpanded, m_isLoading,
                          m_isCanLoadMore);
    // True only while both loads run. Fetching a further page runs the list load alone, so paging
    // does not raise this flag once the statistics are in.
    m_isLoading.setBinding([this] { return m_listNetwork->isLoading() && m_statsNetwork->isLoading(); });
    m_isCanLoadMore.setBinding([this] { return m_loadedCount.value() < m_totalSubordinates.value(); });
    // A binding cannot track rowCount(), which is a plain method, so the count is mirrored into a
    // QProperty. Without these three connections isCanLoadMore would not be evaluated again when
    // rows come or go.
    const auto count = [this] { m_loadedCount = m_subordinates->rowCount(); };
    connect(m_subordinates, &QAbstractItemModel::rowsInserted, this, count);
    connect(m_subordinates, &QAbstractItemModel::rowsRemoved, this, count);
    connect(m_subordinates, &QAbstractItemModel::modelReset, this, count);
}

BossAnalyzeStateLocal::~BossAnalyzeStateLocal() = default;

bool BossAnalyzeStateLocal::isRangeValid() const {
    return m_range->isValid();
}

QList<QPair<QString, double>> BossAnalyzeStateLocal::positiveStats() const {
    QList<QPair<QString, double>> positive;
    // Counts of 0 are left out; the rest keep the order of asMap().
    for (const auto& entry : m_stats.value().asMap()) {
        if (entry.second > 0)
            positive.append(entry);
    }
    return positive;
}

QCoro::Task<void> BossAnalyzeStateLocal::initialize() {
    // A disposed store can be initialized again. The restart has to come before the loads, as each
    // takes its guard at its start.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    setLoadData([this](bool refresh) { return loadSubordinates(refresh); });
    QPointer<BossAnalyzeStateLocal> self(this);
    // The callback reaches the store through a QPointer, so it does nothing once the store is
    // destroyed.
    auto starting = m_range->initialize(std::nullopt, std::nullopt, [self] {
        if (self)
            self->refresh();
    });
    co_await std::move(starting);
}

void BossAnalyzeStateLocal::refresh() {
    if (!isRangeValid())
        return;
    // The list must be empty before loadSubordinates() runs: called without refresh it derives the
    // page from the row count, and 0 rows give page 0. Only the offered values are cleared here;
    // the applied set stays and goes out with the new requests.
    m_subordinates->setItems({});
    filters().clear();
    spawn(this, loadFilters(), "BossAnalyzeStateLocal::loadFilters");
    spawn(this, loadSubordinates(), "BossAnalyzeStateLocal::loadSubordinates");
    spawn(this, loadAbsenceStats(), "BossAnalyzeStateLocal::loadAbsenceStats");
}

QCoro::Task<void> BossAnalyzeStateLocal::loadAbsenceStats() {
    const auto guard = m_lifetime.guard();
    OrgStructureRepostitory* repo = repository();
    if (!repo || !isRangeValid())
        co_return;
    // With loads 1 and 2 both waiting, the reply of load 1 finds 1 != 2 and leaves without
    // touching the counts or the network state, which by then belong to load 2.
    const quint64 load = ++m_statsLoad;
    m_statsNetwork->clearState();
    m_statsNetwork->setLoading(true);
    auto fetching = repo->fetchAbsenceStats(intervalDateToJson(*m_range), currentFilters());
    const LoadResult<AbsenceStats> result = co_await std::move(fetching);
    // The guard is asked first, so the member is not read after the store's lifetime has ended.
    if (!guard.alive() || load != m_statsLoad)
        co_return;
    // A failure keeps the former counts; a success without data shows empty ones.
    if (result.isSuccess())
        m_stats = result.data.value_or(AbsenceStats());
    QPointer<BossAnalyzeStateLocal> self(this);
    m_statsNetwork->finish(result, [self] {
        if (self)
            spawn(self, self->loadAbsenceStats(), "BossAnalyzeStateLocal::loadAbsenceStats");
    });
}

QCoro::Task<void> BossAnalyzeStateLocal::loadSubordinates(bool refresh) {
    const auto guard = m_lifetime.guard();
    OrgStructureRepostitory* repo = repository();
    if (!repo || !isRangeValid())
        co_return;
    const quint64 load = ++m_listLoad;
    m_listNetwork->clearState();
    m_listNetwork->setLoading(true);
    PageInfo page;
    // Pages count from 0 and the division drops the remainder: 20 rows ask for page 2, the third
    // one, and 25 rows ask for page 2 again because it came only partly filled.
    page.page = refresh ? 0 : m_subordinates->rowCount() / kPageSize;
    page.size = kPageSize;
    auto fetching = repo->fetchAbsenceData(intervalDateToJson(*m_range), currentFilters(), page);
    const ListLoadResult<ZanthUser> result = co_await std::move(fetching);
    if (!guard.alive() || load != m_listLoad)
        co_return;
    if (result.isSuccess()) {
        // A refresh builds on an empty list, so the old rows stay visible until the reply arrives
        // and are then replaced at once. A failed load leaves the list as it was.
        QList<ZanthUser> rows = refresh ? QList<ZanthUser>() : m_subordinates->items();
        const qsizetype before = rows.size();
        rows.append(result.items.value_or(QList<ZanthUser>()));
        m_subordinates->setItems(std::move(rows));
        // A page that adds nothing new (an empty page, or rows the list already holds) ends the
        // paging, so a total above what the server hands out cannot ask for pages forever.
        const bool grew = m_subordinates->rowCount() > before;
        // With 30 rows held, a server total of 40 and an empty page, the total becomes min(40, 30)
        // = 30, and isCanLoadMore turns false. After a refresh that returns no rows it becomes 0.
        m_totalSubordinates = grew ? result.total : std::min<std::int64_t>(result.total, m_subordinates->rowCount());
    }
    QPointer<BossAnalyzeStateLocal> self(this);
    // The retry repeats the same kind of load. For a further page the number is worked out again
    // from the rows held at that time.
    m_listNetwork->finish(result, [self, refresh] {
        if (self)
            spawn(self, self->loadSubordinates(refresh), "BossAnalyzeStateLocal::loadSubordinates");
    });
}

QCoro::Task<void> BossAnalyzeStateLocal::loadFilters() {
    const auto guard = m_lifetime.guard();
    OrgStructureRepostitory* repo = repository();
    if (!repo || !isRangeValid())
        co_return;
    const quint64 load = ++m_filtersLoad;
    filtersNetwork().clearState();
    filtersNetwork().setLoading(true);
    // The offered values depend on the range alone; the applied filters are not sent.
    auto fetching = repo->fetchAbsenceFilters(intervalDateToJson(*m_range));
    const LoadResult<FiltersLists> result = co_await std::move(fetching);
    if (!guard.alive() || load != m_filtersLoad)
        co_return;
    if (result.isSuccess())
        setFilters(result.data.value_or(FiltersLists()));
    QPointer<BossAnalyzeStateLocal> self(this);
    filtersNetwork().finish(result, [self] {
        if (self)
            spawn(self, self->loadFilters(), "BossAnalyzeStateLocal::loadFilters");
    });
}

bool BossAnalyzeStateLocal::togglePieChart() {
    m_isPieChartExpanded = !m_isPieChartExpanded;
    return m_isPieChartExpanded;
}

void BossAnalyzeStateLocal::reset() {
    m_range->reset();
    resetFilters();
    m_subordinates->setItems({});
    m_stats = AbsenceStats();
}

QCoro::Task<void> BossAnalyzeStateLocal::dispose() {
    // Ended before the wait below, so that a reply arriving while the picker stops is dropped by
    // its load's guard check.
    m_lifetime.end();
    auto stopping = m_range->dispose();
    co_await std::move(stopping);
    filters().clear();
    // A load dropped by the guard skips finish(), so the state it set at its start has to be
    // cleared here.
    m_listNetwork->clearState();
    filtersNetwork().clearState();
    reset();
}

} // namespace zanth::profile
