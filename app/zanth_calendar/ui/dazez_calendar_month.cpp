/*
 * Draws one month of day cells per page and keeps the pager and the root state's selected day in
 * step. A change of the selected day or of the events refills the pages through
 * buildMonthForIndex, which works out a page's month from baseOf and its weeks from rowStarts. In
 * the other direction, a page turn reaches updateDate, which moves the selected day by a month and
 * then starts loading that month. m_currentPage ties the two together: it is the page that stands
 * for the selected day's month.
 */
#include "dazez_calendar_month.h"

#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/ui/dazez_calendar_day.h"
#include "zanth_calendar/ui/dazez_calendar_weeks_inline.h"
#include "zanth_calendar/ui/horizontal_pager.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/utils/async/spawn.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace zanth::calendar {

namespace {

constexpr int kNamesHeight = 20;
constexpr int kGap = 4;

// A page of the grid: the names and six rows, those past the month's hidden.
class MonthPage : public QWidget {
public:
    MonthPage(CalendarViewContext& context, QWidget* parent) : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 0, 8, 0);
        column->setSpacing(0);
        names = new CalendarWeekDayNames(context.kit, 7, this);
        column->addWidget(names);
        column->addSpacing(kGap);
        // The six rows are made once and refilled for each month, since no month touches more than
        // six weeks.
        for (int i = 0; i < 6; ++i) {
            auto* row = new DazezCalendarWeek(context, this);
            row->setFixedHeight(DazezCalendarDay::kSize);
            rows << row;
            column->addWidget(row);
        }
        // The stretch takes the room of hidden rows, so a four-row month stays at the top.
        column->addStretch(1);
    }
    CalendarWeekDayNames* names = nullptr;
    QList<DazezCalendarWeek*> rows;
};

} // namespace

DazezCalendarMonth::DazezCalendarMonth(CalendarViewContext& context, int height, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setObjectName(QStringLiteral("DazezCalendarMonth"));
    setAccessibleName(QStringLiteral("Месяц"));
    setFocusPolicy(Qt::StrongFocus);
    attachCalendarFocusRing(this);
    setMinimumHeight(std::max(0, height));
    // The first callback makes an empty page, the second fills it for an index; refill relies on
    // the second to bring pages up to date.
    m_pager = new HorizontalPager(
        kFirstPage, 0, [this](QWidget* parent) -> QWidget* { return new MonthPage(m_context, parent); },
        [this](QWidget* page, int index) { buildMonthForIndex(page, index); }, this);
    connect(m_pager, &HorizontalPager::pageChanged, this, [this](int page) { updateDate(page); });
    DazezCalendarState* root = &context.root;
    auto follow = [this] { m_pager->refill(); };
    // Without an events store the grid still follows the selected day.
    if (DazezCalendarEventsState* events = root->eventsState())
        bindAll(this, {root->selectedDay().bindableValue(), events->eventsByDays().bindableRevision()},
                follow);
    else
        bindAll(this, {root->selectedDay().bindableValue()}, follow);
}

// Steps back from the 1st to its Monday, then adds weeks. August 2025 begins on a Friday, so the
// first row is 28 July, then 4, 11, 18 and 25 August; the next would be 1 September, which ends
// the list at five. August 2026 begins on a Saturday and needs six rows, the last from the 31st.
QList<QDate> DazezCalendarMonth::rowStarts(const QDate& anyDayOfMonth) {
    const QDate first(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    const int month = first.month();
    QList<QDate> starts;
    QDate start = first.addDays(1 - first.dayOfWeek());
    starts << start;
    for (int i = 1; i < 6; ++i) {
        start = start.addDays(7);
        // Row 1 always follows row 0; a later row only while its week still starts in the month
        // and the next one does too.
        if (i >= 2 && !(starts.last().month() == month && starts.last().addDays(7).month() == month))
            break;
        starts << start;
    }
    return starts;
}

// The current page gives the selected day itself; another page gives the 1st of the month after or
// before, by the side it lies on. With page 3 current and 15 May selected, page 4 gives 1 June and
// page 2 gives 1 April.
QDateTime DazezCalendarMonth::baseOf(int page) const {
    const QDate selected = m_context.root.selectedDay().value().date();
    if (page == m_currentPage)
        return QDateTime(selected, QTime(0, 0), Qt::LocalTime);
    const QDate first(selected.year(), selected.month(), 1);
    return QDateTime(first.addMonths(page > m_currentPage ? 1 : -1), QTime(0, 0), Qt::LocalTime);
}

void DazezCalendarMonth::buildMonthForIndex(QWidget* widget, int index) {
    // The cast holds because the pager's factory makes nothing but MonthPage.
    auto* page = static_cast<MonthPage*>(widget);
    const QDate base = baseOf(index).date();
    const QList<QDate> starts = rowStarts(base);
    DazezCalendarState* root = &m_context.root;
    for (int i = 0; i < page->rows.size(); ++i) {
        DazezCalendarWeek* row = page->rows.at(i);
        if (i >= starts.size()) {
            row->hide();
            continue;
        }
        DazezCalendarWeek::Settings settings;
        settings.startDate = QDateTime(starts.at(i), QTime(0, 0), Qt::LocalTime);
        settings.month = base.month();
        settings.showOtherMonthDays = false;
        settings.count = 7;
        settings.onTap = [root](const QDateTime& day) { root->selectedDay().set(day); };
        row->setSettings(std::move(settings));
        // A reused row may have been hidden by a shorter month, so it has to be shown again.
        row->show();
    }
}

QList<DazezCalendarWeek*> DazezCalendarMonth::currentRows() const {
    QList<DazezCalendarWeek*> out;
    if (auto* page = static_cast<MonthPage*>(m_pager->pageWidget(m_pager->page())))
        for (DazezCalendarWeek* row : page->rows)
            if (!row->isHidden())
                out << row;
    return out;
}

void DazezCalendarMonth::updateDate(int page) {
    if (page == m_currentPage)
        return;
    const bool forward = page > m_currentPage;
    // Set before the selected day changes, because a refill set off by that change compares pages
    // with m_currentPage in baseOf.
    m_currentPage = page;
    if (forward)
        m_context.root.selectedDay().increaseMonth();
    else
        m_context.root.selectedDay().decreaseMonth();
    // Comes after the month change, as the load reads the selected month.
    if (DazezCalendarEventsState* events = m_context.root.eventsState())
        spawn(events, events->loadEventsForSelectedMonth(), "the grid's month load");
}

void DazezCalendarMonth::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_pager->setGeometry(rect());
}

void DazezCalendarMonth::keyPressEvent(QKeyEvent* event) {
    if (showSelectedDayInfo(m_context, event))
        return;
    // A step of zero means the key is no arrow for the grid, and the checks below get it.
    if (const int step = weekGridArrowStep(event)) {
        const QDate day = m_context.root.selectedDay().value().date();
        selectCalendarDay(m_context.root, QDateTime(day.addDays(step), QTime(0, 0), Qt::LocalTime));
        return;
    }
    if (isDayTapKey(event)) {
        m_context.root.selectedDay().set(m_context.root.selectedDay().value());
        return;
    }
    switch (event->key()) {
    // The page keys just turn the pager; the date follows through pageChanged and updateDate.
    case Qt::Key_PageUp:
        m_pager->previousPage();
        return;
    case Qt::Key_PageDown:
        m_pager->nextPage();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace zanth::calendar
