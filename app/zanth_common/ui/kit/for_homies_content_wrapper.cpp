/*
 * Builds one of three page states in the constructor: the skeleton while loading, else a scrolling
 * list with either the error result or the caller's content. Loading wins over an error, and the
 * state is not switched afterwards, so another state needs a new wrapper. In the list states
 * m_item is what shows, and the draft mark is its child, moved by the event filter whenever the
 * item is resized.
 */
#include "for_homies_content_wrapper.h"

#include "pull_to_refresh.h"

#include "item_skeletons.h"
#include "skeleton_shapes.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_draft.h"
#include "zanth_empty_result.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace zanth {

namespace {

// The window width can be NaN, which has no meaningful rounding; 1280 then stands in for it.
int homiesBottomPadding(const QWidget* widget) {
    const double width = layout::windowWidth(widget);
    return static_cast<int>(
        std::lround(layout::defaultBottomPadding(std::isnan(width) ? 1280 : width, false)));
}

QScrollArea* homiesScrollArea(QWidget* content) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(content);
    // Has to follow setWidget(), which turns the content's background fill on.
    content->setAutoFillBackground(false);
    return area;
}

} // namespace

ForHomiesContentSkeleton::ForHomiesContentSkeleton(KitContext& kit, int bottomPadding, QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A loading look scrolls like the page will, without a bar of its own.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 24, 0, bottomPadding);
    column->setSpacing(0);
    auto* card = new QHBoxLayout;
    card->setContentsMargins(24, 0, 24, 0);
    card->addWidget(new InfoCardSkeleton(kit, 150, 12));
    column->addLayout(card);
    column->addSpacing(24);
    auto* lines = new QHBoxLayout;
    lines->setContentsMargins(8, 0, 8, 0);
    ZanthSkeletonDescription::Settings description;
    description.lineCount = 6;
    lines->addWidget(new ZanthSkeletonDescription(kit, description));
    column->addLayout(lines);
    column->addStretch(1);
    setWidget(content);
    content->setAutoFillBackground(false);
}

ForHomiesContentWrapper::ForHomiesContentWrapper(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const int bottom = homiesBottomPadding(parent ? parent : this);
    if (m_settings.loading) {
        delete m_settings.content; // not shown while loading
        m_settings.content = nullptr;
        m_skeleton = new ForHomiesContentSkeleton(kit, 24 + bottom);
        layout->addWidget(m_skeleton);
        // Leaves m_item, m_list and m_draft null: no event filter is installed and there is no
        // draft mark or pull-to-refresh, though refresh() still runs the callback.
        return;
    }
    if (m_settings.errorText) {
        delete m_settings.content;
        // Cleared with the delete so that the stored settings keep no dangling pointer; content()
        // reads m_content, which stays null too.
        m_settings.content = nullptr;
        ZanthEmptyResult::Settings empty;
        empty.title = *m_settings.errorText;
        empty.topGap = 24;
        empty.bottomGap = 24;
        m_empty = new ZanthEmptyResult(kit, empty);
        m_item = m_empty;
    } else {
        m_content = m_settings.content;
        // Without content an empty widget takes its place, so the list and the draft mark still
        // have an item, while content() returns null.
        m_item = m_content ? m_content : new QWidget;
    }
    auto* listContent = new QWidget;
    auto* column = new QVBoxLayout(listContent);
    column->setContentsMargins(0, 0, 0, bottom);
    column->setSpacing(0);
    column->addWidget(m_item);
    column->addStretch(1);
    m_list = homiesScrollArea(listContent);
    layout->addWidget(m_list);
    if (m_settings.onRefresh) {
        // Pulled, the wheel at the top or F5; the loading look above has none.
        const auto run = m_settings.onRefresh;
        m_pullToRefresh = new PullToRefresh(
            m_list,
            [run]() -> QCoro::Task<void> {
                // Nothing is awaited, so the task is done as soon as run() returns, even if the
                // callback has only started its work.
                run();
                co_return;
            },
            qcolor(kit.theme().colors().brandGreen));
    }
    if (m_settings.draft) {
        m_draft = ZanthDraft::icon(kit);
        m_draft->setParent(m_item);
        // The mark is added to no layout here, so the filter has to follow the item's width; the
        // first placement uses whatever width the item has now.
        m_item->installEventFilter(this);
        placeDraft();
    }
}

void ForHomiesContentWrapper::refresh() {
    if (m_settings.onRefresh) {
        // A copy, so the function object survives even if the call deletes this wrapper.
        const auto run = m_settings.onRefresh;
        run();
    }
}

bool ForHomiesContentWrapper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_item && event->type() == QEvent::Resize)
        placeDraft();
    return QWidget::eventFilter(watched, event);
}

void ForHomiesContentWrapper::placeDraft() {
    // Over the item, 8 from its top and 12 from its right.
    const QSize size = m_draft->sizeHint();
    m_draft->setGeometry(m_item->width() - 12 - size.width(), 8, size.width(), size.height());
    m_draft->raise();
}

} // namespace zanth
