/*
 * Draws an event as a card and gives event tiles their gestures. Both tile types keep a copy of
 * the event and capture a further copy in their tap and long-press handlers, so a handler does not
 * read the tile's own fields. The card builds its content first and then puts it inside a separate
 * press surface that fills the card, while the wrapper takes ready content and is the press
 * surface itself. Either way the detail hook receives the event together with its length from
 * durationMinutes.
 */
#include "dazez_calendar_event_item.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/calendar_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth::calendar {

namespace {

// The card's accessible name: the time span, then the title cut to its first 512 UTF-16 units,
// which bounds the name for very long titles.
QString spoken(const DazezCalendarEvent& event) {
    return event.timeDuration() + QStringLiteral(", ") + event.title().left(512);
}

} // namespace

DazezCalendarLegendDot::DazezCalendarLegendDot(QColor colour, int size, QWidget* parent)
    : QWidget(parent), m_colour(colour) {
    setFixedSize(size, size);
}

void DazezCalendarLegendDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour);
    painter.drawEllipse(QRectF(rect()));
}

// Whole minutes with the remainder dropped: 10:00 to 11:30 is 5400 s and gives 90, while a span of
// 90 s gives 1. An end before the start gives a negative or zero result. An invalid start or end
// gives 0 too, so 0 alone does not tell a missing time from a very short event.
qint64 DazezCalendarEventWrapper::durationMinutes(const DazezCalendarEvent& event) {
    if (!event.start.isValid() || !event.end.isValid())
        return 0;
    return event.start.secsTo(event.end) / 60;
}

DazezCalendarEventWrapper::DazezCalendarEventWrapper(CalendarViewHooks hooks, DazezCalendarEvent event,
                                                     QWidget* child, bool disableLongPress,
                                                     std::function<void()> onTap, QWidget* parent)
    : InkSurface(parent), m_event(std::move(event)) {
    setObjectName(QStringLiteral("DazezCalendarEventWrapper"));
    setFocusPolicy(Qt::StrongFocus);
    Decoration look;
    look.radii = CornerRadii::all(8);
    setDecoration(look);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the child a child of this wrapper, which then owns it.
    layout->addWidget(child);
    // Captured by value below, so the handlers hold no pointer to this wrapper. An onTap from the
    // caller wins over the detail hook; with neither, the tap does nothing.
    const DazezCalendarEvent shown = m_event;
    if (onTap)
        setOnTap(std::move(onTap));
    else if (hooks.openEventDetail)
        setOnTap([open = hooks.openEventDetail, shown] { open(shown, durationMinutes(shown)); });
    else
        setOnTap([] {});
    if (!disableLongPress && hooks.showEventInfo)
        setOnLongPress([info = hooks.showEventInfo, shown](QPoint) { info(shown); });
}

DazezCalendarEventItem::DazezCalendarEventItem(KitContext& kit, CalendarViewHooks hooks,
                                               DazezCalendarEvent event, QWidget* parent)
    : QWidget(parent), m_event(std::move(event)) {
    setObjectName(QStringLiteral("DazezCalendarEventItem"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* dot = new DazezCalendarLegendDot(m_event.targetColor(), 8, content);
    // Aligned to the top so that the dot stays beside the first line when the title wraps to two
    // or three lines.
    row->addWidget(dot, 0, Qt::AlignTop);
    auto* title = themedText(
        kit, m_event.title(),
        [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge).withLineHeight(1.2); }, content);
    title->setObjectName(QStringLiteral("DazezCalendarEventItem__title"));
    title->setMaxLines(3);
    title->setEllipsis(true);
    row->addWidget(title, 1);
    column->addLayout(row);
    auto* time = themedText(
        kit, m_event.timeDuration(),
        [](const ZanthTheme& t) {
            return t.text(TextRole::bodySmall)
                .withSize(12)
                .withLineHeight(1.3333)
                .withColour(qcolor(t.pick(kCalendarStyle.time)));
        },
        content);
    time->setObjectName(QStringLiteral("DazezCalendarEventItem__time"));
    time->setMaxLines(1);
    time->setEllipsis(true);
    column->addWidget(time);

    ZanthClickable::Settings card;
    card.scaleOnPress = true;
    card.border = ZanthClickableBorder{CornerRadii::all(16), QColor(), 0};
    card.background = qcolor(kit.theme().colors().background);
    BoxShadow shadow;
    shadow.colour = qcolor(kit.theme().pick(kCalendarStyle.cardShadow));
    shadow.offset = QPointF(0, 4);
    shadow.blurRadius = 12;
    card.shadows = {shadow};
    const DazezCalendarEvent shown = m_event;
    if (hooks.openEventDetail)
        card.onTap = [open = hooks.openEventDetail, shown] {
            open(shown, DazezCalendarEventWrapper::durationMinutes(shown));
        };
    else
        card.onTap = [] {};
    // Unlike the tap, which falls back to an empty handler, the long press stays unset without its
    // hook.
    if (hooks.showEventInfo)
        card.onLongPress = [info = hooks.showEventInfo, shown] { info(shown); };
    auto* clickable = new ZanthClickable(kit, content, card, this);
    clickable->setAccessibleName(spoken(m_event));
    m_surface = clickable;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(clickable);
}

} // namespace zanth::calendar
