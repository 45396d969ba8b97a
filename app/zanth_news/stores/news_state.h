#pragma once

#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_news/models/cms_news_filter.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::news {

class CmsNewsRepository;
class NewsItemState;

// Every list of news the program loaded, under its filter's uId ("Важно" for the home page's
// important news): the feed of each section, the important news and the favourites filed in. A
// news item in several lists is several objects; the marks are made equal across them.
class NewsState : public NetworkState {
    Q_OBJECT
public:
    static constexpr std::int64_t kPageSize = 10;
    static constexpr std::int64_t kImportantSize = 3;
    static QString importantKey() { return QStringLiteral("Важно"); }

    struct Collaborators {
        std::function<CmsNewsRepository*()> repository;
        std::function<NewsItemState*()> item;
        bool vesk = false;
    };

    explicit NewsState(Collaborators collaborators, QObject* parent = nullptr);

    QMap<QString, QList<CmsNews>> news() const { return m_news; }
    QBindable<QMap<QString, QList<CmsNews>>> bindableNews() { return &m_news; }
    QMap<QString, int> newsTotalCounts() const { return m_totals; }
    CmsNewsFilter currentFilter() const { return m_currentFilter; }
    QBindable<CmsNewsFilter> bindableCurrentFilter() { return &m_currentFilter; }
    bool isInitialLoaded() const { return m_isInitialLoaded; }
    bool isLoadingMore() const { return m_isLoadingMore; }
    QBindable<bool> bindableIsLoadingMore() { return &m_isLoadingMore; }
    bool isRecentLoading() const { return m_isRecentLoading; }
    QBindable<bool> bindableIsRecentLoading() { return &m_isRecentLoading; }
    const QList<CmsNewsSection>& sections() const { return m_sections; }

    // Computed.
    QList<CmsNews> filteredNews() const { return m_filteredNews; }
    QBindable<QList<CmsNews>> bindableFilteredNews() { return &m_filteredNews; }
    bool canLoadMore() const { return m_canLoadMore; }
    QBindable<bool> bindableCanLoadMore() { return &m_canLoadMore; }
    int calculatedItemCount() const { return m_calculatedItemCount; }
    QBindable<int> bindableCalculatedItemCount() { return &m_calculatedItemCount; }
    QList<CmsNews> favoriteNews() const { return m_favoriteNews; }
    QBindable<QList<CmsNews>> bindableFavoriteNews() { return &m_favoriteNews; }
    QList<CmsNews> newsForHomePage() const { return m_newsForHomePage; }
    QBindable<QList<CmsNews>> bindableNewsForHomePage() { return &m_newsForHomePage; }
    // Any of the loads: the feed's, its next page's, the important news'.
    QBindable<bool> bindableAnyLoading() { return &m_anyLoading; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> fetchRecentNews(bool isRefreshing = false);
    QCoro::Task<void> initialLoadNews();
    // The next page of the current section, or its first page again, which replaces what is held.
    QCoro::Task<void> loadNews(bool fromStart = false);
    QCoro::Task<void> loadMore();
    QCoro::Task<void> refresh();
    QCoro::Task<void> setCurrentFilter(CmsNewsFilter filter);
    QCoro::Task<void> setCurrentNewsById(std::int64_t id);
    QCoro::Task<void> setCurrentNews(std::optional<CmsNews> news);
    QCoro::Task<void> dispose();

    void handleLoadNewsResponse(const ListLoadResult<CmsNews>& result, bool clear = false, bool handleFavorite = false);
    void clear();
    void setViewed(std::int64_t id);
    void setLike(std::int64_t id, bool value);
    void makeFavorite(std::int64_t id, bool value);
    void favoritesRefresh();

private:
    NewsItemState* item() const { return m_c.item ? m_c.item() : nullptr; }
    CmsNewsRepository* repository() const { return m_c.repository ? m_c.repository() : nullptr; }
    int heldCount(const QString& key) const;
    QList<CmsNews> currentList() const;

    Collaborators m_c;
    QList<CmsNewsSection> m_sections;
    Lifetime m_lifetime;
    QProperty<QMap<QString, QList<CmsNews>>> m_news;
    QProperty<QMap<QString, int>> m_totals;
    QProperty<CmsNewsFilter> m_currentFilter;
    QProperty<bool> m_isInitialLoaded{false};
    QProperty<bool> m_isLoadingMore{false};
    QProperty<bool> m_isRecentLoading{false};
    // Read from the lists each time rather than kept: a second holder of the current list would
    // make every page merged into it copy all the items held.
    Q_OBJECT_COMPUTED_PROPERTY(NewsState, QList<CmsNews>, m_filteredNews, &NewsState::currentList)
    QPropertyNotifier m_listsChanged;
    QPropertyNotifier m_filterChanged;
    QProperty<bool> m_canLoadMore{true};
    QProperty<int> m_calculatedItemCount{2};
    QProperty<QList<CmsNews>> m_favoriteNews;
    QProperty<QList<CmsNews>> m_newsForHomePage;
    QProperty<bool> m_anyLoading{false};
};

} // namespace zanth::news
