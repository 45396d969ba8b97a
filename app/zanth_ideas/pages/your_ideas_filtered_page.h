#pragma once

#include "zanth_ideas/ui/your_ideas_pages_context.h"

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace zanth {
class PullToRefresh;
class SearchInput;
class TextEditingController;
class VirtualList;
class ZanthIconButton;
class ZanthPagedList;
class ZanthRoundedTabBar;
class ZanthSkeletonCards;
class ZanthFloatingActionButton;
} // namespace zanth

namespace zanth::ideas {

// The "Все идеи" tab: the search field and the filter button, the tabs of the presets and the
// custom filter, and the idea cards of the current filter, page by page.
class YourIdeasFilteredPage : public QWidget {
    Q_OBJECT
public:
    explicit YourIdeasFilteredPage(YourIdeasPagesContext context, QWidget* parent = nullptr);

    SearchInput* searchInput() const { return m_search; }
    ZanthIconButton* filterButton() const { return m_filterButton; }
    ZanthRoundedTabBar* tabBar() const { return m_tabs; }
    VirtualList* list() const { return m_list; }
    ZanthSkeletonCards* placeholders() const { return m_placeholders; }
    // The list's faces: the placeholders, the cards with their end row, the empty view, the error.
    ZanthPagedList* paged() const { return m_paged; }
    // The error block or the empty view that shows in the cards' place; null while cards show.
    QWidget* stateRow() const;
    // The list's last row while more can load: a placeholder, or the retry after a failure.
    QWidget* moreRow() const;
    ZanthFloatingActionButton* createButton() const { return m_create; }

    // A tab's label: at most 30 characters, then "...".
    static QString tabLabel(const QString& title);

    // Opens the filter sheet and applies what it gives.
    void openFilter();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCreateButton();
    void scheduleTabs();
    void rebuildTabs();
    void showRows();
    void maybeLoadMore();
    void maybeShowError();

    YourIdeasPagesContext m_context;
    TextEditingController* m_searchText = nullptr;
    SearchInput* m_search = nullptr;
    ZanthIconButton* m_filterButton = nullptr;
    QVBoxLayout* m_tabsBox = nullptr;
    ZanthRoundedTabBar* m_tabs = nullptr;
    QVBoxLayout* m_body = nullptr;
    ZanthPagedList* m_paged = nullptr;
    ZanthSkeletonCards* m_placeholders = nullptr;
    VirtualList* m_list = nullptr;
    PullToRefresh* m_pull = nullptr;
    ZanthFloatingActionButton* m_create = nullptr;
    bool m_sheetOpen = false;
    bool m_tabsPending = false;
    // The error the dialog showed; the same error is not shown again.
    bool m_dialogShowing = false;
};

} // namespace zanth::ideas
