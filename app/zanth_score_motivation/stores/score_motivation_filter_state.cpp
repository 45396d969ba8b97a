/*
 * Holds the filter selection while it is edited, the options offered for it and the date interval.
 * fetchFilters() loads categories, years and positions; the quarters offered then follow from the
 * chosen year, and the months from the chosen quarters. Choosing a year, quarter or month clears
 * the date interval, while resetFilterList(), handed to the interval as its callback, drops all
 * but the categories. initialize() has to bring back an applied selection after steps that clear
 * parts of it.
 */
#include "score_motivation_filter_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/ui/components/date_input_state_local.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_score_motivation/services/score_motivation_repository.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QPointer>

#include <algorithm>

namespace zanth::score {

namespace {

using Kind = ScoreMotivationFilter::Kind;

// The option lists for categories, years and positions are not cleared before a new fetch, so this
// check keeps a repeated load from doubling them.
void addUnique(ScoreFilters& set, const ScoreMotivationFilter& filter) {
    if (!set.contains(filter))
        set << filter;
}

} // namespace

ScoreMotivationFilterState::ScoreMotivationFilterState(RepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {
    reserveBindingStorage(this, m_localFilters);
    // The values are read only to make the binding depend on them; the rising counter makes each
    // evaluation a visible change.
    m_revision.setBinding([this] {
        (void)m_localFilters.value();
        (void)m_options.value();
        (void)bindableIsLoading().value();
        (void)m_interval.bindableIsValid().value();
        return ++m_changes;
    });
}

// A missing input state counts the same as an input without a date.
std::optional<QDateTime> ScoreMotivationFilterState::fromValue() const {
    return m_interval.fromState() ? m_interval.fromState()->value() : std::nullopt;
}

std::optional<QDateTime> ScoreMotivationFilterState::toValue() const {
    return m_interval.toState() ? m_interval.toState()->value() : std::nullopt;
}

// Either a complete interval or at least one selected filter is enough; a single date without the
// other is not.
bool ScoreMotivationFilterState::isValid() const {
    return (fromValue() && toValue()) || !m_localFilters.value().isEmpty();
}

// Runs in a fixed order: the interval gets its dates first, then the options are loaded, and only
// then can the quarters and months of an applied year be worked out. The lifetime is tested after
// both waits.
QCoro::Task<void> ScoreMotivationFilterState::initialize(ScoreFilters appliedFilters) {
    const auto guard = m_lifetime.guard();
    if (!appliedFilters.isEmpty())
        m_localFilters = appliedFilters;
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    // Both ends are parsed before the first wait, while the pointer into the selection still
    // holds.
    if (const ScoreMotivationFilter* period = firstOf(m_localFilters.value(), Kind::date)) {
        from = dates::parseIso8601(period->from);
        to = dates::parseIso8601(period->to);
    }
    QPointer<ScoreMotivationFilterState> self(this);
    auto starting = m_interval.initialize(from, to, [self] {
        if (self)
            self->resetFilterList();
    });
    co_await std::move(starting);
    if (!guard.alive())
        co_return;
    auto loading = fetchFilters();
    co_await std::move(loading);
    if (!guard.alive())
        co_return;
    if (const ScoreMotivationFilter* year = firstOf(m_localFilters.value(), Kind::year)) {
        // A copy is needed: resetYearsData() replaces m_localFilters, and the pointer from
        // firstOf() leads into that list.
        const ScoreMotivationFilter chosen = *year;
        resetYearsData(chosen);
        // resetYearsData() has just removed the chosen quarters and months. They must be back
        // before resetQuarter(), which reads the chosen quarters to find the months to offer.
        if (!appliedFilters.isEmpty())
            m_localFilters = appliedFilters;
        resetQuarter(chosen);
    }
    if (!appliedFilters.isEmpty())
        m_localFilters = appliedFilters;
    changed();
}

QCoro::Task<void> ScoreMotivationFilterState::fetchFilters() {
    // A call during a running load returns at once and does not wait for that load.
    if (isLoading())
        co_return;
    ScoreMotivationRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    setError(QString());
    auto loading = repository->fetchFilters();
    const LoadResult<ScoreMotivationFilters> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.data) {
        for (const ProductGroup& group : result.data->productGroups)
            addUnique(m_categories, ScoreMotivationFilter::byCategory(group.id, group.name.value_or(QString())));
        // Kept whole, so that later choices of year and quarter find their options without another
        // request.
        m_possibleDates = result.data->possibleDates;
        qint64 index = 0;
        // The id of a year is its place in the answer and its name is the year itself: 2023 and
        // 2024 get the ids 0 and 1. Lookups in m_possibleDates therefore go by name.
        for (const PossibleYear& year : result.data->possibleDates.years)
            addUnique(m_years, ScoreMotivationFilter::byYear(index++, year.year));
        for (const UserPosition& position : result.data->positions.value_or(QList<UserPosition>()))
            addUnique(m_positions,
                      ScoreMotivationFilter::byPositionType(position.id, position.positionName.value_or(QString()),
                                                            position.extId.value_or(QString()), position.motivationType));
    } else if (!result.isSuccess() && result.noConnection) {
        // The retry may come after the store has been deleted; the QPointer is null then and
        // nothing is started.
        QPointer<ScoreMotivationFilterState> self(this);
        EventBus::instance().post(NoInternetConnectionException::make(self, [self] {
            if (self)
                spawn(self.data(), [self] { return self->fetchFilters(); }, "ScoreMotivationFilterState::fetchFilters");
        }));
    } else if (!result.isSuccess()) {
        setError(result.errorMessage());
    }
    setLoading(false);
    changed();
}

// Selects an absent filter and removes a present one. The work is done on a copy, so observers see
// one assignment and no state in between.
void ScoreMotivationFilterState::toggle(const ScoreMotivationFilter& filter) {
    ScoreFilters filters = m_localFilters.value();
    if (const qsizetype at = filters.indexOf(filter); at >= 0)
        filters.removeAt(at);
    else
        filters << filter;
    m_localFilters = filters;
}

void ScoreMotivationFilterState::removeKind(Kind kind) {
    ScoreFilters filters = m_localFilters.value();
    filters.removeIf([kind](const ScoreMotivationFilter& f) { return f.kind == kind; });
    m_localFilters = filters;
}

void ScoreMotivationFilterState::addFilterAction(const ScoreMotivationFilter& filter) {
    switch (filter.kind) {
    case Kind::positionType:
    case Kind::category:
        toggle(filter);
        break;
    // A selection holds at most one period, so the old one goes before the new one is added.
    case Kind::date: {
        removeKind(Kind::date);
        ScoreFilters filters = m_localFilters.value();
        filters << filter;
        m_localFilters = filters;
        break;
    }
    // Years exclude each other, unlike quarters and months, which are toggled one by one.
    case Kind::year: {
        resetInterval();
        removeKind(Kind::year);
        ScoreFilters filters = m_localFilters.value();
        filters << filter;
        m_localFilters = filters;
        // The year was added just above, so firstOf() finds it. The reference leads into list data
        // shared with the local copy, which must therefore live until resetYearsData() returns.
        resetYearsData(*firstOf(m_localFilters.value(), Kind::year));
        break;
    }
    case Kind::quarter:
        resetInterval();
        toggle(filter);
        // The months offered depend on the set of chosen quarters, so they are rebuilt after the
        // toggle; without a chosen year there is nothing to look them up in.
        if (const ScoreMotivationFilter* year = firstOf(m_localFilters.value(), Kind::year)) {
            const ScoreMotivationFilter chosen = *year;
            resetQuarter(chosen);
        }
        break;
    case Kind::month:
        resetInterval();
        toggle(filter);
        break;
    }
    changed();
}

// Quarters and months belong to one year, so both the options and the selected ones are dropped
// before the new year's quarters are filled in. A year not found in m_possibleDates leaves both
// option lists empty. Months stay empty until a quarter is chosen.
void ScoreMotivationFilterState::resetYearsData(const ScoreMotivationFilter& year) {
    m_quarters.clear();
    m_months.clear();
    ScoreFilters filters = m_localFilters.value();
    filters.removeIf([](const ScoreMotivationFilter& f) { return f.kind == Kind::quarter || f.kind == Kind::month; });
    m_localFilters = filters;
    if (m_possibleDates) {
        if (const PossibleYear* found = m_possibleDates->year(year.name)) {
            for (const PossibleQuarter& quarter : found->quarters)
                addUnique(m_quarters, ScoreMotivationFilter::byQuarter(quarter.quarter));
        }
    }
    changed();
}

// Offers the months of all chosen quarters together: with quarters 1 and 2 selected, those listed
// under either appear, in the order in which the quarters were chosen. Only the options change
// here, not the selection.
void ScoreMotivationFilterState::resetQuarter(const ScoreMotivationFilter& year) {
    m_months.clear();
    if (m_possibleDates) {
        if (const PossibleYear* found = m_possibleDates->year(year.name)) {
            for (const ScoreMotivationFilter& chosen : m_localFilters.value()) {
                if (chosen.kind != Kind::quarter)
                    continue;
                for (const PossibleQuarter& quarter : found->quarters) {
                    if (quarter.quarter != chosen.id)
                        continue;
                    for (const PossibleMonth& month : quarter.months)
                        addUnique(m_months, ScoreMotivationFilter::byMonth(month.month));
                }
            }
        }
    }
    changed();
}

// Clears the inputs as well as the date filter made from them, so that the two do not drift apart.
void ScoreMotivationFilterState::resetInterval() {
    if (m_interval.fromState())
        m_interval.fromState()->reset();
    if (m_interval.toState())
        m_interval.toState()->reset();
    removeKind(Kind::date);
}

// Removes positions too, not only the year, quarter and month; the categories alone are kept.
void ScoreMotivationFilterState::resetFilterList() {
    ScoreFilters filters = m_localFilters.value();
    filters.removeIf([](const ScoreMotivationFilter& f) { return f.kind != Kind::category; });
    m_localFilters = filters;
    changed();
}

// Clears the whole selection, categories included, but keeps the loaded options, so no new fetch
// is needed.
void ScoreMotivationFilterState::resetFilters() {
    m_localFilters = ScoreFilters();
    if (m_interval.fromState())
        m_interval.fromState()->reset();
    if (m_interval.toState())
        m_interval.toState()->reset();
    changed();
}

// Turns the entered interval into a single date filter. An incomplete or invalid interval is left
// alone without an error, and the current selection stays.
void ScoreMotivationFilterState::applyFilters() {
    const std::optional<QDateTime> start = fromValue();
    if (!start || !m_interval.isValid() || !m_interval.toState())
        return;
    // The end comes from endDayValue() and not from toValue(), which only tells whether a date was
    // entered.
    const std::optional<QDateTime> endDay = m_interval.toState()->endDayValue();
    if (!endDay)
        return;
    const QDateTime end = *endDay;
    const QString name =
        start->toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") + end.toString(QStringLiteral("dd.MM.yyyy"));
    const QString format = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
    // Each end is passed both as text and as a QDateTime: initialize() parses the text to refill
    // the inputs, and historyBody() builds the request from the QDateTime.
    addFilterAction(ScoreMotivationFilter::byDate(name, ExtDateTime::normalizeToIso8061Time(*start).toString(format),
                                                  ExtDateTime::normalizeToIso8061Time(end).toString(format), *start, end));
}

// The lifetime ends first, so a pending initialize() or fetchFilters() returns at its next guard
// and does not bring the cleared selection back.
void ScoreMotivationFilterState::dispose() {
    m_lifetime.end();
    m_localFilters = ScoreFilters();
}

} // namespace zanth::score
