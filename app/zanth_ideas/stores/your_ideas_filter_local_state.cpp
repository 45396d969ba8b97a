/*
 * Holds a draft of the custom filter, apart from the list it will be applied to. Opening takes the
 * available fields from the list's cache or the repository, then copies the list's current choice
 * into m_selected and m_rangeType. Taps toggle those two properties, m_isValidated follows them by
 * binding, and filter() turns them into a value for the caller. Nothing here changes the list's
 * filter; the fields cache is the one thing written back. The list is held by reference and must
 * outlive this store.
 */
#include "your_ideas_filter_local_state.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/your_ideas_filtered_state.h"

#include <QPointer>

namespace zanth::ideas {

YourIdeasFilterLocalState::YourIdeasFilterLocalState(RepositoryLookup repository, YourIdeasFilteredState& list,
                                                     QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)), m_list(list) {
    m_isValidated.setBinding([this] {
        // Entries have to be looked into, because switching off a field's last item leaves the
        // field in m_selected with an empty list. A period alone is enough to make the filter
        // valid.
        for (const auto& entry : m_selected.value())
            if (!entry.second.isEmpty())
                return true;
        return m_rangeType.value().has_value();
    });
}

YourIdeasFilterLocalState::~YourIdeasFilterLocalState() { m_lifetime.end(); }

std::optional<YourIdeaFilter> YourIdeasFilterLocalState::filter() const {
    if (!m_isValidated.value())
        return std::nullopt;
    YourIdeaFilter f;
    f.isCustom = true;
    f.fields = m_selected.value();
    f.dateRange = m_rangeType.value();
    return f;
}

bool YourIdeasFilterLocalState::isSelected(const YourIdeaFilterField& field, const YourIdeaFilterFieldItem& item) const {
    for (const auto& entry : m_selected.value())
        if (entry.first == field)
            return entry.second.contains(item);
    return false;
}

QCoro::Task<void> YourIdeasFilterLocalState::initialize() {
    const auto guard = m_lifetime.guard();
    const QList<YourIdeaFilterField> cached = m_list.filterFieldsCache();
    if (!cached.isEmpty()) {
        m_fields = cached;
    } else {
        auto loading = loadFilters();
        co_await std::move(loading);
        // The wait may outlast the store or its dispose(), and the next step reads m_list and
        // writes members.
        if (!guard.alive())
            co_return;
    }
    // Runs after a failed load too, so the list's choice is in place when a retry later brings the
    // fields.
    initializeSelectedValues();
}

QCoro::Task<void> YourIdeasFilterLocalState::refresh() {
    const auto guard = m_lifetime.guard();
    // Must come first for two reasons: it clears the loading flag, on which loadFilters() would
    // return at once, and it empties m_selected, since putting the choice back toggles items.
    resetChoice();
    auto loading = loadFilters();
    co_await std::move(loading);
    if (guard.alive())
        initializeSelectedValues();
}

QCoro::Task<void> YourIdeasFilterLocalState::loadFilters() {
    if (isLoading())
        co_return;
    const auto guard = m_lifetime.guard();
    clearError();
    setLoading(true);
    IdeasRepository* repository = m_repository ? m_repository() : nullptr;
    LoadResult<QList<YourIdeaFilterField>> result;
    if (repository) {
        auto fetching = repository->fetchFilters();
        result = co_await std::move(fetching);
    } else {
        result = LoadResult<QList<YourIdeaFilterField>>::failure(QStringLiteral("Не загрузить допустимые фильтры"));
    }
    if (!guard.alive())
        co_return;
    // An empty reply is not cached, so the next initialize() asks the service again.
    if (result.isSuccess() && result.data && !result.data->isEmpty()) {
        m_fields = *result.data;
        m_list.setFilterFieldsCache(*result.data);
    }
    QPointer<YourIdeasFilterLocalState> self(this);
    finish(result, [self] {
        if (self)
            spawn(self, self->loadFilters(), "YourIdeasFilterLocalState::retry");
    });
}

// Expects m_selected to be empty: items go through selectItemForField(), which would remove one
// that is already chosen. The period is simply overwritten.
void YourIdeasFilterLocalState::initializeSelectedValues() {
    const YourIdeaFilter current = m_list.currentFilter();
    if (current.fields)
        for (const auto& [field, items] : *current.fields)
            for (const YourIdeaFilterFieldItem& item : items)
                selectItemForField(field, item);
    m_rangeType = current.dateRange;
}

void YourIdeasFilterLocalState::setDateRangeType(YourIdeasDateRangeType type) {
    if (m_rangeType.value() == type)
        m_rangeType = std::nullopt;
    else
        m_rangeType = type;
}

// Toggles one item. With several allowed, {A} plus B gives {A, B}, and A again gives {B}. With a
// single choice, {A} plus B gives {B}, and B again gives an empty list. The work is done on a copy
// and assigned back whole, so the bindings see one finished change.
void YourIdeasFilterLocalState::selectItemForField(const YourIdeaFilterField& field, const YourIdeaFilterFieldItem& item) {
    FilterFieldChoices choices = m_selected.value();
    for (auto& entry : choices) {
        if (!(entry.first == field))
            continue;
        if (const qsizetype at = entry.second.indexOf(item); at >= 0)
            entry.second.removeAt(at);
        else if (field.multiple)
            entry.second.append(item);
        else
            entry.second = {item};
        m_selected = choices;
        return;
    }
    choices.append({field, {item}});
    m_selected = choices;
}

void YourIdeasFilterLocalState::resetChoice() {
    setLoading(false);
    m_selected = FilterFieldChoices();
    m_fields = QList<YourIdeaFilterField>();
}

void YourIdeasFilterLocalState::dispose() {
    // Ended before the reset, so that a reply still on its way cannot fill the emptied fields
    // again.
    m_lifetime.end();
    resetChoice();
}

} // namespace zanth::ideas
