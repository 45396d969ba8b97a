/*
 * Holds the loaded events in one keyed map and derives the day lists from it. A listener on the
 * map files each change into m_days, and publishDirtyDays() hands the touched days on to m_byDays,
 * from which the lists of the selected and the current day are bound. Loads go through
 * loadWindow() and mergeWindow(), which raise m_batchDepth so that a whole reply is sorted and
 * published once. Answers and edits await the repository and change the map, or start a reload,
 * only after the guard is found alive and the request has succeeded. The index follows the map
 * only between initialize(), which attaches the listener, and dispose(), which detaches it.
 */
#include "dazez_calendar_events_state.h"

#include "zanth_calendar/repository/dazez_calendar_repository.h"
#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_calendar/utils/calendar_days.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"

#include <QPointer>

#include <algorithm>

namespace zanth::calendar {

namespace {

// Looks at the start alone, so events with equal starts count as equal; upper_bound and
// stable_sort then keep them in the order they arrived.
bool byStart(const DazezCalendarEvent& a, const DazezCalendarEvent& b) {
    return a.start < b.start;
}

// The stored event under `key` in a day's list: the same occurrence, compared whole.
bool isStored(const DazezCalendarEvent& candidate, const DazezCalendarEvent& stored) {
    // Id and start are tested first, so the comparison of the whole event runs only for a likely
    // match.
    return candidate.id == stored.id && candidate.start == stored.start && candidate == stored;
}

// Matches by key and not by full content, so a listed copy whose other fields differ from `old` is
// still found. The id and start tests come first and spare building uniqId() for the rest of the
// day.
bool hasKey(const DazezCalendarEvent& candidate, const QString& key, const DazezCalendarEvent& old) {
    return candidate.id == old.id && candidate.start == old.start && candidate.uniqId() == key;
}

} // namespace

DazezCalendarEventsState::DazezCalendarEventsState(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_c(std::move(collaborators)), m_zone(QTimeZone::systemTimeZone()),
      m_today(std::make_unique<SelectedDayState>()), m_load(std::make_unique<NetworkState>()),
      m_update(std::make_unique<NetworkState>()), m_delegate(std::make_unique<NetworkState>()),
      m_accept(std::make_unique<NetworkState>()), m_tentative(std::make_unique<NetworkState>()),
      m_cancel(std::make_unique<NetworkState>()), m_decline(std::make_unique<NetworkState>()) {
    // Loading is on before any request is made; in loadWindow() only a run with showPreload
    // switches it off again.
    m_load->setLoading(true);
    SelectedDayState* selected = m_c.selectedDay;
    SelectedDayState* today = m_today.get();
    // Both the selected key and that day's list are read inside the binding, so a change of either
    // evaluates it again. The pointer is captured raw: the selected day must stay alive as long as
    // this binding can run.
    m_dayEvents.setBinding([this, selected] {
        return selected ? m_byDays.bindable(selected->bindableKey().value()).value() : QList<Event>();
    });
    // m_today is declared before this property and is therefore destroyed after it, which keeps
    // the captured pointer valid for the binding's whole life.
    m_currentDayEvents.setBinding([this, today] { return m_byDays.bindable(today->bindableKey().value()).value(); });
}

// The listener captures `this`, so it is detached before the members it writes to are destroyed.
DazezCalendarEventsState::~DazezCalendarEventsState() {
    if (m_stopListening)
        m_stopListening();
}

// The result holds the uniqId() keys of the map, one per stored occurrence, and not the plain ids
// that removeById() compares.
QSet<QString> DazezCalendarEventsState::uniqueEventIds() const {
    const QList<QString> keys = m_allEvents.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

// Relies on the day list being sorted by start, so the first two hits are the earliest. At 10:00,
// out of 9:00-10:00, 9:30-11:00, 12:00-13:00 and 14:00-15:00, it returns the second and third; an
// event ending exactly now is over.
QList<DazezCalendarEvent> DazezCalendarEventsState::actualTodayEvents() const {
    const QDateTime now = clock::now();
    QList<Event> ahead;
    for (const Event& event : currentDayEvents()) {
        if (event.end > now)
            ahead << event;
        if (ahead.size() == 2)
            break;
    }
    return ahead;
}

// Asks the published index, so a change made within a batch does not show here until
// publishDirtyDays() has run.
bool DazezCalendarEventsState::hasEventsAtDay(const QDateTime& day) {
    return !m_byDays.list(days::keyOf(day, m_zone)).isEmpty();
}

QCoro::Task<void> DazezCalendarEventsState::initialize() {
    // A store that was disposed of can be started again; its ended lifetime is reopened first.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    // Attached once however often this is called: a second listener would file each added event
    // twice in its day list.
    if (!m_stopListening)
        m_stopListening = m_allEvents.listen([this](const MapChange<Event>& change) { onChange(change); });
    co_return;
}

// Brings the day index in line with one change of the map. Events are filed under the day of their
// start alone, so one that runs over midnight stands in a single list.
void DazezCalendarEventsState::onChange(const MapChange<Event>& change) {
    using Kind = MapChange<Event>::Kind;
    // A side the change lacks leaves its key empty; each branch below reads only the keys its kind
    // fills.
    const QString newKey = change.newValue ? days::keyOf(change.newValue->start, m_zone) : QString();
    const QString oldKey = change.oldValue ? days::keyOf(change.oldValue->start, m_zone) : QString();
    const auto add = [this, &newKey, &change] {
        QList<Event>& list = m_days[newKey];
        if (m_batchDepth > 0) {
            // Sorted once when the load ends: a stable sort of the appended events by start puts
            // each where an insertion would have.
            list.append(*change.newValue);
            // The appended list is out of order until publishDirtyDays() sorts it, so a batch must
            // end with that call.
            m_unsortedDays.insert(newKey);
        } else {
            // Goes behind events with the same start: a new 10:00 event in a list of 9:00, 10:00,
            // 10:00, 11:00 lands at index 3. The list must already be sorted for this search.
            list.insert(std::upper_bound(list.begin(), list.end(), *change.newValue, byStart), *change.newValue);
        }
        m_dirtyDays.insert(newKey);
    };
    const auto removeFrom = [this, &change](const QString& day) {
        // Looked up with find() and not operator[], so that a removal from an unknown day creates
        // no empty entry.
        auto it = m_days.find(day);
        if (it == m_days.end())
            return;
        it->removeIf([&change](const Event& e) { return hasKey(e, change.key, *change.oldValue); });
        m_dirtyDays.insert(day);
    };
    switch (change.kind) {
    case Kind::add:
        add();
        break;
    case Kind::update:
        if (newKey == oldKey) {
            // The day stays the same, so the copy equal to the old value is overwritten where it
            // stands; if none matches, nothing is added.
            QList<Event>& list = m_days[newKey];
            const auto found = std::find_if(list.begin(), list.end(),
                                            [&change](const Event& e) { return isStored(e, *change.oldValue); });
            if (found != list.end())
                *found = *change.newValue;
            m_dirtyDays.insert(newKey);
        } else {
            // An event moved from Monday to Tuesday leaves one list and enters the other, and both
            // days are marked for publishing.
            removeFrom(oldKey);
            add();
        }
        break;
    case Kind::remove:
        removeFrom(oldKey);
        break;
    }
    // Outside a batch a single change is published at once; inside one, the code that raised the
    // depth publishes after lowering it.
    if (m_batchDepth == 0)
        publishDirtyDays();
}

void DazezCalendarEventsState::publishDirtyDays() {
    // Only days appended to during a batch need sorting; single insertions have kept their order.
    for (const QString& day : std::as_const(m_unsortedDays)) {
        QList<Event>& list = m_days[day];
        std::stable_sort(list.begin(), list.end(), byStart);
    }
    m_unsortedDays.clear();
    PropertyBatch batch;
    // A day whose last event went is still dirty and is published as an empty list, which clears
    // what its observers show.
    for (const QString& day : std::as_const(m_dirtyDays))
        m_byDays.set(day, m_days.value(day));
    m_dirtyDays.clear();
}

QCoro::Task<void> DazezCalendarEventsState::loadEventsForSelectedMonth(bool showPreload) {
    const QDateTime day = m_c.selectedDay ? m_c.selectedDay->value() : clock::now();
    return loadEventsForMonth(day.date().year(), day.date().month(), showPreload);
}

QCoro::Task<void> DazezCalendarEventsState::loadEventsForMonth(int year, int month, bool showPreload) {
    return loadWindow(year, month, showPreload, false);
}

QCoro::Task<void> DazezCalendarEventsState::loadWindow(int year, int month, bool showPreload, bool replacing) {
    // Taken before the first suspension, so that the code after co_await can tell whether the
    // store's lifetime has ended meanwhile.
    const auto guard = beginAction(m_lifetime);
    m_load->clearError();
    if (showPreload)
        m_load->setLoading(true);
    // The zone of this load: the user may have moved since the store was made.
    m_zone = QTimeZone::systemTimeZone();
    const QDateTime since = days::windowSince(year, month, m_zone);
    const QDateTime before = days::windowBefore(year, month, m_zone);
    if (!m_c.repository) {
        if (showPreload)
            m_load->setLoading(false);
        co_return;
    }
    auto fetching = m_c.repository->fetchMonthEvents(since, before);
    const LoadResult<QList<Event>> result = co_await std::move(fetching);
    // The store may be gone by now; no member may be touched before this test.
    if (!guard.alive())
        co_return;
    {
        // The inner block closes this batch before the no-connection notice is posted below.
        PropertyBatch batch;
        if (result.isSuccess()) {
            mergeWindow(result.data.value_or(QList<Event>()), since, before, replacing);
        } else if (!result.noConnection) {
            // Only a refusal by the service becomes an error of the load state; a lost connection
            // is told through the notice instead.
            m_load->setError(result.errorMessage());
            m_load->setRequestId(result.requestId.value_or(QString()));
        }
        // Runs after a failed load too, so the date range takes in the window that was asked for
        // even when nothing came.
        recomputeRange(since, before);
        if (showPreload)
            m_load->setLoading(false);
    }
    if (!result.isSuccess() && result.noConnection) {
        // The retry repeats the same arguments, so a replacing reload is still a replacing one
        // when it is sent again.
        EventBus::instance().post(NoInternetConnectionException::make(
            retryOf([this, year, month, showPreload, replacing] {
                return loadWindow(year, month, showPreload, replacing);
            })));
    }
}

void DazezCalendarEventsState::mergeWindow(const QList<Event>& loaded, const QDateTime& since, const QDateTime& before,
                                           bool replacing) {
    PropertyBatch batch;
    m_lastSuccessUpdate = clock::now();
    QSet<QString> fresh;
    fresh.reserve(loaded.size());
    // Taken before the insertions, so only events stored earlier can be candidates for removal.
    const QSet<QString> known = uniqueEventIds();
    ++m_batchDepth;
    for (const Event& event : loaded) {
        const QString key = event.uniqId();
        fresh.insert(key);
        m_allEvents.insert(key, event);
    }
    // With a window from 1 to 30 June, a stored event from 31 May to 2 June that the reply lacks
    // stays after a plain load and goes after a replacing one. An event from 10 to 11 June goes in
    // both cases.
    for (const QString& key : known) {
        if (fresh.contains(key))
            continue;
        const Event* stored = m_allEvents.find(key);
        // One that reaches out of the window may still be there, beyond what was asked; a reload
        // keeps only what it brought.
        if (stored && (replacing || (stored->start > since && stored->end < before)))
            m_allEvents.remove(key);
    }
    --m_batchDepth;
    // The order matters: the day lists are sorted and published first, then cut into the collapsed
    // lists.
    publishDirtyDays();
    rebuildCollapsed();
}

void DazezCalendarEventsState::rebuildCollapsed() {
    m_collapsedDay.replaceAll(collapseOverlaps(m_days, true, m_zone));
    m_collapsedWeek.replaceAll(collapseOverlaps(m_days, false, m_zone));
    // The passes sorted the day lists in place (the longer first among equal starts).
    PropertyBatch batch;
    // Only days whose order the passes changed are published again, so observers of the others are
    // not disturbed.
    for (auto it = m_days.cbegin(); it != m_days.cend(); ++it) {
        if (m_byDays.list(it.key()) != it.value())
            m_byDays.set(it.key(), it.value());
    }
}

void DazezCalendarEventsState::recomputeRange(const QDateTime& since, const QDateTime& before) {
    // The first and last key are taken as the earliest and latest day, which needs keys() to come
    // in date order.
    const QList<QString> keys = m_byDays.keys();
    if (keys.isEmpty())
        return;
    if (keys.size() == 1) {
        m_daysCount = 1;
        return;
    }
    QDateTime first = days::readKey(keys.first(), m_zone).value_or(since);
    QDateTime last = days::readKey(keys.last(), m_zone).value_or(before);
    // The range is widened to the window: events from 5 to 20 June with a window from 1 to 30 June
    // give 30 days, both ends counted.
    if (since < first)
        first = since;
    if (before > last)
        last = before;
    m_firstDate = first;
    m_lastDate = last;
    // Calendar days: a clock change in between neither adds nor drops one.
    m_daysCount = int(first.date().daysTo(last.date())) + 1;
}

QCoro::Task<void> DazezCalendarEventsState::refreshForMonth(bool showPreload) {
    // What is shown stays until the new window replaces it: a failed or hanging reload must not
    // leave an empty month behind.
    const QDateTime day = m_c.selectedDay ? m_c.selectedDay->value() : clock::now();
    return loadWindow(day.date().year(), day.date().month(), showPreload, true);
}

void DazezCalendarEventsState::forgetAll() {
    PropertyBatch batch;
    // m_days is emptied by the removals the listener receives; the raised depth leaves publishing
    // to the one call below.
    ++m_batchDepth;
    m_allEvents.clear();
    --m_batchDepth;
    publishDirtyDays();
    rebuildCollapsed();
}

// The ids are looked up as map keys, so they must be uniqId() values. An id given twice yields its
// event twice.
QList<DazezCalendarEvent> DazezCalendarEventsState::fetchConflictedEventsByIds(const QStringList& ids) const {
    QList<Event> out;
    for (const QString& id : ids) {
        if (const Event* event = m_allEvents.find(id))
            out << *event;
    }
    return out;
}

ConnectionRetry DazezCalendarEventsState::retryOf(std::function<QCoro::Task<void>()> action) {
    QPointer<DazezCalendarEventsState> self(this);
    // The callers' actions capture a raw `this`, so the pointer is tested before action() is run,
    // in addition to the lifetime guard.
    return ConnectionRetry(m_lifetime.guard(), [self, action = std::move(action)] {
        if (self)
            spawn(self, action(), "DazezCalendarEventsState::retry");
    });
}

// Takes out every occurrence that shares the id, whatever its key, and publishes the touched days
// together.
void DazezCalendarEventsState::removeById(const QString& id) {
    PropertyBatch batch;
    ++m_batchDepth;
    m_allEvents.removeIf([&id](const Event& e) { return e.id == id; });
    --m_batchDepth;
    publishDirtyDays();
}

QCoro::Task<void> DazezCalendarEventsState::updateEvent(Event event, bool wholeSeries) {
    const auto guard = beginAction(m_lifetime);
    m_update->begin();
    auto call = m_c.repository->updateEvent(event, wholeSeries);
    const auto result = co_await std::move(call);
    if (!guard.alive())
        co_return;
    // On failure the stored events stay as they are. The retry holds its own copy of the event,
    // which is why the event is not moved into the call.
    if (!m_update->finish(result, retryOf([this, event, wholeSeries] { return updateEvent(event, wholeSeries); })))
        co_return;
    // The edit is not written into the map; a reload without the loading state brings it. It is
    // spawned, so this task ends without waiting for it.
    spawn(this, refreshForMonth(false), "DazezCalendarEventsState::refreshForMonth");
}

QCoro::Task<bool> DazezCalendarEventsState::acceptInvite(Event event, AnswerReport report) {
    return answerInvite(std::move(event), false, std::move(report));
}

QCoro::Task<bool> DazezCalendarEventsState::tentativelyAcceptInvite(Event event, AnswerReport report) {
    return answerInvite(std::move(event), true, std::move(report));
}

namespace {

// A retry is spawned for its effect alone.
QCoro::Task<void> discardReach(QCoro::Task<bool> answer) {
    // The task is held by value in this coroutine's frame and so lives until the awaited answer
    // has come.
    co_await std::move(answer);
}

bool reached(const BaseLoadResult& result) {
    return !result.noConnection;
}

// The caller's report of an answer the service heard; none for one that never left.
bool reportIfReached(const BaseLoadResult& result, const DazezCalendarEventsState::AnswerReport& report) {
    // An empty report is skipped, but the result still tells whether the service was reached.
    if (reached(result) && report)
        report();
    return reached(result);
}

} // namespace

QCoro::Task<bool> DazezCalendarEventsState::answerInvite(Event event, bool tentative, AnswerReport report) {
    const auto guard = beginAction(m_lifetime);
    NetworkState& state = tentative ? *m_tentative : *m_accept;
    state.begin();
    auto call = tentative ? m_c.repository->tentativeAcceptInvite(event) : m_c.repository->acceptInvite(event);
    const auto result = co_await std::move(call);
    // Once the store has ended the report is not run, even if the service did hear the answer.
    if (!guard.alive())
        co_return false;
    // A refusal runs the report and ends true. A lost connection ends false without running it;
    // the report then travels with the retry and runs when that one is heard.
    if (!state.finish(result, retryOf([this, event, tentative, report] {
            return discardReach(answerInvite(event, tentative, report));
        })))
        co_return reportIfReached(result, report);
    // The answer stands on the stored occurrence, which every screen of it shows.
    if (const Event* stored = m_allEvents.find(event.uniqId()))
        Event(*stored).setParticipationStatus(m_c.currentUserUpn, tentative ? DazezEventParticipationStatus::TENTATIVE
                                                                            : DazezEventParticipationStatus::ACCEPTED);
    co_return reportIfReached(result, report);
}

QCoro::Task<bool> DazezCalendarEventsState::declineInvite(Event event, bool cancelAllSerial, AnswerReport report) {
    const auto guard = beginAction(m_lifetime);
    m_decline->begin();
    // A whole series is deleted only where the user holds it (their own or a tentative answer);
    // otherwise the invitation is declined.
    const bool deleting =
        cancelAllSerial && (event.noticeType == QLatin1String("A") || event.noticeType == QLatin1String("T"));
    // With cancelAllSerial set, notice type "A" or "T" deletes the event and another type declines
    // it; without the flag it is declined whatever the type.
    auto call = deleting ? m_c.repository->deleteEvent(event) : m_c.repository->declineInvite(event);
    const auto result = co_await std::move(call);
    if (!guard.alive())
        co_return false;
    if (!m_decline->finish(result, retryOf([this, event, cancelAllSerial, report] {
            return discardReach(declineInvite(event, cancelAllSerial, report));
        })))
        co_return reportIfReached(result, report);
    // Goes by id in both cases, so all stored occurrences disappear along with the one answered.
    removeById(event.id);
    co_return reportIfReached(result, report);
}

QCoro::Task<void> DazezCalendarEventsState::cancelEvent(Event event, bool wholeSeries) {
    const auto guard = beginAction(m_lifetime);
    m_cancel->begin();
    auto call = wholeSeries ? m_c.repository->deleteEvent(event) : m_c.repository->cancelEvent(event);
    const auto result = co_await std::move(call);
    if (!guard.alive())
        co_return;
    if (!m_cancel->finish(result, retryOf([this, event, wholeSeries] { return cancelEvent(event, wholeSeries); })))
        co_return;
    // A series goes by its shared id, a single occurrence by its key, which leaves the others
    // stored.
    if (wholeSeries)
        removeById(event.id);
    else
        m_allEvents.remove(event.uniqId());
}

QCoro::Task<bool> DazezCalendarEventsState::delegateEventTo(Event event, ZanthUser user, AnswerReport report) {
    const auto guard = beginAction(m_lifetime);
    m_delegate->begin();
    auto call = m_c.repository->delegateEventTo(event, user);
    const auto result = co_await std::move(call);
    if (!guard.alive())
        co_return false;
    if (!m_delegate->finish(result, retryOf([this, event, user, report] {
            return discardReach(delegateEventTo(event, user, report));
        })))
        co_return reportIfReached(result, report);
    // Removed by key: other occurrences with the same id stay.
    m_allEvents.remove(event.uniqId());
    co_return reportIfReached(result, report);
}

QCoro::Task<void> DazezCalendarEventsState::dispose() {
    // Detached first, so that clearing the map below does not pass through onChange(). The emptied
    // function lets initialize() attach again and keeps the destructor from stopping twice.
    if (m_stopListening) {
        m_stopListening();
        m_stopListening = {};
    }
    // Ended before the map is cleared: a reply still on its way finds its guard dead and cannot
    // fill the map again.
    m_lifetime.end();
    m_load->clearState();
    m_update->clearState();
    m_allEvents.clear();
    co_return;
}

} // namespace zanth::calendar
