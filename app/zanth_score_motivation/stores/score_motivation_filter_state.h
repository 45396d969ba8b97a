/*
 * Holds a filter selection in progress as a bindable list beside the separate lists of options to
 * choose from, with a date interval in a state object of its own. Getters hand out the lists by
 * value, while the interval goes out by reference so that its user works on the same object.
 * Loading is done by coroutines, which reach the repository through a lookup function instead of a
 * kept pointer.
 */
#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_score_motivation/models/score_motivation_filter.h"
#include "zanth_score_motivation/models/score_motivation_models.h"

#include <QCoroTask>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::score {

class ScoreMotivationRepository;

// The filters popup's working selection: what the service offers, the quarters of the chosen year
// and the months of the chosen quarters, and a period kept apart from year, quarter and month.
class ScoreMotivationFilterState : public NetworkState {
    Q_OBJECT
public:
    using RepositoryLookup = std::function<ScoreMotivationRepository*()>;
    explicit ScoreMotivationFilterState(RepositoryLookup repository, QObject* parent = nullptr);

    IntervalDatePickerStateLocal& intervalState() { return m_interval; }
    ScoreFilters productCategories() const { return m_categories; }
    ScoreFilters productYears() const { return m_years; }
    ScoreFilters productQuarters() const { return m_quarters; }
    ScoreFilters productMonths() const { return m_months; }
    ScoreFilters positionType() const { return m_positions; }
    std::optional<PossibleDates> possibleDates() const { return m_possibleDates; }
    ScoreFilters localFilters() const { return m_localFilters; }
    QBindable<ScoreFilters> bindableLocalFilters() { return &m_localFilters; }
    // Any change the page shows.
    QBindable<int> bindableRevision() { return &m_revision; }

    std::optional<QDateTime> fromValue() const;
    std::optional<QDateTime> toValue() const;
    bool isValid() const;

    // Takes the filters by value, so the coroutine frame holds its own copy across suspensions
    // whatever the caller does with theirs.
    QCoro::Task<void> initialize(ScoreFilters appliedFilters);
    QCoro::Task<void> fetchFilters();
    void addFilterAction(const ScoreMotivationFilter& filter);
    void resetInterval();
    void resetFilterList();
    void resetFilters();
    void applyFilters();
    void resetYearsData(const ScoreMotivationFilter& year);
    void resetQuarter(const ScoreMotivationFilter& year);
    void dispose();

Q_SIGNALS:
    void localFiltersChanged();

private:
    // A QProperty notifies only when the new value differs from the old one, so stepping a counter
    // reaches whatever is bound to it, although the option lists themselves are plain fields.
    void changed() { m_options = m_options.value() + 1; }
    void toggle(const ScoreMotivationFilter& filter);
    void removeKind(ScoreMotivationFilter::Kind kind);

    // Being a function, it can give a different repository, or none, from one call to the next.
    RepositoryLookup m_repository;
    IntervalDatePickerStateLocal m_interval;
    Lifetime m_lifetime;
    ScoreFilters m_categories;
    ScoreFilters m_years;
    ScoreFilters m_quarters;
    ScoreFilters m_months;
    ScoreFilters m_positions;
    std::optional<PossibleDates> m_possibleDates;
    Q_OBJECT_BINDABLE_PROPERTY(ScoreMotivationFilterState, ScoreFilters, m_localFilters,
                               &ScoreMotivationFilterState::localFiltersChanged)
    QProperty<int> m_options;
    QProperty<int> m_revision;
    int m_changes = 0;
};

} // namespace zanth::score
