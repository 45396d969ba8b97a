/*
 * Paints the day cells of a calendar, lays them out in week rows and draws the weekday names above
 * them. DazezCalendarWeek::setSettings() reads the selected day and the events from the shared
 * context, turns them into a Look for each cell and places the cells; DazezCalendarDay then paints
 * from its Look alone. Nothing here subscribes to the events or the selection, so a row shows them
 * as they were at the last setSettings() call. CalendarWeekDayNames spreads its names with the
 * same arithmetic as DazezCalendarWeek::place(), so the two must change together to stay aligned.
 */
#include "dazez_calendar_day.h"

#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/calendar_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/icu_date_format.h"
#include "zanth_common/utils/ru_plural.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zanth::calendar {

namespace {

QColor pick(const ZanthTheme& theme, ArgbPair pair) {
    return qcolor(theme.pick(pair));
}

QFont dayFont(const ZanthTheme& theme) {
    return theme.text(TextRole::bodyLarge).withSize(16).withWeight(400).font();
}

} // namespace

DazezCalendarDay::DazezCalendarDay(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("DazezCalendarDay"));
    setFixedSize(kSize, kSize);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Colours are looked up during painting, so a repaint is enough to follow the theme.
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

void DazezCalendarDay::setLook(Look look) {
    m_look = std::move(look);
    // A cell with a kindColour is read out by its date and kindName, without an event count. Other
    // cells go through spokenName().
    if (m_look.kindColour)
        setAccessibleName(m_look.date.isValid() ? icu_format::formatPattern(m_look.date, QStringLiteral("d MMMM y")) +
                                                      QStringLiteral(", ") + m_look.kindName
                                                : QString());
    else
        setAccessibleName(spokenName(m_look.date, m_look.eventCount));
    update();
}

// The first match wins, so the order is the rule: a kind's colour beats everything, another
// month's day is not coloured as a weekend, and today falling on a weekend gets the weekend
// colour.
QColor DazezCalendarDay::numberColour() const {
    const ZanthTheme& theme = m_kit.theme();
    if (m_look.kindColour)
        return *m_look.kindColour;
    if (m_look.isOtherMonth)
        return pick(theme, kCalendarStyle.otherMonthDay);
    if (ExtDateTime::isWeekend(m_look.date))
        return pick(theme, kCalendarStyle.weekendDay);
    if (ExtDateTime::isToday(m_look.date))
        return pick(theme, kCalendarStyle.today);
    return pick(theme, kCalendarStyle.day);
}

// Gives one or two colours however many events there are, the invitation's first. For an
// invitation, a participant's event and one of another colour the result is the first two;
// markerOther appears only when neither is found. An empty list would also give markerOther, so
// callers check for that first.
QList<QColor> DazezCalendarDay::makeTargetColorList(const QList<DazezCalendarEvent>& events) {
    bool orange = false;
    bool green = false;
    for (const DazezCalendarEvent& event : events) {
        // Compared as a whole QRgb, alpha included, so a marker colour with a different opacity
        // does not match.
        const QRgb colour = event.targetColor().rgba();
        orange = orange || colour == kCalendarStyle.markerInvitation;
        green = green || colour == kCalendarStyle.markerParticipant;
    }
    if (orange)
        return green ? QList<QColor>{qcolor(kCalendarStyle.markerInvitation),
                                     qcolor(kCalendarStyle.markerParticipant)}
                     : QList<QColor>{qcolor(kCalendarStyle.markerInvitation)};
    if (green)
        return {qcolor(kCalendarStyle.markerParticipant)};
    return {qcolor(kCalendarStyle.markerOther)};
}

// An invalid date gives an empty name. Otherwise the count takes its Russian plural: 1 "событие",
// 3 "события", 5 "событий", 21 "событие".
QString DazezCalendarDay::spokenName(const QDateTime& date, int eventCount) {
    if (!date.isValid())
        return {};
    QString name = icu_format::formatPattern(date, QStringLiteral("d MMMM y"));
    if (eventCount <= 0)
        return name + QStringLiteral(", нет событий");
    return name + QStringLiteral(", ") + QString::number(eventCount) + QLatin1Char(' ') +
           plural::ruPluralForm(eventCount, QStringLiteral("событие"), QStringLiteral("события"),
                                QStringLiteral("событий"), QStringLiteral("события"));
}

void DazezCalendarDay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ZanthTheme& theme = m_kit.theme();
    // The circle is drawn first so that the number lies on top of it.
    if (m_look.isSelected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(pick(theme, kCalendarStyle.selectedDay));
        painter.drawEllipse(QRectF(0, 0, kSize, kSize));
    }
    const bool dots = m_look.showMarkers && !m_look.markers.isEmpty() && m_look.eventCount > 0;
    // The number and the dots' row (or a gap of their height) stand centred as one column.
    const double lineHeight = 20;
    const double top = (kSize - lineHeight - kDot) / 2.0;
    painter.setFont(dayFont(theme));
    painter.setPen(numberColour());
    painter.drawText(QRectF(0, top, kSize, lineHeight), Qt::AlignCenter,
                     QString::number(m_look.date.date().day()));
    if (!dots)
        return;
    // Further markers are dropped: there is room for two dots at most.
    const int count = int(std::min<qsizetype>(2, m_look.markers.size()));
    const double spacing = count == 2 ? 2 : 0;
    // Centres the dots as a group: two take 2 * kDot + 2 pixels, one takes kDot with no gap.
    double x = (kSize - count * kDot - (count - 1) * spacing) / 2.0;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        painter.setBrush(m_look.markers.at(i));
        painter.drawEllipse(QRectF(x, top + lineHeight, kDot, kDot));
        x += kDot + spacing;
    }
}

void DazezCalendarDay::mouseReleaseEvent(QMouseEvent* event) {
    // The pressed cell keeps receiving the mouse until release, so this check lets the user cancel
    // by dragging off it. A right click stands in for a long press.
    const bool inside = rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton && inside && m_onTap)
        m_onTap(m_look.date);
    else if (event->button() == Qt::RightButton && inside && m_onLongPress)
        m_onLongPress(m_look.date);
    QWidget::mouseReleaseEvent(event);
}

void DazezCalendarDay::contextMenuEvent(QContextMenuEvent* event) {
    // The Menu key and Shift+F10; the right button was answered on its release.
    if (!m_onLongPress || event->reason() == QContextMenuEvent::Mouse) {
        // An ignored event goes on to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
    m_onLongPress(m_look.date);
}

DazezCalendarWeek::DazezCalendarWeek(CalendarViewContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setObjectName(QStringLiteral("DazezCalendarWeek"));
    setMinimumHeight(DazezCalendarDay::kSize);
}

// Steps by calendar days and not by 24 hours, so each entry is local midnight of its date even
// across a clock change. From 30 December with a count of 3 it gives 30 and 31 December and 1
// January.
QList<QDateTime> DazezCalendarWeek::dates(const QDateTime& startDate, int count) {
    QList<QDateTime> out;
    const QDate first = startDate.date();
    for (int i = 0; i < count; ++i)
        out << QDateTime(first.addDays(i), QTime(0, 0), Qt::LocalTime);
    return out;
}

void DazezCalendarWeek::setSettings(Settings settings) {
    m_settings = std::move(settings);
    const int count = std::clamp(m_settings.count, 0, 7);
    // Cells are only ever added. Going from seven days to five hides the last two below, and they
    // are reused when the count grows again.
    while (m_cells.size() < count) {
        auto* cell = new DazezCalendarDay(m_context.kit, this);
        m_cells << cell;
    }
    DazezCalendarEventsState* events = m_context.root.eventsState();
    const QDate selected = m_context.root.selectedDay().value().date();
    const QList<QDateTime> days = dates(m_settings.startDate, count);
    for (int i = 0; i < m_cells.size(); ++i) {
        DazezCalendarDay* cell = m_cells.at(i);
        if (i >= count) {
            cell->hide();
            continue;
        }
        const QDateTime day = days.at(i);
        const bool other = day.date().month() != m_settings.month;
        // A hidden day still keeps its slot, because place() positions cells by index; the month's
        // first day stays under its weekday.
        if (other && !m_settings.showOtherMonthDays) {
            cell->hide();
            continue;
        }
        // Without an events state the days are shown as having no events.
        const QList<DazezCalendarEvent> list =
            events ? events->eventsByDays().list(ExtDateTime::dayKey(day)) : QList<DazezCalendarEvent>();
        DazezCalendarDay::Look look;
        look.date = day;
        look.isOtherMonth = other;
        look.isSelected = day.date() == selected;
        look.eventCount = int(list.size());
        look.markers = list.isEmpty() ? QList<QColor>() : DazezCalendarDay::makeTargetColorList(list);
        cell->setLook(std::move(look));
        // Set on every pass, since a reused cell may have stood for a day of the other kind
        // before.
        if (other && m_settings.onTapOtherMonth)
            cell->setOnTap(m_settings.onTapOtherMonth);
        else
            cell->setOnTap(m_settings.onTap);
        // The hook is looked up when the press happens, so one installed later still works. The
        // context is held by pointer and has to outlive the cells.
        cell->setOnLongPress([context = &m_context](const QDateTime& date) {
            if (context->hooks.showDayInfo)
                context->hooks.showDayInfo(date);
        });
        cell->show();
    }
    place();
}

DazezCalendarDay* DazezCalendarWeek::cellOf(const QDate& day) const {
    // Hidden cells keep the look of an earlier week and must not match. isHidden() is used because
    // it tells of an explicit hide, so cells are found even before the window is shown.
    for (DazezCalendarDay* cell : m_cells)
        if (!cell->isHidden() && cell->look().date.date() == day)
            return cell;
    return nullptr;
}

void DazezCalendarWeek::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void DazezCalendarWeek::place() {
    // At least 1 here, although setSettings() allows 0, because the count divides the free width
    // below.
    const int count = std::clamp(m_settings.count, 1, 7);
    const int slot = DazezCalendarDay::kSize;
    // Space around: each slot has half a share on both sides.
    const double share = std::max(0.0, double(width() - count * slot) / count);
    for (int i = 0; i < m_cells.size() && i < count; ++i) {
        const double x = share / 2 + i * (slot + share);
        // Each position is rounded from its exact value, so rounding errors do not add up along
        // the row.
        m_cells.at(i)->move(int(std::lround(x)), std::max(0, (height() - slot) / 2));
    }
}

CalendarWeekDayNames::CalendarWeekDayNames(KitContext& kit, int count, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_count(count) {
    setObjectName(QStringLiteral("CalendarWeekDayNames"));
    setFixedHeight(20);
    // Clicks on the names pass through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

void CalendarWeekDayNames::setCount(int count) {
    if (count == m_count)
        return;
    m_count = count;
    update();
}

// Takes 1 for Monday to 7 for Sunday and uses it directly as the day of that month.
QString CalendarWeekDayNames::name(int dayOfWeek) {
    // 1 January 2024 was a Monday.
    const QDateTime day(QDate(2024, 1, dayOfWeek), QTime(12, 0), Qt::LocalTime);
    return icu_format::formatPattern(day, QStringLiteral("E")).toLower();
}

QSize CalendarWeekDayNames::sizeHint() const {
    return {m_count * DazezCalendarDay::kSize, 20};
}

void CalendarWeekDayNames::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ZanthTheme& theme = m_kit.theme();
    painter.setFont(dayFont(theme));
    const int count = std::clamp(m_count, 1, 7);
    const int slot = DazezCalendarDay::kSize;
    const double share = std::max(0.0, double(width() - count * slot) / count);
    for (int i = 0; i < count; ++i) {
        const double x = share / 2 + i * (slot + share);
        // Columns start on Monday, so indexes 5 and 6 are Saturday and Sunday; a five-day row has
        // no weekend names.
        painter.setPen(pick(theme, i >= 5 ? kCalendarStyle.weekendName : kCalendarStyle.weekdayName));
        painter.drawText(QRectF(x, 0, slot, height()), Qt::AlignCenter, name(i + 1));
    }
}

} // namespace zanth::calendar
