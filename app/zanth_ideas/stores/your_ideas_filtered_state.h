#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/base/search_actions.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_ideas/models/idea.h"
#include "zanth_ideas/models/idea_filter.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::ideas {

class IdeasRepository;

using IdeasModel = ListModel<IdeaPtr, qint64>;

// The idea list of the "Все идеи" tab: one filter at a time, loaded page by page, with the
// preset tabs, one custom filter and the search field.
class YourIdeasFilteredState : public NetworkState, public SearchActions {
    Q_OBJECT
public:
    struct Collaborators {
        // None: every load fails with its text.
        std::function<IdeasRepository*()> repository;
        std::function<IdeaViewer()> viewer;
    };

    static const YourIdeaFilter& allIdeasPreset();
    static const YourIdeaFilter& myIdeasPreset();
    static const YourIdeaFilter& exceptMyRegionIdeasPreset();
    static const YourIdeaFilter& myRegionIdeasPreset();

    explicit YourIdeasFilteredState(Collaborators collaborators, QObject* parent = nullptr);
    ~YourIdeasFilteredState() override;

    QList<IdeaPtr> ideas() const { return m_ideas; }
    QBindable<QList<IdeaPtr>> bindableIdeas() { return &m_ideas; }
    // The list as rows keyed by id.
    IdeasModel& model() { return *m_model; }
    YourIdeaFilter currentFilter() const { return m_currentFilter; }
    QBindable<YourIdeaFilter> bindableCurrentFilter() { return &m_currentFilter; }
    std::optional<YourIdeaFilter> customFilter() const { return m_customFilter; }
    QBindable<std::optional<YourIdeaFilter>> bindableCustomFilter() { return &m_customFilter; }
    std::optional<qint64> totalCount() const { return m_totalCount; }
    QBindable<std::optional<qint64>> bindableTotalCount() { return &m_totalCount; }

    // Computed.
    bool canLoadMore() const { return m_canLoadMore; }
    QBindable<bool> bindableCanLoadMore() { return &m_canLoadMore; }
    QList<YourIdeaFilter> filters() const { return m_filters; }
    QBindable<QList<YourIdeaFilter>> bindableFilters() { return &m_filters; }
    int activeTabIndex() const { return m_activeTabIndex; }
    QBindable<int> bindableActiveTabIndex() { return &m_activeTabIndex; }
    bool isFirstLoading() const { return m_isFirstLoading; }
    QBindable<bool> bindableIsFirstLoading() { return &m_isFirstLoading; }
    bool isFirstLoadingError() const { return m_isFirstLoadingError; }
    QBindable<bool> bindableIsFirstLoadingError() { return &m_isFirstLoadingError; }
    int renderItemCount() const { return m_renderItemCount; }
    QBindable<int> bindableRenderItemCount() { return &m_renderItemCount; }

    // The filter fields the filter sheet loaded last.
    QList<YourIdeaFilterField> filterFieldsCache() const { return m_filterFieldsCache; }
    void setFilterFieldsCache(QList<YourIdeaFilterField> fields) { m_filterFieldsCache = std::move(fields); }

    QCoro::Task<void> initialize();
    // The next page of the current filter.
    QCoro::Task<void> loadIdeas();
    QCoro::Task<void> refresh();
    void changeFilter(const YourIdeaFilter& filter);
    void reset();
    void handleIdea(const IdeaPtr& idea);
    // A page's ideas in reply order, as handleIdea one by one would leave them, sorted once.
    void handleIdeas(const QList<IdeaPtr>& ideas);
    void updateIdeaBy(const IdeaPtr& idea);
    void removeIdeaBy(const IdeaPtr& idea);
    void sortIdeas();
    int indexOfIdeaById(std::int64_t id) const;
    // Whether the idea belongs to the current filter's list.
    bool belongsToCurrentFilter(const Idea& idea) const;

    void setCustomFilter(const std::optional<YourIdeaFilter>& filter);
    void removeCustomFilter();
    QCoro::Task<void> search() override;
    QCoro::Task<void> clearSearch(bool searchAfter = true);

    // Empties the list, the custom filter and the search field, and goes back to "Все идеи".
    void dispose();

private:
    void startRefresh();
    void setIdeas(QList<IdeaPtr> ideas);
    void sortList(QList<IdeaPtr>& list) const;

    Collaborators m_c;
    Lifetime m_lifetime;
    std::unique_ptr<IdeasModel> m_model;
    QList<YourIdeaFilterField> m_filterFieldsCache;
    // A page that brought no idea the list lacked: paging stops until a refresh.
    QProperty<bool> m_pagingEnded{false};

    QProperty<QList<IdeaPtr>> m_ideas;
    QProperty<YourIdeaFilter> m_currentFilter;
    QProperty<std::optional<YourIdeaFilter>> m_customFilter;
    QProperty<std::optional<qint64>> m_totalCount;
    QProperty<bool> m_canLoadMore;
    QProperty<QList<YourIdeaFilter>> m_filters;
    QProperty<int> m_activeTabIndex;
    QProperty<bool> m_isFirstLoading;
    QProperty<bool> m_isFirstLoadingError;
    QProperty<int> m_renderItemCount;
};

} // namespace zanth::ideas
