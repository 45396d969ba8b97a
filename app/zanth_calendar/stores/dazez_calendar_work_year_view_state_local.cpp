/*
 * Answers the year view's questions about days from a hash keyed by date, and loads the meetings
 * of one opened day in a store of its own. initialize() builds the year's rows, then awaits
 * loadDays(), which replaces the hash as a whole. Names, colours and counts are worked out from
 * that hash on each call, and the totals add up the months periodMonths() gives for the selected
 * day. They read the properties directly, so a binding that calls them follows both the days and
 * the selected day.
 */
#include "dazez_calendar_work_year_view_state_local.h"

#include "zanth_calendar/models/day_kind.h"
#include "zanth_calendar/repository/dazez_calendar_repository.h"
#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/timers.h"

#include <QCoroSignal>
#include <QPointer>

#include <chrono>

namespace zanth::calendar {

namespace {

// Lookups go through this one format, which must match the keys of the loaded days, padding
// included: 5 March 2024 is "2024.03.05".
QString productionDayKey(const QDate& date) {
    return date.toString(QStringLiteral("yyyy.MM.dd"));
}

} // namespace

DazezEventsForDayStateLocal::DazezEventsForDayStateLocal(DazezCalendarRepository* repository, QObject* parent)
    : QObject(parent), m_repository(repository) {}

// The date is taken by value: the coroutine outlives the caller's argument, and the retry below
// needs it later still.
QCoro::Task<void> DazezEventsForDayStateLocal::loadEventsForDay(QDateTime date) {
    const auto guard = beginAction(m_lifetime);
    const quint64 generation = ++m_generation;
    // Emptied before the fetch, so one day's meetings are not shown under another day while it
    // loads.
    m_events = QList<DazezCalendarEvent>();
    m_network.clearError();
    m_network.setLoading(true);
    const QDateTime started = clock::now();
    // Without a repository this empty success stands, and the day ends up with no meetings and no
    // error.
    LoadResult<QList<DazezCalendarEvent>> result = LoadResult<QList<DazezCalendarEvent>>::success({});
    if (m_repository) {
        auto fetching = m_repository->fetchDayEvents(date);
        result = co_await std::move(fetching);
        if (!guard.alive())
            co_return;
    }
    // The floor runs on the stores' timers, so tests move it by hand.
    const auto rest = std::chrono::milliseconds(kMinimumLoadMs - started.msecsTo(clock::now()));
    // A fetch of 120 ms waits another 180; one of 450 ms leaves -150, which is raised to 0.
    auto waiting = timers::delay(std::max(std::chrono::milliseconds(0), rest));
    co_await std::move(waiting);
    // If day A starts as generation 1 and day B as 2, A finds 1 != 2 here and leaves the list, the
    // error and the loading flag to B.
    if (!guard.alive() || generation != m_generation)
        co_return;
    if (result.isSuccess()) {
        m_events = result.data.value_or(QList<DazezCalendarEvent>());
    } else if (result.noConnection) {
        // A lost connection goes to the event bus with a retry and leaves m_network without an
        // error. The QPointer turns null when the store is deleted, so a late retry does nothing.
        QPointer<DazezEventsForDayStateLocal> self(this);
        EventBus::instance().post(NoInternetConnectionException::make(self, [self, date] {
            if (self)
                spawn(self.data(), self->loadEventsForDay(date), "the day's meetings again");
        }));
    } else {
        m_network.setError(result.errorMessage());
    }
    m_network.setLoading(false);
}

QCoro::Task<void> DazezEventsForDayStateLocal::dispose() {
    // A load still suspended stops at its next guard check and writes nothing more.
    m_lifetime.end();
    co_return;
}

DazezCalendarWorkYearViewStateLocal::DazezCalendarWorkYearViewStateLocal(DazezCalendarRepository* repository,
                                                                         SelectedDayState& selectedDay, QObject* parent)
    : QObject(parent), m_repository(repository), m_selectedDay(selectedDay),
      m_eventsForDay(std::make_unique<DazezEventsForDayStateLocal>(repository)) {}

DazezCalendarWorkYearViewStateLocal::~DazezCalendarWorkYearViewStateLocal() = default;

QCoro::Task<void> DazezCalendarWorkYearViewStateLocal::initialize() {
    if (m_initializing) {
        auto finished = qCoro(this, &DazezCalendarWorkYearViewStateLocal::initializeFinished);
        co_await std::move(finished);
        co_return;
    }
    m_initializing = true;
    const auto guard = beginAction(m_lifetime);
    spawn(m_eventsForDay.get(), m_eventsForDay->initialize(), "the day's meetings' start");
    // The rows come first: they are complete whenever the view draws after the load.
    if (m_items.isEmpty()) {
        m_itemsYear = clock::now().date().year();
        m_items = buildWorkYearItems(m_itemsYear);
    }
    auto loading = loadDays();
    co_await std::move(loading);
    if (!guard.alive())
        co_return;
    m_initializing = false;
    Q_EMIT initializeFinished();
}

QCoro::Task<void> DazezCalendarWorkYearViewStateLocal::loadDays() {
    const auto guard = beginAction(m_lifetime);
    m_network.setLoading(true);
    if (!m_repository) {
        // The days stay as they were, so whatever setDays() put there remains in use.
        m_network.setLoading(false);
        co_return;
    }
    auto loading = m_repository->loadDays();
    DaysResult result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    // The repository falls back to its built-in calendar: a load always brings days.
    m_days = std::move(result.days);
    m_network.setLoading(false);
}

QCoro::Task<void> DazezCalendarWorkYearViewStateLocal::dispose() {
    // The day's store has a lifetime of its own, so it must be ended separately from this one's.
    auto disposing = m_eventsForDay->dispose();
    co_await std::move(disposing);
    m_lifetime.end();
}

Day DazezCalendarWorkYearViewStateLocal::dayData(const QDate& date) const {
    const QHash<QString, Day>& days = m_days.value();
    const auto found = days.constFind(productionDayKey(date));
    // The name and colour lookups come through here, so while the hash is empty every date gets
    // the default day's kind.
    if (found != days.constEnd())
        return *found;
    return Day{};
}

QString DazezCalendarWorkYearViewStateLocal::fetchDayTypeName(const QDate& date) const {
    return dayKindName(dayData(date).type);
}

QRgb DazezCalendarWorkYearViewStateLocal::fetchDayTypeColor(const QDate& date, bool isLightTheme) const {
    return dayKindColour(dayData(date).type, isLightTheme);
}

int DazezCalendarWorkYearViewStateLocal::nonWorkingDaysInMonth(int year, int month) const {
    // A month outside 1 to 12 makes an invalid date and counts as 0.
    const QDate first(year, month, 1);
    if (!first.isValid())
        return 0;
    const QHash<QString, Day>& days = m_days.value();
    int count = 0;
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        const auto found = days.constFind(productionDayKey(QDate(year, month, d)));
        // A date the hash does not list counts as working: with no days loaded, April has 0
        // non-working days of its 30.
        if (found != days.constEnd() && isNonWorking(found->type))
            ++count;
    }
    return count;
}

Day DazezCalendarWorkYearViewStateLocal::selectedDayData() const {
    return dayData(m_selectedDay.bindableValue().value().date());
}

QDateTime DazezCalendarWorkYearViewStateLocal::nearestWeekendToSelected() const {
    const QDateTime selected = m_selectedDay.bindableValue().value();
    const QHash<QString, Day>& days = m_days.value();
    // Calendar days with the time of day kept: a change of daylight saving skips no date.
    for (int i = 0; i <= 365; ++i) {
        // Step 0 is the selected day itself, so a day off returns itself. From a working Wednesday
        // with Saturday as the next day off, the search ends at i = 3.
        const QDate date = selected.date().addDays(i);
        const auto found = days.constFind(productionDayKey(date));
        if (found != days.constEnd() && isNonWorking(found->type))
            return QDateTime(date, selected.time(), selected.timeZone());
    }
    // The result equals that of a selected day off; a caller that must tell them apart looks at
    // selectedDayData().
    return selected;
}

QList<int> DazezCalendarWorkYearViewStateLocal::periodMonths(Period period, int month) {
    // An invalid QDate reports month 0, which becomes 1 here, so the list is never empty or out of
    // range.
    month = std::clamp(month, 1, 12);
    QList<int> out;
    int first = month;
    int length = 1;
    switch (period) {
    case Period::month:
        break;
    case Period::quarter:
        // Integer division finds the quarter: for August (8 - 1) / 3 is 2, and 2 * 3 + 1 is 7, so
        // the months are 7, 8 and 9.
        first = (month - 1) / 3 * 3 + 1;
        length = 3;
        break;
    case Period::halfYear:
        first = month <= 6 ? 1 : 7;
        length = 6;
        break;
    case Period::year:
        first = 1;
        length = 12;
        break;
    }
    for (int m = first; m < first + length; ++m)
        out << m;
    return out;
}

// The selected year matters for February: the first quarter of 2024 has 31 + 29 + 31 = 91 days. An
// invalid selected date has year 0, which QDate rejects, so the sum is 0.
int DazezCalendarWorkYearViewStateLocal::daysInSelected(Period period) const {
    const QDate selected = m_selectedDay.bindableValue().value().date();
    int sum = 0;
    for (int m : periodMonths(period, selected.month()))
        sum += QDate(selected.year(), m, 1).daysInMonth();
    return sum;
}

int DazezCalendarWorkYearViewStateLocal::nonWorkingDaysInSelected(Period period) const {
    const QDate selected = m_selectedDay.bindableValue().value().date();
    int sum = 0;
    // Same months and year as daysInSelected(), so workingDaysInSelected() can subtract the two
    // without going below zero.
    for (int m : periodMonths(period, selected.month()))
        sum += nonWorkingDaysInMonth(selected.year(), m);
    return sum;
}

} // namespace zanth::calendar
