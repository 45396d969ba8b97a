#include "zanth_paged_list.h"

#include "skeleton_shapes.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_retry_view.h"

#include <algorithm>

#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zanth {

namespace {

// The empty view and the error block scroll only so that they can be pulled down to refresh as
// the rows can.
QScrollArea* scrolling(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    area->viewport()->setAutoFillBackground(false);
    // Nothing in them to act on but the error block's button, which is a stop of its own: Tab
    // goes from the controls above the list to that button or to the rows.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(content);
    content->setAutoFillBackground(false);
    return area;
}

QWidget* kitCards(KitContext& kit, int count) {
    ZanthSkeletonCards::Settings s;
    s.count = count;
    s.cardHeight = 120;
    s.radius = 16;
    s.spacingAfterLast = false;
    auto* cards = new ZanthSkeletonCards(kit, s);
    cards->setAccessibleName(QStringLiteral("Загрузка"));
    cards->setContentsMargins(24, count > 1 ? 16 : 0, 24, count > 1 ? 16 : 12);
    return cards;
}

} // namespace

ZanthPagedList::ZanthPagedList(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("ZanthPagedList"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_placeholders = m_settings.placeholders ? m_settings.placeholders : kitCards(kit, 5);
    if (m_placeholders->objectName().isEmpty())
        m_placeholders->setObjectName(QStringLiteral("ZanthPagedList__placeholders"));
    // The cards keep their height on a short window: the placeholders scroll rather than squeeze.
    auto* placeholdersColumn = new QWidget;
    auto* column = new QVBoxLayout(placeholdersColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_placeholders);
    column->addStretch(1);
    m_placeholdersArea = scrolling(placeholdersColumn, this);
    m_stack->addWidget(m_placeholdersArea);

    m_list = new VirtualList(this);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
    m_list->viewport()->setAutoFillBackground(false);
    m_stack->addWidget(m_list);

    m_empty = m_settings.empty ? m_settings.empty : new QWidget;
    m_emptyArea = scrolling(m_empty, this);
    m_emptyArea->setObjectName(QStringLiteral("ZanthPagedList__empty"));
    m_stack->addWidget(m_emptyArea);

    auto* errorColumn = new QWidget;
    auto* errors = new QVBoxLayout(errorColumn);
    errors->setContentsMargins(24, 48, 24, 24);
    errors->addStretch(0);
    m_errorArea = scrolling(errorColumn, this);
    m_errorArea->setObjectName(QStringLiteral("ZanthPagedList__error"));
    m_stack->addWidget(m_errorArea);

    // The end row: the loading row while the next page can come, the error block when it failed.
    m_end = new QWidget;
    m_end->setObjectName(QStringLiteral("ZanthPagedList__end"));
    m_endStack = new QStackedLayout(m_end);
    m_endStack->setContentsMargins(0, 0, 0, 0);
    m_loadingRow = m_settings.loadingRow ? m_settings.loadingRow : kitCards(kit, 1);
    if (m_loadingRow->objectName().isEmpty())
        m_loadingRow->setObjectName(QStringLiteral("ZanthPagedList__loadingRow"));
    m_endStack->addWidget(m_loadingRow);
    const int endHeight =
        m_settings.loadingRowHeight > 0 ? m_settings.loadingRowHeight : m_loadingRow->sizeHint().height();
    m_list->setEndRow(m_end, std::max(endHeight, 1));
    connect(m_list, &VirtualList::endReached, this, [this] { askForMore(); });
    connect(m_list, &VirtualList::rowCountChanged, this, [this] { showFace(); });
    showFace();
}

ZanthPagedList::~ZanthPagedList() = default;

ZanthRetryView* ZanthPagedList::errorBlock() const {
    if (m_face == Face::error)
        return m_errorBlock;
    if (m_face == Face::rows && m_list->isEndRowShown())
        return m_endError;
    return nullptr;
}

QList<PullToRefresh*> ZanthPagedList::addPullToRefresh(PullToRefresh::Action refresh, const QColor& spinner) {
    auto gesture = std::make_shared<PullToRefresh::WheelGesture>();
    QList<PullToRefresh*> pulls;
    for (QAbstractScrollArea* area :
         {static_cast<QAbstractScrollArea*>(m_list), static_cast<QAbstractScrollArea*>(m_emptyArea),
          static_cast<QAbstractScrollArea*>(m_errorArea)}) {
        auto* pull = new PullToRefresh(area, refresh, spinner);
        pull->shareWheelGesture(gesture);
        pulls << pull;
    }
    return pulls;
}

void ZanthPagedList::setStatus(const Status& status) {
    // A new load forgets the last failure; a failure stays shown after the store let go of it (a
    // failure dialog that clears the error when it closes), until the next load begins.
    if (status.isLoading || !status.error.isNull())
        m_retrying = false;
    if (status.isLoading)
        m_failure.clear();
    else if (!status.error.isNull())
        m_failure = status.error.trimmed().isEmpty() ? QString::fromUtf8(kFallbackError) : status.error;
    if (status.loaded || (m_status.isLoading && !status.isLoading && status.error.isNull()))
        m_arrived = true;
    m_status = status;
    showFace();
    if (m_askPending && !status.isLoading) {
        m_askPending = false;
        if (m_list->isEndRowInView())
            askForMore();
    }
}

void ZanthPagedList::restart() {
    m_failure.clear();
    m_arrived = false;
    m_askPending = false;
    m_retrying = false;
    m_status = Status{};
    showFace();
}

ZanthRetryView* ZanthPagedList::makeErrorBlock(QWidget* parent) {
    ZanthRetryView::Settings s;
    s.errorText = m_failure;
    s.onRetry = [this] { retry(); };
    auto* block = new ZanthRetryView(m_kit, s, parent);
    block->setObjectName(QStringLiteral("ZanthPagedList__errorBlock"));
    block->setProperty("failure", m_failure);
    return block;
}

void ZanthPagedList::showFace() {
    const bool hasRows = m_list->rowCount() > 0;
    // Rows shown came from somewhere (a list built over a store that had loaded before): when the
    // last of them goes, the list is empty, not still to load.
    if (hasRows)
        m_arrived = true;
    Face face = Face::rows;
    if (!hasRows) {
        if (!m_failure.isEmpty())
            face = Face::error;
        else if (m_status.isLoading || m_retrying || !m_arrived)
            face = Face::placeholders;
        else
            face = Face::empty;
    }
    // An error block is made again for each failure (its text is fixed when it is made) and goes
    // later, not at once: the press on its own button may be what took it away.
    const bool failed = !m_failure.isEmpty();
    const auto drop = [](auto& pointer) {
        if (!pointer)
            return;
        pointer->hide();
        pointer->deleteLater();
        pointer = nullptr;
    };
    const auto stale = [this](const QWidget* block) {
        return !block || block->property("failure").toString() != m_failure;
    };
    if (face == Face::error && stale(m_errorBlock)) {
        drop(m_errorBlock);
        m_errorBlock = makeErrorBlock(m_errorArea->widget());
        auto* column = static_cast<QVBoxLayout*>(m_errorArea->widget()->layout());
        column->insertWidget(0, m_errorBlock, 0, Qt::AlignHCenter | Qt::AlignTop);
    } else if (face != Face::error) {
        drop(m_errorBlock);
    }
    bool endTurnedError = false;
    if (face == Face::rows && failed && stale(m_endError)) {
        if (m_endError)
            m_endStack->removeWidget(m_endError);
        drop(m_endError);
        m_endError = makeErrorBlock(nullptr);
        m_endError->setContentsMargins(24, 8, 24, 8);
        m_endStack->addWidget(m_endError);
        endTurnedError = true;
    } else if (!failed && m_endError) {
        m_endStack->removeWidget(m_endError);
        drop(m_endError);
    }
    m_endStack->setCurrentWidget(m_endError ? static_cast<QWidget*>(m_endError) : m_loadingRow);
    m_list->setEndRowShown(hasRows && (m_status.canLoadMore || failed));
    if (!m_list->isEndRowShown())
        m_askPending = false;
    // The loading row asked for the page as soon as its first pixels came into view; its
    // "Повторить" lies lower down, and the user would have to scroll on to find it.
    if (endTurnedError && m_list->isEndRowInView())
        bringEndRowIntoView();
    m_face = face;
    QWidget* current = m_list;
    switch (face) {
    case Face::placeholders:
        current = m_placeholdersArea;
        break;
    case Face::rows:
        break;
    case Face::empty:
        current = m_emptyArea;
        break;
    case Face::error:
        current = m_errorArea;
        break;
    }
    if (m_stack->currentWidget() != current)
        m_stack->setCurrentWidget(current);
}

void ZanthPagedList::bringEndRowIntoView() {
    const QRect end = m_list->endRowRect();
    const int below = end.bottom() + 1 - m_list->viewport()->height();
    if (below <= 0)
        return;
    QScrollBar* bar = m_list->verticalScrollBar();
    bar->setValue(bar->value() + std::min(below, std::max(0, end.top())));
}

void ZanthPagedList::retry() {
    // The block goes at once: a second press on it has nothing to repeat. Until the store says the
    // load began, the list reads as loading, not as a page that arrived empty.
    m_failure.clear();
    m_arrived = false;
    m_retrying = true;
    showFace();
    const auto again = m_settings.retry ? m_settings.retry : m_settings.loadMore;
    if (again)
        again();
}

void ZanthPagedList::askForMore() {
    if (!m_failure.isEmpty() || !m_settings.loadMore || !m_list->isEndRowShown())
        return;
    // The status comes a turn after the rows: a page that just arrived may still read as loading
    // here. The ask waits for the status then, and goes if the end is in view still.
    if (m_status.isLoading) {
        m_askPending = true;
        return;
    }
    m_askPending = false;
    const auto more = m_settings.loadMore;
    more();
}

} // namespace zanth
