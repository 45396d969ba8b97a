#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_ideas/models/idea_filter.h"
#include "zanth_ideas/stores/your_ideas_lists_states.h"

#include <QCoroTask>
#include <QProperty>

#include <optional>

namespace zanth::ideas {

class YourIdeasFilteredState;

// The filter sheet's own store: the fields the service offers, the period and the values chosen,
// and the custom filter they make.
class YourIdeasFilterLocalState : public NetworkState {
    Q_OBJECT
public:
    YourIdeasFilterLocalState(RepositoryLookup repository, YourIdeasFilteredState& list, QObject* parent = nullptr);
    ~YourIdeasFilterLocalState() override;

    std::optional<YourIdeasDateRangeType> rangeType() const { return m_rangeType; }
    QBindable<std::optional<YourIdeasDateRangeType>> bindableRangeType() { return &m_rangeType; }
    QList<YourIdeaFilterField> fields() const { return m_fields; }
    QBindable<QList<YourIdeaFilterField>> bindableFields() { return &m_fields; }
    FilterFieldChoices selectedValues() const { return m_selected; }
    QBindable<FilterFieldChoices> bindableSelectedValues() { return &m_selected; }
    bool isValidated() const { return m_isValidated; }
    QBindable<bool> bindableIsValidated() { return &m_isValidated; }
    // None until something is chosen.
    std::optional<YourIdeaFilter> filter() const;
    bool isSelected(const YourIdeaFilterField& field, const YourIdeaFilterFieldItem& item) const;

    // The fields from the list's cache, or from the service the first time; then the list's choice.
    QCoro::Task<void> initialize();
    QCoro::Task<void> refresh();
    void initializeSelectedValues();
    void setDateRangeType(YourIdeasDateRangeType type);
    void selectItemForField(const YourIdeaFilterField& field, const YourIdeaFilterFieldItem& item);
    void dispose();

private:
    QCoro::Task<void> loadFilters();
    void resetChoice();

    RepositoryLookup m_repository;
    YourIdeasFilteredState& m_list;
    Lifetime m_lifetime;
    QProperty<std::optional<YourIdeasDateRangeType>> m_rangeType;
    QProperty<QList<YourIdeaFilterField>> m_fields;
    QProperty<FilterFieldChoices> m_selected;
    QProperty<bool> m_isValidated;
};

} // namespace zanth::ideas
