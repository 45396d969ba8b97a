#pragma once

#include "subordinates_filters_state.h"

#include "zanth_common/models/user/zanth_user.h"

namespace zanth {
class IntervalDatePickerStateLocal;
}

namespace zanth::profile {

// The analytics page's store: the head counts of a date range, the paged list of the employees
// absent in it, and the filters both follow. Nothing loads until the range is valid.
class BossAnalyzeStateLocal : public SubordinatesFiltersState {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    explicit BossAnalyzeStateLocal(OrgStructureRepostitory* repository, QObject* parent = nullptr);
    ~BossAnalyzeStateLocal() override;

    NetworkState& listNetwork() { return *m_listNetwork; }
    NetworkState& statsNetwork() { return *m_statsNetwork; }
    IntervalDatePickerStateLocal& range() { return *m_range; }
    bool isRangeValid() const;

    AbsenceStats stats() const { return m_stats; }
    QBindable<AbsenceStats> bindableStats() { return &m_stats; }
    ListModel<ZanthUser, QString>& subordinates() { return *m_subordinates; }
    std::int64_t totalSubordinates() const { return m_totalSubordinates; }
    QBindable<std::int64_t> bindableTotalSubordinates() { return &m_totalSubordinates; }
    bool isPieChartExpanded() const { return m_isPieChartExpanded; }
    QBindable<bool> bindableIsPieChartExpanded() { return &m_isPieChartExpanded; }

    // Both the list and the statistics load.
    bool isLoading() const { return m_isLoading; }
    QBindable<bool> bindableIsLoading() { return &m_isLoading; }
    // The labelled counts above 0, in order.
    QList<QPair<QString, double>> positiveStats() const;
    bool isCanLoadMore() const { return m_isCanLoadMore; }
    QBindable<bool> bindableIsCanLoadMore() { return &m_isCanLoadMore; }

    QCoro::Task<void> initialize();
    // With a valid range: empties the list and the offered values and starts the three loads.
    void refresh();
    QCoro::Task<void> loadFilters();
    QCoro::Task<void> loadAbsenceStats();
    // The first page with `refresh`, else the page after the loaded rows.
    QCoro::Task<void> loadSubordinates(bool refresh = false);
    bool togglePieChart();
    void reset();
    QCoro::Task<void> dispose();

Q_SIGNALS:
    void statsChanged();
    void totalSubordinatesChanged();
    void isPieChartExpandedChanged();
    void isLoadingChanged();
    void isCanLoadMoreChanged();

private:
    NetworkState* m_listNetwork;
    NetworkState* m_statsNetwork;
    IntervalDatePickerStateLocal* m_range;
    ListModel<ZanthUser, QString>* m_subordinates;
    QProperty<int> m_loadedCount{0};
    // Each load's number: the reply of a load started before the latest of its kind is dropped,
    // so a page landing after a refresh or a new range never mixes into the new list.
    quint64 m_listLoad = 0;
    quint64 m_statsLoad = 0;
    quint64 m_filtersLoad = 0;
    Q_OBJECT_BINDABLE_PROPERTY(BossAnalyzeStateLocal, AbsenceStats, m_stats, &BossAnalyzeStateLocal::statsChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(BossAnalyzeStateLocal, std::int64_t, m_totalSubordinates, 0,
                                         &BossAnalyzeStateLocal::totalSubordinatesChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(BossAnalyzeStateLocal, bool, m_isPieChartExpanded, true,
                                         &BossAnalyzeStateLocal::isPieChartExpandedChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(BossAnalyzeStateLocal, bool, m_isLoading, false,
                                         &BossAnalyzeStateLocal::isLoadingChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(BossAnalyzeStateLocal, bool, m_isCanLoadMore, false,
                                         &BossAnalyzeStateLocal::isCanLoadMoreChanged)
};

} // namespace zanth::profile
