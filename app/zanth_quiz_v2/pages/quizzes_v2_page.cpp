/*
 * Lists the user's surveys and tests under a row of filter chips, loading further pages as the
 * list scrolls. The store owns the data, the current filter and the paging; the page passes its
 * status to the paged list, which picks the rows, placeholders, empty view or error block. The
 * chips' header must follow whichever of these areas is visible, so it is pointed again after each
 * status or row count change. The tiles are recycled widgets, so the page works out Tab order from
 * row numbers instead of Qt's focus chain. A tap opens the attempt, or a dialog when it can no
 * longer be taken.
 */
#include "quizzes_v2_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/content/zanth_chips_filter.h"
#include "zanth_common/ui/kit/floating_header.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_paged_list.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_quiz_v2/stores/quizzes_v2_page_state_local.h"
#include "zanth_quiz_v2/ui/quizzes_v2_tile.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::quiz {

namespace {

constexpr int kHeaderGap = 16;
constexpr int kChipsHeight = 40;
constexpr int kPlaceholderHeight = 68;

// Serves both the first load, with a full set of cards, and the single card shown while more rows
// load.
ZanthSkeletonCards* placeholderCards(KitContext& kit, int count, QWidget* parent) {
    ZanthSkeletonCards::Settings cards;
    cards.count = count;
    cards.cardHeight = kPlaceholderHeight;
    cards.radius = 12;
    cards.spacing = QuizzesV2Tile::kGap;
    auto* view = new ZanthSkeletonCards(kit, cards, parent);
    view->setAccessibleName(QStringLiteral("Загрузка"));
    view->setContentsMargins(24, 0, 24, 0);
    return view;
}

} // namespace

QuizzesV2Page::QuizzesV2Page(QuizPagesContext context, QuizzesFilter filter, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("QuizzesV2Page"));
    KitContext& kit = *m_context.kit;
    m_state = new QuizzesV2PageStateLocal(m_context.repository, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Опросы/тестирования");
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    layout->addWidget(new ZanthAppBar(kit, bar, this));

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);

    ZanthPagedList::Settings paging;
    auto* placeholders = placeholderCards(kit, QuizzesV2PageStateLocal::kPlaceholders, nullptr);
    placeholders->setObjectName(QStringLiteral("QuizzesV2PagePlaceholders"));
    paging.placeholders = placeholders;
    ZanthEmptyResult::Settings empty;
    empty.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
    empty.title = QStringLiteral("Опросов не найдено");
    empty.semanticLabel = QStringLiteral("Опросов не найдено");
    m_empty = new ZanthEmptyResult(kit, empty);
    m_empty->setObjectName(QStringLiteral("QuizzesV2PageEmpty"));
    paging.empty = m_empty;
    m_more = placeholderCards(kit, 1, nullptr);
    m_more->setObjectName(QStringLiteral("QuizzesV2PageLoadingMore"));
    paging.loadingRow = m_more;
    // One card plus the gap under it, so the loading row takes the same step as a card in the
    // placeholder list.
    paging.loadingRowHeight = kPlaceholderHeight + QuizzesV2Tile::kGap;
    paging.loadMore = [this] { maybeLoadMore(); };
    // The coroutine below may start after the store is gone, so it holds a guarded pointer and
    // does nothing when that is null. Retry and pull-to-refresh share it.
    QPointer<QuizzesV2PageStateLocal> store(m_state);
    const auto refresh = [store]() -> QCoro::Task<void> {
        if (store) {
            auto refreshing = store->refresh();
            co_await std::move(refreshing);
        }
    };
    paging.retry = [this, refresh] { spawn(this, refresh, "QuizzesV2Page::retry"); };
    m_paged = new ZanthPagedList(kit, paging, body);
    m_paged->setObjectName(QStringLiteral("QuizzesV2PagePaged"));
    // They hold the placeholders, the empty view or the error block, nothing to act on but the
    // block's button: Tab goes from the chips to the tiles.
    m_emptyArea = m_paged->emptyArea();
    m_emptyArea->setObjectName(QStringLiteral("QuizzesV2PageEmptyArea"));
    m_emptyArea->setFocusPolicy(Qt::NoFocus);
    m_paged->errorArea()->setFocusPolicy(Qt::NoFocus);

    m_list = m_paged->list();
    m_list->setObjectName(QStringLiteral("QuizzesV2Page__items"));
    m_list->setAccessibleName(QStringLiteral("Опросы/тестирования"));
    m_list->setEstimatedRowHeight(120);
    // The list and the row callback both refer to the store's model, so the store must not be
    // replaced while the list lives.
    auto& model = m_state->model();
    m_list->setModel(&model);
    m_list->setWidgetRows([&kit](QWidget* parent) { return new QuizzesV2Tile(kit, parent); },
                          [this, &model](QWidget* widget, int row) {
                              // Runs again when a recycled tile gets another row, so everything
                              // that depends on the row is set here each time. The item is copied
                              // into the tap handler, which therefore does not rely on the row
                              // number staying valid. Installing the same event filter again does
                              // not double it in Qt.
                              auto* tile = static_cast<QuizzesV2Tile*>(widget);
                              const QuizV2ItemShort item = model.item(row);
                              tile->setItem(item);
                              tile->setOnTap([this, item] { openItem(item); });
                              // Each tile is a stop of Tab; the page keeps their order.
                              tile->surface()->installEventFilter(this);
                          });
    // The tiles take the focus, not the list around them.
    m_list->setFocusPolicy(Qt::NoFocus);
    bodyLayout->addWidget(m_paged, 1);

    // The chips slide away as the list scrolls down and come back on the way up.
    auto* chipsHolder = new QWidget;
    auto* chipsColumn = new QVBoxLayout(chipsHolder);
    chipsColumn->setContentsMargins(0, kHeaderGap, 0, kHeaderGap);
    ZanthChipsFilter::Settings chips;
    for (QuizzesFilter f : QuizzesV2PageStateLocal::filters())
        chips.items << ZanthChipsFilter::Item{QString::number(int(f)), quizzesFilterLabel(f)};
    // Chips are known by the filter's number as text, and onSelected turns that text back into the
    // enum; both directions must use the same form, so the filter numbered 2 is "2" on its chip.
    chips.selected = QString::number(int(filter));
    chips.onSelected = [this](const QString& value) {
        m_state->setFilter(QuizzesFilter(value.toInt()));
    };
    m_chips = new ZanthChipsFilter(kit, chips, chipsHolder);
    m_chips->setObjectName(QStringLiteral("QuizzesV2Page__filters"));
    m_chips->setFixedHeight(kChipsHeight);
    chipsColumn->addWidget(m_chips);
    m_header = new FloatingHeader(chipsHolder, this);
    m_header->setObjectName(QStringLiteral("QuizzesV2PageHeader"));
    // Must match the holder's margins and the chips' fixed height: 16 + 40 + 16 = 72.
    m_header->setFullHeight(kHeaderGap + kChipsHeight + kHeaderGap);
    m_header->follow(m_list);
    layout->addWidget(m_header);
    layout->addWidget(body, 1);

    const QList<PullToRefresh*> pulls = m_paged->addPullToRefresh(refresh, qcolor(kit.theme().colors().brandGreen));
    // value() gives null when the list has fewer entries, where indexing would be out of range.
    m_pull = pulls.value(0);
    m_emptyPull = pulls.value(1);

    QWidget::setTabOrder(m_chips, m_list);
    bindAll(this, {m_state->bindableIsLoading(), m_state->bindableQuizzes(), m_state->networkState().bindableError()},
            [this] { updateShows(); });
    // Rows coming or going can swap the list for another area without any of the bound properties
    // being the last to change.
    connect(m_list, &VirtualList::rowCountChanged, this, [this] { followShownArea(); });
    // A new chip is a new list, from its top.
    bind(this, m_state->bindableCurrentFilter(), [this](QuizzesFilter) { m_list->verticalScrollBar()->setValue(0); });
    // The bindings are in place by now, so changes from the first load are seen; updateShows()
    // then sets the opening status directly.
    m_state->initialize(filter);
    updateShows();
}

QuizzesV2Page::~QuizzesV2Page() {
    // Set before dispose(), so that a change it sets off finds updateShows() and maybeLoadMore()
    // already closed.
    m_closing = true;
    m_state->dispose();
}

void QuizzesV2Page::updateShows() {
    if (m_closing)
        return;
    // The status goes first, because followShownArea() asks the paged list for the face that
    // results from it.
    m_paged->setStatus({m_state->isLoading(), m_state->isCanLoadMore(), m_state->networkState().error()});
    followShownArea();
}

void QuizzesV2Page::followShownArea() {
    // The chips slide with whatever shows under them.
    QAbstractScrollArea* area = m_emptyArea;
    // The empty area is the default and covers each face other than rows and error.
    if (m_paged->face() == ZanthPagedList::Face::rows)
        area = m_list;
    else if (m_paged->face() == ZanthPagedList::Face::error)
        area = m_paged->errorArea();
    m_header->follow(area);
}

// The list may ask for more repeatedly while scrolling; these checks keep a second request from
// starting during a load or after the last page.
void QuizzesV2Page::maybeLoadMore() {
    if (m_closing || m_state->isLoading() || !m_state->isCanLoadMore())
        return;
    spawn(m_state, m_state->loadQuizzes(), "QuizzesV2PageStateLocal::loadQuizzes");
}

// Climbs from the widget to the tile around it, then looks that tile up among the built rows,
// since a recycled tile does not carry its row. Null, or a widget outside the tiles, gives -1.
int QuizzesV2Page::rowOf(const QWidget* widget) const {
    for (const QWidget* w = widget; w && w != m_list; w = w->parentWidget())
        if (const auto* tile = qobject_cast<const QuizzesV2Tile*>(w))
            for (int row : m_list->builtRows())
                if (m_list->widgetForRow(row) == tile)
                    return row;
    return -1;
}

void QuizzesV2Page::focusRow(int row, Qt::FocusReason reason) {
    // Into view first: a tile out of it has no widget yet.
    QScrollBar* bar = m_list->verticalScrollBar();
    const QRect shown = m_list->rowRect(row);
    const int height = m_list->viewport()->height();
    if (shown.top() < 0)
        bar->setValue(bar->value() + shown.top());
    else if (shown.bottom() > height)
        bar->setValue(bar->value() + std::min(shown.top(), shown.bottom() - height));
    // Asked for only after the scroll, and still null if the row has no widget, in which case the
    // focus stays where it was.
    auto* tile = qobject_cast<QuizzesV2Tile*>(m_list->widgetForRow(row));
    if (!tile)
        return;
    // setFocus() can deliver FocusIn before it returns, and the flag keeps eventFilter() from
    // sending the focus on to another tile.
    m_movingFocus = true;
    tile->surface()->setFocus(reason);
    m_movingFocus = false;
}

// Inside the list Tab moves by row number: from row 4 it goes to 5, even if row 5's widget was
// made earlier and stands before it in the focus chain. Focus outside the tiles keeps Qt's own
// handling.
bool QuizzesV2Page::focusNextPrevChild(bool next) {
    QWidget* focused = QApplication::focusWidget();
    const int row = rowOf(focused);
    if (row < 0)
        return QWidget::focusNextPrevChild(next);
    const int target = row + (next ? 1 : -1);
    if (target >= 0 && target < m_list->rowCount()) {
        focusRow(target, next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // Past the first or the last tile: on to what stands before or after the list, whatever
    // order the recycled tiles were made in.
    for (QWidget* w = next ? focused->nextInFocusChain() : focused->previousInFocusChain(); w && w != focused;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        // Leaves out the list and everything in it, which would bring the focus back to some
        // recycled tile, and widgets of other windows.
        if (m_list->isAncestorOf(w) || w->window() != window())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // Reached when a full round of the chain finds nothing that can take the focus.
    return QWidget::focusNextPrevChild(next);
}

bool QuizzesV2Page::eventFilter(QObject* watched, QEvent* event) {
    // Tab into the list lands on its first shown tile, Shift+Tab on its last, wherever the chain
    // of recycled tiles would have put it.
    if (event->type() == QEvent::FocusIn && !m_movingFocus) {
        // The reason tells Tab and Shift+Tab from a click; a clicked tile keeps the focus.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const std::vector<int> shown = m_list->shownRows();
        const int row = rowOf(qobject_cast<QWidget*>(watched));
        if (!shown.empty() && row >= 0 && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
            // With rows 3 to 8 shown, Tab arriving at row 6 is sent to 3 and Shift+Tab to 8. The
            // move is posted, so the current focus change finishes first.
            const int wanted = reason == Qt::TabFocusReason ? shown.front() : shown.back();
            if (wanted != row)
                QTimer::singleShot(0, this, [this, wanted, reason] { focusRow(wanted, reason); });
        }
    }
    // The event is only watched, not swallowed, so the tile still handles its own focus.
    return QWidget::eventFilter(watched, event);
}

void QuizzesV2Page::openItem(const QuizV2ItemShort& item) {
    // A completed attempt opens whatever its status or deadline; an unfinished one opens only if
    // it is neither outdated nor expired, and otherwise leads to the dialog.
    if (item.completed || (item.status != QuizV2ItemStatus::outdated && !item.isExpired())) {
        if (!m_context.openRouting)
            return;
        QPointer<QuizzesV2PageStateLocal> store(m_state);
        // The id is copied because item is a reference that may not outlive the wait, and the
        // store is guarded because it may be gone when the opened page closes.
        spawn(this, [open = m_context.openRouting, id = item.id, store]() -> QCoro::Task<void> {
            auto opening = open(id);
            const QVariant result = co_await std::move(opening);
            // Refreshes only for a real bool true: toBool() alone would also accept a nonzero
            // number or most non-empty strings.
            if (store && result.metaType() == QMetaType::fromType<bool>() && result.toBool()) {
                auto refreshing = store->refresh();
                co_await std::move(refreshing);
            }
        }, "QuizzesV2Page::openItem");
        return;
    }
    if (m_context.showCompletedDialog)
        spawn(this, m_context.showCompletedDialog(), "QuizzesV2Page::showCompletedDialog");
}

} // namespace zanth::quiz
