#pragma once

#include "search_controller.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace zanth {

// Gives a list store a search field whose typing reaches search() at most once per pause.
// Mixed into a store next to its QObject base; the store overrides search().
class SearchActions {
public:
    static constexpr std::chrono::milliseconds kDebounceDelay{1000};
    static constexpr int kMinSearchLength = 3;
    using SearchCondition = std::function<bool(const QString& text)>;

    SearchActions();
    virtual ~SearchActions();
    SearchActions(const SearchActions&) = delete;
    SearchActions& operator=(const SearchActions&) = delete;

    SearchController& searchController() { return *m_searchController; }
    const SearchController& searchController() const { return *m_searchController; }
    QString lastTerm() const { return m_lastTerm; }
    QString debouncerTag() const { return m_debouncerTag; }
    // The field's text trimmed and lower-cased; stores search with it.
    QString term() const;

    // Starts watching the field (again: the earlier listener goes) and runs one search at once;
    // gives that search's task.
    QCoro::Task<void> initializeSearch(bool searchImmediately = false,
                                       SearchCondition debounceSearchCondition = {});
    // Overrides run this default step first: it remembers the text that was searched.
    virtual QCoro::Task<void> search();
    // Empties the field; with searchAfter, searches again unless the last search was already empty.
    QCoro::Task<void> clearSearch(bool searchAfter = true);
    // Stops watching; a pending search never runs.
    void disposeSearch();

private:
    void onFieldChanged(bool searchImmediately, const SearchCondition& condition);
    void onDebounced(const SearchCondition& condition);
    void runSearch();

    std::unique_ptr<SearchController> m_searchController;
    QString m_lastTerm;
    std::function<void()> m_searchListener;
    QString m_debouncerTag = QStringLiteral("search-actions-debouncer");
    // The field's part of the store's life, from initializeSearch() to disposeSearch(): the
    // listener, the pending search and the tag. The store's own loads keep to its own Lifetime.
    Lifetime m_watching;
    Lifetime::TimerHandle m_pending;
};

} // namespace zanth
