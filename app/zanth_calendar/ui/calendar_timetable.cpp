#include "calendar_timetable.h"

#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_schedule_state_local.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/stores/drag_create_dazez_event_state.h"
#include "zanth_calendar/ui/dazez_calendar_event_item.h"
#include "zanth_calendar/ui/dazez_calendar_weeks_inline.h"
#include "zanth_calendar/ui/horizontal_pager.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/quick_actions/drag_scroll_state_local.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/theme/calendar_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/ext_date_time.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>

namespace zanth::calendar {

namespace {

QColor tonePick(const ZanthTheme& theme, ArgbPair pair) {
    return qcolor(theme.pick(pair));
}

QColor legendFill(const ZanthTheme& theme, DazezCalendarEventLegend legend) {
    if (theme.isDark())
        return legendBackgroundColorDarkTheme(legend);
    switch (legend) {
    case DazezCalendarEventLegend::participant:
        return qcolor(kCalendarStyle.participantFill);
    case DazezCalendarEventLegend::participantTentative:
        return qcolor(kCalendarStyle.tentativeFill);
    case DazezCalendarEventLegend::pastMeet:
        return qcolor(kCalendarStyle.pastFill);
    case DazezCalendarEventLegend::participationNotConfirmed:
        break;
    }
    return qcolor(kCalendarStyle.notConfirmedFill);
}

} // namespace

bool isAllDayEntry(const DazezCalendarEvent& event) {
    return event.eventType == DazezCalendarCreatedEventType::allDay ||
           event.eventType == DazezCalendarCreatedEventType::anniversary;
}

bool isNormalEntry(DazezCalendarState& root, const DazezCalendarEvent& event) {
    const QSet<QString> stands = event.conflictedWith();
    if (stands.isEmpty())
        return !event.isConflicted() || event.isExpired();
    DazezCalendarEventsState* events = root.eventsState();
    if (!events)
        return false;
    QStringList ids = stands.values();
    ids.sort();
    const QList<DazezCalendarEvent> first = events->fetchConflictedEventsByIds({ids.constFirst()});
    return !first.isEmpty() && first.constFirst().isExpired();
}

TileLook timetableTileLook(const ZanthTheme& theme, const DazezCalendarEvent& event, bool normal) {
    TileLook look;
    const QColor red = qcolor(kCalendarStyle.conflict);
    look.fill = normal ? legendFill(theme, event.statusForLegend()) : tonePick(theme, kCalendarStyle.conflictFill);
    look.frame = normal ? event.targetColor() : red;
    look.stripe = event.isConflicted() && !event.isExpired() ? red : event.targetColor();
    if (event.isExpired())
        look.title = tonePick(theme, kCalendarStyle.pastTitle);
    else
        look.title = event.conflictedWith().isEmpty() ? tonePick(theme, kCalendarStyle.title) : red;
    return look;
}

QString tileName(const DazezCalendarEvent& event) {
    return event.title() + QStringLiteral(", ") + event.timeDuration();
}

void paintTileBox(QPainter& painter, const QRectF& box, const TileLook& look, double stripeWidth) {
    if (box.width() <= 0 || box.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(box, 4, 4);
    painter.fillPath(shape, look.fill);
    painter.setClipPath(shape);
    painter.fillRect(QRectF(box.left(), box.top(), std::min(stripeWidth, box.width()), box.height()), look.stripe);
    painter.setClipping(false);
    painter.setPen(QPen(look.frame, 0.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

TimetablePage::TimetablePage(CalendarTimetable& view, QWidget* parent) : PaintedItemsWidget(parent), m_view(view) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

int TimetablePage::itemAt(const QPointF& point) const {
    // Later tiles are drawn over earlier ones: the last one under the point is the one seen.
    for (int i = itemCount() - 1; i >= 0; --i)
        if (item(i).rect.contains(point))
            return i;
    return -1;
}

void TimetablePage::tap(int index) {
    const DazezCalendarEvent* event = eventOf(index);
    if (!event)
        return;
    const CalendarViewHooks& hooks = m_view.context().hooks;
    if (!event->conflictedWith().isEmpty()) {
        DazezCalendarEventsState* events = m_view.root().eventsState();
        if (!events || !hooks.showEvents)
            return;
        QStringList ids = event->conflictedWith().values();
        ids.sort();
        // What the marker stands for, by start.
        QList<DazezCalendarEvent> listed = events->fetchConflictedEventsByIds(ids);
        std::stable_sort(listed.begin(), listed.end(),
                         [](const DazezCalendarEvent& a, const DazezCalendarEvent& b) { return a.start < b.start; });
        hooks.showEvents(listed);
        return;
    }
    if (hooks.openEventDetail)
        hooks.openEventDetail(*event, DazezCalendarEventWrapper::durationMinutes(*event));
}

void TimetablePage::longPress(int index) {
    const DazezCalendarEvent* event = eventOf(index);
    // A marker's list has no quick actions.
    if (!event || !event->conflictedWith().isEmpty())
        return;
    if (m_view.context().hooks.showEventInfo)
        m_view.context().hooks.showEventInfo(*event);
}

void TimetablePage::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_press = event->position().toPoint();
    m_pressGlobal = event->globalPosition().toPoint();
    m_moved = false;
    m_dragging = false;
    m_swipeWas = m_view.pager()->isSwipeEnabled();
    m_held = event->button() == Qt::RightButton;
    if (m_held) {
        m_view.pager()->setSwipeEnabled(false);
    } else {
        m_hold = timers::singleShot(std::chrono::milliseconds(kHoldMs), [this] {
            // A swipe under way keeps the pointer.
            if (m_moved || m_view.pager()->isSliding() || std::abs(m_view.pager()->offset()) > 0.5)
                return;
            m_held = true;
            m_view.pager()->setSwipeEnabled(false);
        });
    }
    event->accept();
}

void TimetablePage::mouseMoveEvent(QMouseEvent* event) {
    if (!m_press)
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (m_dragging) {
        m_view.moveDrag(global);
        return;
    }
    const int distance = (global - m_pressGlobal).manhattanLength();
    if (m_held) {
        if (distance > 2) {
            m_dragging = true;
            m_view.startDrag(global);
        }
        return;
    }
    if (distance > kMoveSlop) {
        m_moved = true;
        m_hold.reset();
    }
}

void TimetablePage::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_press) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_hold.reset();
    const QPoint press = *m_press;
    if (m_dragging)
        m_view.endDrag(event->globalPosition().toPoint());
    else if (m_held)
        longPress(itemAt(press));
    else if (!m_moved && event->button() == Qt::LeftButton)
        tap(itemAt(press));
    endGesture();
}

void TimetablePage::endGesture() {
    if (m_held)
        m_view.pager()->setSwipeEnabled(m_swipeWas);
    m_press.reset();
    m_held = false;
    m_dragging = false;
    m_moved = false;
}

void TimetablePage::paintFocus(QPainter& painter) {
    if (!m_view.hasFocus() || focusedItem() < 0 || focusedItem() >= itemCount())
        return;
    QPainterPath shape;
    shape.addRoundedRect(item(focusedItem()).rect.adjusted(-1, -1, 1, 1), 5, 5);
    FocusRing::paint(painter, &m_view, shape);
}

NewMeetingFeedback::NewMeetingFeedback(KitContext& kit, DragCreateDazezEventState& drag, bool week, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_drag(drag), m_week(week) {
    setObjectName(week ? QStringLiteral("FeedbackNewDazezEvent_week") : QStringLiteral("FeedbackNewDazezEvent_day"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    bind(this, drag.bindableTime(), [this](const QDateTime&) {
        setAccessibleName(titleText() + QStringLiteral(", ") + timeText());
        update();
    });
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    m_scaleIn = new QVariantAnimation(this);
    m_scaleIn->setDuration(kScaleInMs);
    m_scaleIn->setStartValue(0.96);
    m_scaleIn->setEndValue(1.0);
    connect(m_scaleIn, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_scale = v.toDouble();
        update();
    });
}

void NewMeetingFeedback::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // It grows in from a little smaller each time a drag starts.
    m_scaleIn->stop();
    m_scaleIn->start();
}

QString NewMeetingFeedback::titleText() const {
    const QDateTime t = m_drag.time();
    if (!m_week)
        return QStringLiteral("Новая встреча");
    if (!t.isValid())
        return {};
    return ExtDateTime::ruWeekdayABBR(t) + QStringLiteral(", ") + ExtDateTime::generalDate(t);
}

QString NewMeetingFeedback::timeText() const {
    const QDateTime t = m_drag.time();
    if (!t.isValid())
        return {};
    const QString span = ExtDateTime::hoursAndMinutesFormat(t) + QStringLiteral(" - ") +
                         ExtDateTime::hoursAndMinutesFormat(t.addSecs(3600));
    if (m_week)
        return span;
    return ExtDateTime::ruWeekdayABBR(t) + QStringLiteral(", ") + ExtDateTime::generalDate(t) +
           QStringLiteral(",  ") + span;
}

void NewMeetingFeedback::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ZanthTheme& theme = m_kit.theme();
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(Qt::NoPen);
    // A soft shadow, blurred within the two pixels the tile leaves around it.
    decoration::paintShadows(painter, box, CornerRadii::all(6), false,
                             {BoxShadow{qcolor(theme.pick(kCalendarStyle.cardShadow)), QPointF(0, 1), 4, 0}});
    QColor blue = qcolor(theme.pick(kCalendarStyle.newMeeting));
    blue.setAlphaF(0.5f);
    painter.setBrush(blue);
    painter.drawRoundedRect(box, 6, 6);
    painter.setPen(qcolor(theme.pick(kCalendarStyle.newMeetingText)));
    const double left = m_week ? 12 : 16;
    QFont title = theme.text(TextRole::bodyLarge).font();
    title.setPixelSize(m_week ? 12 : 16);
    painter.setFont(title);
    const double width = std::max(0.0, box.width() - left - 8);
    const QFontMetricsF titleMetrics(title);
    const double titleTop = box.top() + 12;
    painter.drawText(QRectF(box.left() + left, titleTop, width, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(titleText(), Qt::ElideRight, width));
    QFont time = title;
    time.setPixelSize(12);
    painter.setFont(time);
    const QFontMetricsF timeMetrics(time);
    painter.drawText(QRectF(box.left() + left, titleTop + titleMetrics.height() + (m_week ? 8 : 6), width,
                            timeMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, timeMetrics.elidedText(timeText(), Qt::ElideRight, width));
}

CalendarTimetable::CalendarTimetable(CalendarViewContext& context, DragCreateDazezEventState* drag, bool week,
                                     QWidget* parent)
    : QWidget(parent), m_context(context), m_drag(drag) {
    setFocusPolicy(Qt::StrongFocus);
    // The kit's ring, drawn by the pages on the current tile, shows for the keyboard's focus only.
    FocusRing::attach(this);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("CalendarTimetable__scroll"));
    m_scroll->hide();
    m_scroll->setSingleStep(20);
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int) { placeColumns(); });
    QPointer<CalendarTimetable> self(this);
    m_dragScroll = new DragScrollStateLocal(
        DragScrollController::of(m_scroll),
        [self] {
            if (self && self->m_drag)
                self->m_drag->recalculateCurrentPosition();
        },
        [self](QWidget*) {
            if (self)
                self->endDrag(QCursor::pos());
        },
        this);
    if (m_drag) {
        m_feedback = new NewMeetingFeedback(context.kit, *m_drag, week, this);
        m_feedback->hide();
        DragCreateDazezEventState::Collaborators c;
        DazezCalendarState* root = &context.root;
        c.weekLength = [root] { return root->calendarWeekLength().weekLength(); };
        c.selectedDay = [root] { return root->selectedDay().value(); };
        c.scheduleBox = [self]() -> std::optional<QRectF> {
            if (!self || !self->m_content)
                return std::nullopt;
            const QPoint top = self->m_content->mapToGlobal(QPoint(0, 0));
            return QRectF(QPointF(self->mapToGlobal(QPoint(0, 0)).x(), top.y()),
                          QSizeF(self->width(), self->contentHeight()));
        };
        c.feedbackBox = [self]() -> std::optional<QRectF> {
            if (!self || !self->m_feedback || !self->m_feedback->isVisible())
                return std::nullopt;
            const QPoint origin = self->m_feedback->mapToGlobal(QPoint(-self->feedbackInset(), 0));
            return QRectF(origin, QSizeF(self->m_feedback->size()));
        };
        m_drag->setCollaborators(std::move(c));
    }
}

CalendarTimetable::~CalendarTimetable() {
    if (m_dragScroll)
        m_dragScroll->dispose();
}

void CalendarTimetable::build(QWidget* hours) {
    m_eventsViewport = new QWidget(this);
    m_eventsViewport->setObjectName(QStringLiteral("CalendarTimetable__events"));
    m_content = new QWidget(m_eventsViewport);
    m_pager = new HorizontalPager(
        selectedPage().value_or(0), 0, [this](QWidget* parent) -> QWidget* { return makePage(parent); },
        [this](QWidget* page, int index) { fillPage(static_cast<TimetablePage*>(page), index); }, m_content);
    connect(m_pager, &HorizontalPager::pageChanged, this, [this](int page) {
        onPageChanged(page);
        refresh();
    });
    m_hoursViewport = new QWidget(this);
    m_hoursViewport->setObjectName(QStringLiteral("CalendarTimetable__hoursViewport"));
    m_hoursViewport->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hours = hours;
    m_hours->setParent(m_hoursViewport);
    if (m_feedback)
        m_feedback->raise();
    relayout();
}

TimetablePage* CalendarTimetable::currentPage() const {
    return m_pager ? static_cast<TimetablePage*>(m_pager->pageWidget(m_pager->page())) : nullptr;
}

int CalendarTimetable::scrollValue() const {
    return m_scroll->value();
}

void CalendarTimetable::refresh() {
    if (!m_pager)
        return;
    const std::optional<int> page = selectedPage();
    if (page && *page != m_pager->page() && !m_pager->isSliding())
        m_pager->jumpToPage(*page);
    else
        m_pager->refill();
    m_hours->update();
    if (TimetablePage* shown = currentPage()) {
        if (hasFocus() && shown->focusedItem() < 0 && shown->itemCount() > 0)
            shown->setFocusedItem(0);
    }
}

void CalendarTimetable::relayout() {
    if (!m_eventsViewport)
        return;
    const int top = topInset();
    const int w = std::max(0, width() - rightInset());
    const int h = std::max(0, height() - top);
    m_eventsViewport->setGeometry(0, top, w, h);
    m_content->resize(w, contentHeight());
    m_pager->setGeometry(pagerLeft(), 0, std::max(0, w - pagerLeft()), contentHeight());
    m_hoursViewport->setGeometry(0, top + hoursTop(), hoursWidth(), std::max(0, h - hoursTop()));
    m_hours->resize(hoursWidth(), contentHeight() + 60);
    m_scroll->setPageStep(std::max(1, h));
    m_scroll->setRange(0, std::max(0, contentHeight() - h));
    if (!m_scrolledOnce && h > 0) {
        // The current time one hour below the top edge, whatever day is shown.
        m_scrolledOnce = true;
        const std::optional<double> shift =
            root().calendarScheduleStateLocal() ? root().calendarScheduleStateLocal()->currentTimeShift()
                                                : std::nullopt;
        const double value = shift && *shift > 60 ? *shift - 60 : shift.value_or(0);
        m_scroll->setValue(int(value));
    }
    placeColumns();
}

void CalendarTimetable::placeColumns() {
    if (!m_content)
        return;
    m_content->move(0, -m_scroll->value());
    m_hours->move(0, -m_scroll->value());
}

void CalendarTimetable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void CalendarTimetable::moveFocus(int key) {
    TimetablePage* page = currentPage();
    if (!page || page->itemCount() == 0)
        return;
    const int step = key == Qt::Key_Up || key == Qt::Key_Left ? -1 : 1;
    const int from = page->focusedItem() < 0 ? (step > 0 ? -1 : page->itemCount()) : page->focusedItem();
    page->setFocusedItem(std::clamp(from + step, 0, page->itemCount() - 1));
    revealFocused();
}

void CalendarTimetable::revealFocused() {
    TimetablePage* page = currentPage();
    if (!page || page->focusedItem() < 0)
        return;
    const QRectF tile = page->item(page->focusedItem()).rect;
    const int view = m_eventsViewport->height();
    int value = m_scroll->value();
    if (tile.top() < value)
        value = int(tile.top()) - 8;
    else if (tile.bottom() > value + view)
        value = int(tile.bottom()) - view + 8;
    m_scroll->setValue(value);
}

void CalendarTimetable::keyPressEvent(QKeyEvent* event) {
    TimetablePage* page = currentPage();
    if (isLongPressKey(event)) {
        if (page)
            page->longPress(page->focusedItem());
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_dragging) {
            cancelDrag();
            return;
        }
        break;
    case Qt::Key_PageUp:
        m_pager->previousPage();
        return;
    case Qt::Key_PageDown:
        m_pager->nextPage();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        moveFocus(event->key());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (page)
            page->tap(page->focusedItem());
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void CalendarTimetable::wheelEvent(QWheelEvent* event) {
    const int dy = event->angleDelta().y();
    if (dy == 0) {
        event->ignore();
        return;
    }
    m_scroll->setValue(m_scroll->value() - dy / 2);
    event->accept();
}

void CalendarTimetable::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (TimetablePage* page = currentPage()) {
        if (page->focusedItem() < 0 && page->itemCount() > 0)
            page->setFocusedItem(0);
        page->update();
    }
}

void CalendarTimetable::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (TimetablePage* page = currentPage())
        page->update();
}

void CalendarTimetable::placeFeedback(const QPoint& global) {
    if (!m_feedback || !m_drag)
        return;
    const QPointF anchor = m_drag->offsetFeedbackCursor();
    const QPoint origin = mapFromGlobal(global) - anchor.toPoint();
    // Kept inside the view sideways; only its top tells the time.
    const int w = std::max(40, feedbackWidth());
    const int x = std::clamp(origin.x() + feedbackInset(), 0, std::max(0, width() - rightInset() - w));
    m_feedback->setGeometry(x, origin.y(), w, 58);
}

bool CalendarTimetable::overTimetable(const QPoint& global) const {
    return m_eventsViewport->rect().contains(m_eventsViewport->mapFromGlobal(global));
}

void CalendarTimetable::startDrag(const QPoint& global) {
    if (!m_drag)
        return;
    m_dragging = true;
    placeFeedback(global);
    m_feedback->show();
    m_feedback->raise();
    m_drag->recalculateCurrentPosition();
    m_drag->onDragUpdate(global);
}

void CalendarTimetable::moveDrag(const QPoint& global) {
    if (!m_dragging)
        return;
    placeFeedback(global);
    m_drag->onDragUpdate(global);
    const QPoint local = m_eventsViewport->mapFromGlobal(global);
    int zone = 0;
    if (m_eventsViewport->rect().contains(local)) {
        if (local.y() < kEdgeZone)
            zone = -1;
        else if (local.y() >= m_eventsViewport->height() - kEdgeZone)
            zone = 1;
    }
    if (zone == m_zone)
        return;
    m_dragScroll->stopScroll();
    m_zone = zone;
    if (zone != 0)
        m_dragScroll->startScroll(zone < 0 ? TypeScroll::start : TypeScroll::end);
}

void CalendarTimetable::endDrag(const QPoint& global) {
    if (!m_dragging)
        return;
    m_dragScroll->stopScroll();
    m_zone = 0;
    m_dragging = false;
    m_feedback->hide();
    if (!overTimetable(global)) {
        m_drag->reset();
        return;
    }
    // The meeting's form is the only way on; without one the gesture just ends.
    if (m_context.hooks.openEventForm)
        m_context.hooks.openEventForm(m_drag->event());
}

void CalendarTimetable::cancelDrag() {
    if (!m_dragging)
        return;
    m_dragScroll->stopScroll();
    m_zone = 0;
    m_dragging = false;
    m_feedback->hide();
    m_drag->reset();
}

} // namespace zanth::calendar
