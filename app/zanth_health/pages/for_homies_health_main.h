#pragma once

#include "zanth_health/pages/health_pages_context.h"

#include <QList>
#include <QWidget>

#include <memory>

class QScrollArea;

namespace zanth {
class ZanthShadowedListItem;
}

namespace zanth::health {

class HealthItemSkeleton;

// "Здоровье": the offices, a row each opening its page, and a loading row while more can come.
class ForHomiesHealthMain : public QWidget {
    Q_OBJECT
public:
    explicit ForHomiesHealthMain(HealthPagesContext context, QWidget* parent = nullptr);
    ~ForHomiesHealthMain() override;

    HomiesHealthState& state() const { return *m_state; }
    QScrollArea* list() const { return m_scroll; }
    const QList<ZanthShadowedListItem*>& rows() const { return m_rows; }
    // Null while no more can be loaded.
    HealthItemSkeleton* loadingRow() const { return m_loadingRow; }

private:
    void schedule();
    void rebuild();

    HealthPagesContext m_c;
    std::unique_ptr<HomiesHealthState> m_state;
    QWidget* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    QList<ZanthShadowedListItem*> m_rows;
    HealthItemSkeleton* m_loadingRow = nullptr;
    // The count of items the loading row last asked at: it asks once for each, and anew after a
    // pull or once it has left the view.
    int m_askedAt = -1;
    bool m_queued = false;
};

} // namespace zanth::health
