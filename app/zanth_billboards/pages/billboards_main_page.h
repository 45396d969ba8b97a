#pragma once

#include "zanth_billboards/ui/billboards_pages_context.h"

#include <QWidget>

class QHBoxLayout;
class QStackedWidget;

namespace zanth {
class SearchInput;
class TextEditingController;
} // namespace zanth

namespace zanth::billboards {

class BillboardsGrid;

// The board: the search field and its filter button, the category chips or the applied
// filters, and the grid of ads page by page.
class BillboardsMainPage : public QWidget {
    Q_OBJECT
public:
    explicit BillboardsMainPage(BillboardsPagesContext context, QWidget* parent = nullptr);
    ~BillboardsMainPage() override;

    BillboardsGrid* grid() const { return m_grid; }
    // Opens the filter sheet; its result is applied.
    void openFilter();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleChips();
    void rebuildChips();
    void showContent();

    BillboardsPagesContext m_context;
    TextEditingController* m_searchText = nullptr;
    SearchInput* m_search = nullptr;
    QWidget* m_chipsHost = nullptr;
    QHBoxLayout* m_chipsBox = nullptr;
    QWidget* m_chips = nullptr;
    bool m_chipsPending = false;
    bool m_sheetOpen = false;
    QStackedWidget* m_content = nullptr;
    BillboardsGrid* m_grid = nullptr;
    QWidget* m_skeleton = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_create = nullptr;
};

} // namespace zanth::billboards
