/*
 * Shows a model's rows in a scroll area while holding widgets for just the rows in or near the
 * view, or painting rows without widgets. Model signals, scrolling, resizing and the setters end
 * in relayout, which picks the rows to build from the height index, takes widgets from the pool or
 * creates them, binds, measures and places them. The row-keyed state (the heights, the measured
 * flags and the built widgets) must be shifted together when rows come, go or move. Row positions
 * are counted from the top of the first row; the top inset and the scroll value are applied on the
 * way to viewport coordinates.
 */
#include "virtual_list.h"

#include "focus_order.h"
#include "focus_ring.h"
#include "zanth_common/ui/bind/list_model.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace zanth {

// Builds a Fenwick tree in linear time: entry i holds the sum of the rows that end at row i - 1
// and span the lowest set bit of i. Each entry, once complete, is added to the next one that
// covers it. Entry 6, with lowest bit 2, covers rows 4 and 5 and is passed on to entry 8.
void RowHeights::reset(std::vector<int> heights) {
    m_heights = std::move(heights);
    const std::size_t n = m_heights.size();
    m_tree.assign(n + 1, 0);
    for (std::size_t i = 1; i <= n; ++i) {
        m_tree[i] += m_heights[i - 1];
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= n)
            m_tree[parent] += m_tree[i];
    }
}

// Adds the difference to the entries covering the row, in logarithmic time. The row must exist:
// there is no range check here, unlike in top.
void RowHeights::setHeight(int row, int height) {
    const long long delta = static_cast<long long>(height) - m_heights[static_cast<std::size_t>(row)];
    if (delta == 0)
        return;
    m_heights[static_cast<std::size_t>(row)] = height;
    for (std::size_t i = static_cast<std::size_t>(row) + 1; i < m_tree.size(); i += i & (~i + 1))
        m_tree[i] += delta;
}

// Sum of the heights of the rows before this one, dropping the lowest set bit at each step: for
// row 6 it adds entries 6 and 4. A row outside the range is clamped, so the row count gives the
// height of all rows.
long long RowHeights::top(int row) const {
    long long sum = 0;
    for (std::size_t i = static_cast<std::size_t>(std::clamp(row, 0, count())); i > 0; i -= i & (~i + 1))
        sum += m_tree[i];
    return sum;
}

// Finds the row holding y by walking down the tree in halving steps, without summing row by row.
// With heights 20, 30 and 40, y = 50 takes entry 2 (sum 50) and ends on row 2, while y = 49 takes
// entry 1 and ends on row 1. A y above the rows gives row 0, one below them the last row, and an
// empty list -1.
int RowHeights::rowAt(long long y) const {
    const std::size_t n = m_heights.size();
    if (n == 0)
        return -1;
    if (y <= 0)
        return 0;
    std::size_t step = 1;
    while (step * 2 <= n)
        step *= 2;
    std::size_t position = 0;
    long long rest = y;
    for (; step > 0; step /= 2) {
        // An equal sum moves on, so a row's first pixel belongs to it and not to the row before,
        // and rows of no height are passed over.
        if (position + step <= n && m_tree[position + step] <= rest) {
            position += step;
            rest -= m_tree[position];
        }
    }
    return static_cast<int>(std::min(position, n - 1));
}

VirtualList::VirtualList(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(20);
    setFrameShape(QFrame::NoFrame);
    // The rows just past the view are built too, and Tab reaches them: the list scrolls a row
    // that takes the focus into view, or the focus would go on where nobody sees it.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        m_focusConnection = connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (!now || !viewport()->isAncestorOf(now))
                return;
            // Climbs from the focused control to the viewport's direct child, which is the widget
            // kept in m_built. The ancestor check above is what makes this loop end.
            QWidget* rowWidget = now;
            while (rowWidget->parentWidget() != viewport())
                rowWidget = rowWidget->parentWidget();
            for (const auto& [row, widget] : m_built) {
                if (widget == rowWidget) {
                    // Scrolling lays the list out again and can change m_built, so the loop must
                    // be left right after this call.
                    ensureRowShown(row);
                    return;
                }
            }
        });
    }
}

VirtualList::~VirtualList() {
    // Before the members go: the rows die after them, with the widgets' base, and a row that held
    // the focus moves it as it goes.
    disconnect(m_focusConnection);
    for (const auto& connection : m_modelConnections)
        disconnect(connection);
}

// Drops the old model's connections first, then treats the new model like a reset: heights from
// scratch, every widget bound anew, the end free to ask again. A null model leaves an empty list.
void VirtualList::setModel(QAbstractItemModel* model) {
    for (const auto& connection : m_modelConnections)
        disconnect(connection);
    m_modelConnections.clear();
    m_model = model;
    if (model) {
        // The fallback when nothing about the old rows can be kept. Heights are rebuilt before
        // rebinding, since the layout picks its rows from them.
        auto whole = [this] {
            m_endArmed = true;
            rebuildHeights();
            rebindAll();
            Q_EMIT rowCountChanged();
        };
        m_modelConnections = {
            connect(model, &QAbstractItemModel::modelReset, this, whole),
            connect(model, &QAbstractItemModel::layoutChanged, this, whole),
            // A move keeps the heights and the widgets with their rows: a reply that reorders a
            // few hundred rooms of thousands moves them one by one, and measuring every row and
            // binding every widget again for each would hold the UI for seconds.
            connect(model, &QAbstractItemModel::rowsMoved, this,
                    [this, whole](const QModelIndex& parent, int start, int end, const QModelIndex& destination,
                                  int row) {
                        if (parent.isValid() || destination.isValid())
                            return;
                        const int rows = rowCount();
                        if (start < 0 || end < start || end >= rows || row < 0 || row > rows ||
                            m_measured.size() != static_cast<std::size_t>(rows)) {
                            // The kept heights cannot be mapped onto these rows, so everything is
                            // taken anew.
                            whole();
                            return;
                        }
                        const int count = end - start + 1;
                        // Qt gives the destination as a row number from before the move. Moving
                        // rows 1 and 2 before row 5 puts them at 3, since the two rows leaving
                        // close the gap above.
                        const int to = row > end ? row - count : row;
                        // Maps an old row to its new one: take the moved block out, then make room
                        // for it at its new place. In that example, with six rows, rows 3 and 4
                        // become 1 and 2, rows 1 and 2 become 3 and 4, and rows 0 and 5 stay.
                        const auto placeOf = [&](int old) {
                            if (old >= start && old <= end)
                                return to + (old - start);
                            const int without = old > end ? old - count : old;
                            return without >= to ? without + count : without;
                        };
                        std::vector<int> heights(static_cast<std::size_t>(rows));
                        std::vector<bool> measured(static_cast<std::size_t>(rows));
                        for (int old = 0; old < rows; ++old) {
                            const auto place = static_cast<std::size_t>(placeOf(old));
                            heights[place] = m_heights.height(old);
                            measured[place] = m_measured[static_cast<std::size_t>(old)];
                        }
                        m_heights.reset(std::move(heights));
                        m_measured = std::move(measured);
                        std::map<int, QWidget*> shifted;
                        for (const auto& [old, widget] : m_built)
                            shifted.emplace(placeOf(old), widget);
                        m_built = std::move(shifted);
                        // A new list brings its rooms to the top one move at a time: the rows
                        // moved into view are bound once it is all in, not each on its way past.
                        const auto* list = qobject_cast<const ListModelBase*>(m_model.data());
                        if (list && list->applyingChanges()) {
                            m_rebindPending = true;
                            return;
                        }
                        // For a move outside a batch of changes, binding happens at once. Within a
                        // batch it waits for changesApplied.
                        rebindBuiltRows();
                    }),
            connect(model, &QAbstractItemModel::rowsInserted, this,
                    [this](const QModelIndex& parent, int first, int last) {
                        if (parent.isValid())
                            return;
                        // Heights already measured stay with their rows, so the view keeps its place.
                        std::vector<int> heights;
                        heights.reserve(static_cast<std::size_t>(rowCount() + last - first + 1));
                        for (int row = 0; row < rowCount(); ++row)
                            heights.push_back(m_heights.height(row));
                        const int count = last - first + 1;
                        // The new rows get a placeholder of 0 until the loop below asks heightOf
                        // for each. Their measured flags start false, so a measuring list corrects
                        // the estimate once they are built.
                        heights.insert(heights.begin() + first, static_cast<std::size_t>(count), 0);
                        m_measured.insert(m_measured.begin() + first, static_cast<std::size_t>(count), false);
                        for (int row = first; row <= last; ++row)
                            heights[static_cast<std::size_t>(row)] = heightOf(row);
                        m_heights.reset(std::move(heights));
                        // Built rows at or below the insertion take new keys with their widgets:
                        // with two rows inserted at 3, row 3 becomes 5 and row 2 stays.
                        std::map<int, QWidget*> shifted;
                        for (const auto& [row, widget] : m_built)
                            shifted.emplace(row >= first ? row + count : row, widget);
                        m_built = std::move(shifted);
                        // New rows move the end down: in view still, it asks for the next ones.
                        m_endArmed = true;
                        rebindBuiltRows();
                        Q_EMIT rowCountChanged();
                    }),
            connect(model, &QAbstractItemModel::rowsRemoved, this,
                    [this](const QModelIndex& parent, int first, int last) {
                        if (parent.isValid())
                            return;
                        // The heights are copied by their old row numbers, so this has to come
                        // before the reset below.
                        std::vector<int> heights;
                        for (int row = 0; row < rowCount(); ++row) {
                            if (row < first || row > last)
                                heights.push_back(m_heights.height(row));
                        }
                        const auto end = std::min(m_measured.begin() + last + 1, m_measured.end());
                        m_measured.erase(std::min(m_measured.begin() + first, end), end);
                        m_heights.reset(std::move(heights));
                        const int count = last - first + 1;
                        // Widgets of removed rows go to the pool for reuse, and later rows move
                        // up: with rows 2 and 3 removed, row 5 becomes 3.
                        std::map<int, QWidget*> shifted;
                        for (const auto& [row, widget] : m_built) {
                            if (row >= first && row <= last)
                                m_pool.push_back(widget);
                            else
                                shifted.emplace(row > last ? row - count : row, widget);
                        }
                        m_built = std::move(shifted);
                        rebindBuiltRows();
                        Q_EMIT rowCountChanged();
                    }),
            connect(model, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                        for (const auto& [row, widget] : m_built) {
                            if (row < topLeft.row() || row > bottomRight.row())
                                continue;
                            if (m_bind)
                                m_bind(widget, row);
                            // A row bound anew may hold new controls: Tab takes them in its place.
                            m_tabOrder.clear();
                            // A measuring list asks the widget for its height again in the
                            // relayout below, because new content may be taller or shorter.
                            m_measured[static_cast<std::size_t>(row)] = false;
                        }
                        // With a height function the heights come from the model's content, so
                        // rows without a widget need asking too.
                        if (m_heightFor) {
                            for (int row = topLeft.row(); row <= std::min(bottomRight.row(), rowCount() - 1);
                                 ++row)
                                m_heights.setHeight(row, heightOf(row));
                        }
                        relayout();
                        viewport()->update();
                    }),
        };
        if (const auto* list = qobject_cast<const ListModelBase*>(model)) {
            // Ends the wait begun by a move within a batch. Without a pending move there is
            // nothing to bind here.
            m_modelConnections.push_back(connect(list, &ListModelBase::changesApplied, this, [this] {
                if (m_rebindPending)
                    rebindBuiltRows();
            }));
        }
    }
    m_endArmed = true;
    rebuildHeights();
    rebindAll();
    Q_EMIT rowCountChanged();
}

// Existing widgets are deleted, not pooled: they came from the previous create function and the
// new bind may not fit them. Clears the paint function, so a list has one kind of row at a time.
void VirtualList::setWidgetRows(Create create, Bind bind) {
    m_paint = nullptr;
    m_create = std::move(create);
    m_bind = std::move(bind);
    for (const auto& [row, widget] : m_built)
        delete widget;
    m_built.clear();
    for (QWidget* widget : m_pool)
        delete widget;
    m_pool.clear();
    rebuildHeights();
    relayout();
}

// The paint function must be set after the call to setWidgetRows, which clears it and removes the
// row widgets.
void VirtualList::setPaintedRows(Paint paint) {
    setWidgetRows(nullptr, nullptr);
    m_paint = std::move(paint);
    viewport()->update();
}

// A height of 0 turns fixed heights off. As the height function is dropped too, widget rows are
// then measured, starting from the estimate.
void VirtualList::setRowHeight(int height) {
    m_fixedHeight = std::max(0, height);
    m_heightFor = nullptr;
    rebuildHeights();
    relayout();
}

// The fixed height is zeroed because heightOf looks at it before the function.
void VirtualList::setRowHeightFunction(HeightFor heightFor) {
    m_fixedHeight = 0;
    m_heightFor = std::move(heightFor);
    rebuildHeights();
    relayout();
}

void VirtualList::setEstimatedRowHeight(int height) {
    // At least 1: if unmeasured rows had no height, they would all fit in the view and the first
    // layout would build every one of them.
    m_estimate = std::max(1, height);
    rebuildHeights();
    relayout();
}

void VirtualList::setOverscan(int pixels) {
    m_overscan = std::max(0, pixels);
    relayout();
}

// Puts the widget in the viewport as the row after the last, and schedules the deletion of the one
// it replaces. Passing the same widget again just changes its height. It stays hidden until
// placeEnd finds that it should show.
void VirtualList::setEndRow(QWidget* widget, int height) {
    if (m_end && m_end != widget)
        m_end->deleteLater();
    m_end = widget;
    m_endHeight = std::max(0, height);
    if (widget) {
        widget->setParent(viewport());
        widget->setVisible(false);
    }
    m_endArmed = true;
    relayout();
}

void VirtualList::setEndRowShown(bool shown) {
    if (shown == m_endShown)
        return;
    m_endShown = shown;
    if (shown)
        m_endArmed = true;
    relayout();
}

// In viewport coordinates, just below the last row: with rows of 1000 pixels in all, an inset of
// 10 and a scroll value of 600, the top is at 410.
QRect VirtualList::endRowRect() const {
    if (!isEndRowShown())
        return {};
    const long long top = m_heights.total() + m_topInset - verticalScrollBar()->value();
    return QRect(0, static_cast<int>(top), viewport()->width(), m_endHeight);
}

bool VirtualList::isEndRowInView() const {
    return isEndRowShown() && isVisible() && endRowRect().intersects(viewport()->rect());
}

// Places the end row and, when it comes into view, emits endReached once for each arming. New
// rows, a reset, a new end row or showing it again arm it, so staying at the end does not repeat
// the request.
void VirtualList::placeEnd() {
    if (!m_end)
        return;
    if (!isEndRowShown()) {
        if (!m_end->isHidden())
            m_end->hide();
        return;
    }
    const QRect rect = endRowRect();
    m_end->setGeometry(rect);
    if (m_end->isHidden())
        m_end->show();
    // Only an end the user can see asks: a hidden list or one scrolled above its end waits.
    if (!m_endArmed || m_endAsking || !isEndRowInView())
        return;
    m_endArmed = false;
    // Set until the queued call has run, so arming again in the meantime cannot queue a second
    // request.
    m_endAsking = true;
    // Queued because placeEnd runs inside relayout: a receiver that added rows right away would
    // have its own relayout ignored by the m_laying guard.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_endAsking = false;
            // The end row may have been turned off between queueing and this call.
            if (isEndRowShown())
                Q_EMIT endReached();
        },
        Qt::QueuedConnection);
}

// Takes a viewport y. Unlike RowHeights::rowAt it does not clamp: the inset above the rows and the
// space below them give -1.
int VirtualList::rowAt(int y) const {
    const long long content = static_cast<long long>(verticalScrollBar()->value()) + y - m_topInset;
    if (content < 0 || content >= m_heights.total())
        return -1;
    return m_heights.rowAt(content);
}

QRect VirtualList::rowRect(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    const long long top = m_heights.top(row) + m_topInset - verticalScrollBar()->value();
    return QRect(0, static_cast<int>(top), viewport()->width(), m_heights.height(row));
}

// Brings the row to the top edge of the view. Near the end of the list the scroll bar's maximum
// holds the value back, so the row then stands lower.
void VirtualList::scrollToRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    verticalScrollBar()->setValue(
        static_cast<int>(std::min<long long>(m_heights.top(row) + m_topInset, std::numeric_limits<int>::max())));
}

std::vector<int> VirtualList::builtRows() const {
    std::vector<int> rows;
    rows.reserve(m_built.size());
    for (const auto& [row, widget] : m_built)
        rows.push_back(row);
    return rows;
}

QWidget* VirtualList::widgetForRow(int row) const {
    const auto found = m_built.find(row);
    return found == m_built.end() ? nullptr : found->second;
}

void VirtualList::paintEvent(QPaintEvent* event) {
    if (!m_paint || rowCount() == 0)
        return;
    QPainter painter(viewport());
    const QRect area = event->rect();
    // Starts no higher than the first row's top, as rowAt gives -1 over the inset. With an inset
    // of 40 and a scroll value of 10 that is y = 30; once the inset is scrolled out, the painted
    // area's own top decides.
    const int first = rowAt(std::max({0, area.top(), m_topInset - verticalScrollBar()->value()}));
    if (first < 0)
        return;
    for (int row = first; row < rowCount(); ++row) {
        const QRect rect = rowRect(row);
        if (rect.top() > area.bottom())
            break;
        painter.save();
        // Keeps a long text or a large image from painting over the neighbouring rows.
        painter.setClipRect(rect);
        m_paint(painter, rect, row);
        painter.restore();
    }
}

void VirtualList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (viewport()->width() != m_measuredWidth) {
        // Heights follow the width: measured again, the ones shown first.
        m_measuredWidth = viewport()->width();
        // A fixed height does not depend on the width, so those heights are kept.
        if (m_heightFor || (m_create && !m_fixedHeight))
            rebuildHeights();
    }
    relayout();
}

// An end row in view asks for nothing while the list is hidden. This layout lets it ask once the
// list shows.
void VirtualList::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    relayout();
}

// Replaces the base class's handling, so relayout is what moves the row widgets. A scroll value
// set by relayout itself also arrives here and is turned away by its m_laying guard.
void VirtualList::scrollContentsBy(int, int) {
    relayout();
    if (m_paint)
        viewport()->update();
}

void VirtualList::mouseReleaseEvent(QMouseEvent* event) {
    // Only painted rows are clicked through the list. Row widgets deal with the mouse themselves.
    if (m_paint && event->button() == Qt::LeftButton) {
        const int row = rowAt(event->position().toPoint().y());
        if (row >= 0)
            emit rowClicked(row);
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

bool VirtualList::viewportEvent(QEvent* event) {
    // A row widget that changed what it asks for posts this to the viewport.
    if (event->type() == QEvent::LayoutRequest && m_create && !m_fixedHeight && !m_heightFor) {
        // The event does not tell which row changed, so every built row is measured again. Lists
        // with a fixed height or a height function do not depend on the widgets' wishes and skip
        // this.
        for (const auto& [row, widget] : m_built)
            m_measured[static_cast<std::size_t>(row)] = false;
        relayout();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void VirtualList::setTopInset(int pixels) {
    pixels = std::max(0, pixels);
    if (pixels == m_topInset)
        return;
    m_topInset = pixels;
    relayout();
    viewport()->update();
}

void VirtualList::setKeyboardRows(bool on) {
    m_keyboardRows = on;
    if (on)
        setFocusPolicy(Qt::StrongFocus);
    if (on && !m_mark)
        m_mark = new FocusMark(this, viewport());
    placeMark();
}

// The current row is held as a persistent index, which follows its item when rows are inserted,
// removed or moved around it. Once its own row is removed the index is invalid and this gives -1.
int VirtualList::currentRow() const {
    return m_current.isValid() && m_current.row() < rowCount() ? m_current.row() : -1;
}

void VirtualList::setCurrentRow(int row) {
    if (!m_model || row < 0 || row >= rowCount())
        return;
    // Compared before m_current is replaced, so that setting the same row still scrolls it into
    // view but emits nothing.
    const bool changed = row != currentRow();
    m_current = QPersistentModelIndex(m_model->index(row, 0));
    ensureRowShown(row);
    // Needed even after ensureRowShown: a row already in view causes no scroll, hence no layout
    // that would move the mark.
    placeMark();
    if (!changed)
        return;
    Q_EMIT currentRowChanged(row);
    if (hasFocus() && QAccessible::isActive()) {
        // A screen reader hears the row it stands on, as a list's focused item.
        const std::vector<int> shown = shownRows();
        const auto at = std::find(shown.begin(), shown.end(), row);
        if (at != shown.end()) {
            QAccessibleEvent event(this, QAccessible::Focus);
            // The child number is the place among the shown rows, not the row itself: with rows 38
            // to 45 shown, row 40 is child 2.
            event.setChild(int(at - shown.begin()));
            QAccessible::updateAccessibility(&event);
        }
    }
}

// The built rows without the ones that exist just for the overscan, in row order because m_built
// is sorted by row.
std::vector<int> VirtualList::shownRows() const {
    std::vector<int> rows;
    const QRect area = viewport()->rect();
    for (const auto& [row, widget] : m_built) {
        if (widget->isVisible() && widget->geometry().intersects(area))
            rows.push_back(row);
    }
    return rows;
}

// Scrolls by the least that brings the row in. In a view 300 high, a row from 280 to 319 needs 319
// + 1 - 300 = 20 pixels. The top edge is checked first, so a tall row cut at the top is aligned
// there. A row out of range has an empty rectangle and scrolls nothing.
void VirtualList::ensureRowShown(int row) {
    const QRect rect = rowRect(row);
    QScrollBar* bar = verticalScrollBar();
    if (rect.top() < 0)
        bar->setValue(bar->value() + rect.top());
    else if (rect.bottom() >= viewport()->height())
        bar->setValue(bar->value() + rect.bottom() + 1 - viewport()->height());
}

// Gives the mark an empty area when there is no current row or the list lacks the focus. Otherwise
// it lies slightly inside the row. It must be called again whenever rows move, which relayout does
// at its end.
void VirtualList::placeMark() {
    if (!m_mark)
        return;
    const int row = currentRow();
    m_mark->setArea(row >= 0 && hasFocus() ? rowRect(row).adjusted(2, 1, -2, -1) : QRect());
    m_mark->follow();
}

// Moves the current row, activates it or asks for its menu. Keys without a meaning here, or any
// key when keyboard rows are off or the list is empty, go to the base class.
void VirtualList::keyPressEvent(QKeyEvent* event) {
    if (!m_keyboardRows || rowCount() == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int current = std::max(0, currentRow());
    // One row less than fits, so a row of the old page stays in sight: a view of 300 with rows of
    // 40 moves 7 - 1 = 6 rows. The inner bound avoids dividing by a height of 0, the outer one
    // makes every page move at least one row.
    const int page = std::max(1, viewport()->height() / std::max(1, rowRect(current).height()) - 1);
    const int last = rowCount() - 1;
    switch (event->key()) {
    case Qt::Key_Up:
        // With no current row yet, Up and Down both start at row 0.
        setCurrentRow(currentRow() < 0 ? 0 : std::max(0, current - 1));
        break;
    case Qt::Key_Down:
        setCurrentRow(currentRow() < 0 ? 0 : std::min(last, current + 1));
        break;
    case Qt::Key_Home:
        setCurrentRow(0);
        break;
    case Qt::Key_End:
        setCurrentRow(last);
        break;
    case Qt::Key_PageUp:
        setCurrentRow(std::max(0, current - page));
        break;
    case Qt::Key_PageDown:
        setCurrentRow(std::min(last, current + page));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (currentRow() >= 0)
            Q_EMIT rowActivated(currentRow());
        break;
    case Qt::Key_Menu:
        if (currentRow() >= 0)
            Q_EMIT rowMenuRequested(currentRow());
        break;
    case Qt::Key_F10:
        // F10 counts as a menu key with Shift alone held; otherwise it falls through to the base
        // class.
        if (event->modifiers() == Qt::ShiftModifier && currentRow() >= 0) {
            Q_EMIT rowMenuRequested(currentRow());
            break;
        }
        [[fallthrough]];
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // The keys that reach the last row go on to the list's end: its loading row shows and asks
    // for the next rows, as a scroll to the bottom would.
    if (isEndRowShown() && currentRow() == last &&
        (event->key() == Qt::Key_End || event->key() == Qt::Key_Down || event->key() == Qt::Key_PageDown))
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    event->accept();
}

void VirtualList::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (m_keyboardRows && currentRow() < 0 && rowCount() > 0) {
        // The first row shown whole: the focus coming in does not scroll the list (a row cut at the
        // top made current would pull the rows down and the list's end out of view).
        int first = rowAt(0);
        if (first >= 0 && rowRect(first).top() < 0 && first + 1 < rowCount() &&
            rowRect(first + 1).top() < viewport()->height())
            ++first;
        // While the inset lies at the top of the view rowAt(0) gives -1, and row 0 is taken.
        setCurrentRow(first >= 0 ? first : 0);
    }
    placeMark();
}

void VirtualList::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    placeMark();
}

// The height to assume before a widget is measured, in order of precedence: the fixed height, the
// height function, the estimate. The function is given the viewport's width, so its answers hold
// for that width.
int VirtualList::heightOf(int row) const {
    if (m_fixedHeight > 0)
        return m_fixedHeight;
    if (m_heightFor)
        return std::max(0, m_heightFor(row, viewport()->width()));
    return m_estimate;
}

// Forgets every measured height and asks heightOf for each row, counted from the model itself
// because m_heights may still describe the old rows.
void VirtualList::rebuildHeights() {
    const int rows = m_model ? m_model->rowCount() : 0;
    std::vector<int> heights(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        heights[static_cast<std::size_t>(row)] = heightOf(row);
    m_heights.reset(std::move(heights));
    m_measured.assign(static_cast<std::size_t>(rows), false);
    // Comes last on purpose: a shorter range can clamp the scroll value, which runs relayout
    // through scrollContentsBy, and that reads the new heights and flags.
    updateScrollRange();
}

void VirtualList::rebindBuiltRows() {
    // The rows keep their widgets (through an insert, a removal or a change the model does not
    // signal): each is bound again to what its row now holds (the same item, for a view that binds
    // by item), so a row in view keeps its widget; the Tab order is taken anew below.
    m_rebindPending = false;
    if (m_bind) {
        for (const auto& [row, widget] : m_built)
            m_bind(widget, row);
        // The widgets are the same but may hold other controls after binding. An empty order makes
        // relayout chain them again.
        m_tabOrder.clear();
    }
    relayout();
    viewport()->update();
}

void VirtualList::rebindAll() {
    // Every built row is bound again: its index may now hold another item.
    m_rebindPending = false;
    // The widgets go through the pool, so the relayout below binds each one it takes back to its
    // row and hides the rest.
    for (auto& [row, widget] : m_built)
        m_pool.push_back(widget);
    m_built.clear();
    relayout();
    viewport()->update();
}

void VirtualList::updateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    // Everything that does not fit in the view: rows of 1000, an end row of 50, an inset of 10 and
    // a view of 300 give 760. Content shorter than the view gives 0, and a sum too large for the
    // scroll bar's int is capped.
    const long long max =
        std::max<long long>(0, m_heights.total() + endHeight() + m_topInset - viewport()->height());
    bar->setPageStep(viewport()->height());
    bar->setRange(0, static_cast<int>(std::min<long long>(max, std::numeric_limits<int>::max())));
}

int VirtualList::measure(QWidget* widget) const {
    const int width = viewport()->width();
    if (widget->hasHeightForWidth())
        return std::max(0, widget->heightForWidth(width));
    return std::max(0, widget->sizeHint().height());
}

// The widget stays visible in the pool until relayout hides what was not taken again.
void VirtualList::recycle(int row) {
    const auto found = m_built.find(row);
    if (found == m_built.end())
        return;
    m_pool.push_back(found->second);
    m_built.erase(found);
}

// Brings widgets, heights and scroll range in line with the current scroll value. Rows outside the
// view and its overscan are recycled, missing ones built and bound, and unmeasured ones measured.
// Since new heights change which rows are in view, this repeats until a pass changes none, four
// times at most.
void VirtualList::relayout() {
    // Setting the range or the scroll value below leads back here through scrollContentsBy, as can
    // a bind function that calls a setter.
    if (m_laying)
        return;
    m_laying = true;
    updateScrollRange();
    const bool measuring = m_create && !m_fixedHeight && !m_heightFor;
    const int viewHeight = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    // Measured rows above the view may change height: the first row shown keeps its place.
    for (int pass = 0; pass < 4; ++pass) {
        // In the rows' own coordinates: the inset above them is no row.
        const int scroll = bar->value() - m_topInset;
        const int anchor = m_heights.rowAt(std::max(0, scroll));
        // How far the first shown row is scrolled past its top. At scroll 500 with row 10 starting
        // at 480 this is 20; if rows above then grow by 30, the row starts at 510 and the scroll
        // value becomes 530.
        const long long anchorShift = anchor >= 0 ? scroll - m_heights.top(anchor) : 0;
        // Going above the first row is fine, as rowAt gives row 0 for it. A negative result means
        // there are no rows.
        const int first = m_heights.rowAt(static_cast<long long>(scroll) - m_overscan);
        const int last = m_heights.rowAt(static_cast<long long>(scroll) + viewHeight + m_overscan);
        if (!m_create || first < 0) {
            for (auto it = m_built.begin(); it != m_built.end();)
                recycle((it++)->first);
            break;
        }
        for (auto it = m_built.begin(); it != m_built.end();) {
            // The iterator moves on before recycle erases the entry, which would invalidate it.
            const int row = (it++)->first;
            if (row < first || row > last)
                recycle(row);
        }
        bool changed = false;
        for (int row = first; row <= last; ++row) {
            if (m_built.count(row))
                continue;
            QWidget* widget = nullptr;
            if (!m_pool.empty()) {
                widget = m_pool.back();
                m_pool.pop_back();
            } else {
                widget = m_create(viewport());
                ++m_created;
            }
            if (m_bind)
                m_bind(widget, row);
            // A reused widget can hold other controls after binding while its pointer stays the
            // same, so comparing pointers below would not notice.
            m_tabOrder.clear();
            m_built.emplace(row, widget);
        }
        if (measuring) {
            for (const auto& [row, widget] : m_built) {
                if (m_measured[static_cast<std::size_t>(row)])
                    continue;
                // A row is measured once, until something clears its flag. Scrolling back over it
                // costs no new measurement.
                m_measured[static_cast<std::size_t>(row)] = true;
                const int height = measure(widget);
                if (height != m_heights.height(row)) {
                    m_heights.setHeight(row, height);
                    changed = true;
                }
            }
        }
        if (!changed)
            break;
        // The range must take in the new heights first, or the old maximum could hold back the
        // scroll value set next.
        updateScrollRange();
        if (anchor >= 0)
            bar->setValue(static_cast<int>(m_heights.top(anchor) + anchorShift + m_topInset));
    }
    // Read again, because the passes above may have moved the scroll bar.
    const int scroll = bar->value() - m_topInset;
    const int width = viewport()->width();
    for (const auto& [row, widget] : m_built) {
        widget->setGeometry(0, static_cast<int>(m_heights.top(row) - scroll), width, m_heights.height(row));
        if (widget->isHidden())
            widget->show();
    }
    // Hiding waits until the passes are over, so a widget recycled and taken again in this layout
    // is not hidden and shown in between.
    for (QWidget* widget : m_pool) {
        if (!widget->isHidden())
            widget->hide();
    }
    placeEnd();
    // A pooled widget comes back for whichever row needs one, and rows are made long after the
    // controls beside the list (a floating button over it): the order the widgets were made in
    // says nothing of where they stand, and Tab would climb the list after a reload or reach the
    // rows after the button below them. Tab goes from the list down its rows, then on.
    std::vector<QWidget*> order;
    order.reserve(m_built.size());
    for (const auto& [row, widget] : m_built)
        order.push_back(widget);
    if (order != m_tabOrder) {
        // The rows follow the list itself in the Tab order when it takes the focus by Tab;
        // otherwise there is no list stop to chain them after.
        const bool stop = (focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        chainTabOrderAfter(stop ? this : nullptr, QList<QWidget*>(order.begin(), order.end()));
        m_tabOrder = std::move(order);
    }
    m_laying = false;
    // Placed last, when the rows have their final heights and scroll position.
    placeMark();
}

} // namespace zanth
