#pragma once

#include "zanth_claims/pages/claims_pages_context.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace zanth {
class ZanthCmsContentPageWrapper;
class ZanthDashboardCard;
class ZanthMenuListTile;
}

namespace zanth::claims {

// "Заявки и справки": a tile per group of claims the server offers to the employee.
class SelfServicesWorkspacePage : public QWidget {
    Q_OBJECT
public:
    explicit SelfServicesWorkspacePage(ClaimsPagesContext context, QWidget* parent = nullptr);
    ~SelfServicesWorkspacePage() override;

    QList<ZanthDashboardCard*> tiles() const { return m_tiles; }
    // The tile-shaped placeholders shown while the store loads.
    const QList<QWidget*>& skeletons() const { return m_skeletons; }

private:
    void rebuild();

    ClaimsPagesContext m_context;
    QWidget* m_grid = nullptr;
    QList<ZanthDashboardCard*> m_tiles;
    QList<QWidget*> m_skeletons;
};

// "Заявки": a content page with its header picture over one row per material-aid, supply and
// recruitment entry the employee has; the rows follow the offered types.
class ClaimsWorkspacePage : public QWidget {
    Q_OBJECT
public:
    explicit ClaimsWorkspacePage(ClaimsPagesContext context, QWidget* parent = nullptr);

    ZanthCmsContentPageWrapper* page() const { return m_page; }
    const QList<ZanthMenuListTile*>& rows() const { return m_rows; }

private:
    void rebuild();

    ClaimsPagesContext m_context;
    QVBoxLayout* m_layout = nullptr;
    ZanthCmsContentPageWrapper* m_page = nullptr;
    QList<ZanthMenuListTile*> m_rows;
};

} // namespace zanth::claims
