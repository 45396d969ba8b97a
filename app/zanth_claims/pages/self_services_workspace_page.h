#pragma once

#include "zanth_claims/pages/claims_pages_context.h"

#include <QList>
#include <QWidget>

namespace zanth {
class ZanthDashboardCard;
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

// "Заявки": one row per supply, recruitment and material-aid entry the employee has.
class ClaimsWorkspacePage : public QWidget {
    Q_OBJECT
public:
    explicit ClaimsWorkspacePage(ClaimsPagesContext context, QWidget* parent = nullptr);
};

} // namespace zanth::claims
