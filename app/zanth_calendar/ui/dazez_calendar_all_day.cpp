/*
 * Draws all-day events as rows of chips in two layouts, a labelled band that slides open and a
 * strip over week columns that fades in, and makes the chips reachable by mouse, keyboard and
 * screen reader. A layout turns events into chip rectangles and hands them to setChips, which also
 * registers them as items, so a chip and its item share one index. Painting, hit testing and focus
 * read that same list. A click or key press becomes an index that run() turns into a call of one
 * of the context's hooks. The animations touch the band's height and the strip's opacity, never
 * the chips.
 */
#include "dazez_calendar_all_day.h"

#include "zanth_calendar/ui/calendar_timetable.h"
#include "zanth_calendar/ui/dazez_calendar_event_item.h"
#include "zanth_calendar/ui/dazez_calendar_weeks_inline.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/theme/calendar_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/ext_date_time.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace zanth::calendar {

namespace {

// Measuring and drawing share this font; if they differed, the widths reserved for the label and
// the "+N" chip would no longer fit their text.
QFont chipFont(const ZanthTheme& theme) {
    return theme.text(TextRole::titleSmall).font();
}

} // namespace

// The end decides, not the start, so an event of several days is not past merely because it began
// on an earlier day.
bool isPastAllDay(const DazezCalendarEvent& event) {
    return ExtDateTime::isBeforeCurrentDay(event.end);
}

AllDayChips::AllDayChips(CalendarViewContext& context, QWidget* parent)
    : PaintedItemsWidget(parent), m_context(context) {
    setFocusPolicy(Qt::StrongFocus);
    connect(&context.kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

// Returns -1 for a miss, which run() ignores. Edges count as inside, so where two chips touch the
// lower index wins.
int AllDayChips::chipAt(const QPointF& point) const {
    for (int i = 0; i < m_chips.size(); ++i)
        if (m_chips.at(i).rect.contains(point))
            return i;
    return -1;
}

void AllDayChips::setChips(QList<AllDayChip> chips) {
    m_chips = std::move(chips);
    QList<Item> items;
    for (const AllDayChip& chip : std::as_const(m_chips)) {
        QString name = chip.text;
        // A week bar carries no text of its own, so the spoken name comes from the event's title
        // instead.
        if (!chip.plus && !chip.events.isEmpty())
            name = chip.events.constFirst().title() + QStringLiteral(", Весь день");
        else if (chip.plus)
            name = chip.text + QStringLiteral(", события на весь день");
        items.append({chip.rect, name});
    }
    setItems(std::move(items));
    // With no chips the widget leaves the Tab order, so the keyboard never stops on an empty row.
    setFocusPolicy(m_chips.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    update();
}

void AllDayChips::paintChips(QPainter& painter, double opacity) {
    const ZanthTheme& theme = m_context.kit.theme();
    painter.save();
    painter.setOpacity(opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = chipFont(theme);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    for (const AllDayChip& chip : std::as_const(m_chips)) {
        const QColor text = qcolor(theme.pick(chip.past ? kCalendarStyle.allDayPastText : kCalendarStyle.allDayText));
        const QColor fill = qcolor(theme.pick(chip.past ? kCalendarStyle.allDayPastFill : kCalendarStyle.allDayFill));
        // A chip with neither text nor plus is a bare bar, marked by a 3-wide stripe in the text
        // colour; the others get a zero-width stripe.
        TileLook look{fill, text, chip.text.isEmpty() && !chip.plus ? text : fill, text};
        paintTileBox(painter, chip.rect, look, chip.text.isEmpty() && !chip.plus ? 3 : 0);
        if (chip.text.isEmpty())
            continue;
        painter.setPen(text);
        const QRectF inner = chip.rect.adjusted(chip.plus ? 2 : 8, 0, chip.plus ? -2 : -8, 0);
        // The insets can exceed a narrow chip: one 10 wide loses 16 and would leave -6, hence the
        // floor at zero for the elision width.
        painter.drawText(inner, (chip.plus ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                         metrics.elidedText(chip.text, Qt::ElideRight, std::max(0.0, inner.width())));
    }
    // Restoring first drops the chips' opacity, so the focus ring is not faded with them.
    painter.restore();
    paintFocusRing(painter);
}

void AllDayChips::paintFocusRing(QPainter& painter) {
    if (!hasFocus() || focusedItem() < 0 || focusedItem() >= itemCount())
        return;
    QPainterPath shape;
    shape.addRoundedRect(item(focusedItem()).rect.adjusted(-1, -1, 1, 1), 5, 5);
    FocusRing::paint(painter, this, shape);
}

// A "+N" chip opens its list on a plain press and does nothing on a long one. A single event opens
// its detail or, on a long press, its quick actions. Hooks may be unset, so each is tested before
// the call.
void AllDayChips::run(int index, bool longPress) {
    if (index < 0 || index >= m_chips.size())
        return;
    const AllDayChip& chip = m_chips.at(index);
    const CalendarViewHooks& hooks = m_context.hooks;
    if (chip.plus) {
        if (!longPress && hooks.showEvents)
            hooks.showEvents(chip.events);
        return;
    }
    if (chip.events.isEmpty())
        return;
    const DazezCalendarEvent& event = chip.events.constFirst();
    if (longPress) {
        if (hooks.showEventInfo)
            hooks.showEventInfo(event);
    } else if (hooks.openEventDetail) {
        hooks.openEventDetail(event, DazezCalendarEventWrapper::durationMinutes(event));
    }
}

// The right button stands in for a long press, as in the timetable's pages.
void AllDayChips::mouseReleaseEvent(QMouseEvent* event) {
    const int index = chipAt(event->position());
    if (event->button() == Qt::LeftButton)
        run(index, false);
    else if (event->button() == Qt::RightButton)
        run(index, true);
    else
        QWidget::mouseReleaseEvent(event);
}

void AllDayChips::keyPressEvent(QKeyEvent* event) {
    const bool menu = isLongPressKey(event);
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        // With nothing focused the index is -1, and either arrow lands on 0. The inner max keeps
        // clamp's upper bound from falling below its lower one when there are no items.
        setFocusedItem(std::clamp(focusedItem() + step, 0, std::max(0, itemCount() - 1)));
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        run(focusedItem(), false);
        return;
    default:
        if (menu) {
            run(focusedItem(), true);
            return;
        }
        QWidget::keyPressEvent(event);
    }
}

void AllDayChips::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // An earlier choice is kept when focus returns; the first chip is taken only when none was
    // chosen.
    if (focusedItem() < 0 && itemCount() > 0)
        setFocusedItem(0);
    update();
}

DazezCalendarLinearBarAllDayEvents::DazezCalendarLinearBarAllDayEvents(CalendarViewContext& context, QWidget* parent)
    : AllDayChips(context, parent) {
    setObjectName(QStringLiteral("DazezCalendarLinearBar__allDayEvents"));
    setAccessibleName(QStringLiteral("Весь день"));
    setFixedHeight(0);
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(kSlideMs);
    // Every step of the slide changes the real height and announces it, so a listener can move its
    // neighbours along with the band.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        setFixedHeight(v.toInt());
        Q_EMIT heightChanged();
    });
}

// A slide already heading for the right height is left running rather than restarted. A hidden
// band jumps straight to its height, and a visible one starts from its current height, so a change
// halfway through continues without a jump.
void DazezCalendarLinearBarAllDayEvents::setEvents(QList<DazezCalendarEvent> events) {
    m_events = std::move(events);
    layoutChips();
    const int target = targetHeight();
    if (m_slide->state() == QAbstractAnimation::Running && m_slide->endValue().toInt() == target)
        return;
    m_slide->stop();
    if (height() == target)
        return;
    if (!isVisible()) {
        setFixedHeight(target);
        Q_EMIT heightChanged();
        return;
    }
    m_slide->setStartValue(height());
    m_slide->setEndValue(target);
    m_slide->start();
}

void DazezCalendarLinearBarAllDayEvents::finishAnimation() {
    if (m_slide->state() != QAbstractAnimation::Running)
        return;
    m_slide->stop();
    // Stopping an animation leaves the last frame's value in place, so the final height has to be
    // set by hand.
    setFixedHeight(targetHeight());
    Q_EMIT heightChanged();
}

void DazezCalendarLinearBarAllDayEvents::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChips();
}

// Shows at most two events and folds the rest into "+N". For five events, a width of 400, a label
// 60 wide and a "+3" 14 wide: x starts at 92, right is 388, the plus takes 30, room is 254 and
// each chip gets 127. They stand at 92 and 223, the plus at 354.
void DazezCalendarLinearBarAllDayEvents::layoutChips() {
    const ZanthTheme& theme = m_context.kit.theme();
    const QFontMetricsF metrics(chipFont(theme));
    const double top = 2;
    // Taken from the full height rather than the current one, so chips keep their shape and are
    // merely clipped while the band slides.
    const double h = kHeight - 4;
    double x = 24 + metrics.horizontalAdvance(QStringLiteral("Весь день")) + 8;
    const double right = width() - 12;
    QList<AllDayChip> chips;
    if (!m_events.isEmpty()) {
        const int shown = int(std::min<qsizetype>(2, m_events.size()));
        const int rest = int(m_events.size()) - shown;
        const QString plus = QStringLiteral("+") + QString::number(rest);
        const double plusWidth = rest > 0 ? metrics.horizontalAdvance(plus) + 16 : 0;
        const double room = right - x - shown * 4 - (rest > 0 ? plusWidth + 4 : 0);
        const double chipWidth = std::max(0.0, room / shown);
        for (int i = 0; i < shown; ++i) {
            const DazezCalendarEvent& event = m_events.at(i);
            chips.append({QRectF(x, top, chipWidth, h), {event}, event.title(), false, isPastAllDay(event)});
            x += chipWidth + 4;
        }
        // The marker carries all the events, including the two already shown, and takes its past
        // look from the first.
        if (rest > 0)
            chips.append({QRectF(x, top, plusWidth, h), m_events, plus, true, isPastAllDay(m_events.constFirst())});
    }
    setChips(std::move(chips));
}

void DazezCalendarLinearBarAllDayEvents::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ZanthTheme& theme = m_context.kit.theme();
    painter.fillRect(rect(), qcolor(theme.pick(kCalendarStyle.allDayBand)));
    const QFont font = chipFont(theme);
    painter.setFont(font);
    painter.setPen(qcolor(theme.pick(kCalendarStyle.allDayLabel)));
    // The 24 here must match the one in layoutChips, which places the first chip after this label.
    painter.drawText(QRectF(24, 2, width(), kHeight - 4), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Весь день"));
    paintChips(painter, 1.0);
}

CalendarWeekViewAllDay::CalendarWeekViewAllDay(CalendarViewContext& context, QWidget* parent)
    : AllDayChips(context, parent) {
    setObjectName(QStringLiteral("CalendarWeekView__allDay"));
    setAccessibleName(QStringLiteral("Весь день"));
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(kFadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_opacity = v.toDouble();
        update();
    });
}

// Each day's column is d wide, and an empty day still takes up its place. With five days, a day of
// three events at d = 100 gets a bar of 49, a gap of 2 and a "+2" of 49. With any other number of
// days the same three become one "+3" across the column, since no bar stands for the first.
void CalendarWeekViewAllDay::setWeek(const QList<QList<DazezCalendarEvent>>& days, double left, double d) {
    const int length = int(days.size());
    QList<AllDayChip> chips;
    const QFontMetricsF metrics(chipFont(m_context.kit.theme()));
    Q_UNUSED(metrics);
    for (int i = 0; i < length; ++i) {
        const QList<DazezCalendarEvent>& t = days.at(i);
        if (t.isEmpty())
            continue;
        const double x = left + i * d;
        const bool past = isPastAllDay(t.constFirst());
        const int n = int(t.size());
        if (length == 5) {
            const double bar = n == 1 ? d : d / 2 - 1;
            chips.append({QRectF(x, 0, bar, kHeight), {t.constFirst()}, QString(), false, past});
            if (n >= 2)
                chips.append({QRectF(x + bar + 2, 0, d / 2 - 1, kHeight), t,
                              QStringLiteral("+") + QString::number(n - 1), true, past});
        } else if (n == 1) {
            chips.append({QRectF(x, 0, d, kHeight), {t.constFirst()}, QString(), false, past});
        } else {
            chips.append({QRectF(x, 0, d, kHeight), t, QStringLiteral("+") + QString::number(n), true, past});
        }
    }
    // Worked out before the move below, which leaves the list's contents unspecified.
    const double target = chips.isEmpty() ? 0 : 1;
    setChips(std::move(chips));
    // An empty strip lets clicks through to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents, target == 0);
    if (m_fade->state() == QAbstractAnimation::Running && m_fade->endValue().toDouble() == target)
        return;
    m_fade->stop();
    // Exact comparison works because a finished fade rests at exactly 0 or 1.
    if (m_opacity == target)
        return;
    if (!isVisible()) {
        m_opacity = target;
        update();
        return;
    }
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(target);
    m_fade->start();
}

void CalendarWeekViewAllDay::finishAnimation() {
    if (m_fade->state() != QAbstractAnimation::Running)
        return;
    m_fade->stop();
    // The end value is copied in because stop() would otherwise leave the strip at a partial
    // opacity.
    m_opacity = m_fade->endValue().toDouble();
    update();
}

void CalendarWeekViewAllDay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintChips(painter, m_opacity);
}

} // namespace zanth::calendar
