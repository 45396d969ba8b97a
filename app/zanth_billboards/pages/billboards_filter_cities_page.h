#pragma once

#include "zanth_billboards/ui/billboards_pages_context.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace zanth {
class TextEditingController;
}

namespace zanth::billboards {

class BillboardsFilterCitiesStateLocal;

// All the board's cities under first-letter headers, with a search field; a tapped city closes
// the page with it.
class BillboardsFilterCitiesPage : public QWidget {
    Q_OBJECT
public:
    explicit BillboardsFilterCitiesPage(BillboardsPagesContext context, QWidget* parent = nullptr);
    ~BillboardsFilterCitiesPage() override;

    // The row of a city without a name.
    static const QString kNamelessCity;

    BillboardsFilterCitiesStateLocal& state() { return *m_state; }

private:
    void rebuildRows();

    BillboardsPagesContext m_context;
    std::unique_ptr<BillboardsFilterCitiesStateLocal> m_state;
    TextEditingController* m_searchText = nullptr;
    QVBoxLayout* m_rowsBox = nullptr;
    QWidget* m_rows = nullptr;
};

} // namespace zanth::billboards
