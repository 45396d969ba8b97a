#pragma once

#include "zanth_quiz_v2/models/quiz_item.h"
#include "zanth_quiz_v2/ui/quiz_pages_context.h"

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;

namespace zanth {
class FloatingHeader;
class PullToRefresh;
class VirtualList;
class ZanthChipsFilter;
class ZanthEmptyResult;
class ZanthPagedList;
class ZanthSkeletonCards;
} // namespace zanth

namespace zanth::quiz {

class QuizzesV2PageStateLocal;
class QuizzesV2Tile;

// The assigned surveys and tests under five chips, newest first, page after page.
class QuizzesV2Page : public QWidget {
    Q_OBJECT
public:
    QuizzesV2Page(QuizPagesContext context, QuizzesFilter filter, QWidget* parent = nullptr);
    ~QuizzesV2Page() override;

    QuizzesV2PageStateLocal& state() { return *m_state; }
    ZanthChipsFilter* chips() const { return m_chips; }
    VirtualList* list() const { return m_list; }
    // The list's faces: the placeholders, the tiles, the empty view, the error block.
    ZanthPagedList* paged() const { return m_paged; }
    // A tile's tap: the routing page of a quiz that can be opened, the notice of one that closed.
    void openItem(const QuizV2ItemShort& item);

protected:
    // Tab walks the tiles in their order, one stop each, scrolling the next one into view.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateShows();
    void followShownArea();
    void maybeLoadMore();
    // The row whose tile holds the widget, or -1.
    int rowOf(const QWidget* widget) const;
    void focusRow(int row, Qt::FocusReason reason);

    QuizPagesContext m_context;
    QuizzesV2PageStateLocal* m_state = nullptr;
    ZanthChipsFilter* m_chips = nullptr;
    FloatingHeader* m_header = nullptr;
    ZanthPagedList* m_paged = nullptr;
    VirtualList* m_list = nullptr;
    ZanthSkeletonCards* m_more = nullptr;
    QAbstractScrollArea* m_emptyArea = nullptr;
    ZanthEmptyResult* m_empty = nullptr;
    PullToRefresh* m_pull = nullptr;
    PullToRefresh* m_emptyPull = nullptr;
    bool m_closing = false;
    bool m_movingFocus = false;
};

} // namespace zanth::quiz
