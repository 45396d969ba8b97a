#pragma once

#include "zanth_health/pages/health_pages_context.h"

#include <QList>
#include <QWidget>

namespace zanth {
class TextView;
class ZanthCmsContentPageWrapper;
class ZanthGeneratedMenuListTile;
}

namespace zanth::health {

// An office: its title, its description and its methodical recommendations, each opening a sheet.
class ForHomiesHealthPage : public QWidget {
    Q_OBJECT
public:
    ForHomiesHealthPage(HealthPagesContext context, CmsHealth item, QWidget* parent = nullptr);

    const CmsHealth& item() const { return m_item; }
    ZanthCmsContentPageWrapper* frame() const { return m_frame; }
    // Null without a title.
    TextView* titleView() const { return m_title; }
    TextView* heading() const { return m_heading; }
    const QList<ZanthGeneratedMenuListTile*>& recommendations() const { return m_recommendations; }

    // The sheet of one recommendation: its title and, as its text, its content.
    static QWidget* recommendationSheet(KitContext& kit, const CmsHealthItem& item);

private:
    void rebuild();

    HealthPagesContext m_c;
    CmsHealth m_item;
    ZanthCmsContentPageWrapper* m_frame = nullptr;
    TextView* m_title = nullptr;
    TextView* m_heading = nullptr;
    QList<ZanthGeneratedMenuListTile*> m_recommendations;
};

} // namespace zanth::health
