/*
 * Draws the one-day timetable: a page with the hour grid and the event tiles, a column of hours
 * with a fading badge of the current time, and the view that places the banner and the all-day
 * band above them. follow() binds the view to the selected day and the events; each change feeds
 * the band, refreshes the pages and moves the insets. A page index is a number of days from the
 * first date in the events. The grid and the hour labels share one scale of 60 pixels an hour, so
 * a change to it has to be made in both painters and in contentHeight().
 */
#include "dazez_calendar_day_view.h"

#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_schedule_state_local.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/ui/dazez_calendar_all_day.h"
#include "zanth_calendar/ui/dazez_calendar_unaccepted.h"
#include "zanth_calendar/ui/horizontal_pager.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/calendar_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/icu_date_format.h"

#include <QPainter>
#include <QVariantAnimation>

namespace zanth::calendar {

namespace {

QDateTime dayStart(const QDate& day) {
    return QDateTime(day, QTime(0, 0), Qt::LocalTime);
}

} // namespace

DazezCalendarSchedule::DazezCalendarSchedule(CalendarTimetable& view, QWidget* parent) : TimetablePage(view, parent) {
    setObjectName(QStringLiteral("DazezCalendarSchedule"));
    connect(&view.context().kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

// The day is stored before the layout, which reads it. An invalid day leaves the page without
// tiles.
void DazezCalendarSchedule::setDay(const QDateTime& day) {
    m_day = day;
    setAccessibleName(icu_format::formatPattern(day, QStringLiteral("d MMMM y")));
    layoutTiles();
}

// The pointer leads into m_tiles and holds only until the next layoutTiles(), which clears the
// list. An index out of range gives null.
const DazezCalendarEvent* DazezCalendarSchedule::eventOf(int index) const {
    return index >= 0 && index < m_tiles.size() ? &m_tiles.at(index).event : nullptr;
}

// Empty unless this page's own day is today; the schedule's shift may be empty as well.
std::optional<double> DazezCalendarSchedule::timeLine() const {
    DazezCalendarScheduleStateLocal* schedule = m_view.root().calendarScheduleStateLocal();
    if (!schedule || !m_day.isValid() || !ExtDateTime::isToday(m_day))
        return std::nullopt;
    return schedule->currentTimeShift();
}

void DazezCalendarSchedule::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTiles();
}

// Rebuilds three lists that go together by index: the tiles, their items and the normal flags.
// paintEvent() reads all three with one index, so none may be filled or filtered alone. Before the
// page has a width they are left empty, and resizeEvent() fills them later.
void DazezCalendarSchedule::layoutTiles() {
    DazezCalendarScheduleStateLocal* schedule = m_view.root().calendarScheduleStateLocal();
    m_tiles.clear();
    m_normal.clear();
    QList<Item> items;
    if (schedule && m_day.isValid() && width() > 0) {
        // The tiles' room is the page's own width beside the hours, not the window's.
        const double pageWidth = width() + DazezCalendarDayView::kHoursRoom;
        m_tiles = layoutDay(*schedule, m_day, pageWidth);
        for (const DayTile& tile : std::as_const(m_tiles)) {
            // Keeps the tile 2 pixels short of the page's right edge. On a page 300 wide a tile at
            // 150 with a width of 160 is cut to 148; one starting past the edge gets 0, not a
            // negative width.
            const double w = std::max(0.0, std::min(tile.width, width() - 2 - tile.left));
            items.append({QRectF(tile.left, tile.top, w, tile.height), tileName(tile.event)});
            m_normal.append(isNormalEntry(m_view.root(), tile.event));
        }
    }
    setItems(std::move(items));
    update();
}

void DazezCalendarSchedule::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const ZanthTheme& theme = m_view.context().kit.theme();
    const QRect clip = event->rect();
    DazezCalendarScheduleStateLocal* schedule = m_view.root().calendarScheduleStateLocal();
    // The hours column falls back to the same 1 and 23, so the grid and the labels still agree
    // without a schedule.
    const int from = schedule ? schedule->hourFrom() : 1;
    const int to = schedule ? schedule->hourTo() : 23;
    const QColor line = qcolor(theme.pick(kCalendarStyle.gridLine));
    // The hour grid: a line on the left, a divider between hours and a dotted half-hour mark.
    const double gridWidth = width();
    painter.fillRect(QRectF(0, 0, 1, height()), line);
    QPen dotted(line, 1);
    dotted.setDashPattern({1, 4});
    // One row more than there are labels, as the first row ends at the first hour. Hours 1 to 23
    // give 24 rows, and the last of them gets no divider.
    for (int i = 0, rows = to - from + 2; i < rows; ++i) {
        const double top = i * 60.0;
        if (top > clip.bottom() || top + 60 < clip.top())
            continue;
        painter.setPen(dotted);
        // The half pixel puts the middle of the 1-pixel pen inside row 29 of the hour, so the dots
        // do not fall between two pixel rows.
        painter.drawLine(QPointF(1, top + 29.5), QPointF(gridWidth, top + 29.5));
        if (i < rows - 1)
            painter.fillRect(QRectF(1, top + 59, gridWidth - 1, 1), line);
    }
    // Switched on after the grid, whose straight lines are drawn without it, for the tiles and the
    // round mark.
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = theme.text(TextRole::bodyLarge).font();
    for (int i = 0; i < m_tiles.size(); ++i) {
        const QRectF box = item(i).rect;
        if (!box.intersects(clip))
            continue;
        const DayTile& tile = m_tiles.at(i);
        const TileLook look = timetableTileLook(theme, tile.event, m_normal.value(i, true));
        // The framed box leaves the tile's last pixel on the right to the next one.
        paintTileBox(painter, box.adjusted(0, 0, -1, 0), look);
        const double h = tile.height;
        // A title's line is at most 30 high with a 16-pixel font, and a low tile shrinks both: a
        // height of 20 gives 20 and 16, a height of 12 gives 12 and 12. A height of zero or less
        // takes the full 30 and 16.
        const double titleHeight = h > 30 || h <= 0 ? 30 : h;
        const double size = h > 16 || h <= 0 ? 16 : h;
        // A height under one pixel would be cut to 0, which QFont does not accept as a pixel size.
        font.setPixelSize(std::max(1, int(size)));
        painter.setFont(font);
        painter.setPen(look.title);
        // A title is normally centred, 15 pixels down in a box 60 high. When the start falls on a
        // day before the end's, it stands at the top of the box instead.
        const bool fromBefore = ExtDateTime::isBeforeDay(tile.event.start, tile.event.end);
        const double top = fromBefore ? box.top() : box.top() + (box.height() - titleHeight) / 2;
        // 11 pixels are left free on the left and 8 on the right: a box 100 wide has its text from
        // 11 to 92. A box narrower than 19 gets an empty width.
        const QRectF text(box.left() + 3 + 8, top, std::max(0.0, box.width() - 3 - 16), titleHeight);
        // The clip keeps a title inside its tile, and the restore lifts it again before the next
        // tile and the time line.
        painter.save();
        painter.setClipRect(box);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(font).elidedText(tile.event.title(), Qt::ElideRight, text.width()));
        painter.restore();
    }
    // Drawn after the tiles and so over them. The disc is centred on x 0 and on the middle of the
    // 2-pixel line; its left half lies outside the widget and is cut off.
    if (const std::optional<double> now = timeLine()) {
        const QColor green = qcolor(kCalendarStyle.now);
        painter.fillRect(QRectF(-4, *now, width() + 4, 2), green);
        painter.setPen(Qt::NoPen);
        painter.setBrush(green);
        painter.drawEllipse(QRectF(-4, *now - 3, 8, 8));
    }
    paintFocus(painter);
}

DazezCalendarDayViewHours::DazezCalendarDayViewHours(CalendarTimetable& view, QWidget* parent)
    : QWidget(parent), m_view(view) {
    setObjectName(QStringLiteral("DazezCalendarDayView__hours"));
    // Presses and drags over the hours go past this widget, which has nothing to click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&view.context().kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    m_badgeFade = new QVariantAnimation(this);
    m_badgeFade->setDuration(kBadgeFadeMs);
    connect(m_badgeFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_badgeOpacity = value.toDouble();
        update();
    });
}

// Goes by the selected day, where the line of a page goes by that page's day. The 12-pixel box
// starts 4 above the shift: for a shift of 600 it covers 596 to 608, around the line at 600 to
// 602. Without a minute state the system clock gives the text.
std::optional<std::pair<QString, double>> DazezCalendarDayViewHours::badge() const {
    DazezCalendarScheduleStateLocal* schedule = m_view.root().calendarScheduleStateLocal();
    if (!schedule || !ExtDateTime::isToday(m_view.root().selectedDay().value()))
        return std::nullopt;
    const std::optional<double> shift = schedule->currentTimeShift();
    if (!shift)
        return std::nullopt;
    const QDateTime now =
        schedule->currentTimeMinuteState() ? schedule->currentTimeMinuteState()->value() : QDateTime::currentDateTime();
    return std::pair(ExtDateTime::hoursAndMinutesFormat(now), *shift - 4);
}

void DazezCalendarDayViewHours::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ZanthTheme& theme = m_view.context().kit.theme();
    DazezCalendarScheduleStateLocal* schedule = m_view.root().calendarScheduleStateLocal();
    const int from = schedule ? schedule->hourFrom() : 1;
    const int to = schedule ? schedule->hourTo() : 23;
    QFont font = theme.text(TextRole::titleSmall).font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(qcolor(theme.pick(kCalendarStyle.hourText)));
    for (int h = from; h <= to; ++h) {
        // Centres a 12-pixel label on the hour's boundary: the first one spans 54 to 66, around
        // the grid's divider at 59.
        const double top = 54 + (h - from) * 60.0;
        // Only the time is printed, so the date has no meaning. The hour must stay within 0 to 23
        // to make a valid QTime.
        const QDateTime at(QDate(2024, 1, 1), QTime(h, 0), Qt::LocalTime);
        painter.drawText(QRectF(0, top, kWidth, 12), Qt::AlignCenter, ExtDateTime::hoursAndMinutesFormat(at));
    }
    const std::optional<std::pair<QString, double>> shown = badge();
    // The last text and place are remembered because a badge fading out has to be drawn when
    // badge() already returns nothing.
    if (shown)
        m_lastBadge = shown;
    const double target = shown ? 1.0 : 0.0;
    // The target is unset until the first paint, so that paint always comes in here; later ones do
    // so only when the badge appears or goes.
    if (m_badgeTarget != target) {
        // The first look shows the badge as it is; later comings and goings fade.
        const bool first = !m_badgeTarget.has_value();
        m_badgeTarget = target;
        m_badgeFade->stop();
        if (first || m_view.context().kit.optimizedGraphics()) {
            m_badgeOpacity = target;
        } else {
            // Starts from the opacity shown now, so a fade turned round halfway, at 0.4 for
            // example, goes back from 0.4 without a jump.
            m_badgeFade->setStartValue(m_badgeOpacity);
            m_badgeFade->setEndValue(target);
            m_badgeFade->start();
        }
    }
    if (m_lastBadge && m_badgeOpacity > 0) {
        painter.setOpacity(m_badgeOpacity);
        const QRectF box(0, m_lastBadge->second, kWidth, 12);
        const QColor ground = qcolor(theme.pick(kCalendarStyle.hoursGround));
        // The ground is 6 pixels larger above and below, so it also covers an hour label close by.
        // With the badge at 596 it spans 590 to 614, and with hours from 1 the tenth label at 594
        // to 606 lies wholly behind it.
        painter.fillRect(box.adjusted(0, -6, 0, 6), ground);
        painter.setPen(qcolor(kCalendarStyle.now));
        painter.drawText(box, Qt::AlignCenter, m_lastBadge->first);
    }
}

// The day controller is initialised before its pager is asked for. The band, the banner and the
// animation are made before follow(), whose first pass may already move the insets and uses them
// all.
DazezCalendarDayView::DazezCalendarDayView(CalendarViewContext& context, QWidget* parent)
    : CalendarTimetable(context, context.root.dragCreateEventState(), false, parent) {
    setObjectName(QStringLiteral("DazezCalendarDayView"));
    setAccessibleName(QStringLiteral("День"));
    context.root.selectedDay().swipeState().initDayController();
    if (CalendarPager* pager = context.root.selectedDay().swipeState().dayPageController())
        pager->setAttached(true);
    m_band = new DazezCalendarLinearBarAllDayEvents(context, this);
    // The banner leads to a page only the route's hooks open.
    if (context.hooks.openUnacceptedEvents) {
        m_banner = new DazezCalendarBanner__unacceptedEvents(context, QMargins(24, 12, 24, 12), this);
        connect(m_banner, &DazezCalendarBanner__unacceptedEvents::countChanged, this, [this] { moveInsets(); });
    }
    // Runs from 0 to 1 as a share of the way; moveInsets() applies it to both offsets, so the band
    // and the timetable move together.
    m_insetMove = new QVariantAnimation(this);
    m_insetMove->setDuration(kInsetMoveMs);
    m_insetMove->setStartValue(0.0);
    m_insetMove->setEndValue(1.0);
    connect(m_band, &DazezCalendarLinearBarAllDayEvents::heightChanged, this, [this] { moveInsets(); });
    build(new DazezCalendarDayViewHours(*this));
    follow();
}

// The cast holds because makePage() creates no other kind of page.
DazezCalendarSchedule* DazezCalendarDayView::currentSchedule() const {
    return static_cast<DazezCalendarSchedule*>(currentPage());
}

bool DazezCalendarDayView::showsBanner() const {
    return m_banner && m_banner->count() > 0;
}

// With a first date of 1 May, page 16 is 17 May. Days are added to the date and not to a time, so
// a clock change does not shift them. Until the events have a first date, any page stands for the
// selected day.
QDateTime DazezCalendarDayView::dayOfPage(int page) const {
    DazezCalendarEventsState* events = m_context.root.eventsState();
    if (!events || !events->firstDateInEvents().isValid())
        return dayStart(m_context.root.selectedDay().value().date());
    return dayStart(events->firstDateInEvents().date().addDays(page));
}

// For a last hour of 23 this is 1439, one pixel less than 24 full rows, as the last row has no
// divider.
int DazezCalendarDayView::contentHeight() const {
    DazezCalendarScheduleStateLocal* schedule = m_context.root.calendarScheduleStateLocal();
    return (schedule ? schedule->hourTo() : 23) * 60 + 60 - 1;
}

// During a move this is the inset on screen, not the final one. Before the first placing it is
// worked out from the banner and the band.
int DazezCalendarDayView::topInset() const {
    if (m_shownInsets)
        return qRound(m_shownInsets->second);
    const bool allDay = m_band && !m_band->events().isEmpty();
    return timetableTop(showsBanner(), allDay);
}

void DazezCalendarDayView::moveInsets() {
    const bool allDay = m_band && !m_band->events().isEmpty();
    const std::pair<int, int> target{bandTop(showsBanner()), timetableTop(showsBanner(), allDay)};
    // An unchanged target leaves a running move alone and only lays things out again, since the
    // band or the banner may have another height.
    if (m_insetTarget == target) {
        relayout();
        placeBanner();
        return;
    }
    const bool first = !m_shownInsets;
    m_insetTarget = target;
    m_insetMove->stop();
    // The earlier handler holds its own start and target. Left connected, it would go on placing
    // the view by the old pair beside the new one.
    disconnect(m_insetMove, &QVariantAnimation::valueChanged, this, nullptr);
    if (first || m_context.kit.optimizedGraphics()) {
        placeAtInsets(target.first, target.second);
        return;
    }
    // Taken from what is shown now, so a change in the middle of a move goes on from there. From 0
    // to 48, a quarter of the way gives 12.
    const std::pair<double, double> from = *m_shownInsets;
    connect(m_insetMove, &QVariantAnimation::valueChanged, this, [this, from, target](const QVariant& value) {
        const double t = value.toDouble();
        placeAtInsets(from.first + (target.first - from.first) * t, from.second + (target.second - from.second) * t);
    });
    m_insetMove->start();
}

void DazezCalendarDayView::placeAtInsets(double bandTop, double top) {
    // Stored first, because topInset() and placeBanner() read it.
    m_shownInsets = std::pair(bandTop, top);
    relayout();
    placeBanner();
}

// Stopping leaves the offsets where the last step put them, so the target is applied explicitly.
// Does nothing when no move is running.
void DazezCalendarDayView::finishInsetMove() {
    if (m_insetMove->state() != QAbstractAnimation::Running || !m_insetTarget)
        return;
    m_insetMove->stop();
    placeAtInsets(m_insetTarget->first, m_insetTarget->second);
}

TimetablePage* DazezCalendarDayView::makePage(QWidget* parent) {
    return new DazezCalendarSchedule(*this, parent);
}

void DazezCalendarDayView::fillPage(TimetablePage* page, int index) {
    static_cast<DazezCalendarSchedule*>(page)->setDay(dayOfPage(index));
}

std::optional<int> DazezCalendarDayView::selectedPage() const {
    return m_context.root.selectedDay().swipeState().diffFirst();
}

// The way back from selectedPage(): the swipe state turns the page into a selected day, and the
// view does not set the day itself.
void DazezCalendarDayView::onPageChanged(int page) {
    m_context.root.selectedDay().swipeState().onSwipeDay(page);
}

void DazezCalendarDayView::placeBanner() {
    if (m_banner) {
        m_banner->setGeometry(0, 0, width(), m_banner->height());
        m_banner->raise();
    }
    const int band = m_shownInsets ? qRound(m_shownInsets->first) : bandTop(showsBanner());
    m_band->setGeometry(0, band, width(), m_band->height());
}

// The banner and the band are placed by hand, so a new width has to be given to them here.
void DazezCalendarDayView::resizeEvent(QResizeEvent* event) {
    CalendarTimetable::resizeEvent(event);
    placeBanner();
    m_band->raise();
}

void DazezCalendarDayView::follow() {
    DazezCalendarState& root = m_context.root;
    DazezCalendarEventsState* events = root.eventsState();
    DazezCalendarScheduleStateLocal* schedule = root.calendarScheduleStateLocal();
    // The band gets its events first, because moveInsets() at the end asks whether it has any to
    // decide how much room to leave.
    auto apply = [this, schedule] {
        if (schedule)
            m_band->setEvents(schedule->eventsForWholeDay());
        refresh();
        if (hoursColumn())
            hoursColumn()->update();
        moveInsets();
    };
    // With either state missing there is nothing to bind: the view is filled once and does not
    // follow changes.
    if (!events || !schedule) {
        apply();
        return;
    }
    QList<QUntypedBindable> watched = {root.selectedDay().bindableValue(), events->bindableFirstDateInEvents(),
                                       events->bindableDaysCountInEvents(),
                                       events->collapsedEventsByDaysForDay().bindableRevision(),
                                       events->eventsByDays().bindableRevision()};
    // The entries are passed by index, so a source added to the list above has to be added here
    // too.
    bindAll(this, {watched[0], watched[1], watched[2], watched[3], watched[4]}, apply);
    // A new minute moves only the time line and the badge, both worked out while painting, so a
    // repaint is enough and the tiles are not laid out again.
    if (CurrentTimeState* minute = schedule->currentTimeMinuteState())
        bind(this, minute->bindableValue(), [this](const QDateTime&) {
            if (TimetablePage* page = currentPage())
                page->update();
            if (hoursColumn())
                hoursColumn()->update();
        });
}

} // namespace zanth::calendar
