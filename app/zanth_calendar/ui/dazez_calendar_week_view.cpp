/*
 * Draws a week of five or seven day columns at one pixel a minute, with the hours at the left,
 * all-day bars on top and a strip at the right that switches the week's length. The view maps a
 * page number to a Monday and hands it to the page, which has layoutWeek turn the stored events
 * into tiles, then paints them and offers them for focus. A swipe goes to the selected day's swipe
 * state, while changes of the day, length or events come back through follow, which refreshes the
 * pages and the bars. Tile order matters: the same index names a tile, its focus item and its
 * event.
 */
#include "dazez_calendar_week_view.h"

#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_schedule_state_local.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/ui/dazez_calendar_all_day.h"
#include "zanth_calendar/ui/horizontal_pager.h"
#include "zanth_calendar/utils/calendar_days.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/calendar_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/icu_date_format.h"

#include <QPainter>
#include <QPainterPath>

namespace zanth::calendar {

namespace {

QDateTime weekDayStart(const QDate& day) {
    return QDateTime(day, QTime(0, 0), Qt::LocalTime);
}

// Wall-clock minutes from the midnight of `day` to `at`, so a clock change moves no tile.
double minutesFromMidnight(const QDate& day, const QDateTime& at) {
    // A meeting at 09:30 gives 570 on any day, even one on which the clocks changed at night.
    return double(days::wallMinutes(weekDayStart(day), at.toLocalTime()));
}

// The hours of the week: plain numbers on the lines where the hours begin.
class WeekHours : public QWidget {
public:
    WeekHours(KitContext& kit, QWidget* parent = nullptr) : QWidget(parent), m_kit(kit) {
        setObjectName(QStringLiteral("DazezCalendarWeekView__hours"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const ZanthTheme& theme = m_kit.theme();
        painter.fillRect(rect(), qcolor(theme.pick(kCalendarStyle.hoursGround)));
        QFont font = theme.text(TextRole::titleMedium).font();
        font.setPixelSize(12);
        font.setWeight(QFont::Normal);
        painter.setFont(font);
        painter.setPen(qcolor(theme.pick(kCalendarStyle.hourText)));
        // Each label box is 12 high and centred on its hour line: hour 1 spans 54 to 66 around 60.
        // Hours 0 and 24 get no number, as half of their boxes would lie outside the day.
        for (int h = 1; h <= 23; ++h)
            painter.drawText(QRectF(0, 54 + (h - 1) * 60.0, width(), 12), Qt::AlignCenter, QString::number(h));
    }

private:
    KitContext& m_kit;
};

// The switch's face: a forward chevron while the week has five days, else a bar.
class SwitchMark : public QWidget {
public:
    SwitchMark(KitContext& kit, DazezCalendarState& root, QWidget* parent) : QWidget(parent), m_kit(kit), m_root(root) {
        setObjectName(QStringLiteral("DazezCalendarWeekView__switchMark"));
        // Lets the press through to the switch beneath, which handles the tap.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor ground = qcolor(kCalendarStyle.weekSwitch);
        ground.setAlphaF(0.12f);
        painter.fillRect(rect(), ground);
        const QColor green = qcolor(kCalendarStyle.weekSwitch);
        const QPointF c = QRectF(rect()).center();
        // The length is read at paint time, so the mark needs an update after each change; follow
        // sees to that.
        if (m_root.calendarWeekLength().weekLength() == 5) {
            QPainterPath chevron;
            chevron.moveTo(c.x() - 3, c.y() - 6);
            chevron.lineTo(c.x() + 3, c.y());
            chevron.lineTo(c.x() - 3, c.y() + 6);
            painter.setPen(QPen(green, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(chevron);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(green);
            painter.drawRoundedRect(QRectF(c.x() - 2, c.y() - 8, 4, 16), 4, 4);
        }
    }

private:
    KitContext& m_kit;
    DazezCalendarState& m_root;
};

} // namespace

// Lays out the timed events of length days from monday, in columns d wide. Tiles come day by day
// in the order of each day's list, except that a carried-over tile for the next column stands
// right after the tile it continues. Without a store, a valid Monday or a positive width the
// result is empty.
QList<WeekTile> layoutWeek(DazezCalendarState& root, const QDateTime& monday, int length, double d) {
    QList<WeekTile> tiles;
    DazezCalendarEventsState* events = root.eventsState();
    if (!events || !monday.isValid() || d <= 0)
        return tiles;
    const QDate first = monday.date();
    for (int i = 0; i < length; ++i) {
        const QDate day = first.addDays(i);
        const QList<DazezCalendarEvent> list = events->collapsedEventsByDaysForWeek().list(ExtDateTime::dayKey(weekDayStart(day)));
        for (int j = 0; j < list.size(); ++j) {
            const DazezCalendarEvent& e = list.at(j);
            // All-day entries are left to the bars above the grid, and an entry without valid
            // times has no place on it.
            if (isAllDayEntry(e) || !e.start.isValid() || !e.end.isValid())
                continue;
            const bool marker = !e.conflictedWith().isEmpty();
            const QDate startDay = e.start.toLocalTime().date();
            const QDate endDay = e.end.toLocalTime().date();
            const double m = minutesFromMidnight(startDay, e.start);
            double L = 0;
            std::optional<double> R;
            if (startDay == endDay) {
                L = double(std::chrono::duration_cast<std::chrono::minutes>(e.duration()).count());
            } else {
                // L is the part before the end day's midnight and R the part after it. Monday
                // 23:00 to Tuesday 01:30 gives L = 60 and R = 90; with m = 1380, the evening tile
                // ends exactly at 1440.
                L = std::abs(minutesFromMidnight(endDay, e.start));
                R = minutesFromMidnight(endDay, e.end);
            }
            const double C = i * d;
            const DazezCalendarEvent* next = j + 1 < list.size() ? &list.at(j + 1) : nullptr;
            // An event whose successor in the list names it as a conflict gives up the right half
            // of its column.
            const bool paired = next && !next->conflictedWith().isEmpty() && next->conflictedWith().contains(e.uniqId());
            double left = C;
            double width = d;
            // Conflicted is tested before paired, so an event that is both goes to the right half.
            // With d = 100 in column 2, the right tile spans 251 to 300.5 and the left one 201 to
            // 250.5, which leaves a narrow gap between them.
            if (e.isConflicted()) {
                left = C + d / 2 + 1;
                width = d / 2 - 0.5;
            } else if (paired) {
                left = C + 1;
                width = d / 2 - 0.5;
            }
            WeekTile tile;
            tile.event = e;
            tile.kind = marker ? WeekTile::Kind::marker : WeekTile::Kind::ordinary;
            tile.column = i;
            tile.normal = isNormalEntry(root, e);
            // A seven-day week has narrower columns, so an entry with more than ten conflicts gets
            // the smaller title there.
            tile.titleSize = length == 7 && e.conflictedWith().size() > 10 ? 10 : 14;
            // On its first day the tile hangs from its start time; an entry of no length gets
            // none.
            if (startDay == day && L > 0) {
                tile.rect = QRectF(left, m, width, L);
                tiles.append(tile);
            } else if (startDay < day) {
                // On a later day the tile starts at the top. For an ordinary entry its height is
                // R, so the meeting until 01:30 covers 90 pixels; a height of zero, as for an end
                // at midnight, leaves no tile.
                const double h = marker ? L : R.value_or(0);
                if (h > 0) {
                    tile.rect = QRectF(left, 0, width, h);
                    tiles.append(tile);
                }
            }
            // A meeting past midnight into a day that has no list: its morning part there too,
            // inside the week's own columns.
            const QDate nextDay = day.addDays(1);
            // With that same meeting and no entry for Tuesday in eventsByDays, Tuesday's column
            // gets a tile from 0 to 90. An end exactly at midnight has R = 0 and carries nothing,
            // and the last column has no neighbour to carry into.
            if (R && *R > 0 && !marker && i < length - 1 && endDay == nextDay && startDay == day &&
                !events->eventsByDays().contains(ExtDateTime::dayKey(weekDayStart(nextDay)))) {
                WeekTile carry;
                carry.event = e;
                carry.kind = WeekTile::Kind::carryOver;
                carry.column = i + 1;
                // The carried part takes the full column, since no list of that day exists to
                // share it with.
                carry.rect = QRectF((i + 1) * d, 0, d, *R);
                tiles.append(carry);
            }
        }
    }
    return tiles;
}

DazezCalendarWeekPage::DazezCalendarWeekPage(CalendarTimetable& view, QWidget* parent) : TimetablePage(view, parent) {
    setObjectName(QStringLiteral("DazezCalendarWeekPage"));
    connect(&view.context().kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

double DazezCalendarWeekPage::dayWidth() const {
    // The clamp keeps the divisor from ever being zero; the same bounds are used wherever this
    // file counts columns, so widths and tiles agree.
    const int length = std::clamp(m_view.root().calendarWeekLength().weekLength(), 1, 7);
    return double(width()) / length;
}

// Laying out again here is what makes a reused page show its new week.
void DazezCalendarWeekPage::setMonday(const QDateTime& monday) {
    m_monday = monday;
    setAccessibleName(QStringLiteral("Неделя с ") + icu_format::formatPattern(monday, QStringLiteral("d MMMM y")));
    layoutTiles();
}

// The pointer leads into m_tiles and dies with the next layoutTiles, so it must not be kept. An
// index out of range, such as -1 for no focus, gives null.
const DazezCalendarEvent* DazezCalendarWeekPage::eventOf(int index) const {
    return index >= 0 && index < m_tiles.size() ? &m_tiles.at(index).event : nullptr;
}

// Returns the column of today and the height of the line in it, or nothing when today is not on
// the page. In a five-day week Wednesday gives column 2, while Saturday is 5 days from Monday,
// past the last column 4, and gives no line.
std::optional<std::pair<int, double>> DazezCalendarWeekPage::timeLine() const {
    DazezCalendarScheduleStateLocal* schedule = m_view.root().calendarScheduleStateLocal();
    if (!schedule || !m_monday.isValid())
        return std::nullopt;
    const std::optional<double> shift = schedule->currentTimeShift();
    const int length = std::clamp(m_view.root().calendarWeekLength().weekLength(), 1, 7);
    const qint64 since = m_monday.date().daysTo(clock::now().toLocalTime().date());
    if (!shift || since < 0 || since > length - 1)
        return std::nullopt;
    return std::pair(int(since), *shift);
}

void DazezCalendarWeekPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTiles();
}

void DazezCalendarWeekPage::layoutTiles() {
    const int length = std::clamp(m_view.root().calendarWeekLength().weekLength(), 1, 7);
    // A page not yet given a width has no tiles; resizeEvent lays it out once it has one.
    m_tiles = width() > 0 ? layoutWeek(m_view.root(), m_monday, length, dayWidth()) : QList<WeekTile>();
    QList<Item> items;
    // Items are added in the order of m_tiles, which eventOf and the view's moveFocus count on
    // when they use one index for both.
    for (const WeekTile& tile : std::as_const(m_tiles))
        items.append({tile.rect, tileName(tile.event)});
    setItems(std::move(items));
    update();
}

void DazezCalendarWeekPage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const ZanthTheme& theme = m_view.context().kit.theme();
    const QRect clip = event->rect();
    const int length = std::clamp(m_view.root().calendarWeekLength().weekLength(), 1, 7);
    const double d = dayWidth();
    const QColor line = qcolor(theme.pick(kCalendarStyle.gridLine));
    for (int h = 0; h <= 24; ++h)
        painter.fillRect(QRectF(0, h * 60.0, width(), 1), line);
    // The line after the last column would fall at the page's width, just outside, so it is pulled
    // in by a pixel. The height 1441 is 24 times 60 plus the one pixel of the closing hour line.
    for (int i = 0; i <= length; ++i)
        painter.fillRect(QRectF(std::min(i * d, double(width() - 1)), 0, 1, 1441), line);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = theme.text(TextRole::bodyLarge).font();
    for (const WeekTile& tile : std::as_const(m_tiles)) {
        if (!tile.rect.intersects(clip))
            continue;
        // A carried-over tile has no normal flag set by layoutWeek, so its kind stands in for it
        // here, and its stripe and frame take the event's own colour below.
        const TileLook look = timetableTileLook(theme, tile.event, tile.normal || tile.kind == WeekTile::Kind::carryOver);
        TileLook shown = look;
        if (tile.kind == WeekTile::Kind::carryOver) {
            shown.stripe = tile.event.targetColor();
            shown.frame = tile.event.targetColor();
        } else if (!tile.normal) {
            shown.stripe = qcolor(kCalendarStyle.conflict);
        }
        paintTileBox(painter, tile.rect, shown);
        // The title is drawn here for markers alone.
        if (tile.kind != WeekTile::Kind::marker)
            continue;
        font.setPixelSize(int(tile.titleSize));
        painter.setFont(font);
        painter.setPen(tile.normal ? qcolor(theme.pick(kCalendarStyle.pastTitle)) : qcolor(kCalendarStyle.conflict));
        const QRectF text = tile.rect.adjusted(2, 0, -2, 0);
        painter.drawText(text, Qt::AlignCenter,
                         QFontMetricsF(font).elidedText(tile.event.title(), Qt::ElideRight, std::max(0.0, text.width())));
    }
    // Painted after the tiles so that no meeting covers it. The dot is 8 across and reaches from 3
    // above the shift to 5 below, which centres it on the 2 pixel line.
    if (const auto now = timeLine()) {
        const QColor green = qcolor(kCalendarStyle.now);
        painter.fillRect(QRectF(now->first * d, now->second, d, 2), green);
        painter.setPen(Qt::NoPen);
        painter.setBrush(green);
        painter.drawEllipse(QRectF(now->first * d - 4, now->second - 3, 8, 8));
    }
    paintFocus(painter);
}

DazezCalendarWeekView::DazezCalendarWeekView(CalendarViewContext& context, QWidget* parent)
    : CalendarTimetable(context, context.root.dragCreateEventWeekState(), true, parent) {
    setObjectName(QStringLiteral("DazezCalendarWeekView"));
    setAccessibleName(QStringLiteral("Неделя"));
    // The controller has to be set up before it is asked for in the next step.
    context.root.selectedDay().swipeState().initWeekController();
    if (CalendarPager* pager = context.root.selectedDay().swipeState().weekPageController())
        pager->setAttached(true);
    // Called from this body because a virtual call made in the base's constructor would not reach
    // makePage and fillPage here.
    build(new WeekHours(context.kit));
    m_switch = new InkSurface(this);
    m_switch->setObjectName(QStringLiteral("DazezCalendarWeekView__switch"));
    m_switch->setFocusPolicy(Qt::StrongFocus);
    m_switch->setOnTap([this] { switchWeekLength(); });
    new SwitchMark(context.kit, context.root, m_switch);
    m_bars = new CalendarWeekViewAllDay(context, this);
    // Comes last, since the handler it binds uses the switch and the bars.
    follow();
}

DazezCalendarWeekPage* DazezCalendarWeekView::currentWeek() const {
    return static_cast<DazezCalendarWeekPage*>(currentPage());
}

// The width left for days once the hours and the switch have theirs; a view narrower than both
// gives zero rather than a negative width.
double DazezCalendarWeekView::dayWidth() const {
    const int length = std::clamp(m_context.root.calendarWeekLength().weekLength(), 1, 7);
    return std::max(0.0, double(width() - kHoursRoom - kSwitchWidth) / length);
}

// Page 0 is the week of the first date in the events, and each page is seven days on, even when
// five are shown. If that date is Wednesday 4 June 2025, page 2 lands on 18 June and goes back to
// Monday the 16th. Without a first date, every page gives the selected day's week.
QDateTime DazezCalendarWeekView::mondayOfPage(int page) const {
    DazezCalendarEventsState* events = m_context.root.eventsState();
    QDate day = m_context.root.selectedDay().value().date();
    if (events && events->firstDateInEvents().isValid())
        day = events->firstDateInEvents().date().addDays(7 * page);
    return weekDayStart(day.addDays(1 - day.dayOfWeek()));
}

void DazezCalendarWeekView::switchWeekLength() {
    CalendarWeekLengthState& length = m_context.root.calendarWeekLength();
    // Read before the length changes, because the setting stored below is chosen from the old
    // value: five becomes seven and is saved as WEEK7, anything else becomes five and is saved as
    // WEEK5.
    const bool five = length.weekLength() == 5;
    length.setWeekLength(five ? 7 : 5);
    DazezCalendarState* root = &m_context.root;
    spawn(root, root->changeCalendarViewSetting(five ? CalendarView::WEEK7 : CalendarView::WEEK5),
          "the week's length setting");
}

TimetablePage* DazezCalendarWeekView::makePage(QWidget* parent) {
    return new DazezCalendarWeekPage(*this, parent);
}

void DazezCalendarWeekView::fillPage(TimetablePage* page, int index) {
    static_cast<DazezCalendarWeekPage*>(page)->setMonday(mondayOfPage(index));
}

std::optional<int> DazezCalendarWeekView::selectedPage() const {
    const std::optional<int> days = m_context.root.selectedDay().swipeState().diffFirstMonday();
    if (!days)
        return std::nullopt;
    // Rounds down to whole weeks. Plain division rounds toward zero and would put -1 day on page
    // 0; this gives page -1 for -1 to -7 days and -2 for -8, while 13 days ahead is page 1.
    return *days >= 0 ? *days / 7 : -((-*days + 6) / 7);
}

void DazezCalendarWeekView::onPageChanged(int page) {
    m_context.root.selectedDay().swipeState().onSwipeWeek(page);
}

void DazezCalendarWeekView::moveFocus(int key) {
    DazezCalendarWeekPage* page = currentWeek();
    if (!page || page->itemCount() == 0)
        return;
    // With nothing focused, the search starts from the first tile.
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // In time order within the day of the current tile.
        const int at = std::max(0, page->focusedItem());
        const int column = page->tiles().at(at).column;
        const int step = key == Qt::Key_Up ? -1 : 1;
        // Tiles of another column are passed over rather than ending the search, because a
        // carried-over tile can stand among those of the day before. At the day's first or last
        // tile the focus stays put.
        for (int i = at + step; i >= 0 && i < page->itemCount(); i += step) {
            if (page->tiles().at(i).column == column) {
                page->setFocusedItem(i);
                break;
            }
        }
    } else {
        // The first tile of the day before or after.
        const int at = page->focusedItem();
        // No focus counts as column -1, so Right finds the first day that has tiles and Left finds
        // nothing.
        const int column = at < 0 ? -1 : page->tiles().at(at).column;
        const int step = key == Qt::Key_Left ? -1 : 1;
        std::optional<int> best;
        for (int i = 0; i < page->itemCount(); ++i) {
            const int c = page->tiles().at(i).column;
            if ((step > 0 && c > column) || (step < 0 && c < column)) {
                // The strict comparison keeps the first tile found in the nearest column. With
                // columns 0, 0, 2, 2, 3 and the focus on the second tile, Right picks the third:
                // column 1 is empty and is skipped.
                if (!best || (step > 0 ? c < page->tiles().at(*best).column : c > page->tiles().at(*best).column))
                    best = i;
            }
        }
        if (best)
            page->setFocusedItem(*best);
    }
    revealFocused();
}

void DazezCalendarWeekView::resizeEvent(QResizeEvent* event) {
    // The base lays out its own parts first; the extras and the bars then use the new width.
    CalendarTimetable::resizeEvent(event);
    placeExtras();
    updateBars();
}

void DazezCalendarWeekView::placeExtras() {
    m_switch->setGeometry(width() - kSwitchWidth, 0, kSwitchWidth, height());
    // The mark is in no layout, so it is given the switch's size by hand.
    if (auto* mark = m_switch->findChild<QWidget*>(QStringLiteral("DazezCalendarWeekView__switchMark")))
        mark->setGeometry(m_switch->rect());
    m_bars->setGeometry(0, 0, width() - kSwitchWidth, CalendarWeekViewAllDay::kHeight);
    // The pages lie under both, so the bars are raised over them and the switch goes on top last.
    m_bars->raise();
    m_switch->raise();
}

// Hands over one list for each shown day, empty where there is nothing, so a list's position is
// its column. It reads eventsByDays, not the collapsed lists that the tiles come from.
void DazezCalendarWeekView::updateBars() {
    DazezCalendarEventsState* events = m_context.root.eventsState();
    const int length = std::clamp(m_context.root.calendarWeekLength().weekLength(), 1, 7);
    const QDate monday = days::monday(m_context.root.selectedDay().value()).date();
    QList<QList<DazezCalendarEvent>> week;
    for (int i = 0; i < length; ++i) {
        QList<DazezCalendarEvent> allDay;
        if (events)
            for (const DazezCalendarEvent& e : events->eventsByDays().list(ExtDateTime::dayKey(weekDayStart(monday.addDays(i)))))
                if (isAllDayEntry(e))
                    allDay << e;
        week << allDay;
    }
    m_bars->setWeek(week, kHoursRoom, dayWidth());
}

void DazezCalendarWeekView::follow() {
    DazezCalendarState& root = m_context.root;
    DazezCalendarEventsState* events = root.eventsState();
    // The same handler serves every change, so it renews the pages, the bars and the switch
    // together. The switch's spoken name tells what a tap will bring, not what is shown: seven
    // days while there are five.
    auto apply = [this] {
        refresh();
        updateBars();
        const bool five = m_context.root.calendarWeekLength().weekLength() == 5;
        m_switch->setAccessibleName(five ? QStringLiteral("Семь дней") : QStringLiteral("Пять дней"));
        m_switch->update();
        if (auto* mark = m_switch->findChild<QWidget*>(QStringLiteral("DazezCalendarWeekView__switchMark")))
            mark->update();
    };
    if (events)
        bindAll(this,
                {root.selectedDay().bindableValue(), root.calendarWeekLength().bindableWeekLength(),
                 events->bindableFirstDateInEvents(), events->bindableDaysCountInEvents(),
                 events->collapsedEventsByDaysForWeek().bindableRevision(), events->eventsByDays().bindableRevision()},
                apply);
    else
        bindAll(this, {root.selectedDay().bindableValue(), root.calendarWeekLength().bindableWeekLength()}, apply);
    // The minute's tick just repaints the page on screen. No tile has to be laid out again, as
    // timeLine is worked out during painting.
    if (DazezCalendarScheduleStateLocal* schedule = root.calendarScheduleStateLocal())
        if (CurrentTimeState* minute = schedule->currentTimeMinuteState())
            bind(this, minute->bindableValue(), [this](const QDateTime&) {
                if (TimetablePage* page = currentPage())
                    page->update();
            });
}

} // namespace zanth::calendar
