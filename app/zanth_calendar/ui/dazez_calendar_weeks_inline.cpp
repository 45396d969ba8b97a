/*
 * Shows one week of day cells at a time and moves the calendar's selected day, with selection and
 * key helpers that the work year view uses too. A page keeps no date of its own:
 * calculateCurrentWeek() derives its week from the selected day and the page's side of
 * m_currentPage. A page change goes through updateDate(), which moves the day; a change of the
 * day, the week length, the view or the events runs the follow lambda, which refills the pages.
 */
#include "dazez_calendar_weeks_inline.h"

#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/ui/dazez_calendar_day.h"
#include "zanth_calendar/ui/horizontal_pager.h"
#include "zanth_calendar/utils/calendar_days.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/utils/async/spawn.h"

#include <QKeyEvent>
#include <QPainterPath>

namespace zanth::calendar {

namespace {

QDateTime midnight(const QDate& day) {
    return QDateTime(day, QTime(0, 0), Qt::LocalTime);
}

void loadSelectedMonth(DazezCalendarState& root) {
    if (DazezCalendarEventsState* events = root.eventsState())
        spawn(events, events->loadEventsForSelectedMonth(), "the calendar's month load");
}

} // namespace

void attachCalendarFocusRing(QWidget* control) {
    FocusRing::attachOverOwnChildren(control, [](const QRectF& area) {
        QPainterPath shape;
        shape.addRoundedRect(area.adjusted(1, 1, -1, -1), 8, 8);
        return shape;
    });
}

// The date is read back after set() and compared by month and year, so 31 January to 1 February
// starts a load, and so does January 2024 to January 2025.
void selectCalendarDay(DazezCalendarState& root, const QDateTime& day) {
    const QDate before = root.selectedDay().value().date();
    root.selectedDay().set(day);
    const QDate after = root.selectedDay().value().date();
    if (before.month() != after.month() || before.year() != after.year())
        loadSelectedMonth(root);
}

bool isLongPressKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Menu ||
           (event->key() == Qt::Key_F10 && event->modifiers().testFlag(Qt::ShiftModifier));
}

bool isDayTapKey(const QKeyEvent* event) {
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

int weekGridArrowStep(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        return -1;
    case Qt::Key_Right:
        return 1;
    case Qt::Key_Up:
        return -7;
    case Qt::Key_Down:
        return 7;
    default:
        return 0;
    }
}

bool showSelectedDayInfo(CalendarViewContext& context, const QKeyEvent* event) {
    if (!isLongPressKey(event))
        return false;
    // The key counts as handled even when no hook is set, so callers stop there and do not pass it
    // on.
    if (context.hooks.showDayInfo)
        context.hooks.showDayInfo(midnight(context.root.selectedDay().value().date()));
    return true;
}

DazezCalendarWeeksInline::DazezCalendarWeeksInline(CalendarViewContext& context, bool useWeekLength,
                                                   int sidePadding, QWidget* parent)
    : QWidget(parent), m_context(context), m_useWeekLength(useWeekLength), m_sidePadding(sidePadding) {
    setObjectName(QStringLiteral("DazezCalendarWeeksInline"));
    setAccessibleName(QStringLiteral("Неделя"));
    setFocusPolicy(Qt::StrongFocus);
    attachCalendarFocusRing(this);
    m_names = new CalendarWeekDayNames(context.kit, dayCount(), this);
    m_weekDates = calculateCurrentWeek(m_currentPage);
    context.root.calendarWeekLength().setWeekDates(m_weekDates);
    m_pager = new HorizontalPager(
        kFirstPage, 0,
        [this](QWidget* parent) -> QWidget* { return new DazezCalendarWeek(m_context, parent); },
        [this](QWidget* page, int index) { buildWeekForIndex(page, index); }, this);
    connect(m_pager, &HorizontalPager::pageChanged, this, [this](int page) { updateDate(page); });
    DazezCalendarState* root = &context.root;
    auto follow = [this, root] {
        m_pager->setSwipeEnabled(
            !(root->calendarView() == CalendarView::WEEK5 || root->calendarView() == CalendarView::WEEK7));
        m_names->setCount(dayCount());
        m_pager->refill();
        update();
    };
    DazezCalendarEventsState* events = root->eventsState();
    // The events' revision joins the bound values only when there is an events state; the strip
    // follows the day, the length and the view either way.
    if (events)
        bindAll(this,
                {root->selectedDay().bindableValue(), root->calendarWeekLength().bindableWeekLength(),
                 root->bindableCalendarView(), events->eventsByDays().bindableRevision()},
                follow);
    else
        bindAll(this,
                {root->selectedDay().bindableValue(), root->calendarWeekLength().bindableWeekLength(),
                 root->bindableCalendarView()},
                follow);
    // 20 for the names and 4 of gap put the cells at 24, the top resizeEvent() gives the pager;
    // the two must change together.
    setFixedHeight(20 + 4 + DazezCalendarDay::kSize);
}

int DazezCalendarWeeksInline::dayCount() const {
    return m_useWeekLength ? std::clamp(m_context.root.calendarWeekLength().weekLength(), 1, 7) : 7;
}

// Only the side of m_currentPage counts, not the distance: with 106 current, pages 107 and 108
// both give the next week. For Wednesday 15 May 2024 and page 107 the date shifts to 22 May,
// dayOfWeek() is 3, and addDays(-2) lands on Monday 20 May.
QList<QDateTime> DazezCalendarWeeksInline::calculateCurrentWeek(int page) {
    const int direction = page == m_currentPage ? 0 : (page > m_currentPage ? 1 : -1);
    const QDate selected = m_context.root.selectedDay().value().date();
    const QDate shifted = selected.addDays(7 * direction);
    const QDate monday = shifted.addDays(1 - shifted.dayOfWeek());
    return DazezCalendarWeek::dates(midnight(monday), dayCount());
}

DazezCalendarWeek* DazezCalendarWeeksInline::currentWeek() const {
    return qobject_cast<DazezCalendarWeek*>(m_pager->pageWidget(m_pager->page()));
}

void DazezCalendarWeeksInline::buildWeekForIndex(QWidget* page, int index) {
    auto* week = qobject_cast<DazezCalendarWeek*>(page);
    if (!week)
        return;
    const QList<QDateTime> dates = calculateCurrentWeek(index);
    // Keeps m_weekDates in step when the current page is refilled after a tap or an arrow key,
    // which do not pass through updateDate().
    if (index == m_currentPage)
        m_weekDates = dates;
    week->setContentsMargins(m_sidePadding, 0, m_sidePadding, 0);
    DazezCalendarWeek::Settings settings;
    settings.startDate = dates.isEmpty() ? QDateTime() : dates.first();
    settings.month = m_context.root.selectedDay().value().date().month();
    settings.showOtherMonthDays = true;
    settings.count = dayCount();
    DazezCalendarState* root = &m_context.root;
    settings.onTap = [root](const QDateTime& day) { root->selectedDay().set(day); };
    settings.onTapOtherMonth = [this](const QDateTime& day) { onTapOtherMonth(day); };
    week->setSettings(std::move(settings));
}

void DazezCalendarWeeksInline::onTapOtherMonth(const QDateTime& day) {
    selectCalendarDay(m_context.root, day);
}

// The day moves by one call however far the page jumped, in line with calculateCurrentWeek(). When
// the page is already current the day stays, and just the week dates are set again.
void DazezCalendarWeeksInline::updateDate(int page) {
    SelectedDayState& selected = m_context.root.selectedDay();
    const QDate before = selected.value().date();
    if (page != m_currentPage) {
        // The page must count as current before the day moves: the pages re-render with it.
        const bool forward = page > m_currentPage;
        // Going from 106 to 107, a refill during the day change must find direction 0 for page
        // 107; were 106 still current, it would add seven days to a day that has already moved.
        m_currentPage = page;
        if (forward)
            selected.increaseWeek();
        else
            selected.decreaseWeek();
    }
    const QDate after = selected.value().date();
    if (before.month() != after.month() || before.year() != after.year())
        loadSelectedMonth(m_context.root);
    m_weekDates = calculateCurrentWeek(m_currentPage);
    m_context.root.calendarWeekLength().setWeekDates(m_weekDates);
}

void DazezCalendarWeeksInline::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The cells' row stands inside the side inset; the names share its slots.
    const int inset = m_sidePadding;
    m_names->setGeometry(inset, 0, std::max(0, width() - 2 * inset), 20);
    m_pager->setGeometry(0, 24, width(), DazezCalendarDay::kSize);
}

// The arrows change the day and not the page: Left on a Monday selects the Sunday before, and the
// same page then stands for that Sunday's week. Page Up and Page Down go through the pager, so the
// day moves in updateDate().
void DazezCalendarWeeksInline::keyPressEvent(QKeyEvent* event) {
    if (showSelectedDayInfo(m_context, event))
        return;
    const QDateTime day = m_context.root.selectedDay().value();
    const QDate date = day.date();
    switch (event->key()) {
    case Qt::Key_Left:
        selectCalendarDay(m_context.root, midnight(date.addDays(-1)));
        return;
    case Qt::Key_Right:
        selectCalendarDay(m_context.root, midnight(date.addDays(1)));
        return;
    case Qt::Key_PageUp:
        m_pager->previousPage();
        return;
    case Qt::Key_PageDown:
        m_pager->nextPage();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        m_context.root.selectedDay().set(day);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace zanth::calendar
