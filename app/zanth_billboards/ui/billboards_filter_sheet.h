#pragma once

#include "zanth_billboards/ui/billboards_pages_context.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace zanth::billboards {

class BillboardFiltersStateLocal;

// The board's filter sheet: categories, cities (the favourites and one picked from all),
// the offer type and the publication period. "Применить" closes it with the chosen filters.
class BillboardsFilterSheet : public QWidget {
    Q_OBJECT
public:
    explicit BillboardsFilterSheet(BillboardsPagesContext context, QWidget* parent = nullptr);
    ~BillboardsFilterSheet() override;

    BillboardFiltersStateLocal& state() { return *m_state; }
    // What a valid "Применить" does.
    void apply();
    void pickCity();

private:
    void scheduleSections();
    void rebuildSections();
    void rebuildButtons();

    BillboardsPagesContext m_context;
    std::unique_ptr<BillboardFiltersStateLocal> m_state;
    QVBoxLayout* m_sectionsBox = nullptr;
    QWidget* m_sections = nullptr;
    QVBoxLayout* m_buttonsBox = nullptr;
    QWidget* m_buttons = nullptr;
    bool m_pending = false;
    bool m_picking = false;
};

} // namespace zanth::billboards
