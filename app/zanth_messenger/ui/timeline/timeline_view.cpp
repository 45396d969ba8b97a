/*
 * Shows a room's history or a thread as a virtual list: the items stand in m_items, their heights
 * in m_heights, and widgets exist only for events near the view. A change in the store runs
 * rebuildItems, which makes the items anew and calls relayout; a scroll changes m_offset and calls
 * relayout too. layoutPass measures the rows near the view, corrects the offset so that nothing
 * jumps, places the widgets and tells the history what became visible. The offset counts from the
 * centre, the boundary between the two lists the store gives, and grows towards older messages.
 * The stores see the view through two adapters, one for each mode, and steer it through them.
 */
#include "timeline_view.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/messenger_colors.h"
#include "zanth_common/utils/completer.h"
#include "zanth_messenger/models/messenger_root.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/stores/room_history_state.h"
#include "zanth_messenger/stores/thread_state.h"
#include "zanth_messenger/stores/thread_viewport.h"

#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/utils/async/spawn.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zanth::messenger {

namespace {

// Keys of the items that are not events. They share m_itemOfKey with the event ids, so they must
// differ from those and from one another.
const QString kBackwardKey = QStringLiteral("\x01backward");
const QString kForwardKey = QStringLiteral("\x01forward");
const QString kBlankKey = QStringLiteral("\x01blank");
const QString kNoteKey = QStringLiteral("\x01note");
constexpr int kIndicatorSide = 14;
constexpr int kPlaceholderSkeletons = 3;
constexpr int kPlaceholderGap = 8;
// The thread's skeletons stand this far in from both sides.
constexpr int kThreadSkeletonInset = 12;
constexpr int kNoteInsetX = 24;
constexpr int kNoteInsetY = 12;

} // namespace

// The store's side of the view.
class TimelineView::Model final : public TimelineViewport {
public:
    explicit Model(TimelineView& view) : TimelineViewport(&view), m_view(view) {}

    bool hasDimensions() const override { return m_view.m_hasDimensions; }
    double offset() const override { return m_view.m_offset; }
    double minExtent() const override { return m_view.minExtent(); }
    double maxExtent() const override { return m_view.maxExtent(); }
    // The distance to the newest end, as offsets here start from the newest side: with extents of
    // -100 and 4300 and an offset of 900, 1000 lie before and 3400 after.
    double extentBefore() const override { return std::max(0.0, offset() - minExtent()); }
    double extentAfter() const override { return std::max(0.0, maxExtent() - offset()); }
    double viewportHeight() const override { return m_view.viewport()->height(); }
    UserDirection userDirection() const override { return m_view.m_direction; }
    QCoro::Task<void> scrollToIndex(int index) override { return m_view.scrollToIndex(index); }
    void highlight(int index, std::chrono::milliseconds duration) override {
        m_view.highlight(index, duration);
    }
    void jumpToNewestEnd() override { m_view.jumpToNewestEnd(); }
    void requestFrame() override { m_view.requestFrame(); }

    void emitScrolled() { Q_EMIT scrolled(); }
    void emitFrameDrawn() { Q_EMIT frameDrawn(); }

private:
    TimelineView& m_view;
};

// The thread store's side of the view: its offsets are the view's the other way round (growing
// towards the newest comment), so that the lower list lies at positive ones.
class TimelineView::ThreadModel final : public ThreadViewport {
public:
    explicit ThreadModel(TimelineView& view) : ThreadViewport(&view), m_view(view) {}

    double pixels() const override { return -m_view.m_offset; }
    double viewportHeight() const override { return m_view.viewport()->height(); }
    // Before and after swap sides here: before is what lies above the view, towards the post, and
    // after is what lies below it.
    double extentBefore() const override { return std::max(0.0, m_view.maxExtent() - m_view.m_offset); }
    double extentAfter() const override { return std::max(0.0, m_view.m_offset - m_view.minExtent()); }
    double maxExtent() const override { return -m_view.minExtent(); }
    UserDirection userDirection() const override {
        switch (m_view.m_direction) {
        case TimelineViewport::UserDirection::towardsNewest:
            return UserDirection::towardsEnd;
        case TimelineViewport::UserDirection::towardsOldest:
            return UserDirection::towardsStart;
        case TimelineViewport::UserDirection::idle:
            break;
        }
        return UserDirection::idle;
    }
    QCoro::Task<void> animateTo(double offset, std::chrono::milliseconds duration,
                                QEasingCurve curve) override {
        return m_view.animateThreadTo(offset, duration, curve);
    }

    void emitScrolled() { Q_EMIT scrolled(); }

private:
    TimelineView& m_view;
};

TimelineView::TimelineView(KitContext& kit, TimelineRowFactory& rows, QWidget* parent)
    : QAbstractScrollArea(parent), m_kit(kit), m_rows(rows), m_model(new Model(*this)),
      m_threadModel(new ThreadModel(*this)) {
    setObjectName(QStringLiteral("TimelineView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(40);
    // setOffset starts this again on a move by the user, so the direction falls back to idle 300
    // ms after the last one.
    m_idle.setSingleShot(true);
    m_idle.setInterval(300);
    connect(&m_idle, &QTimer::timeout, this, [this] { m_direction = TimelineViewport::UserDirection::idle; });
    m_highlightTimer.setSingleShot(true);
    connect(&m_highlightTimer, &QTimer::timeout, this, [this] {
        if (TimelineRow* row = rowOfEvent(m_highlighted))
            row->setHighlighted(false);
        m_highlighted.clear();
    });
    m_backwardSkeleton = new MessagesSkeleton(kit, viewport());
    m_backwardSkeleton->setObjectName(QStringLiteral("timelineBackwardIndicator"));
    m_backwardSkeleton->hide();
    m_forwardSkeleton = new MessagesSkeleton(kit, viewport());
    m_forwardSkeleton->setObjectName(QStringLiteral("timelineForwardIndicator"));
    m_forwardSkeleton->hide();
    // A click keeps the focus here, so that the keys page through the history afterwards.
    setFocusPolicy(Qt::StrongFocus);
    setProperty(kOwnEscapeProperty, true);
    accessible::setLabel(this, QStringLiteral("Сообщения"));
    m_mark = new FocusMark(this, viewport());
    // Tab into a message's control off screen brings that message into view.
    // The rows take their colours when bound to their events: after a switch of the theme each
    // is bound and measured again, as after a change of width.
    connect(&kit, &KitContext::themeChanged, this, [this] {
        // No viewport is -1 wide, so the next relayout is sure to find the width changed and drops
        // the cached heights and the bindings.
        m_cacheWidth = -1;
        relayout();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || now == this || !viewport()->isAncestorOf(now))
            return;
        // The focus may be deep inside a row, while m_built knows only the viewport's direct
        // children. The ancestor test above guarantees that the climb meets the viewport.
        QWidget* row = now;
        while (row->parentWidget() != viewport())
            row = row->parentWidget();
        for (const auto& [key, built] : m_built) {
            if (built.row == row) {
                // Only a row wholly out of view: a click lands on a part that shows.
                if (!row->geometry().intersects(viewport()->rect()))
                    ensureItemShown(m_itemOfKey.value(key, -1));
                // Leaving at once matters: bringing the row into view lays out again, which may
                // erase entries of the map this loop walks.
                return;
            }
        }
    });
    // Rows measured during the animation move the extents, so a step worked out from the old ones
    // is clamped to those of now.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_offset = std::clamp(value.toDouble(), minExtent(), maxExtent());
        relayout();
        notifyScrolled();
    });
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        // Rows measured on the way may have moved the newest end: the jump ends there all the same.
        if (m_animatingToEnd) {
            m_offset = minExtent();
            relayout();
            notifyScrolled();
        }
        endAnimation();
    });
    rebuildItems();
}

ThreadViewport& TimelineView::threadViewportModel() {
    return *m_threadModel;
}

// Tells whichever store is shown that the position changed. Before the first real size the extents
// mean nothing, so nothing is sent.
void TimelineView::notifyScrolled() {
    if (!m_hasDimensions)
        return;
    if (m_threadMode)
        m_threadModel->emitScrolled();
    else
        m_model->emitScrolled();
}

// Releases the coroutine waiting in animateThreadTo. The completer is taken out of the field
// before it is completed, so that a second call finds null, and a new animation started by the
// resumed waiter is not mistaken for the old one.
void TimelineView::endAnimation() {
    m_animatingToEnd = false;
    if (const auto moving = std::exchange(m_animating, nullptr))
        moving->complete();
}

TimelineViewport& TimelineView::viewportModel() {
    return *m_model;
}

TimelineView::~TimelineView() {
    m_animation.stop();
    endAnimation();
    // The bindings go first, so that no change in a store calls into a view that is being
    // destroyed.
    for (Binding& binding : m_bindings)
        binding.reset();
    // The history may have been given another viewport since; only the view's own is taken away.
    if (m_history && m_history->viewport() == m_model)
        m_history->attachViewport(nullptr);
    if (m_thread && m_thread->viewport() == m_threadModel)
        m_thread->attachViewport(nullptr);
}

// Lets go of the store shown now and leaves the widgets in the pool for the next one.
// QVariantAnimation does not emit finished when it is stopped, so the waiter has to be released by
// hand. The height cache stays: it is keyed by event id, so a list shown again starts from known
// heights.
void TimelineView::detach() {
    m_animation.stop();
    endAnimation();
    for (Binding& binding : m_bindings)
        binding.reset();
    m_bindings.clear();
    if (m_history && m_history->viewport() == m_model)
        m_history->attachViewport(nullptr);
    if (m_thread && m_thread->viewport() == m_threadModel)
        m_thread->attachViewport(nullptr);
    m_history = nullptr;
    m_thread = nullptr;
    m_roomBinding.reset();
    m_room.reset();
    // recycle() only empties the entry and leaves it in the map, so the loop stays valid; the map
    // is cleared after it.
    for (const auto& [key, built] : m_built)
        recycle(key);
    m_built.clear();
    m_visible.clear();
}

// The same history again is no reset: the position and the rows stay, and only the room object is
// checked for a replacement.
void TimelineView::setHistory(RoomHistoryState* history) {
    if (m_history == history && !m_threadMode) {
        followRoom();
        return;
    }
    detach();
    m_threadMode = false;
    // The largest number is clamped by anchorTop() to the view's height, so in a chat the centre
    // stands at the bottom edge and anchor() gives 1.
    m_anchorHeader = std::numeric_limits<long long>::max();
    if (m_note)
        m_note->hide();
    m_history = history;
    // With nothing loading and no newer list, only the forward gap lies below the centre, so this
    // offset is the newest end of a room that is not read-only.
    m_offset = -kIndicatorGap;
    rebuildItems();
    if (!history)
        return;
    // Attached after the items are built, so that a store which reads the extents at once gets
    // those of its own list.
    history->attachViewport(m_model);
    m_bindings << bindAll(this,
                          {history->bindableEvents(), history->bindableNewestEvents(),
                           history->bindableIsLoadingBackwards(), history->bindableIsLoadingForwards(),
                           history->bindableIsLoadingAround()},
                          [this] { rebuildItems(); });
    // Rows name their senders from the room's members, which often arrive after the events:
    // the rows drawn before them are drawn again with the names.
    followRoom();
}

void TimelineView::followRoom() {
    // A refresh replaces the room object under the same history: the rows follow the new one's
    // members, and are drawn again at once from what it already knows.
    const std::shared_ptr<Room> room = m_history ? messengerRoot().getRoomById(m_history->roomId()) : nullptr;
    if (room == m_room)
        return;
    // A room met for the first time needs no redraw, since the rows were bound just before; one
    // that replaces another may know other names for the same events.
    const bool replaced = m_room != nullptr;
    m_roomBinding.reset();
    m_room = room;
    if (m_room)
        m_roomBinding = bindAll(this, {m_room->bindableParticipants()}, [this] { redrawRows(); });
    if (replaced)
        redrawRows();
}

// Unbinding makes measuredHeight call setEvent again even though the events are equal. The old
// heights stay in m_heights as estimates until a row is near the view and is measured again.
void TimelineView::redrawRows() {
    for (auto& [key, built] : m_built)
        built.bound = false;
    std::fill(m_measured.begin(), m_measured.end(), 0);
    relayout();
}

// The thread mode sets the list out from the top: the post, the note under it, then the comments.
// The note's text widget is made on first use and kept, hidden while a chat is shown.
void TimelineView::setThread(ThreadState* thread) {
    if (m_thread == thread && m_threadMode)
        return;
    detach();
    m_threadMode = true;
    m_thread = thread;
    if (!m_note) {
        const ZanthTheme& theme = m_kit.theme();
        m_note = new TextView(QString(),
                              theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().hintText)),
                              viewport());
        m_note->setObjectName(QStringLiteral("threadDivider"));
        m_note->setAlignment(Qt::AlignHCenter);
        m_note->hide();
    }
    // Offset 0 puts the post at the top.
    m_offset = 0;
    rebuildItems();
    if (!thread)
        return;
    thread->attachViewport(m_threadModel);
    m_bindings << bindAll(this,
                          {thread->bindableRawEvents(), thread->bindableRawOldestEvents(),
                           thread->bindableIsTopLoading(), thread->bindableIsBottomLoading()},
                          [this] { rebuildItems(); });
}

// Lists the items from top to bottom. With two upper and three lower comments they are the post,
// the note, the backward indicator, upper[1], upper[0], then the centre at index 5 with the lower
// three, and the forward indicator at 8. Without a post or its room only the two indicators
// remain.
void TimelineView::threadItems(std::vector<Item>& items, int& centre) const {
    const std::optional<Event> post = m_thread ? m_thread->thread() : std::nullopt;
    const bool shown = post && m_thread->room();
    if (shown) {
        items.push_back(Item{Item::Kind::event, *post, post->eventId()});
        items.push_back(Item{Item::Kind::note, Event(), kNoteKey});
    }
    // Older comments load between the note and the first comment shown, so their indicator stands
    // there and not over the post.
    items.push_back(Item{Item::Kind::backward, Event(), kBackwardKey});
    // The upper list comes newest first, as it grows upwards from the centre.
    const QList<Event> upper = shown ? m_thread->oldestMessages() : QList<Event>();
    for (qsizetype i = upper.size() - 1; i >= 0; --i)
        items.push_back(Item{Item::Kind::event, upper[i], upper[i].eventId()});
    centre = int(items.size());
    const QList<Event> lower = shown ? m_thread->messages() : QList<Event>();
    for (const Event& event : lower)
        items.push_back(Item{Item::Kind::event, event, event.eventId()});
    items.push_back(Item{Item::Kind::forward, Event(), kForwardKey});
}

int TimelineView::noteHeight() const {
    if (!m_note)
        return 0;
    return m_note->heightForWidth(std::max(1, viewport()->width() - 2 * kNoteInsetX)) + 2 * kNoteInsetY;
}

// Takes the header, the post and the note together, as the distance of the centre from the view's
// top. Call it after heights change: viewTopFor and both extents read the result, so the offset
// must then be worked out anew from the position to keep, as layoutPass does.
void TimelineView::updateAnchor() {
    if (!m_threadMode)
        return;
    int header = 0;
    if (m_thread && !m_items.empty() && m_items.front().kind == Item::Kind::event && itemCount() > 1) {
        const int post = m_heights.height(0);
        const int note = m_heights.height(1);
        header = post + note;
        // Until the post is measured its height is an estimate, which is good enough for the
        // layout here but is not passed on to the store.
        if (m_measured[0]) {
            m_thread->setThreadHeight(post);
            m_thread->setDiscussionDividerHeight(note);
        }
    }
    m_anchorHeader = header;
}

// Where the centre stands in the view at offset 0. A header of 250 in a view 600 high gives 250,
// so the whole header shows. One of 900 gives 600: the comments then begin at the bottom edge, and
// with nothing else above them the post's top is reached at offset 300.
long long TimelineView::anchorTop() const {
    return std::clamp<long long>(m_anchorHeader, 0, viewport()->height());
}

double TimelineView::anchor() const {
    const long long vh = viewport()->height();
    return vh > 0 ? double(anchorTop()) / double(vh) : 0.0;
}

void TimelineView::setReadOnly(bool readOnly) {
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    rebuildItems();
}

// Items and heights.

void TimelineView::rebuildItems() {
    // What stays in place: the row at the bottom edge, unless the view is at the newest end; in a
    // thread the row at the top edge.
    const bool atNewestEnd = !m_threadMode && m_hasDimensions && m_offset - minExtent() < 1;
    // The place is remembered by key and distance, since indexes and heights above it may all
    // change. If the bottom edge is 30 below a row's top at 1000, and older rows push that top to
    // 5000, the edge goes to 5030.
    QString anchorKey;
    long long anchorDistance = 0;
    if (m_hasDimensions && !atNewestEnd && !m_items.empty()) {
        const long long top = viewTopFor(m_offset);
        const long long edge = m_threadMode ? top : top + viewport()->height();
        // The bottom edge itself belongs to the next row, so the row asked for is the one with the
        // last visible pixel.
        const int row = m_heights.rowAt(m_threadMode ? std::max(0LL, edge) : edge - 1);
        const Item::Kind kind = row >= 0 ? m_items[std::size_t(row)].kind : Item::Kind::blank;
        // With an indicator or the blank at the edge no key is kept and m_offset stands. As it
        // counts from the centre, items added above the centre still do not move the view.
        if (kind == Item::Kind::event || (m_threadMode && kind == Item::Kind::note)) {
            anchorKey = m_items[std::size_t(row)].key;
            anchorDistance = edge - m_heights.top(row);
        }
    }

    std::vector<Item> items;
    int centre = 0;
    if (m_threadMode) {
        threadItems(items, centre);
        if (m_note)
            m_note->setText(m_thread ? m_thread->discussionDividerText() : QString());
    } else {
        const QList<Event> events = m_history ? m_history->events() : QList<Event>();
        const QList<Event> newest = m_history ? m_history->newestEvents() : QList<Event>();
        items.reserve(std::size_t(events.size() + newest.size() + 3));
        items.push_back(Item{Item::Kind::backward, Event(), kBackwardKey});
        // This list is stored the other way round, so it is walked from its end; the second list
        // follows in its own order, and the items run down to the newest.
        for (qsizetype i = events.size() - 1; i >= 0; --i)
            items.push_back(Item{Item::Kind::event, events[i], events[i].eventId()});
        // The first item of the second list. Items added above it change its top but not the
        // meaning of an offset, which is why paging in history does not shift the view.
        centre = int(items.size());
        for (const Event& event : newest)
            items.push_back(Item{Item::Kind::event, event, event.eventId()});
        items.push_back(Item{Item::Kind::forward, Event(), kForwardKey});
        if (m_readOnly)
            items.push_back(Item{Item::Kind::blank, Event(), kBlankKey});
    }
    m_items = std::move(items);
    m_centre = centre;

    m_itemOfKey.clear();
    m_itemOfKey.reserve(qsizetype(m_items.size()));
    std::vector<int> heights(m_items.size());
    m_measured.assign(m_items.size(), 0);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        // Of two items with one key the first counts; the store never gives two.
        if (!m_itemOfKey.contains(item.key))
            m_itemOfKey.insert(item.key, int(i));
        if (item.kind != Item::Kind::event) {
            heights[i] = fixedHeight(item);
            m_measured[i] = 1;
            continue;
        }
        // A cached height stands in for a row that is not built. Once the row comes near the view
        // it is bound and measured anyway, so an event edited meanwhile does not keep its old
        // height.
        const auto cached = m_heightCache.constFind(item.key);
        if (cached != m_heightCache.constEnd()) {
            heights[i] = *cached;
            m_measured[i] = 1;
        } else {
            heights[i] = kEstimatedRowHeight;
        }
    }
    m_heights.reset(std::move(heights));

    // Widgets of events that are gone go back to the pool.
    for (auto it = m_built.begin(); it != m_built.end();) {
        // Rows whose events are still listed keep their widgets and bindings, so a rebuild binds
        // again just what changed.
        if (!m_itemOfKey.contains(it->first)) {
            recycle(it->first);
            it = m_built.erase(it);
        } else {
            ++it;
        }
    }

    // A view at the newest end stays there, so a message that arrives comes into view; elsewhere
    // the remembered row goes back to its place.
    if (atNewestEnd) {
        m_offset = minExtent();
    } else if (!anchorKey.isEmpty() && m_itemOfKey.contains(anchorKey)) {
        const int row = m_itemOfKey.value(anchorKey);
        const long long edge = m_heights.top(row) + anchorDistance;
        m_offset = offsetFor(m_threadMode ? edge : edge - viewport()->height());
    }
    relayout();
}

// Heights of the items that are not measured as rows. In a chat the indicators keep a gap even
// when nothing loads, while in a thread they take no room at all then. placeWidgets tells from the
// height alone whether to show a skeleton, so the two must agree.
int TimelineView::fixedHeight(const Item& item) const {
    if (m_threadMode) {
        switch (item.kind) {
        case Item::Kind::backward:
            return m_thread && m_thread->isTopLoading() ? MessagesSkeleton::kHeight : 0;
        case Item::Kind::forward:
            return m_thread && m_thread->isBottomLoading() ? MessagesSkeleton::kHeight : 0;
        case Item::Kind::note:
            return noteHeight();
        case Item::Kind::blank:
        case Item::Kind::event:
            break;
        }
    }
    switch (item.kind) {
    case Item::Kind::backward:
        return kIndicatorGap + (m_history && m_history->isLoadingBackwards() ? MessagesSkeleton::kHeight : 0);
    case Item::Kind::forward:
        return kIndicatorGap + (m_history && m_history->isLoadingForwards() ? MessagesSkeleton::kHeight : 0);
    case Item::Kind::blank:
        return kReadOnlyBlank;
    case Item::Kind::note:
        return noteHeight();
    case Item::Kind::event:
        break;
    }
    return kEstimatedRowHeight;
}

long long TimelineView::centreY() const {
    return m_heights.top(m_centre);
}

// The list coordinate at the view's top edge. In a chat with the centre at 4900, a view 600 high
// and an offset of -100 it is 4900 - 600 + 100 = 4400. The offset is rounded here, so the
// fractions of an animation still place rows on whole pixels.
long long TimelineView::viewTopFor(double offset) const {
    if (m_threadMode)
        return centreY() - anchorTop() - std::llround(offset);
    return centreY() - viewport()->height() - std::llround(offset);
}

// The inverse of viewTopFor, used wherever a place in the list is known first. The result may lie
// outside the extents and has to be clamped.
double TimelineView::offsetFor(long long viewTop) const {
    if (m_threadMode)
        return double(centreY() - anchorTop() - viewTop);
    return double(centreY() - viewport()->height() - viewTop);
}

// The newest end. In a chat it puts the list's bottom at the view's bottom: a centre at 4900 in a
// list of 5000 gives -100. It depends on measured heights, so it moves as rows are measured and
// has to be read afresh after that.
double TimelineView::minExtent() const {
    if (m_threadMode) {
        // The newest end: the last row's bottom at the view's bottom, or the top when all fits.
        const long long range = std::max(0LL, m_heights.total() - viewport()->height());
        return maxExtent() - double(range);
    }
    return double(centreY() - m_heights.total());
}

double TimelineView::maxExtent() const {
    // A thread's top: the post's top at the view's top.
    if (m_threadMode)
        return double(centreY() - anchorTop());
    const long long vh = viewport()->height();
    // Negative for a list shorter than the view: 300 in a view of 600 gives -300, which makes both
    // extents equal. Such a list cannot be scrolled and rests on the bottom edge.
    const long long topMost = m_heights.total() < vh ? m_heights.total() - vh : 0;
    return std::max(minExtent(), double(centreY() - vh - topMost));
}

// In the list's coordinates, from the top of the first item, whatever the scroll position;
// viewportYOf gives the place in the view.
QRect TimelineView::itemRect(int item) const {
    if (item < 0 || item >= itemCount())
        return {};
    return QRect(0, int(m_heights.top(item)), viewport()->width(), m_heights.height(item));
}

int TimelineView::itemOfEvent(const QString& eventId) const {
    return m_itemOfKey.value(eventId, -1);
}

std::optional<Event> TimelineView::eventAt(int item) const {
    if (item < 0 || item >= itemCount() || m_items[std::size_t(item)].kind != Item::Kind::event)
        return std::nullopt;
    return m_items[std::size_t(item)].event;
}

int TimelineView::viewportYOf(int item) const {
    return int(m_heights.top(item) - viewTopFor(m_offset));
}

// The rows placed beyond both edges count too, as they are visible widgets in Qt's sense. They are
// sorted by place because m_built is kept by key.
QList<TimelineRow*> TimelineView::shownRows() const {
    QList<TimelineRow*> rows;
    for (const auto& [key, built] : m_built) {
        if (built.row->isVisible())
            rows << built.row;
    }
    std::sort(rows.begin(), rows.end(), [](TimelineRow* a, TimelineRow* b) { return a->y() < b->y(); });
    return rows;
}

QList<QWidget*> TimelineView::readerItems() const {
    QList<QWidget*> items;
    const QRect shown = viewport()->rect();
    for (TimelineRow* row : shownRows()) {
        if (row->geometry().intersects(shown))
            items << row;
    }
    return items;
}

QWidget* TimelineView::readerCurrent() const {
    return m_current.isEmpty() ? nullptr : rowOfEvent(m_current);
}

TimelineRow* TimelineView::rowOfEvent(const QString& eventId) const {
    const auto it = m_built.find(eventId);
    return it == m_built.end() ? nullptr : it->second.row;
}

// Gives the item a widget bound to its event and returns its height. The item must be a valid
// index of an event. The height goes into the cache but not into m_heights: layoutPass compares
// the two to see whether anything moved, and a caller outside it stores the height itself.
int TimelineView::measuredHeight(int item) {
    const Item& data = m_items[std::size_t(item)];
    Built& built = m_built[data.key];
    if (!built.row) {
        const int kind = m_rows.kindOf(data.event);
        // Pools are kept for each kind, since a row can only take events of the kind it was made
        // for.
        QList<TimelineRow*>& pool = m_pool[kind];
        if (!pool.isEmpty()) {
            built.row = pool.takeLast();
        } else {
            built.row = m_rows.create(kind, viewport());
            ++m_created;
            // Queued: the row announces it from inside its own event handling.
            connect(built.row, &TimelineRow::heightChanged, this,
                    [this, row = built.row] { remeasureRow(row); }, Qt::QueuedConnection);
        }
        built.kind = kind;
        built.bound = false;
    }
    const std::optional<Event> newer =
        item + 1 < itemCount() && m_items[std::size_t(item + 1)].kind == Item::Kind::event
            ? std::optional<Event>(m_items[std::size_t(item + 1)].event)
            : std::nullopt;
    // A bound row with an equal event is left alone, so what the user unfolded or selected in it
    // is not reset by a mere relayout.
    const bool changed = !built.bound || !(built.event == data.event);
    if (changed) {
        built.row->setEvent(data.event, newer);
        built.row->setHighlighted(data.key == m_highlighted);
        built.event = data.event;
        built.bound = true;
    }
    if (changed || !m_measured[std::size_t(item)]) {
        const int height = std::max(1, built.row->heightForWidth(viewport()->width()));
        m_heightCache.insert(data.key, height);
        m_measured[std::size_t(item)] = 1;
        return height;
    }
    return m_heights.height(item);
}

// Looks the row up by its pointer, because the call is queued: by now the row may show another
// event, which is then the one to measure, or lie in the pool, where nothing needs doing.
void TimelineView::remeasureRow(const TimelineRow* row) {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const auto it = m_built.find(m_items[i].key);
        if (it != m_built.end() && it->second.row == row) {
            // Just the measure is dropped and not the binding, so the row is asked for its height
            // again without being given its event anew.
            m_measured[i] = 0;
            relayout();
            return;
        }
    }
}

// Hides a row and puts it into the pool of its kind. The caller removes the entry from m_built, as
// most callers are walking that map; until then the entry has no row, and a second call does
// nothing.
void TimelineView::recycle(const QString& key) {
    const auto it = m_built.find(key);
    if (it == m_built.end() || !it->second.row)
        return;
    it->second.row->hide();
    m_pool[it->second.kind] << it->second.row;
    it->second.row = nullptr;
}

// Layout.

void TimelineView::relayout() {
    // Placing or measuring a row can lead back here through its own events; a nested pass would
    // change the maps the outer one is walking.
    if (m_laying)
        return;
    m_laying = true;
    const double before = m_offset;
    const int generation = m_rows.generation();
    // Heights hold for one width and one generation of the rows. After a change of either, the
    // cache is dropped and the events lose their measured mark, but the old heights remain as
    // estimates, so the list keeps roughly its length.
    if (viewport()->width() != m_cacheWidth || generation != m_cacheGeneration) {
        m_cacheWidth = viewport()->width();
        m_cacheGeneration = generation;
        m_heightCache.clear();
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].kind == Item::Kind::event)
                m_measured[i] = 0;
            else if (m_items[i].kind == Item::Kind::note)
                m_heights.setHeight(int(i), noteHeight());
        }
        for (auto& [key, built] : m_built)
            built.bound = false;
    }
    layoutPass();
    // Cleared before the signals below, so that a listener which scrolls or rebuilds in reply gets
    // a layout of its own.
    m_laying = false;
    syncScrollBar();
    viewport()->update();
    // Reports just what the layout itself did to the offset. Callers that set the offset before
    // calling have already changed it by the time it is remembered above, and tell the store
    // themselves.
    if (m_hasDimensions && std::abs(before - m_offset) > 0.01)
        notifyScrolled();
    Q_EMIT laidOut();
}

bool TimelineView::showsPlaceholder() const {
    return !m_threadMode && (!m_history || m_history->isLoadingAround());
}

void TimelineView::placePlaceholder(bool shown) {
    if (shown && m_placeholder.isEmpty()) {
        for (int i = 0; i < kPlaceholderSkeletons; ++i) {
            auto* skeleton = new MessagesSkeleton(m_kit, viewport());
            skeleton->setObjectName(QStringLiteral("MessagesSkeleton"));
            m_placeholder << skeleton;
        }
    }
    // Laid out from the bottom up, 14 in from both sides.
    int bottom = viewport()->height();
    for (MessagesSkeleton* skeleton : std::as_const(m_placeholder)) {
        skeleton->setVisible(shown);
        if (!shown)
            continue;
        bottom -= MessagesSkeleton::kHeight;
        skeleton->setGeometry(kIndicatorSide, bottom, std::max(1, viewport()->width() - 2 * kIndicatorSide),
                              MessagesSkeleton::kHeight);
        bottom -= kPlaceholderGap;
    }
}

// Settles the heights near the view and then places everything once. The visibility report and the
// focus mark come last, since they need the final offset.
void TimelineView::layoutPass() {
    const long long vh = viewport()->height();
    // Rows are prepared for half a view beyond both edges, so that a small scroll finds them
    // already measured.
    const long long overscan = vh / 2;
    // No history yet, or a reload around an event: placeholders instead of the list.
    const bool placeholder = showsPlaceholder();
    placePlaceholder(placeholder);
    if (placeholder) {
        for (const auto& [key, built] : m_built)
            recycle(key);
        m_built.clear();
        m_backwardSkeleton->hide();
        m_forwardSkeleton->hide();
        return;
    }
    // Less than one pixel from the end counts as the end, since an offset may be a fraction. A
    // pinned view follows the end as rows are measured.
    const bool pinned = !m_threadMode && m_offset - minExtent() < 1;
    if (m_threadMode) {
        // A new anchor (the header measured, the view resized) keeps the rows where they are.
        const long long before = viewTopFor(m_offset);
        updateAnchor();
        m_offset = offsetFor(before);
    }
    // Measuring may change heights above the bottom edge: a few rounds settle it, each keeping
    // the bottom row (or the newest end) where it was; in a thread the top row.
    for (int round = 0; round < 4; ++round) {
        // The last round may have moved the ends, so the offset is brought between them before a
        // range is taken from it.
        m_offset = std::clamp(m_offset, minExtent(), maxExtent());
        long long viewTop = viewTopFor(m_offset);
        const long long bottom = viewTop + vh;
        const long long edge = m_threadMode ? viewTop : bottom;
        const int anchor =
            m_items.empty() ? -1 : m_heights.rowAt(std::max(0LL, m_threadMode ? edge : edge - 1));
        // How far the kept edge is below the top of the row it crosses. If rows above that row
        // grow by 40 while they are measured, its top and the edge both move down by 40, and on
        // screen it stays still.
        const long long anchorDistance = anchor >= 0 ? edge - m_heights.top(anchor) : 0;
        bool changed = false;
        const int first = m_heights.rowAt(std::max(0LL, viewTop - overscan));
        const int last = m_heights.rowAt(bottom + overscan);
        // Rows that left the range go back to the pool first, so that the rows coming in take
        // them instead of new widgets.
        for (auto it = m_built.begin(); it != m_built.end();) {
            const int item = m_itemOfKey.value(it->first, -1);
            if (item < first || item > last) {
                recycle(it->first);
                it = m_built.erase(it);
            } else {
                ++it;
            }
        }
        for (int i = std::max(0, first); i <= last && i < itemCount(); ++i) {
            if (m_items[std::size_t(i)].kind != Item::Kind::event)
                continue;
            const int height = measuredHeight(i);
            // A height that differs moves whatever lies below it and may change which rows are in
            // range, hence another round; with none that differs the heights are settled.
            if (height != m_heights.height(i)) {
                m_heights.setHeight(i, height);
                changed = true;
            }
        }
        if (!changed)
            break;
        updateAnchor();
        if (pinned)
            m_offset = minExtent();
        else if (anchor >= 0)
            m_offset = offsetFor(m_heights.top(anchor) + anchorDistance - (m_threadMode ? 0 : vh));
    }
    m_offset = std::clamp(m_offset, minExtent(), maxExtent());
    const long long viewTop = viewTopFor(m_offset);
    placeWidgets(viewTop);
    reportVisibility(viewTop);
    placeMark();
}

// Gives the items near the view their place and hides the rest. It works on the heights layoutPass
// settled and moves nothing in the list itself.
void TimelineView::placeWidgets(long long viewTop) {
    const long long vh = viewport()->height();
    const long long overscan = vh / 2;
    const int width = viewport()->width();
    const int first = std::max(0, m_heights.rowAt(std::max(0LL, viewTop - overscan)));
    const int last = std::min(itemCount() - 1, m_heights.rowAt(viewTop + vh + overscan));
    QSet<QString> keep;
    bool backwardShown = false;
    bool forwardShown = false;
    bool noteShown = false;
    for (int i = first; i <= last; ++i) {
        const Item& item = m_items[std::size_t(i)];
        const int y = int(m_heights.top(i) - viewTop);
        if (item.kind == Item::Kind::backward || item.kind == Item::Kind::forward) {
            MessagesSkeleton* skeleton =
                item.kind == Item::Kind::backward ? m_backwardSkeleton : m_forwardSkeleton;
            // A chat's indicator has its gap even when idle, so only a height above the gap means
            // loading; in a thread a height above 0 does.
            const bool loading = m_heights.height(i) > (m_threadMode ? 0 : kIndicatorGap);
            (item.kind == Item::Kind::backward ? backwardShown : forwardShown) = loading;
            if (loading && m_threadMode)
                skeleton->setGeometry(kThreadSkeletonInset, y, width - 2 * kThreadSkeletonInset,
                                      MessagesSkeleton::kHeight);
            else if (loading)
                skeleton->setGeometry(0, y + kIndicatorGap, width - kIndicatorSide,
                                      MessagesSkeleton::kHeight);
            continue;
        }
        if (item.kind == Item::Kind::note && m_note) {
            m_note->setGeometry(kNoteInsetX, y + kNoteInsetY, std::max(1, width - 2 * kNoteInsetX),
                                std::max(1, m_heights.height(i) - 2 * kNoteInsetY));
            noteShown = true;
            continue;
        }
        if (item.kind != Item::Kind::event)
            continue;
        // The range can still shift after the last round, so a row may turn up here that was not
        // measured yet.
        if (!m_measured[std::size_t(i)])
            measuredHeight(i);
        const Built& built = m_built[item.key];
        // The lookup above adds an empty entry for an event with no widget. It is not put into
        // keep, so the sweep at the end erases it again.
        if (!built.row)
            continue;
        keep.insert(item.key);
        built.row->setGeometry(0, y, width, m_heights.height(i));
        built.row->show();
    }
    m_backwardSkeleton->setVisible(backwardShown);
    m_forwardSkeleton->setVisible(forwardShown);
    if (m_note)
        m_note->setVisible(noteShown);
    // The sweep runs after the rows are placed, so what stays in m_built is exactly the rows shown
    // by this pass.
    for (auto it = m_built.begin(); it != m_built.end();) {
        if (!keep.contains(it->first)) {
            recycle(it->first);
            it = m_built.erase(it);
        } else {
            ++it;
        }
    }
}

// Tells the history which messages came into view and which left it, as the difference from the
// last report, so a row that stays visible is not reported twice. In a thread there is no history
// and nothing is sent.
void TimelineView::reportVisibility(long long viewTop) {
    if (!m_history || !m_hasDimensions)
        return;
    const long long vh = viewport()->height();
    QSet<QString> now;
    QList<Event> shown;
    const int first = std::max(0, m_heights.rowAt(std::max(0LL, viewTop)));
    const int last = std::min(itemCount() - 1, m_heights.rowAt(viewTop + vh - 1));
    for (int i = first; i <= last; ++i) {
        const Item& item = m_items[std::size_t(i)];
        if (item.kind != Item::Kind::event)
            continue;
        const long long top = m_heights.top(i);
        const long long height = m_heights.height(i);
        // The part of the row inside the view. A row 100 high at 980 under a view that starts at
        // 1000 shows 80 and counts; with the view at 1030 it shows 50, which is not more than
        // half.
        const long long seen = std::min(top + height, viewTop + vh) - std::max(top, viewTop);
        // More than half of it on screen.
        if (height > 0 && seen * 2 > height) {
            now.insert(item.key);
            if (!m_visible.contains(item.key))
                shown << item.event;
        }
    }
    // Those that left are reported before those that came.
    for (const QString& key : std::as_const(m_visible)) {
        if (!now.contains(key)) {
            const int item = m_itemOfKey.value(key, -1);
            Event event = item >= 0 ? m_items[std::size_t(item)].event : Event();
            // An event no longer in the list still has to be reported as gone, so one is made that
            // carries nothing but its id.
            if (item < 0) {
                EventInit gone;
                gone.eventId = key;
                event = Event(gone);
            }
            m_history->handleEventVisibilityChanged(false, event);
        }
    }
    for (const Event& event : shown)
        m_history->handleEventVisibilityChanged(true, event);
    m_visible = std::move(now);
}

// Copies the position to the scroll bar, whose value is the list coordinate of the view's top. The
// flag keeps scrollContentsBy from taking this for a scroll by the user.
void TimelineView::syncScrollBar() {
    m_syncingBar = true;
    const long long vh = viewport()->height();
    const long long range = std::max(0LL, m_heights.total() - vh);
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(int(vh));
    // The range is set before the value, as QScrollBar clamps a value to the range it has at that
    // moment.
    bar->setRange(0, int(std::min<long long>(range, std::numeric_limits<int>::max())));
    bar->setValue(int(std::clamp<long long>(viewTopFor(m_offset), 0, range)));
    m_syncingBar = false;
}

// Moves the view to an offset, clamped to the extents. With byUser it also sets the direction of
// the scroll and tells the store, even when the view could not move.
void TimelineView::setOffset(double offset, bool byUser) {
    const double clamped = std::clamp(offset, minExtent(), maxExtent());
    if (byUser && std::abs(clamped - m_offset) > 0.01) {
        m_direction = clamped > m_offset ? TimelineViewport::UserDirection::towardsOldest
                                         : TimelineViewport::UserDirection::towardsNewest;
        m_idle.start();
    }
    if (std::abs(clamped - m_offset) < 0.01) {
        // Nothing moved (a wheel held at the end of what is loaded): nothing to lay out or paint,
        // but the user's push at the end still tells the history it may page.
        if (byUser)
            notifyScrolled();
        return;
    }
    m_offset = clamped;
    relayout();
    if (byUser)
        notifyScrolled();
}

// A positive delta goes towards older messages, in a chat and in a thread alike.
void TimelineView::scrollByUser(double delta) {
    setOffset(m_offset + delta, true);
}

// The bar was dragged or stepped. Its value is absolute, so the distances Qt passes are not
// needed, and the rows are moved by the layout.
void TimelineView::scrollContentsBy(int, int) {
    if (m_syncingBar || m_laying)
        return;
    const long long viewTop = verticalScrollBar()->value();
    setOffset(offsetFor(viewTop), true);
}

double TimelineView::wheelLineHeight() const {
    // The list's line is a message, as Qt's item lists count theirs in rows: the mean height of
    // the messages in view, so that a long one among short ones does not stretch the step.
    const long long viewTop = viewTopFor(m_offset);
    const int first = std::max(0, m_heights.rowAt(std::max(0LL, viewTop)));
    const int last = std::min(itemCount() - 1, m_heights.rowAt(viewTop + viewport()->height()));
    // Messages 60, 60 and 240 high make a line of 120, so with three lines to a notch the wheel
    // moves the list by 360.
    double total = 0;
    int messages = 0;
    for (int i = first; i <= last; ++i) {
        if (m_items[std::size_t(i)].kind != Item::Kind::event)
            continue;
        total += m_heights.height(i);
        ++messages;
    }
    return messages > 0 ? total / messages : double(kEstimatedRowHeight);
}

void TimelineView::wheelEvent(QWheelEvent* event) {
    // A notch moves the platform's wheel step, QApplication::wheelScrollLines lines of the list,
    // each a message (wheelLineHeight): counted in lines of the message text a notch passed less
    // than one message. A touchpad's own pixels are taken as they come.
    const QPoint pixels = event->pixelDelta();
    // Qt gives 120 units of angle for one notch of a common wheel. A turn away from the user is
    // positive and goes to older messages.
    const double delta = !pixels.isNull() ? pixels.y()
                                          : event->angleDelta().y() / 120.0 * QApplication::wheelScrollLines() *
                                                wheelLineHeight();
    if (delta != 0)
        scrollByUser(delta);
    // Accepted even at the end of the list, so that an area around this one does not start to
    // scroll instead.
    event->accept();
}

void TimelineView::keyPressEvent(QKeyEvent* event) {
    // A page is nine tenths of the view, so that a tenth of the old one stays in sight: 540 in a
    // view of 600, and never less than 40.
    const long long page = std::max(40, viewport()->height() * 9 / 10);
    // Home and End go to the ends with Ctrl as well.
    switch (event->key()) {
    case Qt::Key_PageUp:
        scrollByUser(double(page));
        break;
    case Qt::Key_PageDown:
        scrollByUser(-double(page));
        break;
    case Qt::Key_Up:
        stepCurrent(-1);
        break;
    case Qt::Key_Down:
        stepCurrent(1);
        break;
    case Qt::Key_Home: {
        // The first message loaded: the top of what is here.
        setOffset(m_threadMode ? minExtent() : maxExtent(), true);
        for (int i = 0; i < itemCount(); ++i) {
            if (isMessage(i)) {
                setCurrentItem(i);
                break;
            }
        }
        break;
    }
    case Qt::Key_End: {
        // The newest message, loaded again when the view stands around an older one.
        setOffset(m_threadMode ? maxExtent() : minExtent(), true);
        if (!m_threadMode && m_history) {
            RoomHistoryState* history = m_history.data();
            // Loading may take a while, so it runs on its own, and the lines below go by what is
            // loaded now.
            spawn(history, history->scrollToEnd(), "TimelineView: to the newest");
        }
        for (int i = itemCount() - 1; i >= 0; --i) {
            if (isMessage(i)) {
                setCurrentItem(i);
                break;
            }
        }
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        TimelineRow* row = m_current.isEmpty() ? nullptr : rowOfEvent(m_current);
        if (!row || !row->activate()) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        break;
    }
    case Qt::Key_Menu:
    case Qt::Key_F10:
    case Qt::Key_Space: {
        // The keys reach the timeline, not the row the arrows stand on: it is handed them here.
        TimelineRow* row = m_current.isEmpty() ? nullptr : rowOfEvent(m_current);
        const bool menuKey = event->key() == Qt::Key_Menu ||
                             (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
        // Space goes to the selection, and Menu or Shift+F10 to the row's menu. F10 alone matches
        // neither, so it goes on to the base class, as does a key the row does not handle.
        const bool handled = row && (event->key() == Qt::Key_Space ? row->toggleSelected() : menuKey && row->openMenu());
        if (!handled) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        break;
    }
    case Qt::Key_Escape:
        m_current.clear();
        placeMark();
        Q_EMIT escapePressed();
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TimelineView::mousePressEvent(QMouseEvent* event) {
    // A click keeps the focus here (the page leaves it so); the press goes on as before, so that
    // a row that acts on the release still gets it.
    setFocus(Qt::MouseFocusReason);
    event->ignore();
}

void TimelineView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    placeMark();
}

void TimelineView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    placeMark();
}

bool TimelineView::isMessage(int item) const {
    // The keys stand on messages, not on the day dividers between them.
    const Item& at = m_items[std::size_t(item)];
    return at.kind == Item::Kind::event && at.event.eventClass() == EventClass::event;
}

// The current message is kept by its id, so it survives a rebuild that moves it; -1 when there is
// none or it is no longer loaded.
int TimelineView::currentItem() const {
    return m_current.isEmpty() ? -1 : m_itemOfKey.value(m_current, -1);
}

// Moves the keyboard's current message by one. When that message is out of view or there is none,
// the step starts from what the user sees instead of jumping back to a place scrolled away from.
void TimelineView::stepCurrent(int step) {
    int at = currentItem();
    const long long viewTop = viewTopFor(m_offset);
    const long long vh = viewport()->height();
    auto inView = [&](int i) {
        const long long top = m_heights.top(i);
        return top < viewTop + vh && top + m_heights.height(i) > viewTop;
    };
    if (at < 0 || !inView(at)) {
        // From what shows: the lowest message in view going up, the highest going down.
        at = -1;
        for (int i = 0; i < itemCount(); ++i) {
            if (!isMessage(i) || !inView(i))
                continue;
            // Going down the first match is kept; going up each later one replaces it, which
            // leaves the lowest.
            if (step > 0 && at < 0)
                at = i;
            else if (step < 0)
                at = i;
        }
        if (at >= 0) {
            setCurrentItem(at);
            return;
        }
        // With no message in view the search starts just outside the list, from its last item
        // going up or its first going down.
        at = step < 0 ? itemCount() : -1;
    }
    for (int i = at + (step < 0 ? -1 : 1); i >= 0 && i < itemCount(); i += step < 0 ? -1 : 1) {
        if (isMessage(i)) {
            setCurrentItem(i);
            return;
        }
    }
}

void TimelineView::setCurrentItem(int item) {
    if (item < 0 || item >= itemCount())
        return;
    m_current = m_items[std::size_t(item)].key;
    ensureItemShown(item);
    placeMark();
    // The reader follows the arrows from message to message.
    if (QWidget* row = readerCurrent(); row && hasFocus() && QAccessible::isActive()) {
        // The focus itself stays on the timeline while the arrows move, so Qt announces nothing by
        // itself and the row is named here.
        QAccessibleEvent event(row, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

// Scrolls by the least that shows the item. With the view over 1000 to 1600, an item at 1580 to
// 1700 moves the view's top to 1100, one at 900 to 980 moves it to 900, and one already inside
// moves nothing. The move counts as the user's, so the history may page.
void TimelineView::ensureItemShown(int item) {
    if (item < 0 || item >= itemCount())
        return;
    // A row far from the view may have just an estimated height, and its bottom edge would be
    // aimed at wrongly.
    if (m_items[std::size_t(item)].kind == Item::Kind::event)
        m_heights.setHeight(item, measuredHeight(item));
    const long long vh = viewport()->height();
    const long long viewTop = viewTopFor(m_offset);
    const long long top = m_heights.top(item);
    const long long bottom = top + m_heights.height(item);
    long long wanted = viewTop;
    // An item as tall as the view or taller is shown from its top, as both its edges cannot fit.
    if (bottom - top >= vh || top < viewTop)
        wanted = top;
    else if (bottom > viewTop + vh)
        wanted = bottom - vh;
    if (wanted != viewTop)
        setOffset(offsetFor(wanted), true);
}

// Puts the focus frame round the current message. It is called after a layout, a change of the
// current message and a change of focus, since each of these can move or hide it.
void TimelineView::placeMark() {
    if (!m_mark)
        return;
    const int item = currentItem();
    if (item < 0 || !hasFocus()) {
        m_mark->setArea({});
        m_mark->follow();
        return;
    }
    const long long viewTop = viewTopFor(m_offset);
    m_mark->setArea(QRect(2, int(m_heights.top(item) - viewTop) + 1, viewport()->width() - 4,
                          std::max(0, m_heights.height(item) - 2)));
    m_mark->follow();
}

void TimelineView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const bool had = m_hasDimensions;
    // Set before the layout, because the visibility report is skipped without dimensions.
    m_hasDimensions = viewport()->width() > 0 && viewport()->height() > 0;
    relayout();
    // The first real size is news to a store that was attached before it. In a thread a resize is
    // always told, since its extents depend on the view's height even when the offset stands.
    if (m_hasDimensions && (!had || m_threadMode))
        notifyScrolled();
}

bool TimelineView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Paint) {
        // The date label and rows are children; the view itself paints only the background.
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), qcolor(m_kit.theme().colors().scaffoldBackground));
        painter.end();
        // Requests made before a paint are answered by one signal. It is queued, so that the store
        // does not scroll or rebuild in the middle of painting.
        if (m_frameRequested) {
            m_frameRequested = false;
            QMetaObject::invokeMethod(
                this, [this] { m_model->emitFrameDrawn(); }, Qt::QueuedConnection);
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// What the store asks.

QCoro::Task<void> TimelineView::scrollToIndex(int index) {
    if (!m_history || index < 0 || index >= m_history->sortedKnownEvents().size())
        co_return;
    // The index counts in the store's sorted events and not in m_items, so the event's id links
    // the two.
    const QString id = m_history->sortedKnownEvents()[index].eventId();
    // The store may have just loaded the events around it (a jump to a found message): the rows
    // follow its lists a turn later, so they are brought up to date before the jump.
    if (itemOfEvent(id) < 0)
        rebuildItems();
    const int item = itemOfEvent(id);
    if (item < 0)
        co_return;
    // Its own height first, so that the middle is the middle of what is drawn.
    const int height = measuredHeight(item);
    m_heights.setHeight(item, height);
    const long long vh = viewport()->height();
    const long long middle = m_heights.top(item) + height / 2;
    // Centres the row: with its top at 3000, a height of 100 and a view of 600, the view's top
    // goes to 3050 - 300 = 2750. Near either end the layout clamps this, and the row stands off
    // the middle.
    m_offset = offsetFor(middle - vh / 2);
    relayout();
    // Rows measured around it may have moved it: centre once more on the settled heights.
    const long long settled = m_heights.top(item) + m_heights.height(item) / 2;
    m_offset = offsetFor(settled - vh / 2);
    relayout();
    // Sent even when the offset did not change, as relayout reports only its own corrections.
    m_model->emitScrolled();
    co_return;
}

// Marks one message at a time: the one before loses its mark at once, and the single timer starts
// anew for the new one.
void TimelineView::highlight(int index, std::chrono::milliseconds duration) {
    if (!m_history || index < 0 || index >= m_history->sortedKnownEvents().size())
        return;
    if (TimelineRow* previous = rowOfEvent(m_highlighted))
        previous->setHighlighted(false);
    m_highlighted = m_history->sortedKnownEvents()[index].eventId();
    // A row that is not built yet takes the mark when measuredHeight binds it, which compares its
    // key with m_highlighted.
    if (TimelineRow* row = rowOfEvent(m_highlighted))
        row->setHighlighted(true);
    m_highlightTimer.start(duration);
}

void TimelineView::jumpToNewestEnd() {
    // Standing exactly at the end makes the layout treat the view as pinned, so it is still at the
    // end after the last rows are measured.
    m_offset = minExtent();
    relayout();
    m_model->emitScrolled();
}

// Moves a thread to a store offset, whose sign is the opposite of m_offset's, and ends when the
// move does. A new call first ends the one under way, so its waiter is not left hanging.
QCoro::Task<void> TimelineView::animateThreadTo(double pixels, std::chrono::milliseconds duration,
                                                QEasingCurve curve) {
    m_animation.stop();
    endAnimation();
    const double target = std::clamp(-pixels, minExtent(), maxExtent());
    // Remembered because the target is the end as it is known now: with a minimum of -1400 a
    // target of -1400 is the end, but rows measured on the way may put the end at -1500.
    const bool toEnd = target <= minExtent() + 0.5;
    // Nothing to animate, or nobody to see it: the view goes to the target at once and the caller
    // does not wait.
    if (duration.count() <= 0 || !isVisible() || std::abs(target - m_offset) < 0.5) {
        m_offset = target;
        relayout();
        notifyScrolled();
        co_return;
    }
    auto moving = std::make_shared<Completer>();
    m_animating = moving;
    m_animatingToEnd = toEnd;
    m_animation.setStartValue(m_offset);
    m_animation.setEndValue(target);
    m_animation.setDuration(int(duration.count()));
    m_animation.setEasingCurve(curve);
    m_animation.start();
    // The completer outlives the view: the waiter resumes however the animation ends.
    auto waiting = moving->wait();
    // Nothing after the wait touches the view, which may have been destroyed by the time the
    // coroutine resumes.
    co_await waiting;
}

void TimelineView::requestFrame() {
    if (!isVisible() || !m_hasDimensions) {
        // Nothing is drawn while hidden: the store's steps must not wait for it.
        QMetaObject::invokeMethod(
            this, [this] { m_model->emitFrameDrawn(); }, Qt::QueuedConnection);
        return;
    }
    m_frameRequested = true;
    viewport()->update();
}

// The skeleton.

MessagesSkeleton::MessagesSkeleton(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
    kit.shimmerClock().watch(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MessagesSkeleton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ZanthTheme& theme = m_kit.theme();
    const double screen = width();
    // Three bars against the right edge. A skeleton 372 wide draws them 166, 104 and 226 wide,
    // with their tops at 0, 98 and 151.
    const QList<QSizeF> bars{{screen / 2 - 20, 90}, {screen / 3 - 20, 45}, {screen / 2 + 40, 90}};
    double y = 0;
    for (const QSizeF& bar : bars) {
        const QRectF rect(width() - bar.width(), y, bar.width(), bar.height());
        QPainterPath path;
        path.addRoundedRect(rect, 16, 16);
        // With reduced graphics the bars are one flat colour instead of the shimmer's brush.
        if (m_kit.optimizedGraphics())
            p.fillPath(path, qcolor(theme.colors().shimmerBase));
        else
            p.fillPath(path, m_kit.shimmerClock().brush(rect, qcolor(theme.colors().shimmerBase),
                                                        qcolor(theme.colors().shimmerHighlight)));
        y += bar.height() + 8;
    }
}

} // namespace zanth::messenger
