#pragma once

#include "zanth_workspace/home/ui/home_cards.h"
#include "zanth_workspace/home/ui/home_navigation.h"

#include <QWidget>

#include <functional>

class QScrollArea;

namespace zanth {
class KitContext;
class PullToRefresh;
class ZanthAppBar;
namespace messenger {
class MessengerMediasState;
}
} // namespace zanth

namespace zanth::workspace {

class HomePageState;
class HomeTabsState;

struct HomePagesContext {
    KitContext* kit = nullptr;
    HomePageState* state = nullptr;
    HomeTabsState* tabs = nullptr;
    // The messenger's players, for the pinned player under the bar; null: none.
    messenger::MessengerMediasState* medias = nullptr;
    HomeNavigation navigation;
    bool marketPlaceUser = false;
    HomeDashboardSectionVesk::Links links;
    std::function<QString(messenger::MessengerKnownChannel)> channelRoomId;
    // The bar's search and bell show only while their pages exist.
    bool searchHasPage = false;
    bool notificationsHavePage = false;
    // What the window's own bar above the page shows already: the page does not repeat it.
    QString windowTitle;
    bool windowHasProfile = false;
    // The appeals banner's picture; empty: the kit's asset.
    QString bannerPath;
};

// The home tab: the product's title over the sections whose data exists, in a fixed order, over
// the moving background; pulling the list down reloads them.
class HomePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAppBarHeight = 56;
    static constexpr char32_t kProfileGlyph = 59427;
    static constexpr char32_t kSearchGlyph = 59736;

    explicit HomePage(HomePagesContext context, QWidget* parent = nullptr);

    static QString title(bool isVesk);
    // The sections shown now, top to bottom, by object name.
    QStringList shownSections() const;
    ZanthAppBar* appBar() const { return m_appBar; }
    QScrollArea* sections() const { return m_scroll; }

private:
    QWidget* addSection(QWidget* section);

    HomePagesContext m_context;
    ZanthAppBar* m_appBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_column = nullptr;
    QList<QWidget*> m_sections;
    PullToRefresh* m_refresh = nullptr;
};

} // namespace zanth::workspace
