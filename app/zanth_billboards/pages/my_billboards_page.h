#pragma once

#include "zanth_billboards/ui/billboards_pages_context.h"

#include <QList>
#include <QWidget>

class QStackedWidget;

namespace zanth {
class PullToRefresh;
class VirtualList;
} // namespace zanth

namespace zanth::billboards {

class BillboardTile;

// The signed-in employee's live and moderated ads, ten at a time, with the creation button.
// The own-ads store is loaded when the page opens and emptied when it closes, so a visit never
// shows the last one's rows.
class MyBillboardsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 16;
    static constexpr int kPadding = 24;

    explicit MyBillboardsPage(BillboardsPagesContext context, QWidget* parent = nullptr);
    ~MyBillboardsPage() override;

    VirtualList* list() const { return m_list; }
    // The tiles built now, in order.
    QList<BillboardTile*> tiles() const;
    QWidget* shown() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void bindRow(QWidget* row, int index);
    void showContent();

    BillboardsPagesContext m_context;
    QStackedWidget* m_content = nullptr;
    VirtualList* m_list = nullptr;
    PullToRefresh* m_pull = nullptr;
    QWidget* m_skeleton = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_create = nullptr;
    bool m_loadScheduled = false;
};

} // namespace zanth::billboards
