#pragma once

#include "cabinet_pages_context.h"

#include <QWidget>

namespace zanth {
class ZanthDashboardCard;
}

namespace zanth::profile {

// The manager's cabinet: a tile to the team and one to the absence analytics.
class BossPage : public QWidget {
    Q_OBJECT
public:
    explicit BossPage(CabinetPagesContext context, QWidget* parent = nullptr);

    ZanthDashboardCard* teamTile() const { return m_team; }
    ZanthDashboardCard* analyticsTile() const { return m_analytics; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_tiles = nullptr;
    ZanthDashboardCard* m_team = nullptr;
    ZanthDashboardCard* m_analytics = nullptr;
};

} // namespace zanth::profile
