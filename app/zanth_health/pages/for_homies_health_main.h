#pragma once

#include "zanth_common/ui/bind/once_per_turn.h"
#include "zanth_health/pages/health_pages_context.h"

#include <QList>
#include <QWidget>

#include <memory>

namespace zanth {
class VirtualList;
class ZanthShadowedListItem;
} // namespace zanth

namespace zanth::health {

class HealthItemSkeleton;
class HealthRowsModel;

// "Здоровье": the offices, a row each opening its page, and a loading row while more can come.
// Only the rows in view have widgets, so an answer of thousands of offices shows at once.
class ForHomiesHealthMain : public QWidget {
    Q_OBJECT
public:
    explicit ForHomiesHealthMain(HealthPagesContext context, QWidget* parent = nullptr);
    ~ForHomiesHealthMain() override;

    HomiesHealthState& state() const { return *m_state; }
    VirtualList* list() const { return m_list; }
    // The offices the list holds, shown or not.
    int officeCount() const;
    // The row of the office at `index`; null while it has no widget (out of view).
    ZanthShadowedListItem* row(int index) const;
    // The office rows that have widgets now, in order.
    QList<ZanthShadowedListItem*> builtRows() const;
    // True while more can be loaded: the list ends in the loading row.
    bool hasLoadingRow() const;
    // The loading row's widget; null while it is out of view or there is none.
    HealthItemSkeleton* loadingRow() const;

private:
    void schedule();
    void refill();
    void bindRow(QWidget* holder, int row);
    // Asks for the next page when the loading row stands in view, once for each count of items.
    void checkLoadingRow();

    HealthPagesContext m_c;
    std::unique_ptr<HomiesHealthState> m_state;
    HealthRowsModel* m_model = nullptr;
    VirtualList* m_list = nullptr;
    // The count of items the loading row last asked at: it asks once for each, and anew after a
    // pull or once it has left the view.
    int m_askedAt = -1;
    OncePerTurn m_turn{this, [this] { refill(); }};
    // What the rows were last made from.
    QList<CmsHealth> m_shownItems;
    bool m_shownMore = false;
    bool m_filled = false;
};

} // namespace zanth::health
