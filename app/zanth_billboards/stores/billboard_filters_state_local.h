#pragma once

#include "zanth_billboards/models/billboard_filter.h"
#include "zanth_common/stores/base/search_actions.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QProperty>

#include <memory>

namespace zanth::billboards {

// The filter sheet's filters while they are chosen, with the publication period.
class BillboardFiltersStateLocal : public QObject {
    Q_OBJECT
public:
    explicit BillboardFiltersStateLocal(QObject* parent = nullptr);
    ~BillboardFiltersStateLocal() override;

    // From the board's filters; a period among them fills the two dates.
    QCoro::Task<void> initialize(QList<BillboardFilter> filters);
    QCoro::Task<void> dispose();

    IntervalDatePickerStateLocal& interval() { return *m_interval; }
    QList<BillboardFilter> localFilters() const { return m_localFilters.value(); }
    QBindable<QList<BillboardFilter>> bindableLocalFilters() { return &m_localFilters; }
    // Neither date, or both in order.
    bool isValid() const { return m_isValid.value(); }
    QBindable<bool> bindableIsValid() { return &m_isValid; }

    // One period and one offer type at most; an equal filter switches off.
    void addFilterAction(const BillboardFilter& filter);
    void resetFilters();
    // The filters to apply: the chosen period joins them.
    QList<BillboardFilter> result();
    bool holds(FilterKind kind, const QString& value) const;

private:
    std::unique_ptr<IntervalDatePickerStateLocal> m_interval;
    QProperty<QList<BillboardFilter>> m_localFilters;
    QProperty<bool> m_isValid;
    QProperty<int> m_dateRevision{0};
};

// The cities page: the board's cities whose names hold the search term.
class BillboardsFilterCitiesStateLocal : public QObject, public SearchActions {
    Q_OBJECT
public:
    BillboardsFilterCitiesStateLocal(std::function<QList<City>()> cities, QObject* parent = nullptr);
    ~BillboardsFilterCitiesStateLocal() override { disposeSearch(); }

    // Watches the field; every city to begin with.
    void initialize();
    QCoro::Task<void> search() override;
    void dispose() { disposeSearch(); }
    QList<City> filteredCities() const { return m_filtered.value(); }
    QBindable<QList<City>> bindableFilteredCities() { return &m_filtered; }

private:
    std::function<QList<City>()> m_cities;
    QProperty<QList<City>> m_filtered;
};

// The header letter of the row: the first one's first letter in upper case; later ones only
// when their first character differs from the row before (as written, not case-folded).
QString capitalLetterAt(const QList<City>& cities, int index);

} // namespace zanth::billboards

Q_DECLARE_METATYPE(QList<zanth::billboards::BillboardFilter>)
