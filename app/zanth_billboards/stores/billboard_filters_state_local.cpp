/*
 * Keeps the choices of the filter sheet and the searchable list of cities apart from the board
 * until they are applied. Chosen filters sit in one list, while the period lives in two date
 * inputs and joins that list only when result() is called. Those inputs exist only after
 * initialize(), so validity and result() both allow for their absence. City search rebuilds its
 * list from the supplier each time and never narrows the previous result.
 */
#include "billboard_filters_state_local.h"

#include "zanth_common/ui/components/date_input_state_local.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/dates.h"

namespace zanth::billboards {

BillboardFiltersStateLocal::BillboardFiltersStateLocal(QObject* parent)
    : QObject(parent), m_interval(std::make_unique<IntervalDatePickerStateLocal>()) {
    QBindable<bool> intervalValid = m_interval->bindableIsValid();
    m_isValid.setBinding([this, intervalValid] {
        // Read only to make the binding depend on it. The input pointers below are plain values
        // whose appearance notifies nothing, so the counter is raised to run this again.
        m_dateRevision.value();
        // The two inputs exist once the interval is initialised.
        DateInputStateLocal* fromInput = m_interval->fromState();
        DateInputStateLocal* toInput = m_interval->toState();
        if (!fromInput || !toInput)
            return true;
        const bool from = fromInput->bindableValue().value().has_value();
        const bool to = toInput->bindableValue().value().has_value();
        if (!from && !to)
            return true;
        // One date alone is invalid; past this line both are set and the interval judges them.
        if (from != to)
            return false;
        return intervalValid.value();
    });
}

BillboardFiltersStateLocal::~BillboardFiltersStateLocal() = default;

QCoro::Task<void> BillboardFiltersStateLocal::initialize(QList<BillboardFilter> filters) {
    if (!filters.isEmpty())
        m_localFilters = filters;
    OptionalDateTime from, to;
    for (const BillboardFilter& f : filters) {
        if (f.kind != FilterKind::byDate)
            continue;
        if (f.value)
            from = dates::str2DateTimeLocalNullable(*f.value);
        if (f.valueTo)
            to = dates::str2DateTimeLocalNullable(*f.valueTo);
        // Only the first period counts; a bound it lacks leaves that date empty.
        break;
    }
    auto starting = m_interval->initialize(from, to);
    co_await std::move(starting);
    // Raised after the await, once the inputs exist, so the binding can attach to their values.
    m_dateRevision = m_dateRevision.value() + 1;
}

QCoro::Task<void> BillboardFiltersStateLocal::dispose() {
    m_localFilters = QList<BillboardFilter>();
    auto ending = m_interval->dispose();
    co_await std::move(ending);
}

void BillboardFiltersStateLocal::addFilterAction(const BillboardFilter& filter) {
    QList<BillboardFilter> filters = m_localFilters.value();
    // Dropping the same kind first means the search below finds nothing and the filter is
    // appended. An equal period or type thus replaces itself, and calling result() twice keeps the
    // period. Other kinds toggle: adding A to A, B leaves B.
    if (filter.kind == FilterKind::byDate || filter.kind == FilterKind::byType)
        filters.removeIf([&](const BillboardFilter& f) { return f.kind == filter.kind; });
    const qsizetype at = filters.indexOf(filter);
    if (at >= 0)
        filters.removeAt(at);
    else
        filters.append(filter);
    m_localFilters = filters;
}

void BillboardFiltersStateLocal::resetFilters() {
    m_localFilters = QList<BillboardFilter>();
    m_interval->reset();
    m_dateRevision = m_dateRevision.value() + 1;
}

QList<BillboardFilter> BillboardFiltersStateLocal::result() {
    if (!m_interval->fromState() || !m_interval->toState())
        return m_localFilters.value();
    const OptionalDateTime from = m_interval->fromState()->value();
    const OptionalDateTime to = m_interval->toState()->value();
    // The period needs both dates in order. Its end is passed as a calendar date in local time.
    if (from && to && m_interval->isValid())
        addFilterAction(BillboardFilter::byDate(*from, to->toLocalTime().date()));
    return m_localFilters.value();
}

bool BillboardFiltersStateLocal::holds(FilterKind kind, const QString& value) const {
    // A filter that carries no value matches no string, since an empty optional never equals one.
    for (const BillboardFilter& f : m_localFilters.value())
        if (f.kind == kind && f.value == value)
            return true;
    return false;
}

BillboardsFilterCitiesStateLocal::BillboardsFilterCitiesStateLocal(std::function<QList<City>()> cities, QObject* parent)
    : QObject(parent), m_cities(std::move(cities)) {}

void BillboardsFilterCitiesStateLocal::initialize() {
    spawn(this, initializeSearch(), "BillboardsFilterCitiesStateLocal::initializeSearch");
    m_filtered = m_cities ? m_cities() : QList<City>();
}

QCoro::Task<void> BillboardsFilterCitiesStateLocal::search() {
    auto base = SearchActions::search();
    co_await std::move(base);
    const QString searched = term();
    QList<City> found;
    // A city without a name is never found by a search, although initialize() lists it.
    for (const City& city : m_cities ? m_cities() : QList<City>())
        if (city.cityName && city.cityName->toLower().contains(searched))
            found << city;
    m_filtered = found;
}

QString capitalLetterAt(const QList<City>& cities, int index) {
    if (index < 0 || index >= cities.size())
        return QString();
    const QString name = cities[index].cityName.value_or(QString());
    if (name.isEmpty())
        return QString();
    // Rows have to be grouped by first letter: Anapa, Arkhangelsk, Bratsk give A, nothing, B, but
    // an A after the B would get its letter again. A nameless row before does not suppress the
    // letter.
    if (index > 0) {
        const QString previous = cities[index - 1].cityName.value_or(QString());
        if (!previous.isEmpty() && previous.at(0) == name.at(0))
            return QString();
    }
    return name.left(1).toUpper();
}

} // namespace zanth::billboards
