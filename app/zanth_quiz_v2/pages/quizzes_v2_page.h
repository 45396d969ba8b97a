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
    // A tile's tap: the routing page of a quiz that can be opened, the notice of one that closed.
    void openItem(const QuizV2ItemShort& item);

private:
    void updateShows();
    void maybeLoadMore();

    QuizPagesContext m_context;
    QuizzesV2PageStateLocal* m_state = nullptr;
    ZanthChipsFilter* m_chips = nullptr;
    FloatingHeader* m_header = nullptr;
    VirtualList* m_list = nullptr;
    ZanthSkeletonCards* m_placeholders = nullptr;
    ZanthSkeletonCards* m_more = nullptr;
    QAbstractScrollArea* m_emptyArea = nullptr;
    ZanthEmptyResult* m_empty = nullptr;
    PullToRefresh* m_pull = nullptr;
    PullToRefresh* m_emptyPull = nullptr;
    bool m_closing = false;
};

} // namespace zanth::quiz
