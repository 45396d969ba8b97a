#pragma once

#include "zanth_workspace/services/models/services_tiles.h"

#include <QList>
#include <QWidget>

#include <functional>

class QScrollArea;

namespace zanth {
class KitContext;
class ZanthAppBar;
class ZanthDashboardCard;
namespace messenger {
class MessengerMediasState;
}
} // namespace zanth

namespace zanth::workspace {

struct ServicesPagesContext {
    KitContext* kit = nullptr;
    // Read by the route's builder each time it builds the page.
    ServicesFacts facts;
    // What a tile's tap opens; none: the tiles do nothing.
    std::function<void(ServiceAction action)> open;
    // What a feature's tile opens: its route name; none: those tiles do nothing.
    std::function<void(const QString& route)> openRoute;
    // The messenger's players, for the pinned player under the bar; null: none.
    messenger::MessengerMediasState* medias = nullptr;
};

// The services tab: the grid of the employee services, in sections, each tile opening its feature.
// Which tiles show is decided when the page is built; it loads nothing.
class ServicesPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAppBarHeight = 56;
    static constexpr int kSectionGap = 28;

    // One section of the grid: its frame over the blocks of tiles.
    class Section;
    // Two columns of tiles side by side, (W - 16) / 2 wide each.
    class ColumnsBlock;

    explicit ServicesPage(ServicesPagesContext context, QWidget* parent = nullptr);

    ZanthAppBar* appBar() const { return m_appBar; }
    QScrollArea* sections() const { return m_scroll; }
    // The sections shown, top to bottom, by object name.
    QStringList shownSections() const;
    // The tiles shown, section by section, in the order Tab visits them.
    QList<ZanthDashboardCard*> tiles() const;

private:
    // The sections from the facts, in place of any built before (the theme changed).
    void buildSections();

    ServicesPagesContext m_context;
    ZanthAppBar* m_appBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_column = nullptr;
    QList<ZanthDashboardCard*> m_tiles;
};

} // namespace zanth::workspace
