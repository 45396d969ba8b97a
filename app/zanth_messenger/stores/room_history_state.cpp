/*
 * Keeps one room's timeline and pages, scrolls and marks it as read. Events live in two raw lists,
 * the centre with the history and a lower list for what arrives below it; publish() derives from
 * them the sorted, filtered and drawn lists, with day and unread dividers. Edits of the raw lists
 * are made inside Change scopes, which may nest. Sync batches, cached pages and server pages all
 * pass through appendEvent(), which keeps an event in one place. Scroll events from the viewport
 * drive paging, the upper event and the read marker. Coroutines take a lifetime guard where they
 * go on to touch the store after a wait, and dispose() ends that lifetime.
 */
#include "room_history_state.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/debouncer.h"
#include "zanth_common/utils/screen_hooks.h"
#include "zanth_common/utils/stable_hash.h"
#include "zanth_messenger/models/messenger_log.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/utils/reactions_helpers.h"
#include "zanth_messenger/utils/update_group.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QSet>

#include <boost/json/array.hpp>

#include <QLoggingCategory>

#include <algorithm>
#include <numeric>
#include <vector>
#include <atomic>
#include <cmath>

Q_LOGGING_CATEGORY(lcRoomHistory, "lumo.messenger.room.history")

namespace zanth::messenger {

namespace {

// Gives each store its own number, so two stores, even for the same room, have different debounce
// tags.
std::atomic<quint64> g_nextStoreId{1};

// Redactions never enter a list, nor what arrives redacted: live, from a page, a re-fetch or the
// cache, a deleted message is not shown (only a quote of it says it was deleted).
bool staysOut(const Event& event) {
    return event.redacts().has_value() || event.arrivedRedacted();
}

qsizetype indexIn(const QList<Event>& list, const QString& id) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].eventId() == id)
            return i;
    }
    return -1;
}

// Null both for a missing key and for a value of another kind. The pointer leads into the object,
// so it is good only while the object lives and is not changed.
const boost::json::array* arrayAt(const boost::json::object& object, const char* key) {
    const auto* value = object.if_contains(key);
    return value && value->is_array() ? &value->as_array() : nullptr;
}

// A JSON null or a number counts as absent here, which the paging code reads as having no token.
std::optional<QString> textAt(const boost::json::object& object, const char* key) {
    const auto* value = object.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(std::string(value->as_string()));
}

// How many older events one page back reads of the cache.
constexpr int kCachedPage = 50;

// The room's next page of older events kept in the cache, before the server is asked: a
// restored room holds only its newest events, the rest stays in the cache until asked for.
QCoro::Task<QList<Event>> olderCachedEvents(std::shared_ptr<Room> room) {
    if (!room || !room->hasOlderCached())
        co_return QList<Event>();
    // The ids are noted before the load because the page is merged into this same list; without
    // them the new events could not be told from the old ones.
    QSet<QString> known;
    for (const Event& event : room->initialEvents())
        known.insert(event.eventId());
    auto reading = room->loadOlderCached(kCachedPage);
    const LoadResult<int> read = co_await std::move(reading);
    if (!read.isSuccess() || !read.data || *read.data == 0)
        co_return QList<Event>();
    // The page went into the room's events; what it added is what the timeline lacks.
    QList<Event> added;
    for (const Event& event : room->initialEvents()) {
        if (!known.contains(event.eventId()))
            added.append(event);
    }
    co_return added;
}

// Dividers are made anew on every recompute; their ids come from what they mark, so a view
// keyed by id keeps their rows instead of building them again each time.
Event markerEvent(EventClass eventClass, const char* type, const QString& id, std::int64_t timeMs) {
    EventInit init;
    init.type = QLatin1String(type);
    init.eventId = id;
    init.originServerTsMs = timeMs;
    init.reactions = ReactionGroups();
    init.eventClass = eventClass;
    return Event(std::move(init));
}

// The day start is also the divider's timestamp, and publishOlderPage() compares that with a
// group's date to see whether a page continues the same day.
Event dateDivider(std::int64_t dayStartMs) {
    return markerEvent(EventClass::dateDivider, "m.datetime_event",
                       QStringLiteral("~day-") + QString::number(dayStartMs), dayStartMs);
}

// One fixed id is enough, as a recompute inserts at most one such divider.
Event unreadDivider(std::int64_t firstUnreadMs) {
    return markerEvent(EventClass::unreadDivider, "m.unread_event", QStringLiteral("~unread"), firstUnreadMs);
}

} // namespace

// The id depends on the room and event ids alone, so cancelReadPushNotifications() can compute it
// again without a stored table. The mask drops the top bit: a hash of 0x80000005 becomes 5.
int messageNotificationIdFor(const QString& roomId, const QString& eventId) {
    // Kept non-negative as the notification service keeps it: the ids travel as plain ints.
    return static_cast<int>(stableTextHash(roomId + eventId) & 0x7FFFFFFFu);
}

RoomHistoryState::RoomHistoryState(QString roomId, Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_roomId(std::move(roomId)), m_collaborators(std::move(collaborators)),
      m_storeId(g_nextStoreId++) {
    // A default is filled in so that cancelReadPushNotifications() can call the hook without
    // testing it.
    if (!m_collaborators.cancelNotification)
        m_collaborators.cancelNotification = [](int id) { return helpers::cancelLocalPushNotificationById(id); };
}

RoomHistoryState::~RoomHistoryState() {
    // The debouncer is shared and outlives this store, while the waiting callbacks hold a pointer
    // to it, so they are cancelled by tag.
    for (const char* name : {"handleScrollAndLoadBatch", "handleUpdateUpperEvent", "handleUpdateLastReadEvent"})
        Debouncer::shared().cancel(debounceTag(name));
}

// For store 3 the result is, for example, "handleUpdateUpperEvent:3". The same text has to be
// built when a callback is queued and when it is cancelled.
QString RoomHistoryState::debounceTag(const char* name) const {
    return QString::fromLatin1(name) + QLatin1Char(':') + QString::number(m_storeId);
}

// Asked of the collaborator on each call rather than kept, and null when there is none, so callers
// test the result each time.
std::shared_ptr<Room> RoomHistoryState::room() const {
    return m_collaborators.room ? m_collaborators.room() : nullptr;
}

MessengerRepository* RoomHistoryState::repository() const {
    return m_collaborators.repository ? m_collaborators.repository() : nullptr;
}

// Passing null detaches. The old connections are cut first, so a view that was replaced can no
// longer drive scrolling or frame steps here.
void RoomHistoryState::attachViewport(TimelineViewport* viewport) {
    if (m_viewport == viewport)
        return;
    QObject::disconnect(m_scrollConnection);
    QObject::disconnect(m_frameConnection);
    m_viewport = viewport;
    if (!viewport)
        return;
    m_scrollConnection = connect(viewport, &TimelineViewport::scrolled, this, [this] { handleScroll(); });
    m_frameConnection = connect(viewport, &TimelineViewport::frameDrawn, this, [this] {
        // The queue is taken out before it is run. A step that calls afterNextFrame() then lands
        // in the fresh queue for a later frame, instead of growing the list that is being walked.
        const auto steps = std::exchange(m_frameSteps, {});
        for (const auto& step : steps)
            step();
    });
    // Steps queued while no view was attached have asked nobody for a frame yet; without this
    // request they could wait until something else made the view draw.
    if (!m_frameSteps.isEmpty())
        viewport->requestFrame();
}

void RoomHistoryState::afterNextFrame(std::function<void()> step) {
    // Without a view no frame is drawn: the step waits for the view's first one.
    m_frameSteps.append(std::move(step));
    if (m_viewport)
        m_viewport->requestFrame();
}

// Derived lists.

bool RoomHistoryState::publishOlderPage(bool hideCreate) {
    // The last publish is compared with the present state. A moved change counter, a lower list of
    // another size, a shorter centre, another create filter or another read marker each rule the
    // shortcut out.
    const Published& seen = m_published;
    if (seen.centre < 0 || m_rawEvents.changes() != seen.centreChanges ||
        m_rawNewest.changes() != seen.newestChanges || m_rawNewest.size() != seen.newest ||
        m_rawEvents.size() < seen.centre || hideCreate != seen.hideCreate || m_initialLastReadEventId != seen.lastRead)
        return false;
    // A read marker not held yet may be in the page, and move the unread divider.
    if (m_initialLastReadEventId && !seen.lastReadFound)
        return false;
    const QList<Event>& raw = m_rawEvents.list();
    // Same length and the same counters: there is nothing to add, and the lists stand as they are.
    if (raw.size() == seen.centre)
        return true;
    // With nothing held there is no oldest event to compare the page with, so the first fill goes
    // the full way.
    if (m_sortedKnown.isEmpty())
        return false;
    const Event oldest = m_sortedKnown.last();
    QList<Event> added;
    QList<Event> addedShown;
    added.reserve(raw.size() - seen.centre);
    bool create = false;
    for (qsizetype i = seen.centre; i < raw.size(); ++i) {
        const Event& event = raw[i];
        // Each new event must sort after the oldest one held. A single one that belongs higher up,
        // or ties with it, would have to be merged into the middle, which appending cannot do.
        if (!Event::newerFirst(oldest, event))
            return false;
        added.append(event);
        if (isShownInTimeline(event, hideCreate))
            addedShown.append(event);
        if (event.type() == QLatin1String("m.room.create"))
            create = true;
    }
    // Below everything held, the page is the end of every derived list; what is new there is the
    // page's own order, stable among equal times as the whole sort is.
    QList<Event> sorted = added;
    std::stable_sort(sorted.begin(), sorted.end(), Event::newerFirst);
    QList<Event> sortedShown;
    sortedShown.reserve(addedShown.size());
    for (const Event& event : sorted) {
        if (isShownInTimeline(event, hideCreate))
            sortedShown.append(event);
    }
    const QList<MessageDateGroup> groups = groupMessages(sortedShown);
    // A day the lower list marks would lose its divider there once the centre shows it.
    const QList<Event> lower = m_displayNewest.value();
    for (const Event& row : lower) {
        if (row.eventClass() != EventClass::dateDivider)
            continue;
        for (const MessageDateGroup& group : groups) {
            if (group.date == row.originServerTsMs())
                return false;
        }
    }

    // From here on the lists are changed. The tests that can refuse the page all stand above, so a
    // refusal leaves them intact.
    const qsizetype at = m_sortedKnown.size();
    m_sortedKnown.append(sorted);
    // An empty index stays empty and is built whole by visibleEvents(). A filled one only needs
    // the new rows, because the old positions do not move: after 200 held events, a page of 50
    // takes positions 200 to 249.
    if (!m_sortedIndex.isEmpty()) {
        for (qsizetype i = at; i < m_sortedKnown.size(); ++i)
            m_sortedIndex.insert(m_sortedKnown[i].eventId(), i);
    }
    // This list holds the centre's rows first and the lower rows after them, so the page goes in
    // at the boundary. With 40 centre rows and 5 lower ones, a page of 30 fills rows 40 to 69 and
    // the lower rows start at 70. The gap is opened once and then filled, so the lower rows shift
    // only once.
    m_filteredKnown.insert(m_filteredCentreCount, addedShown.size(), Event());
    std::copy(addedShown.cbegin(), addedShown.cend(), m_filteredKnown.begin() + m_filteredCentreCount);
    m_filteredCentreCount += addedShown.size();
    m_hasRoomCreate = m_hasRoomCreate || create;

    if (!groups.isEmpty()) {
        UpdateGroup group;
        // The drawn list is let go first, so the page is added to it rather than to a copy of it.
        QList<Event> drawn = m_displayEvents.value();
        m_displayEvents = QList<Event>();
        qsizetype first = 0;
        // The day the centre ends with goes on across the page: its divider moves below the page.
        if (!drawn.isEmpty() && drawn.last().eventClass() == EventClass::dateDivider &&
            drawn.last().originServerTsMs() == groups.first().date) {
            // For example, rows e3, e2, day 5 followed by a page with e1 on day 5 and e0 on day 4
            // become e3, e2, e1, day 5, e0, day 4. The first group is then done, and the loop
            // below starts with the second.
            const Event divider = drawn.takeLast();
            drawn.append(groups.first().events);
            drawn.append(divider);
            first = 1;
        }
        for (qsizetype g = first; g < groups.size(); ++g) {
            drawn.append(groups[g].events);
            drawn.append(dateDivider(groups[g].date));
        }
        m_displayEvents = std::move(drawn);
    }
    return true;
}

// Brings every derived list in line with the two raw lists. It first tries the shortcut for an
// older page and otherwise rebuilds everything from the raw events.
void RoomHistoryState::publish() {
    const std::shared_ptr<Room> room = this->room();
    const bool hideCreate = room && room->isFavorite();
    // Notes what this publish was computed from, for the next call of publishOlderPage(). Whether
    // the last read event was found is not noted here: the full path sets it, and the shortcut
    // runs only when there is no marker or it was found already.
    const auto seen = [&] {
        m_published.centre = m_rawEvents.size();
        m_published.newest = m_rawNewest.size();
        m_published.centreChanges = m_rawEvents.changes();
        m_published.newestChanges = m_rawNewest.changes();
        m_published.hideCreate = hideCreate;
        m_published.lastRead = m_initialLastReadEventId;
    };
    if (publishOlderPage(hideCreate)) {
        seen();
        const qsizetype count = m_sortedKnown.size();
        // The scroll-down button is checked again only when the number of known events changed,
        // not on every replacement.
        if (count != m_lastKnownCount) {
            m_lastKnownCount = count;
            checkScrollDownButtonVisible();
        }
        return;
    }
    const qsizetype centreCount = m_rawEvents.size();
    // The centre goes first, so a position below centreCount tells that an event belongs to it.
    // With 3 centre and 2 lower events, 0 to 2 are the centre and 3 and 4 the lower list.
    const QList<Event> known = m_rawEvents.list() + m_rawNewest.list();
    const qsizetype count = known.size();

    // Each event is tested and sorted once; the centre list is picked out of the same order,
    // which is what sorting its own filtered copy would give, as the sort is stable.
    std::vector<char> shown(static_cast<std::size_t>(count));
    m_filteredKnown.clear();
    m_filteredKnown.reserve(count);
    m_hasRoomCreate = false;
    m_filteredCentreCount = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const Event& event = known[i];
        shown[i] = isShownInTimeline(event, hideCreate);
        if (shown[i]) {
            m_filteredKnown.append(event);
            if (i < centreCount)
                ++m_filteredCentreCount;
        }
        if (event.type() == QLatin1String("m.room.create"))
            m_hasRoomCreate = true;
    }
    // Positions are sorted instead of events, since the position is still needed after the sort to
    // look up the shown flag and the list an event came from.
    std::vector<qsizetype> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(),
                     [&known](qsizetype a, qsizetype b) { return Event::newerFirst(known[a], known[b]); });
    m_sortedKnown.clear();
    // The stored positions no longer fit the new order. The index is left empty until
    // visibleEvents() needs it.
    m_sortedIndex.clear();
    m_sortedKnown.reserve(count);
    QList<Event> centre;
    centre.reserve(centreCount);
    for (const qsizetype i : order) {
        m_sortedKnown.append(known[i]);
        if (i < centreCount && shown[i])
            centre.append(known[i]);
    }

    // The first unread message, from where the last read event stood when the room opened.
    m_firstUnread.reset();
    m_published.lastReadFound = false;
    if (m_initialLastReadEventId) {
        const std::optional<int> index = indexOfEventId(m_initialLastReadEventId);
        m_published.lastReadFound = index.has_value();
        if (index) {
            const Event& lastRead = m_sortedKnown[*index];
            // Position 0 is the newest event, so nothing came after the last read one. It then
            // stands in as the first unread itself, which gives scrollToFirstUnread() a target.
            if (*index == 0) {
                m_firstUnread = lastRead;
            } else {
                // What the user sent is read: a message sent while the room is open never pulls
                // the divider down above itself, and the last read one stays the newest of the
                // others' when only the user's own came after it.
                for (const Event& event : m_filteredKnown) {
                    if (event.originServerTsMs() <= lastRead.originServerTsMs() || event.isMine())
                        continue;
                    // The list is not in time order, so the smallest time is searched for. With
                    // the last read at 20, another's message at 30, an own one at 40 and another's
                    // at 50, the one at 30 is chosen.
                    if (!m_firstUnread || event.originServerTsMs() < m_firstUnread->originServerTsMs())
                        m_firstUnread = event;
                }
                // Positions before the last read one are the newer events. This looks at all known
                // events, hidden ones included, so a hidden event of someone else keeps the last
                // read message from being chosen.
                const bool onlyOwnAfter = std::all_of(m_sortedKnown.cbegin(), m_sortedKnown.cbegin() + *index,
                                                      [](const Event& newer) { return newer.isMine(); });
                if (!m_firstUnread && onlyOwnAfter)
                    m_firstUnread = lastRead;
            }
        }
    }

    QList<Event> drawn;
    drawn.reserve(centre.size() + 16);
    QSet<std::int64_t> centreDays;
    for (const MessageDateGroup& group : groupMessages(centre)) {
        drawn.append(group.events);
        drawn.append(dateDivider(group.date));
        centreDays.insert(group.date);
    }
    if (m_firstUnread) {
        // Drawn rows run from newest to oldest, so inserting one place further puts the divider on
        // the older side of the first unread message. If that message is hidden or in the lower
        // list, it is not found here and no divider is added.
        const qsizetype at = indexIn(drawn, m_firstUnread->eventId());
        if (at >= 0 && at != drawn.size() - 1)
            drawn.insert(at + 1, unreadDivider(m_firstUnread->originServerTsMs()));
    }

    QList<Event> lowerShown;
    for (qsizetype i = centreCount; i < count; ++i) {
        if (isShownInTimeline(known[i]))
            lowerShown.append(known[i]);
    }
    QList<Event> lower;
    for (const MessageDateGroup& group : groupMessages(lowerShown)) {
        // The lower list runs the other way, so a day's divider comes before its messages and not
        // after them. A day the centre already marks gets none: if the centre shows day 5 and the
        // lower list holds days 5 and 6, only day 6 is added.
        if (!centreDays.contains(group.date))
            lower.append(dateDivider(group.date));
        lower.append(group.events);
    }

    {
        // Both lists are assigned within one group, as a recompute can move a row or a day's
        // divider from one to the other.
        UpdateGroup group;
        m_displayEvents = drawn;
        m_displayNewest = lower;
    }
    seen();
    if (count != m_lastKnownCount) {
        m_lastKnownCount = count;
        checkScrollDownButtonVisible();
    }
}

// The position counts from the newest event, which is 0, and is the index scrollToEventId() hands
// to the viewport. It is absent for no id and for an event that is not held.
std::optional<int> RoomHistoryState::indexOfEventId(const std::optional<QString>& id) const {
    if (!id)
        return std::nullopt;
    const qsizetype at = indexIn(m_sortedKnown, *id);
    return at >= 0 ? std::optional<int>(int(at)) : std::nullopt;
}

std::optional<Event> RoomHistoryState::getEventById(const QString& id) const {
    const qsizetype at = indexIn(m_sortedKnown, id);
    return at >= 0 ? std::optional<Event>(m_sortedKnown[at]) : std::nullopt;
}

bool RoomHistoryState::knowAboutEvent(const QString& id) const {
    return m_rawEvents.contains(id) || m_rawNewest.contains(id);
}

std::optional<Event> RoomHistoryState::lastTimelineEvent() const {
    return m_sortedKnown.isEmpty() ? std::nullopt : std::optional<Event>(m_sortedKnown.first());
}

// Skips placeholders to find the newest real event, the one setReadLastEvent() reports as read.
std::optional<Event> RoomHistoryState::lastTimelineNoFakeEvent() const {
    for (const Event& event : m_sortedKnown) {
        if (!event.isFake())
            return event;
    }
    return std::nullopt;
}

// Looks at the centre list only, and is also true when that list is empty.
bool RoomHistoryState::includesOnlySystemEvents() const {
    const QList<Event> drawn = m_displayEvents.value();
    return std::all_of(drawn.cbegin(), drawn.cend(), [](const Event& e) { return e.isSystemMessage(); });
}

QList<Event> RoomHistoryState::visibleEvents() const {
    // Every scroll step asks this: the few ids on screen are looked up, in the order of the known
    // events, rather than each of thousands of known events tested against them.
    if (m_sortedIndex.isEmpty() && !m_sortedKnown.isEmpty()) {
        m_sortedIndex.reserve(m_sortedKnown.size());
        for (qsizetype i = 0; i < m_sortedKnown.size(); ++i)
            m_sortedIndex.insert(m_sortedKnown[i].eventId(), i);
    }
    std::vector<qsizetype> at;
    at.reserve(std::size_t(m_visibleMessageIds.size()));
    for (const QString& id : m_visibleMessageIds) {
        // An id whose event has since left the timeline is passed over, so the visible ids need
        // not be cleaned when events are removed.
        const auto found = m_sortedIndex.constFind(id);
        if (found != m_sortedIndex.constEnd())
            at.push_back(*found);
    }
    // Sorting the positions restores timeline order: ids found at 7, 3 and 5 come out as 3, 5, 7.
    // Callers rely on the first result being the newest event on screen and the last one the
    // oldest.
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    QList<Event> out;
    out.reserve(qsizetype(at.size()));
    for (const qsizetype i : at)
        out.append(m_sortedKnown[i]);
    return out;
}

// List operations.

bool RoomHistoryState::replaceIn(IndexedEvents& list, const Event& event) {
    return list.replace(event);
}

// The derived and drawn lists have no index: one scan, which a reaction's in-place swap can
// afford where a recompute of every list could not.
bool RoomHistoryState::replaceIn(QList<Event>& list, const Event& event) {
    const QString& id = event.eventId();
    for (Event& held : list) {
        if (held.eventId() == id) {
            held = event;
            return true;
        }
    }
    return false;
}

void RoomHistoryState::appendEvent(const Event& event, Direction direction) {
    // A page that brings a held message deleted takes it out.
    if (event.arrivedRedacted() && knowAboutEvent(event.eventId()))
        removeEventWithId(event.eventId());
    if (staysOut(event) || event.type() == QLatin1String("m.reaction"))
        return;
    Change change(*this);
    switch (direction) {
    // A page may bring again what the other list holds (a live event, the other direction's
    // page): it is replaced where it is, so no row is ever shown twice.
    case Direction::forwards:
        if (!replaceIn(m_rawNewest, event) && !replaceIn(m_rawEvents, event))
            m_rawNewest.append(event);
        break;
    case Direction::backwards:
        if (!replaceIn(m_rawEvents, event) && !replaceIn(m_rawNewest, event))
            m_rawEvents.append(event);
        break;
    case Direction::none:
        // A live event the centre already holds is only refreshed there; it neither scrolls the
        // view nor moves to the other list.
        if (replaceIn(m_rawEvents, event))
            break;
        if (isViewportReady()) {
            // The offset is the one stored by the last updateScrollOffset() call, not read from
            // the view here. The newest end is the minimum extent, so a minimum of -300 and an
            // offset of -295 give a distance of 5.
            const bool atNewestEnd = std::abs(m_viewport->minExtent() - m_scrollOffset) < kNewestEndDistance;
            // At the newest end with no lower list, the message joins the centre and the view
            // follows it. In the other cases it goes to the lower list, and the view follows only
            // if it stood at that end, so a user reading older messages is not pulled away.
            if (atNewestEnd && m_rawNewest.isEmpty()) {
                m_rawEvents.append(event);
                spawn(this, [this] { return scrollToEnd(); }, "RoomHistoryState.scrollToEnd");
            } else if (!replaceIn(m_rawNewest, event)) {
                m_rawNewest.append(event);
                if (atNewestEnd)
                    spawn(this, [this] { return scrollToEnd(); }, "RoomHistoryState.scrollToEnd");
            }
        } else if (!m_rawNewest.isEmpty()) {
            if (!replaceIn(m_rawNewest, event))
                m_rawNewest.append(event);
        } else {
            // With no view laid out and no lower list begun, the centre still reaches down to the
            // newest event and takes the message itself.
            m_rawEvents.append(event);
        }
        break;
    }
    if (event.isEdited())
        editedMessageStep(event);
}

void RoomHistoryState::editedMessageStep(const Event& event) {
    // An edit keeps the place its message has; only a quoted copy of the edited message is
    // brought up to date. An edited reply (whose relation names the quoted message) changes
    // nothing else.
    const std::optional<QString> related = event.relatesToEventId();
    if (!related)
        return;
    const std::shared_ptr<Room> room = this->room();
    if (!room)
        return;
    const QList<Event> replied = room->repliedEvents();
    // The room gets the edited message only if it already keeps it as a quoted one.
    if (indexIn(replied, event.eventId()) >= 0)
        room->handleReplies({event});
}

void RoomHistoryState::addOrUpdate(const Event& event) {
    if (!knowAboutEvent(event.eventId())) {
        if (staysOut(event))
            return;
        Change change(*this);
        // A new event goes to the list that holds the newest end: the lower one once it has begun,
        // otherwise the centre.
        if (!m_rawNewest.isEmpty())
            m_rawNewest.append(event);
        else
            m_rawEvents.append(event);
        return;
    }
    updateEventAtLists(event);
}

void RoomHistoryState::updateEventAtLists(const Event& event) {
    // A re-fetch that finds the message taken back takes it out, as the redaction would have.
    if (staysOut(event)) {
        removeEventWithId(event.eventId());
        return;
    }
    if (const std::shared_ptr<Room> room = this->room())
        room->addOrUpdateEventAtInitial(event);
    // Runs for each refreshed event, as the new copy may bring reactions that double an earlier
    // one.
    removeDoubledReactions(event);
    Change change(*this);
    // An event is held by one of the lists, so the second is tried only when the first does not
    // have it.
    if (!replaceIn(m_rawEvents, event))
        replaceIn(m_rawNewest, event);
}

// Swaps one event whose reactions changed without opening a Change, so no recompute of every list
// is needed. It is meant for such events only: a new time or type would leave the sort order and
// the filter out of date.
void RoomHistoryState::replaceReactionsInPlace(const Event& event) {
    const QString& id = event.eventId();
    const bool inCentre = replaceIn(m_rawEvents, event);
    // An event held by neither list is ignored, and the room is not told about it.
    if (!inCentre && !replaceIn(m_rawNewest, event))
        return;
    if (const std::shared_ptr<Room> room = this->room())
        room->addOrUpdateEventAtInitial(event);
    removeDoubledReactions(event);
    // Reactions take no part in the order or the filter: every derived list keeps its shape.
    replaceIn(m_sortedKnown, event);
    replaceIn(m_filteredKnown, event);
    // The first unread message is kept as a copy of its own, so it needs the same swap.
    if (m_firstUnread && m_firstUnread->eventId() == id)
        m_firstUnread = event;
    // While a change is open the drawn lists are left alone here.
    if (m_changeDepth > 0)
        return;
    UpdateGroup group;
    if (inCentre) {
        QList<Event> drawn = m_displayEvents.value();
        // A hidden event is not among the drawn rows. The property is then not assigned, and views
        // are not notified for nothing.
        if (replaceIn(drawn, event))
            m_displayEvents = drawn;
    } else {
        QList<Event> lower = m_displayNewest.value();
        if (replaceIn(lower, event))
            m_displayNewest = lower;
    }
}

void RoomHistoryState::removeEventWithId(const std::optional<QString>& id) {
    if (!id)
        return;
    if (const std::shared_ptr<Room> room = this->room())
        room->removeEventId(*id);
    Change change(*this);
    m_rawEvents.removeId(*id);
    m_rawNewest.removeId(*id);
}

void RoomHistoryState::removeEvents(const QList<Event>& events) {
    // The outer scope encloses the one each removal opens, so the whole batch counts as a single
    // change.
    Change change(*this);
    for (const Event& event : events)
        removeEventWithId(event.eventId());
}

void RoomHistoryState::removeDoubledReactions(const Event& event) {
    QStringList ids;
    for (const auto& group : fetchPrevDoubledReactions(event.storedReactions())) {
        // A group without an own reaction id has nothing to take back, and a fake one is left out.
        if (!group->isFake && group->my)
            ids.append(*group->my);
    }
    MessengerRepository* repo = repository();
    if (ids.isEmpty() || !repo)
        return;
    // Started and not waited for, so callers go on at once. The task captures the ids and the
    // repository but not the store.
    spawn(
        this,
        [repo, ids, eventId = event.eventId(), roomId = m_roomId]() -> QCoro::Task<void> {
            auto removing = repo->removeReactions(ids, eventId, roomId);
            co_await std::move(removing);
        },
        "RoomHistoryState.removeReactions");
}

void RoomHistoryState::handleSyncEvents(const MessengerSyncEvents& batch) {
    Change change(*this);
    const std::shared_ptr<Room> room = this->room();
    for (const Event& message : batch.messages) {
        // Without an id an event could be neither found again nor replaced.
        if (message.eventId().isEmpty())
            continue;
        if (const std::optional<QString> transaction = message.transactionId()) {
            // The server's copy of a message this client sent takes its placeholder's place.
            const auto placeholder = [&](IndexedEvents& list) {
                const qsizetype at = list.indexOf(*transaction);
                if (at < 0)
                    return;
                // If the real message is already in this list, the placeholder is dropped, or the
                // message would show twice. Otherwise it is swapped where it stands: placeholder
                // "t1" at position 4 becomes "$a" at position 4, and appendEvent() below then
                // finds "$a" and adds no second row.
                if (list.contains(message.eventId()))
                    list.removeAt(at);
                else
                    list.setAt(at, message);
            };
            placeholder(m_rawNewest);
            placeholder(m_rawEvents);
        }
        if (message.isReplied() && room) {
            if (const std::optional<QString> quoted = message.relatesToEventId()) {
                // The raw lists are searched because they already hold the earlier messages of
                // this batch, so a reply finds a message that came just before it.
                qsizetype at = m_rawEvents.indexOf(*quoted);
                if (at >= 0) {
                    room->handleReplies({m_rawEvents[at]});
                } else if ((at = m_rawNewest.indexOf(*quoted)) >= 0) {
                    room->handleReplies({m_rawNewest[at]});
                }
            }
        }
        appendEvent(message);
        if (const std::optional<QString> target = message.replacingEventId())
            applyEdit(*target, message);
    }

    // One re-fetch per event however many changes it received.
    QStringList refetch;
    const auto add = [&refetch](const std::optional<QString>& id) {
        if (id && !id->isEmpty() && !refetch.contains(*id))
            refetch.append(*id);
    };
    for (const Event& comment : batch.comments)
        add(comment.relatesToEventId());
    for (const PollUpdateEvent& update : batch.pollUpdates)
        add(update.pollEventId);
    for (const ReactionEvent& reaction : batch.reactions) {
        // A reaction to a message that is not held asks for nothing, since there is no row to
        // refresh.
        if (knowAboutEvent(reaction.targetEventId))
            add(reaction.targetEventId);
    }
    for (const Event& redaction : batch.redactions) {
        add(redaction.relatedTo());
        std::optional<Event> deleted;
        if (const std::optional<QString> target = redaction.redacts()) {
            // The deleted form of the quote is made before removeEventWithId() asks the room to
            // drop the message.
            deleted = redactedQuote(*target, redaction);
            removeEventWithId(*target);
        } else {
            // A redaction that names no target is itself taken as the deleted event.
            deleted = redaction;
            removeEventWithId(redaction.eventId());
        }
        // The message leaves the timeline; a quote of it says it was deleted.
        if (room && deleted && indexIn(room->repliedEvents(), deleted->eventId()) >= 0)
            room->handleReplies({*deleted});
    }
    for (const QString& id : batch.editedEventIds)
        add(id);
    // Fetches start after the removals, so an id that was both changed and deleted in this batch
    // is no longer known and fetchEventAndUpdateLists() returns at once.
    for (const QString& id : refetch)
        startFetch(id);
}

void RoomHistoryState::applyEdit(const QString& id, const Event& edit) {
    Change change(*this);
    for (IndexedEvents* list : {&m_rawEvents, &m_rawNewest}) {
        const qsizetype at = list->indexOf(id);
        if (at < 0)
            continue;
        const Event edited = (*list)[at].withReplacement(edit);
        // An edit that changes nothing, such as one received a second time, does not touch the
        // list.
        if (edited != (*list)[at])
            list->setAt(at, edited);
    }
    // The room's quoted copies are handled apart from the lists, because a message can be quoted
    // without being held in the timeline.
    if (const std::shared_ptr<Room> room = this->room()) {
        const QList<Event> replied = room->repliedEvents();
        if (const qsizetype at = indexIn(replied, id); at >= 0) {
            const Event edited = replied[at].withReplacement(edit);
            if (edited != replied[at])
                room->handleReplies({edited});
        }
    }
}

// Gives the quoted copy as it looks after the redaction, or nothing if the room is absent or does
// not quote this message.
std::optional<Event> RoomHistoryState::redactedQuote(const QString& id, const Event& redaction) const {
    const std::shared_ptr<Room> room = this->room();
    if (!room)
        return std::nullopt;
    const QList<Event> replied = room->repliedEvents();
    const qsizetype at = indexIn(replied, id);
    return at >= 0 ? std::optional<Event>(replied[at].redactedBy(redaction)) : std::nullopt;
}

void RoomHistoryState::startFetch(const QString& id) {
    spawn(this, [this, id] { return fetchEventAndUpdateLists(id); }, "RoomHistoryState.fetchEventAndUpdateLists");
}

QCoro::Task<void> RoomHistoryState::fetchEventAndUpdateLists(QString id) {
    if (!knowAboutEvent(id))
        co_return;
    // One state per event id keeps track of its fetch. A second request while the first is running
    // is dropped, and a finished state is cleared and used again.
    NetworkState* state = m_eventsLoaded.value(id);
    if (state && state->isLoading())
        co_return;
    MessengerRepository* repo = repository();
    if (!repo)
        co_return;
    if (!state) {
        state = new NetworkState(this);
        m_eventsLoaded.insert(id, state);
    } else {
        state->clearState();
    }
    state->setLoading(true);
    const auto guard = m_lifetime.guard();
    // Two separate checks: the pointer tells whether the state object still exists, and the guard
    // whether the store is still in use. After dispose() the state can be alive with the guard
    // ended; its loading flag is then cleared but the lists are left alone.
    const QPointer<NetworkState> alive(state);
    auto fetching = repo->fetchEventById(id, m_roomId);
    const LoadResult<Event> result = co_await std::move(fetching);
    if (!alive)
        co_return;
    if (!result.isSuccess() || !result.data)
        state->setError(result.errorMessage());
    else if (guard.alive())
        updateEventAtLists(*result.data);
    state->setLoading(false);
}

void RoomHistoryState::handleMissingRepliedForPack(const QList<Event>& events) {
    const std::shared_ptr<Room> room = this->room();
    if (!room)
        return;
    QStringList knownReplyIds;
    for (const Event& replied : room->repliedEvents())
        knownReplyIds.append(replied.eventId());
    for (const Event& candidate : events) {
        if (knownReplyIds.contains(candidate.eventId()) ||
            candidate.relationshipType() != QStringLiteral("m.in_reply_to"))
            continue;
        const std::optional<QString> target = candidate.relatesToEventId();
        if (!target || knownReplyIds.contains(*target))
            continue;
        // The quoted message is looked for in the pack first, then among the known events, and
        // only then on the server.
        const qsizetype inPack = indexIn(events, *target);
        if (inPack >= 0) {
            room->handleReplies({events[inPack]});
        } else if (const std::optional<Event> known = getEventById(*target)) {
            room->handleReplies({*known});
        } else {
            spawn(this, [this, id = *target] { return fetchReplyForId(id); }, "RoomHistoryState.fetchReplyForId");
        }
        // Noted at once, before any fetch has ended, so three replies to the same message in one
        // pack lead to a single lookup.
        knownReplyIds.append(*target);
    }
}

QCoro::Task<void> RoomHistoryState::fetchReplyForId(QString id) {
    MessengerRepository* repo = repository();
    if (m_repliesLoading.contains(id) || !repo)
        co_return;
    m_repliesLoading.append(id);
    const auto guard = m_lifetime.guard();
    auto fetching = repo->fetchEventById(id, m_roomId);
    const LoadResult<Event> result = co_await std::move(fetching);
    if (!guard.alive())
        co_return;
    // Removed on failure too, so a later pack with the same quote can try again.
    m_repliesLoading.removeAll(id);
    if (result.data) {
        if (const std::shared_ptr<Room> room = this->room())
            room->handleReplies({*result.data});
    }
}

void RoomHistoryState::handleEventVisibilityChanged(bool visible, const Event& event) {
    // Ids are kept in the order their rows came into view, without repeats. visibleEvents() puts
    // them into timeline order.
    if (visible && !m_visibleMessageIds.contains(event.eventId()))
        m_visibleMessageIds.append(event.eventId());
    else if (!visible)
        m_visibleMessageIds.removeAll(event.eventId());
}

// True only the first time an id is given, so a caller can tell a new unfolding from a repeated
// one.
bool RoomHistoryState::addToUnfolded(const QString& id) {
    if (m_unfolded.contains(id))
        return false;
    m_unfolded.insert(id);
    return true;
}

// Paging.

bool RoomHistoryState::isViewportReady() const {
    return m_viewport && m_viewport->hasDimensions();
}

bool RoomHistoryState::eventCountLessThanViewport() const {
    // An empty timeline asks for events even before a view exists; one with events waits until the
    // view has a size.
    if (m_sortedKnown.isEmpty())
        return true;
    if (!isViewportReady())
        return false;
    // The count is rounded down: a height of 700 with an assumed 60 per event would fit 11, so 11
    // known events still ask for more and 12 do not. Once the room's creation event is held there
    // is nothing older to load.
    const auto fits = static_cast<qsizetype>(std::floor(m_viewport->viewportHeight() / kAssumedEventHeight));
    return fits >= m_sortedKnown.size() && !m_hasRoomCreate;
}

QCoro::Task<void> RoomHistoryState::initialize(std::optional<QString> initialEventId) {
    const auto guard = m_lifetime.guard();
    if (const std::shared_ptr<Room> room = this->room())
        m_historyHold = room->holdHistory();
    {
        // The lists are drawn once, with the unread divider where it belongs.
        Change change(*this);
        newestEventsToEvents();
        updateFromInitialEvents();
        setInitialLastReadEventId();
    }
    // A given event is scrolled to directly. Otherwise a read marker leads to the first unread
    // message, with the first page as a fallback when there is none to go to. Without either, the
    // first page is loaded.
    if (!initialEventId) {
        if (m_initialLastReadEventId) {
            auto scrolling = scrollToFirstUnread();
            const bool found = co_await std::move(scrolling);
            if (!guard.alive())
                co_return;
            if (!found) {
                auto loading = loadInitialPrevBatch();
                co_await std::move(loading);
                if (!guard.alive())
                    co_return;
            }
        } else if (!m_isInitialBatchLoaded) {
            auto loading = loadInitialPrevBatch();
            co_await std::move(loading);
            if (!guard.alive())
                co_return;
            // Set on this path only, so a second initialize() that comes this way does not load
            // the first page again.
            m_isInitialBatchLoaded = true;
        }
    } else {
        auto scrolling = scrollToEventId(*initialEventId);
        co_await std::move(scrolling);
        if (!guard.alive())
            co_return;
    }
    handleLastReadMessageOnScroll();
    loadMissingBackwards();
}

void RoomHistoryState::newestEventsToEvents() {
    Change change(*this);
    // The lower list has to be emptied before its events are added again. appendEvent() looks in
    // both lists and would otherwise refresh each event where it is, and nothing would move to the
    // centre.
    const QList<Event> newest = m_rawNewest.take();
    for (const Event& event : newest)
        appendEvent(event, Direction::backwards);
}

void RoomHistoryState::updateFromInitialEvents() {
    const std::shared_ptr<Room> room = this->room();
    if (!room)
        return;
    const QList<Event> initial = room->initialEvents();
    {
        Change change(*this);
        m_rawEvents.reserveMore(initial.size());
        for (const Event& event : initial)
            appendEvent(event, Direction::backwards);
    }
    handleMissingRepliedForPack(initial);
}

QCoro::Task<void> RoomHistoryState::loadInitialPrevBatch() {
    if (m_hasRoomCreate)
        co_return;
    // A token that is present, even without text, lets loadMoreByDirection() ask the server. A
    // reset one means there is nothing more that way, so paging forwards is off from here.
    m_backwardsToken = QString();
    m_forwardsToken.reset();
    // The loop is started in a later frame; the first page comes at once, so the room shows its
    // newest events without waiting for a frame.
    const auto guard = m_lifetime.guard();
    auto loading = loadMoreBackwards();
    co_await std::move(loading);
    if (!guard.alive())
        co_return;
    loadMissingBackwards();
}

void RoomHistoryState::loadMissingBackwards() {
    const auto guard = m_lifetime.guard();
    afterNextFrame([this, guard] {
        // Tested when the frame comes and not when the step is queued, since a loop may have
        // started or the store ended in between.
        if (!guard.alive() || m_missingLoopRuns)
            return;
        spawn(this, [this] { return runMissingBackwards(); }, "RoomHistoryState.loadMissingBackwards");
    });
}

QCoro::Task<void> RoomHistoryState::runMissingBackwards() {
    const auto guard = m_lifetime.guard();
    m_missingLoopRuns = true;
    // Loads page after page until the known events fill the view, the start of the room is
    // reached, no token is left, or a round brings nothing.
    while (eventCountLessThanViewport()) {
        if (!m_backwardsToken && !m_forwardsToken)
            break;
        const std::optional<QString> before = m_backwardsToken;
        const qsizetype known = m_sortedKnown.size();
        if (m_backwardsToken) {
            auto loading = loadMoreBackwards();
            co_await std::move(loading);
            if (!guard.alive())
                co_return;
        }
        if (m_forwardsToken) {
            auto loading = loadMoreForwards();
            co_await std::move(loading);
            if (!guard.alive())
                co_return;
        }
        // A failed page leaves the token as it was: the next scroll or opening tries again,
        // instead of this loop asking the server over and over.
        if (m_backwardsToken == before && m_sortedKnown.size() == known)
            break;
    }
    m_missingLoopRuns = false;
}

QCoro::Task<void> RoomHistoryState::loadMoreBackwards() {
    const auto guard = m_lifetime.guard();
    // Keeps handleScrollAndLoadBatch() from starting a second page back while this one is running.
    m_isLoadingBackwards = true;
    auto loading = pageBack();
    co_await std::move(loading);
    if (!guard.alive())
        co_return;
    m_isLoadingBackwards = false;
}

QCoro::Task<void> RoomHistoryState::loadMoreForwards() {
    const auto guard = m_lifetime.guard();
    m_isLoadingForwards = true;
    auto loading = loadMoreByDirection(false);
    co_await std::move(loading);
    if (!guard.alive())
        co_return;
    m_isLoadingForwards = false;
}

// The server is asked only when the cache has nothing older. A cached page does not move the
// backwards token, so the next server page may repeat events already held, which appendEvent()
// replaces in place. The result is false only when the store ended meanwhile.
QCoro::Task<bool> RoomHistoryState::pageBack() {
    const auto guard = m_lifetime.guard();
    auto reading = olderCachedEvents(room());
    const QList<Event> cached = co_await std::move(reading);
    if (!guard.alive())
        co_return false;
    if (!cached.isEmpty()) {
        Change change(*this);
        for (const Event& event : cached)
            appendEvent(event, Direction::backwards);
        co_return true;
    }
    auto loading = loadMoreByDirection(true);
    co_await std::move(loading);
    co_return guard.alive();
}

QCoro::Task<void> RoomHistoryState::loadMoreByDirection(bool backwards) {
    std::optional<QString>& token = backwards ? m_backwardsToken : m_forwardsToken;
    MessengerRepository* repo = repository();
    if (!token || !repo)
        co_return;
    // Copied because the member can be reset or replaced while the request is running; the answer
    // is compared with what was really sent.
    const QString sent = *token;
    const auto guard = m_lifetime.guard();
    auto fetching = repo->fetchMessages(backwards, sent, m_roomId);
    const LoadResult<boost::json::object> result = co_await std::move(fetching);
    // A failed request returns before the token is touched, so the same page can be asked for
    // again.
    if (!guard.alive() || !result.isSuccess() || !result.data)
        co_return;
    std::optional<QString>& now = backwards ? m_backwardsToken : m_forwardsToken;
    const std::optional<QString> end = textAt(*result.data, "end");
    const std::optional<QString> start = textAt(*result.data, "start");
    // Paging that way ends when the answer names no end, or an end equal to its start or to the
    // token sent. After sending "t5", an end of "t9" becomes the next token; if the answer to "t9"
    // ends with "t9" again, the token is reset.
    if (!end || end == start || *end == sent)
        now.reset();
    else
        now = end;
    handleRoomEventsResponse(*result.data, backwards ? Direction::backwards : Direction::forwards);
}

void RoomHistoryState::handleRoomEventsResponse(const boost::json::object& page, Direction direction) {
    const std::shared_ptr<Room> room = this->room();
    Change change(*this);
    if (const boost::json::array* chunk = arrayAt(page, "chunk")) {
        QList<Event> events = matrixEventsToEvents(chunk, m_roomId);
        events.removeIf([](const Event& event) { return event.eventId().isEmpty(); });
        // A page back comes newest first, each event older than the one before; a page forwards
        // the other way.
        for (Event& event : events)
            event.setStreamOrder(direction == Direction::backwards ? nextOlderStreamOrder() : nextNewerStreamOrder());
        // The room takes the page in one merge: an event at a time would copy and index its whole
        // history once per event, which grows with every page read back.
        if (room)
            room->addOrUpdateEventsAtInitial(events);
        for (const Event& event : events) {
            // Reactions are not rows of their own and are not appended, but every event of the
            // page is checked for doubled ones.
            removeDoubledReactions(event);
            if (event.type() != QLatin1String("m.reaction"))
                appendEvent(event, direction);
        }
    }
    // State events go to the room only and add no rows to the timeline.
    if (const boost::json::array* state = arrayAt(page, "state"); state && room)
        room->parseStateEvents(matrixEventsToEvents(state, m_roomId));
}

QCoro::Task<void> RoomHistoryState::loadMoreAround(QString eventId) {
    MessengerRepository* repo = repository();
    // One load of this kind at a time: a second call returns at once without waiting for the
    // first.
    if (m_isLoadingAround || !repo)
        co_return;
    m_isLoadingAround = true;
    const auto guard = m_lifetime.guard();
    auto fetching = repo->fetchRoomEventsAroundEvent(eventId, m_roomId);
    const LoadResult<MessengerEventContext> result = co_await std::move(fetching);
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.data) {
        Change change(*this);
        m_backwardsToken = result.data->end;
        m_forwardsToken = result.data->end;
        // The surroundings replace the whole timeline, since events may be missing between them
        // and what was held. On a failed request the old lists stay.
        m_rawEvents.clear();
        m_rawNewest.clear();
        for (const Event& event : result.data->mergedEvents()) {
            // All go in as backwards, which puts them in the centre list and leaves the lower one
            // empty.
            if (!event.eventId().isEmpty())
                appendEvent(event, Direction::backwards);
        }
    }
    m_isLoadingAround = false;
}

QCoro::Task<void> RoomHistoryState::scrollToEventId(QString eventId, std::chrono::milliseconds highlight,
                                                    int loopStep) {
    const auto guard = m_lifetime.guard();
    const std::optional<int> index = indexOfEventId(eventId);
    if (!index) {
        // Ends the recursion for an event the server does not return: counted from 0, steps 0 and
        // 1 each load and try again, and step 2 gives up.
        if (loopStep >= 2)
            co_return;
        auto loading = loadMoreAround(eventId);
        co_await std::move(loading);
        if (!guard.alive())
            co_return;
        auto again = scrollToEventId(eventId, kDefaultHighlight, loopStep + 1);
        co_await std::move(again);
        co_return;
    }
    const Event target = m_sortedKnown[*index];
    // A deleted message keeps its row, but is no place to jump to.
    if (target.redacts() || target.arrivedRedacted() || !m_viewport)
        co_return;
    QElapsedTimer elapsed;
    elapsed.start();
    // The page may close or change its view during the scroll, so the view is held weakly and
    // tested again before the highlight.
    const QPointer<TimelineViewport> viewport = m_viewport;
    auto scrolling = viewport->scrollToIndex(*index);
    co_await std::move(scrolling);
    if (!guard.alive() || !viewport)
        co_return;
    viewport->highlight(*index, highlight);
    qCDebug(lcRoomHistory).noquote()
        << "<<< проскроллились к эвенту за " + QString::number(elapsed.elapsed()) + "мс";
    checkScrollDownButtonVisible();
    handleVisibleItems();
    // The read marker is looked at a second after the jump, and through the lifetime, so the call
    // belongs to the store's time in use.
    m_lifetime.singleShot(std::chrono::seconds(1), [this] { handleLastReadMessageOnScroll(); });
}

QCoro::Task<void> RoomHistoryState::scrollToEnd() {
    const auto guard = m_lifetime.guard();
    // A forwards token means newer events exist that are not loaded, so the end of the lists is
    // not the end of the room. The timeline is then emptied and loaded anew from the newest page.
    if (m_forwardsToken) {
        {
            Change change(*this);
            m_rawEvents.clear();
            m_rawNewest.clear();
        }
        m_forwardsToken.reset();
        // Keeps loadMoreAround() from starting and replacing the lists while the newest page is
        // being loaded.
        m_isLoadingAround = true;
        auto loading = loadInitialPrevBatch();
        co_await std::move(loading);
        if (!guard.alive())
            co_return;
        m_isLoadingAround = false;
    }
    // The jump is queued for a frame, not made here, so the view has had the chance to take in
    // rows that were just added. Marking as read follows in the same step, even if the view has no
    // size then.
    afterNextFrame([this, guard] {
        if (!guard.alive())
            return;
        if (isViewportReady()) {
            m_viewport->jumpToNewestEnd();
            checkScrollDownButtonVisible();
        }
        spawn(this, [this] { return setReadLastEvent(); }, "RoomHistoryState.setReadLastEvent");
    });
}

// True when a first unread message was there to scroll to. On false, initialize() loads the first
// page instead.
QCoro::Task<bool> RoomHistoryState::scrollToFirstUnread() {
    const auto guard = m_lifetime.guard();
    if (!m_initialLastReadEventId)
        co_return false;
    // The marker may be older than the events held, so its surroundings are loaded. publish() can
    // place the first unread only once the marker's event is known.
    if (!knowAboutEvent(*m_initialLastReadEventId)) {
        auto loading = loadMoreAround(*m_initialLastReadEventId);
        co_await std::move(loading);
        if (!guard.alive())
            co_return false;
    }
    if (m_firstUnread) {
        auto scrolling = scrollToEventId(m_firstUnread->eventId(), kFirstUnreadHighlight);
        co_await std::move(scrolling);
        co_return guard.alive();
    }
    if (const std::shared_ptr<Room> room = this->room()) {
        const QList<Event> known = knownEvents();
        // Nothing unread can be shown, yet the room still counts notifications; marking the first
        // known event as read is meant to settle that count.
        if (room->notificationCount() > 0 && !known.isEmpty())
            spawnReadEventId(known.first().eventId());
        qCDebug(lcRoomHistory).noquote()
            << "существует последнее прочтенное " + *m_initialLastReadEventId +
                   " но не смогли найти следующий после него, возможно они все скрыты от отображения";
    }
    co_return false;
}

// Scrolling.

void RoomHistoryState::handleScroll() {
    if (!isViewportReady())
        return;
    // While the view is pulled past its ends no page is asked for, but the other steps still run.
    if (!m_viewport->isOutOfRange())
        handleScrollAndLoadBatch();
    handleVisibleItems();
    handleLastReadMessageOnScroll();
    checkScrollDownButtonVisible();
}

void RoomHistoryState::handleScrollAndLoadBatch() {
    const auto guard = m_lifetime.guard();
    // All conditions are read inside the callback, so they reflect the view when the delay has
    // passed and not when the scroll happened.
    Debouncer::shared().debounce(debounceTag("handleScrollAndLoadBatch"), std::chrono::milliseconds(10), [this, guard] {
        if (!guard.alive() || !isViewportReady())
            return;
        const bool forwards = m_viewport->userDirection() == TimelineViewport::UserDirection::towardsNewest;
        const double towardsOlder = std::trunc(m_viewport->extentAfter());
        const double towardsNewest = std::trunc(m_viewport->extentBefore());
        if (!forwards) {
            // A page back starts only near the old end, with a token left, the creation event not
            // yet held and no other page back running.
            if (towardsOlder <= kLoadDistance && m_backwardsToken && !m_hasRoomCreate && !m_isLoadingBackwards)
                spawn(this, [this] { return loadMoreBackwards(); }, "RoomHistoryState.loadMoreBackwards");
            return;
        }
        if (m_forwardsToken && towardsNewest <= kLoadDistance && !m_isLoadingForwards)
            spawn(this, [this] { return loadMoreForwards(); }, "RoomHistoryState.loadMoreForwards");
    });
}

void RoomHistoryState::handleVisibleItems() {
    const QList<Event> visible = visibleEvents();
    // The last visible event is the oldest one on screen. When it is a system message there is no
    // upper event to show.
    if (visible.isEmpty() || visible.last().isSystemMessage()) {
        m_upperEvent = std::nullopt;
        return;
    }
    m_upperEvent = visible.last();
    const auto guard = m_lifetime.guard();
    // Each scroll step starts the delay again, so the upper event disappears one second after
    // scrolling stops.
    Debouncer::shared().debounce(debounceTag("handleUpdateUpperEvent"), std::chrono::seconds(1), [this, guard] {
        if (guard.alive())
            m_upperEvent = std::nullopt;
    });
}

void RoomHistoryState::updateScrollOffset() {
    // Without a laid-out view the last offset is kept, and appendEvent() goes on comparing with
    // it.
    if (m_viewport && m_viewport->hasDimensions())
        m_scrollOffset = m_viewport->offset();
}

void RoomHistoryState::checkScrollDownButtonVisible() {
    // The offset is refreshed first, as the line below measures from it. With a minimum extent of
    // -500 and an offset of -100 the view is 400 away from the newest end.
    updateScrollOffset();
    m_showScrollDownButton =
        isViewportReady() && m_scrollOffset - m_viewport->minExtent() > kScrollDownButtonDistance;
}

// Read markers.

void RoomHistoryState::setInitialLastReadEventId() {
    const std::shared_ptr<Room> room = this->room();
    Change change(*this);
    // With no notifications there is no marker, so the timeline opens without an unread divider.
    if (!room || room->notificationCount() < 1) {
        m_initialLastReadEventId.reset();
        return;
    }
    std::optional<QString> id = room->fullyReadId();
    if (!id) {
        const QList<Event> known = knownEvents();
        if (known.isEmpty())
            return;
        id = known.first().eventId();
    }
    m_initialLastReadEventId = id;
}

std::optional<Event> RoomHistoryState::lastReadEventFromSync() const {
    const std::shared_ptr<Room> room = this->room();
    const std::optional<QString> id = room ? room->fullyReadId() : std::nullopt;
    return id ? getEventById(*id) : std::nullopt;
}

// False for every event when the last read one is not held, as there is then no time to compare
// with.
bool RoomHistoryState::isEventAfterLastSyncRead(const Event& event) const {
    const std::optional<Event> lastRead = lastReadEventFromSync();
    return lastRead && event.originServerTsMs() > lastRead->originServerTsMs();
}

bool RoomHistoryState::hasUnreadEvent() const {
    const std::shared_ptr<Room> room = this->room();
    return room && room->notificationCount() > 0 && lastTimelineNoFakeEvent().has_value();
}

void RoomHistoryState::handleLastReadMessageOnScroll() {
    const std::shared_ptr<Room> room = this->room();
    if (!room || !room->hasNotifications())
        return;
    std::optional<Event> candidate;
    const QList<Event> visible = visibleEvents();
    const std::optional<Event> lastRead = lastReadEventFromSync();
    // With no usable marker, the newest event on screen becomes the candidate, or the first known
    // one if nothing is reported visible.
    if (!room->fullyReadId() || !lastRead) {
        const QList<Event> known = knownEvents();
        if (!visible.isEmpty())
            candidate = visible.first();
        else if (!known.isEmpty())
            candidate = known.first();
    } else {
        for (const Event& event : visible) {
            // Visible events come newest first, so the first match is the newest unread one on
            // screen. With times 50, 40 and 30 and the last read at 35, the one at 50 is taken;
            // with the last read at 60 none is, so scrolling up does not move the marker back.
            if (event.originServerTsMs() > lastRead->originServerTsMs()) {
                candidate = event;
                break;
            }
        }
    }
    if (!candidate)
        return;
    const auto guard = m_lifetime.guard();
    // Waits for a pause of 200 ms, so a long scroll sends one marker and not one per step. The id
    // is copied, as the candidate is gone by then.
    Debouncer::shared().debounce(debounceTag("handleUpdateLastReadEvent"), std::chrono::milliseconds(200),
                                 [this, guard, id = candidate->eventId()] {
                                     if (guard.alive())
                                         spawnReadEventId(id);
                                 });
}

void RoomHistoryState::spawnReadEventId(const QString& eventId) {
    spawn(this, [this, eventId] { return setReadEventId(eventId); }, "RoomHistoryState.setReadEventId");
}

QCoro::Task<void> RoomHistoryState::setReadEventId(QString eventId) {
    NetworkState* state = m_setReadItems.value(eventId);
    // Marking the same event twice at once is avoided here. After it has ended, the same state is
    // cleared and used for the next try.
    if (state && state->isLoading())
        co_return;
    MessengerRepository* repo = repository();
    if (!repo)
        co_return;
    if (!state) {
        state = new NetworkState(this);
        m_setReadItems.insert(eventId, state);
    } else {
        state->clearState();
    }
    state->setLoading(true);
    const QPointer<NetworkState> alive(state);
    qCDebug(lcRoomHistory).noquote() << "отмечаем " + eventId + " как послед прочит";
    try {
        // Cancelling comes first because it picks events newer than the room's present read
        // marker, which the call below is about to move.
        auto cancelling = cancelReadPushNotifications();
        co_await std::move(cancelling);
        auto marking = repo->setRoomReadMarker(eventId, m_roomId);
        co_await std::move(marking);
    } catch (const std::exception& error) {
        if (alive)
            alive->setError(QStringLiteral("Не удалось отметить эвент прочитанным"));
        qCDebug(lcRoomHistory).noquote()
            << "Не удалось отметить эвент прочитанным (" + QString::fromUtf8(error.what()) + ")";
    }
    // Reached after success and after a caught failure alike. If the flag stayed set, the test at
    // the top would refuse this event from then on.
    if (alive)
        alive->setLoading(false);
}

QCoro::Task<void> RoomHistoryState::setReadLastEvent() {
    const std::shared_ptr<Room> room = this->room();
    if (!room || !hasUnreadEvent())
        co_return;
    const std::optional<Event> newest = lastTimelineNoFakeEvent();
    // Nothing is sent when the room's marker already stands at the newest real event.
    if (!newest || std::optional<QString>(newest->eventId()) == room->fullyReadId())
        co_return;
    auto marking = setReadEventId(newest->eventId());
    co_await std::move(marking);
}

QCoro::Task<void> RoomHistoryState::cancelReadPushNotifications() {
    QList<int> ids;
    // All ids are gathered before the first wait, so later changes of the lists do not disturb the
    // loop below.
    for (const Event& event : knownEvents()) {
        if (isEventAfterLastSyncRead(event))
            ids.append(messageNotificationIdFor(m_roomId, event.eventId()));
    }
    // The hook is copied into the coroutine, which from here on no longer reads the store.
    const auto cancel = m_collaborators.cancelNotification;
    for (int id : ids) {
        auto cancelling = cancel(id);
        co_await std::move(cancelling);
    }
}

QCoro::Task<void> RoomHistoryState::dispose() {
    // Ended first, so a coroutine that wakes up later stops at its guard instead of filling the
    // emptied lists again.
    m_lifetime.end();
    attachViewport(nullptr);
    m_frameSteps.clear();
    for (const char* name : {"handleScrollAndLoadBatch", "handleUpdateUpperEvent", "handleUpdateLastReadEvent"})
        Debouncer::shared().cancel(debounceTag(name));
    // Coroutines stopped by the guard return before clearing their own flags, so these are cleared
    // here; otherwise a reopened store would believe that a load is still running.
    m_isLoadingAround = false;
    m_isLoadingBackwards = false;
    m_isLoadingForwards = false;
    m_unfolded.clear();
    {
        Change change(*this);
        m_rawEvents.clear();
        m_rawNewest.clear();
        m_initialLastReadEventId.reset();
    }
    m_backwardsToken.reset();
    m_forwardsToken.reset();
    m_upperEvent = std::nullopt;
    m_missingLoopRuns = false;
    co_return;
}

} // namespace zanth::messenger
