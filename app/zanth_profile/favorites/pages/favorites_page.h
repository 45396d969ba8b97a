#pragma once

#include "zanth_profile/favorites/stores/favorites_page_state_local.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedLayout;
class QVBoxLayout;

namespace zanth {
class KitContext;
class ZanthTabBar;
} // namespace zanth

namespace zanth::profile {

struct FavoritesPagesContext {
    KitContext* kit = nullptr;
    QList<FavoritesTab> tabs;
    // The route's tab key; "" when absent.
    QString tabKey;
    // Replaces the location by the favourites' one of that tab.
    std::function<void(QString tabKey)> replaceTab;
    // "Произошла ошибка" with the text, the request id to copy and "Понятно"; completes when closed.
    std::function<QCoro::Task<void>(QString error, QString requestId)> showError;
};

// One tab's list: its placeholders while the first page loads, the empty result, else the
// module's cards with a placeholder under them while a load runs.
class FavoritesTabView : public QWidget {
    Q_OBJECT
public:
    enum class Shows { loading, empty, list };
    FavoritesTabView(KitContext& kit, FavoritesTab tab, QWidget* parent = nullptr);
    Shows shows() const { return m_shows; }
    const FavoritesTab& tab() const { return m_tab; }
    QList<QWidget*> cards() const;

private:
    void update();
    QWidget* makePlaceholders(QWidget* parent);

    KitContext& m_kit;
    FavoritesTab m_tab;
    QStackedLayout* m_stack = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_more = nullptr;
    QList<QPointer<QWidget>> m_cards;
    Shows m_shows = Shows::loading;
};

// The user's favourite content, one tab per kind; the location names the tab on show.
class FavoritesPage : public QWidget {
    Q_OBJECT
public:
    explicit FavoritesPage(FavoritesPagesContext context, QWidget* parent = nullptr);
    ~FavoritesPage() override;

    int index() const { return m_index; }
    ZanthTabBar* tabBar() const { return m_tabBar; }
    FavoritesTabView* tabView(int index) const { return m_views.value(index); }
    // A tap on the bar or a swipe of the pages: the location follows the tab.
    void selectTab(int index);

private:
    void watchErrors(const FavoritesTab& tab);

    FavoritesPagesContext m_context;
    FavoritesPageStateLocal* m_state = nullptr;
    ZanthTabBar* m_tabBar = nullptr;
    QStackedLayout* m_pages = nullptr;
    QList<FavoritesTabView*> m_views;
    int m_index = 0;
};

} // namespace zanth::profile
