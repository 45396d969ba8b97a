#pragma once

#include "kit_context.h"
#include "pull_to_refresh.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QScrollArea;
class QStackedLayout;

namespace zanth {

class VirtualList;
class ZanthRetryView;

// A list that comes page by page, with the four faces every such list has: the placeholders while
// its first page loads, the rows with a loading row as their last while more can come, the empty
// view for a first page that arrived empty, and the error block with "Повторить" for a first page
// that failed. A next page that failed turns the loading row into the error block. The page fills
// the rows through list() and reports its store's state through setStatus.
class ZanthPagedList : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kFallbackError = "Произошла ошибка";

    struct Settings {
        QWidget* placeholders = nullptr; // taken; none: the kit's five cards
        QWidget* empty = nullptr;        // taken; none: nothing is shown for an empty list
        QWidget* loadingRow = nullptr;   // taken; none: the kit's one card
        int loadingRowHeight = 0;        // 0: the loading row's own height
        std::function<void()> loadMore;  // asks for the next page
        std::function<void()> retry;     // the failed page again; none: loadMore
    };

    // What the page's store says now. error is the last call's failure (null: none; an empty text
    // reads as the shared "Произошла ошибка"); loaded says
    // a page arrived since the list started, for a store that knows it (the list also reads it off
    // a load that ended without a failure).
    struct Status {
        bool isLoading = false;
        bool canLoadMore = false;
        QString error;
        bool loaded = false;
    };

    enum class Face { placeholders, rows, empty, error };

    ZanthPagedList(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    ~ZanthPagedList() override;

    VirtualList* list() const { return m_list; }
    void setStatus(const Status& status);
    // Another list in the same place (a tab switched): what the last one went through is forgotten.
    void restart();
    const Status& status() const { return m_status; }

    Face face() const { return m_face; }
    // The failure shown, kept after the store forgot it (a dialog that cleared it on close) until
    // the next load begins; empty when none.
    QString failure() const { return m_failure; }
    // The scroll areas of the empty view and of the error block: a pull to refresh goes on them as
    // on the list.
    QScrollArea* emptyArea() const { return m_emptyArea; }
    QScrollArea* errorArea() const { return m_errorArea; }
    // A pull down on the rows, on the empty view and on the error block alike runs refresh, one
    // wheel gesture between them; the three, in that order.
    QList<PullToRefresh*> addPullToRefresh(PullToRefresh::Action refresh, const QColor& spinner);
    QWidget* placeholders() const { return m_placeholders; }
    QWidget* emptyView() const { return m_empty; }
    QWidget* loadingRow() const { return m_loadingRow; }
    // The error block of a failed first page, or of a failed next page at the rows' end; null
    // while nothing failed.
    ZanthRetryView* errorBlock() const;

private:
    // Scrolls the rows on so that the end row shows whole (its top stays in view when it is
    // higher than the viewport).
    void bringEndRowIntoView();
    void showFace();
    void retry();
    void askForMore();
    ZanthRetryView* makeErrorBlock(QWidget* parent);

    KitContext& m_kit;
    Settings m_settings;
    Status m_status;
    QString m_failure;
    Face m_face = Face::placeholders;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_placeholders = nullptr;
    QScrollArea* m_placeholdersArea = nullptr;
    VirtualList* m_list = nullptr;
    QWidget* m_empty = nullptr;
    QScrollArea* m_emptyArea = nullptr;
    QScrollArea* m_errorArea = nullptr;
    ZanthRetryView* m_errorBlock = nullptr;
    QWidget* m_end = nullptr; // the list's end row: the loading row or the next page's error
    QStackedLayout* m_endStack = nullptr;
    QWidget* m_loadingRow = nullptr;
    ZanthRetryView* m_endError = nullptr;
    bool m_arrived = false;
    bool m_retrying = false;   // the retry was pressed and its load has not begun yet
    bool m_askPending = false; // the end was reached while the status still read loading
};

} // namespace zanth
