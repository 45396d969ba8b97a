/*
 * Scrolls a list to a row and flashes rows, both as coroutines that wait on Completion objects
 * ended by animation signals or by destructors. Tags enter themselves in the controller's index
 * map and leave it when destroyed, and either side may go first. Scrolls queue through m_tail,
 * each waiting for the one before. Highlights do not queue: a new one cancels those on other tags,
 * and a generation counter tells an overtaken flash that it no longer owns the bookkeeping.
 */
#include "auto_scroll_controller.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <coroutine>
#include <vector>

namespace zanth {

namespace auto_scroll_detail {

// Something that ends once; whoever waits resumes in a later turn of the event loop.
struct Completion {
    bool done = false;
    std::vector<std::coroutine_handle<>> waiters;

    void complete() {
        if (done)
            return;
        done = true;
        // The list is moved out and each waiter is queued, so no coroutine resumes inside the
        // caller of complete(), which may be a destructor or an animation's signal handler.
        auto waiting = std::move(waiters);
        waiters.clear();
        for (auto handle : waiting)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
};

// Copies share the state (g++ 12 may suspend on a copy of an awaiter).
struct Waiting {
    // Shared ownership keeps the completion alive for a suspended coroutine even after the
    // controller or tag that made it is gone.
    std::shared_ptr<Completion> state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
    void await_resume() const noexcept {}
};

} // namespace auto_scroll_detail

using auto_scroll_detail::Completion;
using auto_scroll_detail::Waiting;

namespace {

double alignmentOf(std::optional<AutoScrollPosition> position) {
    if (position == AutoScrollPosition::begin)
        return 0.0;
    if (position == AutoScrollPosition::end)
        return 1.0;
    // Both middle and no position at all centre the row.
    return 0.5;
}

// The standard ease: cubic (0.25, 0.1) (0.25, 1).
QEasingCurve ease() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

AutoScrollController::AutoScrollController(QAbstractScrollArea* area, QObject* parent)
    : QObject(parent ? parent : area), m_area(area) {
    m_animation.setDuration(kScrollMs);
    m_animation.setEasingCurve(ease());
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (m_area)
            m_area->verticalScrollBar()->setValue(value.toInt());
    });
    // Qt emits finished only when the animation runs to its end, not on stop(). The pointer is
    // cleared before completing, so each move is completed once.
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        if (auto moving = std::exchange(m_moving, nullptr))
            moving->complete();
    });
}

// Tags may outlive the controller, so their back pointers are cleared to keep their destructors
// from calling into it. A scroll still in motion is completed too, or its coroutine would stay
// suspended.
AutoScrollController::~AutoScrollController() {
    for (AutoScrollTag* tag : std::as_const(m_tags))
        tag->m_controller = nullptr;
    if (auto moving = std::exchange(m_moving, nullptr))
        moving->complete();
}

bool AutoScrollController::isIndexStateInLayoutRange(int index) const {
    return m_tags.contains(index);
}

std::optional<QRect> AutoScrollController::rowRect(int index) const {
    if (AutoScrollTag* tag = m_tags.value(index)) {
        QWidget* content = nullptr;
        if (auto* scroll = qobject_cast<QScrollArea*>(m_area.data()))
            content = scroll->widget();
        // Content coordinates do not change with scrolling, so no offset is added here. mapTo
        // needs a real ancestor, hence the check.
        if (content && content->isAncestorOf(tag))
            return QRect(tag->mapTo(content, QPoint(0, 0)), tag->size());
        // Placed straight in the viewport: its rectangle there plus the offset.
        const QPoint inViewport = tag->mapTo(m_area->viewport(), QPoint(0, 0));
        // A tag 40 px above the viewport's top with the bar at 300 lies at -40 + 300 = 260 in the
        // content.
        return QRect(inViewport + QPoint(0, m_area->verticalScrollBar()->value()), tag->size());
    }
    // The getter is asked only when no tag holds the index, so a built row's real geometry wins.
    if (m_rowRect)
        return m_rowRect(index);
    return std::nullopt;
}

std::optional<int> AutoScrollController::offsetFor(int index,
                                                   std::optional<AutoScrollPosition> position) const {
    if (!m_area)
        return std::nullopt;
    const std::optional<QRect> row = rowRect(index);
    if (!row)
        return std::nullopt;
    const double alignment = alignmentOf(position);
    const int viewport = m_area->viewport()->height();
    // The alignment shares out the free space around the row. For a row at 1000, 50 high, in a
    // viewport of 400: begin gives 1000, middle 1000 - 0.5 * 350 = 825, end 650. The clamp then
    // limits this to the bar's range, so rows near the list's ends may not reach the asked
    // position.
    const double offset = row->top() - alignment * (viewport - row->height());
    const QScrollBar* bar = m_area->verticalScrollBar();
    return std::clamp(static_cast<int>(std::lround(offset)), bar->minimum(), bar->maximum());
}

QCoro::Task<void> AutoScrollController::scrollToIndex(int index, std::optional<AutoScrollPosition> position) {
    // One after another: wait for every earlier call of this controller.
    const std::shared_ptr<Completion> previous = m_tail;
    const auto mine = std::make_shared<Completion>();
    // The tail is replaced before any waiting, so the next call queues behind this one. Every exit
    // below must therefore complete mine, or all later scrolls would hang.
    m_tail = mine;
    QPointer<AutoScrollController> self(this);
    if (previous && !previous->done) {
        Waiting before{previous};
        co_await before;
    }
    // The controller may have been destroyed during the wait, so no member may be touched before
    // this check.
    if (!self) {
        mine->complete();
        co_return;
    }
    // Computed only after the wait, because earlier scrolls and layout changes may have moved the
    // bar or the row. A target also implies that the area still exists, as offsetFor gives none
    // without it.
    const std::optional<int> target = offsetFor(index, position);
    if (target && *target != m_area->verticalScrollBar()->value()) {
        const auto moving = std::make_shared<Completion>();
        m_moving = moving;
        m_animation.stop();
        m_animation.setStartValue(m_area->verticalScrollBar()->value());
        m_animation.setEndValue(*target);
        m_animation.setCurrentTime(0);
        m_animation.start();
        Waiting move{moving};
        co_await move;
    }
    // Only the local completion is used after the move, since the controller's destructor may be
    // what ended it.
    mine->complete();
}

QCoro::Task<void> AutoScrollController::highlight(int index, std::chrono::milliseconds hold) {
    AutoScrollTag* tag = m_tags.value(index);
    if (!tag)
        co_return;
    // The tag itself is spared, so flashing it again continues from its present level. Stopping
    // the others also releases the coroutines that wait on their flashes.
    cancelHighlights(tag);
    if (!m_highlighted.contains(tag))
        m_highlighted.append(tag);
    auto running = tag->runHighlight(hold);
    co_await std::move(running);
}

void AutoScrollController::cancelHighlights(AutoScrollTag* except) {
    for (AutoScrollTag* tag : std::as_const(m_highlighted)) {
        if (tag != except)
            tag->resetHighlight();
    }
    m_highlighted.clear();
}

void AutoScrollController::registerTag(int index, AutoScrollTag* tag) {
    m_tags.insert(index, tag);
}

void AutoScrollController::unregisterTag(int index, AutoScrollTag* tag) {
    // A newer tag may already have taken the index, for example when a row is rebuilt before its
    // old widget is deleted. The old tag must not remove the new one's entry.
    if (m_tags.value(index) == tag)
        m_tags.remove(index);
}

void AutoScrollController::tagGone(AutoScrollTag* tag) {
    m_highlighted.removeAll(tag);
    unregisterTag(tag->index(), tag);
}

// Without a child an empty widget fills the layout. Without a colour the highlight is transparent:
// the level still runs, but nothing is painted.
AutoScrollTag::AutoScrollTag(AutoScrollController* controller, int index, QWidget* child,
                             std::optional<QColor> highlightColour, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_index(index), m_child(child ? child : new QWidget),
      m_colour(highlightColour.value_or(Qt::transparent)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_child);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_level = value.toDouble();
        update();
    });
    if (m_controller)
        m_controller->registerTag(m_index, this);
}

AutoScrollTag::~AutoScrollTag() {
    // Stopping the fade completes a flash that someone is waiting for, while the signal connection
    // still exists.
    resetHighlight();
    if (m_controller)
        m_controller->tagGone(this);
}

void AutoScrollTag::setIndex(int index) {
    if (index == m_index)
        return;
    if (m_controller) {
        resetHighlight();
        // The old entry is removed under m_index, so the field changes only after the map does.
        m_controller->unregisterTag(m_index, this);
        m_controller->registerTag(index, this);
    }
    m_index = index;
}

void AutoScrollTag::resetHighlight() {
    // Raised before the stop, so the flash that the stop ends finds itself overtaken when it
    // resumes.
    ++m_generation;
    m_fade.stop();
    m_level = 0;
    update();
}

QCoro::Task<void> AutoScrollTag::runHighlight(std::chrono::milliseconds hold) {
    // One animation for the whole flash: in from where it stands, the hold, then out.
    const int generation = ++m_generation;
    const double from = m_level;
    // With the default hold this is 250 + 700 + 250 = 1200 ms. Full strength is reached at 250 /
    // 1200 = 0.208 and left at 950 / 1200 = 0.792.
    const double total = AutoScrollController::kFadeMs * 2 + static_cast<double>(hold.count());
    // Stopping first ends an earlier flash of this tag through its own handler, before the new
    // handler is connected.
    m_fade.stop();
    m_fade.setDuration(static_cast<int>(total));
    m_fade.setKeyValues({});
    m_fade.setKeyValueAt(0, from);
    m_fade.setKeyValueAt(AutoScrollController::kFadeMs / total, 1.0);
    m_fade.setKeyValueAt((AutoScrollController::kFadeMs + hold.count()) / total, 1.0);
    m_fade.setKeyValueAt(1, 0.0);
    const auto ended = std::make_shared<Completion>();
    QPointer<AutoScrollTag> self(this);
    // Held by a shared pointer because the lambda needs the connection that connect() returns only
    // after the lambda is made. It disconnects at the first stop, so each handler serves one
    // flash.
    const auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(&m_fade, &QVariantAnimation::stateChanged, this,
                          [ended, connection](QAbstractAnimation::State now) {
                              if (now == QAbstractAnimation::Stopped) {
                                  QObject::disconnect(*connection);
                                  ended->complete();
                              }
                          });
    // From its beginning: a finished animation would otherwise start at its end.
    m_fade.setCurrentTime(0);
    m_fade.start();
    Waiting flash{ended};
    co_await flash;
    // The tag may be gone by now, or a later flash may have taken over. Only the latest flash
    // takes the tag off the highlighted list.
    if (self && self->m_generation == generation && self->m_controller)
        self->m_controller->m_highlighted.removeAll(self.data());
}

void AutoScrollTag::paintEvent(QPaintEvent*) {
    if (m_level <= 0 || m_colour.alpha() == 0)
        return;
    QColor colour = m_colour;
    // The level scales the colour's own alpha: 0.4 at level 0.5 paints at 0.2. Children paint
    // after this widget, so the fill stays behind the child.
    colour.setAlphaF(colour.alphaF() * m_level);
    QPainter(this).fillRect(rect(), colour);
}

} // namespace zanth
