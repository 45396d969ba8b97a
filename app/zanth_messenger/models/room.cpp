/*
 * Holds the observable state of one chat room and derives from it what the interface shows. Sync
 * batches, cached pages and backend replies end in a few properties, such as the initial events,
 * the participants, the receipts and the power levels; the compute methods read these and the
 * root's state through bindings. Writers group their changes so that a batch is heard as one.
 * Views must not write the room while they are evaluated, so a look-up of an unknown member queues
 * its fetch for a later turn. Coroutines watch the room through a QPointer and leave it alone once
 * it is gone.
 */
#include "room.h"

#include "media_links.h"
#include "messenger_log.h"
#include "messenger_root.h"
#include "polls.h"
#include "room_backend.h"
#include "timeline.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_messenger/utils/binding_guard.h"
#include "zanth_messenger/utils/matrix_json.h"
#include "zanth_messenger/utils/update_group.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <string_view>

namespace zanth::messenger {

namespace {

// Counts evaluations made through the bindings of Room::view; a pass-through view computed in
// place does not raise it. It is a plain integer without synchronisation, so views have to be
// evaluated on one thread.
std::int64_t g_viewEvaluations = 0;

// A failed member lookup is asked again only after this.
constexpr qint64 kUserFetchRetryMs = 60'000;

// Both directions of the name look-up walk this table, so one row per value keeps joinRulesName
// and joinRulesFromName inverse to each other.
const std::array<std::pair<JoinRules, const char*>, 4> kJoinRules = {{
    {JoinRules::public_, "public"},
    {JoinRules::knock, "knock"},
    {JoinRules::invite, "invite"},
    {JoinRules::private_, "private"},
}};

const std::array<std::pair<HistoryVisibility, const char*>, 4> kHistoryVisibility = {{
    {HistoryVisibility::invited, "invited"},
    {HistoryVisibility::joined, "joined"},
    {HistoryVisibility::shared, "shared"},
    {HistoryVisibility::worldReadable, "world_readable"},
}};

// The value is parsed from its text form, so a count stored as text is read as well. An absent
// key, text that is no whole number and a number beyond 64 bits all give 0 instead of an error.
std::int64_t numberFromText(const boost::json::object& json, const char* key) {
    const auto* v = json.if_contains(key);
    if (!v)
        return 0;
    bool ok = false;
    const qint64 n = json::textForm(*v).toLongLong(&ok);
    return ok ? n : 0;
}

// Members without a state key all share one key, so in handleParticipants the later of two such
// members takes the place of the earlier.
QString memberKey(const User& user) {
    return user.stateKey().value_or(kUnknownUserId);
}

// A null pointer, a value that is no array and items that are not text all count as not containing
// the text.
bool listContains(const boost::json::value* list, const QString& text) {
    const auto* array = mj::array(list);
    if (!array)
        return false;
    const auto wanted = mj::str(text);
    return std::any_of(array->begin(), array->end(),
                       [&](const auto& item) { return item.is_string() && item.get_string() == wanted; });
}

// Names outside the "m." prefix pass unchecked, and inside it only the three listed ones do:
// "u.work" and "m.favourite" are valid, "m.custom" is not.
bool validTagName(const QString& name) {
    if (!name.startsWith(QLatin1String("m.")))
        return true;
    return name == QLatin1String("m.favourite") || name == QLatin1String("m.lowpriority") ||
           name == QLatin1String("m.server_notice");
}

// QDebug-free text forms for toString.
QString describe(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
// Leaving bool out keeps flags on the overload above, which prints true or false and not 1 or 0.
template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) QString describe(T v) {
    return QString::number(v);
}
QString describe(const QString& v) {
    return v;
}
QString describe(const QStringList& v) {
    return QLatin1Char('[') + v.join(QStringLiteral(", ")) + QLatin1Char(']');
}
QString describe(const QDateTime& v) {
    return v.toString(Qt::ISODateWithMs);
}
QString describe(const QUrl& v) {
    return v.toString();
}
QString describe(const Event& v) {
    return v.eventId();
}
QString describe(const User& v) {
    return v.memberId();
}
QString describe(const RoomTag&) {
    return QStringLiteral("tag");
}
QString describe(RoomType v) {
    switch (v) {
    case RoomType::chat:
        return QStringLiteral("chat");
    case RoomType::group:
        return QStringLiteral("group");
    case RoomType::channel:
        return QStringLiteral("channel");
    }
    return {};
}
QString describe(PushRuleState v) {
    switch (v) {
    case PushRuleState::notify:
        return QStringLiteral("notify");
    case PushRuleState::mentionsOnly:
        return QStringLiteral("mentionsOnly");
    case PushRuleState::dontNotify:
        return QStringLiteral("dontNotify");
    }
    return {};
}
QString describe(EventOutgoingStatus v) {
    // Indexed by the enum's numeric value, so the order of the names has to follow the order of
    // the enumerators. A new enumerator needs its name here, or the index runs past the array.
    static const char* names[] = {"failed", "pending", "succeeded", "read"};
    return QLatin1String(names[static_cast<int>(v)]);
}
QString describe(Membership v) {
    return membershipName(v);
}
QString describe(JoinRules v) {
    return joinRulesName(v);
}
QString describe(MessengerGuestAccess v) {
    return v == MessengerGuestAccess::canJoin ? QStringLiteral("canJoin") : QStringLiteral("forbidden");
}
QString describe(const MessageSeenByUser& v) {
    return v.user.memberId() + QLatin1Char('@') + describe(v.seenAt);
}
QString describe(const RoomSummary& v) {
    return json::serialize(v.toJson());
}
QString describe(const PowerLevelsPtr& v) {
    return v ? v->toString() : QStringLiteral("null");
}
QString describe(const ReceiptMap& v) {
    return describe(v.keys());
}
QString describe(const AccountDataMap& v) {
    return describe(QStringList(v.keys()));
}
QString describe(const UserNetworkStates& v) {
    return describe(QStringList(v.keys()));
}
// The overload for the contained type has to be declared above this template: for types such as
// QString, which live outside this namespace, a later declaration would not be found.
template <typename T> QString describe(const std::optional<T>& v) {
    return v ? describe(*v) : QStringLiteral("null");
}
template <typename T> QString describe(const QList<T>& v) {
    QStringList items;
    for (const T& item : v)
        items.append(describe(item));
    return describe(items);
}
// Maps are shown by their keys alone, which keeps the diagnostics short.
template <typename K, typename V> QString describe(const QMap<K, V>& v) {
    return describe(QStringList(v.keys()));
}

} // namespace

// Names.

QString joinRulesName(JoinRules rules) {
    for (const auto& [value, name] : kJoinRules) {
        if (value == rules)
            return QLatin1String(name);
    }
    return {};
}

// None for an unknown name leaves the choice to the caller: fromPublicRoomChunk falls back to
// public, while applyStateEvent stores the none.
std::optional<JoinRules> joinRulesFromName(const QString& name) {
    for (const auto& [value, text] : kJoinRules) {
        if (name == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}

QString historyVisibilityName(HistoryVisibility visibility) {
    for (const auto& [value, name] : kHistoryVisibility) {
        if (value == visibility)
            return QLatin1String(name);
    }
    return {};
}

// None here lets applyStateEvent tell an unknown visibility, which it ignores, from a missing one,
// which clears the field.
std::optional<HistoryVisibility> historyVisibilityFromName(const QString& name) {
    for (const auto& [value, text] : kHistoryVisibility) {
        if (name == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}

// Construction.

Room::Room(Init init) : Room(std::move(init), ExternalTag{}) {}

// The values go in past the binding machinery, because nothing can observe a room that is still
// being constructed.
Room::Room(Init init, ExternalTag) : m_id(std::move(init.id)) {
    m_avatar.setValueBypassingBindings(init.avatar);
    m_highlightCount.setValueBypassingBindings(init.highlightCount);
    m_membership.setValueBypassingBindings(init.membership);
    m_name.setValueBypassingBindings(init.name);
    m_knownTitle.setValueBypassingBindings(init.knownTitle);
    m_nonAuditable = init.nonAuditable;
    m_notificationCount.setValueBypassingBindings(init.notificationCount);
    m_prevBatch = init.prevBatch;
    m_summary.setValueBypassingBindings(init.summary);
    m_topic.setValueBypassingBindings(init.topic);
    // A default model stands in until a power-levels event arrives. The permission views
    // dereference this pointer without a check, so it must not be null.
    m_powerLevels.setValueBypassingBindings(std::make_shared<MessengerRoomPowerLevels>());
}

Room::~Room() = default;

// Only "summary" is required, and its absence throws. An unknown or missing membership reads as
// join, and a missing id becomes the text "null". Events and participants are not part of this
// form; they come in through the update methods.
std::shared_ptr<Room> Room::fromJson(const boost::json::object& json) {
    const auto* summaryValue = json.if_contains("summary");
    if (!summaryValue || !summaryValue->is_object())
        throw json::ReadError("room: \"summary\" is not an object");
    Init init;
    const auto* idValue = json.if_contains("id");
    init.id = idValue ? json::textForm(*idValue) : QStringLiteral("null");
    const auto* membershipValue = json.if_contains("membership");
    init.membership = membershipValue
                          ? membershipFromName(json::textForm(*membershipValue)).value_or(Membership::join)
                          : Membership::join;
    init.notificationCount = numberFromText(json, "notification_count");
    init.highlightCount = numberFromText(json, "highlight_count");
    // Absent and null mean the same here, which matches toJson: it writes null for a room without
    // a token.
    if (const auto* prev = json.if_contains("prev_batch"); prev && !prev->is_null())
        init.prevBatch = json::textForm(*prev);
    else
        init.prevBatch.reset();
    init.summary = RoomSummary::fromJson(summaryValue->get_object());
    init.nonAuditable = mj::boolean(json, "non_auditable").value_or(false);
    init.name = mj::string(json, "name");
    init.knownTitle = mj::string(json, "known_title");
    init.topic = mj::string(json, "topic");
    return std::make_shared<Room>(std::move(init));
}

boost::json::object Room::toJson() const {
    boost::json::object out;
    out["id"] = mj::str(m_id);
    out["membership"] = mj::str(membershipName(m_membership.value()));
    out["highlight_count"] = m_highlightCount.value();
    out["notification_count"] = m_notificationCount.value();
    if (m_prevBatch)
        out["prev_batch"] = mj::str(*m_prevBatch);
    else
        out["prev_batch"] = nullptr;
    if (const auto name = m_name.value())
        out["name"] = mj::str(*name);
    if (const auto known = m_knownTitle.value())
        out["known_title"] = mj::str(*known);
    out["summary"] = m_summary.value().toJson();
    // The two sort orders are written as constant zeros, and fromJson reads neither of them.
    out["newest_sort_order"] = 0;
    out["oldest_sort_order"] = 0;
    out["non_auditable"] = m_nonAuditable;
    if (const auto topic = m_topic.value())
        out["topic"] = mj::str(*topic);
    if (const auto avatar = m_avatar.value())
        out["avatar"] = mj::str(*avatar);
    return out;
}

std::shared_ptr<Room> Room::fromPublicRoomChunk(const boost::json::object& chunk) {
    Init init;
    init.id = mj::string(chunk, "room_id").value_or(QString());
    init.name = mj::string(chunk, "name");
    init.topic = mj::string(chunk, "topic");
    init.avatar = mj::string(chunk, "avatar_url");
    auto room = std::make_shared<Room>(std::move(init));
    const auto rule = mj::string(chunk, "join_rule");
    // A missing or unknown rule counts as public here, so a room from the directory reads as a
    // channel unless it names another known rule.
    room->m_joinRules.setValueBypassingBindings(rule ? joinRulesFromName(*rule).value_or(JoinRules::public_)
                                                     : JoinRules::public_);
    return room;
}

std::shared_ptr<Room> Room::fromRoomUpdate(const RoomUpdate& update) {
    Init init;
    init.id = update.roomId;
    init.membership = update.membership;
    init.prevBatch = update.prevBatch;
    init.highlightCount = update.highlightCount;
    init.notificationCount = update.notificationCount;
    // The summary goes in through Init, because updateFromRoomUpdate below handles the membership,
    // the counts, the events and the account data but not the summary.
    if (update.summary)
        init.summary = *update.summary;
    auto room = std::make_shared<Room>(std::move(init));
    room->updateFromRoomUpdate(update);
    return room;
}

QList<std::shared_ptr<Room>> archivedRoomsFromLeftRoomUpdate(const boost::json::object* leftRooms) {
    QList<std::shared_ptr<Room>> rooms;
    if (!leftRooms)
        return rooms;
    for (const auto& [id, value] : *leftRooms) {
        const auto* section = mj::object(&value);
        // A section that is no object, or that gives no update, is skipped, so one bad entry does
        // not cost the remaining rooms.
        if (!section)
            continue;
        if (const auto update =
                RoomUpdate::fromSyncRoomUpdate(*section, json::toQString(id), SyncSectionKind::left))
            rooms.append(Room::fromRoomUpdate(*update));
    }
    return rooms;
}

// Operations.

void Room::updateFromRoomUpdate(const RoomUpdate& update) {
    // The group lives to the end of the method, so observers meet the new membership, counts and
    // events together and not a mixture of old and new.
    const UpdateGroup group;
    m_membership = update.membership;
    m_notificationCount = update.notificationCount;
    m_highlightCount = update.highlightCount;
    m_prevBatch = update.prevBatch;
    composeSyncEvents(update.syncEvents);
    if (update.accountData && !update.accountData->isEmpty())
        updateAccountData(update.accountData);
}

namespace {

// Events of one millisecond in the order the server streamed them, the last received first.
bool newerFirst(const Event& a, const Event& b) {
    return Event::newerFirst(a, b);
}

// The same event again keeps the place in the stream it was first seen at: a copy fetched by id
// knows none, and one a later reply brings again is no later in the stream for that.
Event keepingStreamOrder(const Event& event, const Event& held) {
    // A held order of 0 means that no place in the stream is known, so the incoming event keeps
    // its own. With equal orders there is nothing to carry over and no copy is needed.
    if (held.streamOrder() == 0 || event.streamOrder() == held.streamOrder())
        return event;
    Event kept = event;
    kept.setStreamOrder(held.streamOrder());
    return kept;
}

// Puts events into a list kept newest first, one entry per event id: each event replaces the
// entry of its id, or is added; a redaction itself never enters (a message taken back stays, as
// its redacted copy, where it was). The ids are indexed once and
// the new entries sorted among themselves and merged in, so a batch costs time linear in the
// room's size instead of a search of the list per event. Ties keep their order: entries already
// there first, new ones in the order given. True when the list changed.
// A page read back lies wholly below what the room holds: the same id never comes with another
// time, so none of it can be held yet, and it is sorted among itself and put at the end without
// indexing the room's whole history.
bool liesBelow(const QList<Event>& events, const QList<Event>& incoming, bool sentOnly) {
    if (events.isEmpty() || incoming.isEmpty())
        return false;
    const Event& oldest = events.last();
    // Each event has to sort after the oldest held one. With events held down to 1000 ms, a page
    // at 900 and 800 ms qualifies, while a single event at 1200 ms sends the whole batch down the
    // general path. Redactions do so too, as do unsent events where only sent ones are wanted,
    // because putBelow filters nothing.
    return std::none_of(incoming.cbegin(), incoming.cend(), [&](const Event& event) {
        return (sentOnly && !event.isSent()) || event.redacts() || !newerFirst(oldest, event);
    });
}

void putBelow(QList<Event>& events, const QList<Event>& incoming) {
    // The index covers the page alone; liesBelow has already ruled out a meeting with held events.
    // An id that appears twice within the page keeps one entry, with the content of the later
    // copy.
    QHash<QString, qsizetype> index;
    index.reserve(incoming.size());
    const qsizetype known = events.size();
    // A room's first events (a restore's) fill the list to its size; a later page keeps the
    // list's own growth.
    if (known == 0)
        events.reserve(incoming.size());
    for (const Event& event : incoming) {
        const auto found = index.constFind(event.eventId());
        if (found != index.cend()) {
            events[found.value()] = event;
            continue;
        }
        index.insert(event.eventId(), events.size());
        events.append(event);
    }
    // Sorting the new tail is enough: all of it lies below the old part, so the list as a whole is
    // in order afterwards.
    std::stable_sort(events.begin() + known, events.end(), newerFirst);
}

bool putAtInitial(QList<Event>& events, const QList<Event>& incoming, bool sentOnly) {
    // A room's first events (a first sync's) fill the list to its size: grown one by one, the
    // lists of 12,000 new rooms took twice the room they needed.
    if (events.isEmpty())
        events.reserve(incoming.size());
    if (liesBelow(events, incoming, sentOnly)) {
        putBelow(events, incoming);
        return true;
    }
    // Maps each id to its position in the list. Events appended below are entered as well, so a
    // second copy within the same batch replaces the first instead of standing beside it.
    QHash<QString, qsizetype> index;
    index.reserve(events.size() + incoming.size());
    for (qsizetype i = 0; i < events.size(); ++i)
        index.insert(events[i].eventId(), i);
    const qsizetype known = events.size();
    QList<bool> removed;
    bool touched = false;
    bool moved = false;
    for (const Event& event : incoming) {
        if (sentOnly && !event.isSent())
            continue;
        touched = true;
        const auto found = index.constFind(event.eventId());
        const bool keep = !event.redacts();
        if (found == index.cend()) {
            if (keep) {
                index.insert(event.eventId(), events.size());
                events.append(event);
            }
            continue;
        }
        const qsizetype at = found.value();
        if (keep) {
            const Event placed = keepingStreamOrder(event, events[at]);
            // A replaced entry with another time or stream order may now stand in the wrong place
            // among the old events. Only positions below known matter here, since the appended
            // tail is sorted in any case.
            moved = moved || (at < known && (events[at].originServerTsMs() != placed.originServerTsMs() ||
                                             events[at].streamOrder() != placed.streamOrder()));
            events[at] = placed;
        } else {
            // Sized for the case that all incoming events are appended, so a later position in the
            // batch still fits.
            if (removed.isEmpty())
                removed.resize(events.size() + incoming.size(), false);
            // The entry is marked and not erased, because erasing would shift the positions held
            // in the index. The id does leave the index, so a later copy in the batch is added as
            // new.
            removed[at] = true;
            index.erase(found);
        }
    }
    if (!touched)
        return false;
    qsizetype head = known;
    if (!removed.isEmpty()) {
        // Closes the gaps in one pass and finds where the old part now ends. Held [A, B, C] with B
        // removed and D appended becomes [A, C, D]: at position 3 two entries have been written,
        // so head is 2.
        qsizetype out = 0;
        for (qsizetype i = 0; i < events.size(); ++i) {
            if (i == known)
                head = out;
            if (!removed[i])
                events[out++] = std::move(events[i]);
        }
        // With nothing appended the loop ends before it reaches known, so the boundary is set
        // here.
        if (known == events.size())
            head = out;
        events.resize(out);
    }
    const auto middle = events.begin() + head;
    // A merge needs both halves in order. If an old entry moved, or the old part was not sorted to
    // begin with, the whole list is sorted instead.
    if (moved || !std::is_sorted(events.begin(), middle, newerFirst)) {
        std::stable_sort(events.begin(), events.end(), newerFirst);
    } else {
        std::stable_sort(middle, events.end(), newerFirst);
        // The merge is stable and takes from the first half on a tie, so held events stay ahead of
        // new ones that compare equal.
        std::inplace_merge(events.begin(), middle, events.end(), newerFirst);
    }
    return true;
}

// An edit that arrives shows at once in the message it replaces.
bool applyEdits(QList<Event>& events, const QList<Event>& incoming) {
    QHash<QString, qsizetype> index;
    bool changed = false;
    for (const Event& edit : incoming) {
        const std::optional<QString> target = edit.replacingEventId();
        if (!target || !edit.isSent())
            continue;
        // The index is built at the first edit that can apply, so a batch without edits costs only
        // one look at each event. Positions stay valid throughout, since edits replace entries and
        // neither add nor remove any.
        if (index.isEmpty()) {
            for (qsizetype i = 0; i < events.size(); ++i)
                index.insert(events[i].eventId(), i);
        }
        const auto found = index.constFind(*target);
        if (found == index.cend())
            continue;
        Event edited = events[*found].withReplacement(edit);
        // Comparing first means that an edit delivered a second time is no change and wakes no
        // observer.
        if (edited != events[*found]) {
            events[*found] = std::move(edited);
            changed = true;
        }
    }
    return changed;
}

} // namespace

void Room::composeSyncEvents(const MessengerSyncEvents& batch) {
    const UpdateGroup group;
    if (!batch.stateEvents.isEmpty())
        parseStateEvents(batch.stateEvents);
    QList<Event> events = m_initialEvents.value();
    // Messages go in first, then edits, then redactions. An edit thus finds its message when both
    // arrive in one batch, and a message that is sent and taken back within the batch does not
    // stay.
    bool touched = putAtInitial(events, batch.messages, true);
    // applyEdits stands on the left of the or, so that it runs even when the messages already
    // changed the list; swapped, it would be skipped.
    touched = applyEdits(events, batch.messages) || touched;
    if (!batch.redactions.isEmpty()) {
        // A message taken back leaves the list, as it leaves the timeline; one that arrived
        // redacted never enters it.
        QSet<QString> gone;
        // An entry that names no target stands for itself, so its own id is the one removed.
        for (const Event& redaction : batch.redactions)
            gone.insert(redaction.redacts().value_or(redaction.eventId()));
        touched = events.removeIf([&gone](const Event& held) { return gone.contains(held.eventId()); }) > 0 || touched;
    }
    // A batch with only typing or account data leaves the events property unwritten, so the views
    // on it are not evaluated again.
    if (touched)
        m_initialEvents = events;
    updateAccountData(batch.accountData);
    if (batch.ephemerals)
        setEphemerals(*batch.ephemerals);
}

void Room::parseStateEvents(const QList<Event>& events) {
    const UpdateGroup group;
    for (const Event& event : events)
        applyStateEvent(event);
}

// Applies one state event to its property. What a missing value does differs by type: name and
// join rule keep what they had, while topic, alias, avatar and creator id are cleared. Types not
// listed are ignored.
void Room::applyStateEvent(const Event& event) {
    const QString& type = event.type();
    const auto& content = event.content();
    if (type == QLatin1String("m.room.name")) {
        if (const auto name = mj::string(content, "name"))
            m_name = name;
    } else if (type == QLatin1String("m.room.topic")) {
        m_topic = mj::string(content, "topic");
    } else if (type == QLatin1String("m.room.join_rules")) {
        // A missing or empty rule changes nothing. An unknown one stores none, and computeType
        // then reads the room as a group, since only public makes a channel.
        if (const auto rule = mj::string(content, "join_rule"); rule && !rule->isEmpty())
            m_joinRules = joinRulesFromName(*rule);
    } else if (type == QLatin1String("m.room.power_levels")) {
        // The same levels again (a batch applied twice) keep the model: nothing to hear.
        if (m_powerLevels.value()->isReadFrom(content))
            return;
        try {
            m_powerLevels = MessengerRoomPowerLevels::fromJson(content);
        } catch (const json::ReadError& error) {
            // An unreadable power-levels event leaves the room's levels as they were.
            qCWarning(lcMessengerModels) << "kept the power levels of" << m_id << ":" << error.what();
        }
    } else if (type == QLatin1String("m.room.create")) {
        m_roomCreatedEvent = event;
    } else if (type == QLatin1String("m.room.room_creator_id")) {
        m_roomCreatorId = mj::string(content, "room_creator_id");
    } else if (type == QLatin1String("m.room.avatar")) {
        m_avatar = mj::string(content, "url");
        m_avatarBlurhash = mj::string(content, "blurhash");
    } else if (type == QLatin1String("m.room.room_rules")) {
        m_rules = mj::string(content, "room_rules").value_or(QString());
    } else if (type == QLatin1String("m.room.aliases")) {
        m_alias = mj::string(content, "alias");
    } else if (type == QLatin1String("m.room.member")) {
        handleParticipants({event.asUser()});
    } else if (type == QLatin1String("m.room.pinned_events")) {
        // The list is replaced as a whole, so an event without a readable "pinned" list unpins
        // everything.
        m_pinnedEventIds = mj::stringList(content.if_contains("pinned")).value_or(QStringList());
    } else if (type == QLatin1String("m.room.guest_access")) {
        const auto access = mj::string(content, "guest_access");
        if (!access || *access == QLatin1String("forbidden"))
            m_guestAccess = MessengerGuestAccess::forbidden;
        else if (*access == QLatin1String("can_join"))
            m_guestAccess = MessengerGuestAccess::canJoin;
        // Any other value leaves the field as it was.
    } else if (type == QLatin1String("m.room.history_visibility")) {
        const auto visibility = mj::string(content, "history_visibility");
        if (!visibility)
            m_historyVisibility.reset();
        else if (const auto known = historyVisibilityFromName(*visibility))
            m_historyVisibility = known;
    }
}

void Room::updateAccountData(const std::optional<QList<AccountDataEvent>>& events) {
    if (!events || events->isEmpty())
        return;
    const UpdateGroup group;
    AccountDataMap data = m_roomAccountData.value();
    // Merged by type: a new event replaces the one of its type, and types the batch does not
    // mention stay. Later events of one type win over earlier ones.
    for (const AccountDataEvent& event : *events)
        data.insert(event.type, event);
    m_roomAccountData = data;
}

void Room::setEphemerals(const MessengerEphemerals& ephemerals) {
    const UpdateGroup group;
    // The typing ids are replaced, so an empty list ends the typing display, while receipts are
    // merged into those already held.
    m_typingUsersIds = ephemerals.userIds;
    handleReceipts(ephemerals.receipts);
}

void Room::handleReceipts(const ReceiptMap& receipts) {
    ReceiptMap stored = m_readReceipts.value();
    bool added = false;
    for (const QString& eventId : receipts.keys()) {
        const ReceiptPtr incoming = receipts.value(eventId);
        // Reads for a known event go into the receipt object already held, and the map property is
        // not written for them. The pointer test keeps a receipt from being merged into itself.
        if (const ReceiptPtr known = stored.value(eventId)) {
            if (known != incoming)
                known->addReads(incoming->reads());
        } else {
            stored.insert(eventId, incoming);
            added = true;
        }
    }
    if (added)
        m_readReceipts = stored;
}

void Room::handleParticipants(const QList<User>& users) {
    if (users.isEmpty())
        return;
    const UpdateGroup group;
    QList<User> participants = m_participants.value();
    // The first member of each key is the one replaced, as a search from the front would find.
    QHash<QString, qsizetype> index;
    for (qsizetype i = participants.size() - 1; i >= 0; --i)
        index.insert(memberKey(participants[i]), i);
    // A known member is replaced in place, which keeps the order of the list. Service accounts are
    // not added, though one already in the list is still updated. New members enter the index at
    // once, so a key that appears twice in the input gives one entry.
    for (const User& user : users) {
        const QString key = memberKey(user);
        if (const auto found = index.constFind(key); found != index.cend()) {
            participants[found.value()] = user;
        } else if (!user.isServiceAccount()) {
            index.insert(key, participants.size());
            participants.append(user);
        }
    }
    m_participants = participants;
}

// Keeps one copy per event id, in order of first arrival; unlike the initial events, this list is
// not sorted by time.
void Room::handleReplies(const QList<Event>& events) {
    if (events.isEmpty())
        return;
    const UpdateGroup group;
    QList<Event> replied = m_repliedEvents.value();
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < replied.size(); ++i)
        index.insert(replied[i].eventId(), i);
    for (const Event& event : events) {
        if (const auto found = index.constFind(event.eventId()); found != index.cend()) {
            replied[found.value()] = event;
        } else {
            index.insert(event.eventId(), replied.size());
            replied.append(event);
        }
    }
    m_repliedEvents = replied;
}

void Room::addOrUpdateEventAtInitial(const Event& event) {
    addOrUpdateEventsAtInitial({event});
}

void Room::addOrUpdateEventsAtInitial(const QList<Event>& events) {
    if (events.isEmpty())
        return;
    const UpdateGroup group;
    QList<Event> held = m_initialEvents.value();
    // A message the server gives redacted (a page, a re-fetch) is gone from the room's list too.
    QSet<QString> redacted;
    QList<Event> kept;
    kept.reserve(events.size());
    // Splits the input: redacted events only give the ids to remove, and the others are put into
    // the list. The removal runs first, so the fast path below compares with what is really left.
    for (const Event& event : events) {
        if (event.arrivedRedacted())
            redacted.insert(event.eventId());
        else
            kept.append(event);
    }
    const bool removed =
        !redacted.isEmpty() && held.removeIf([&](const Event& e) { return redacted.contains(e.eventId()); }) > 0;
    // False for sentOnly lets local messages that are still being sent enter the list here, which
    // composeSyncEvents does not allow.
    if (!kept.isEmpty() && liesBelow(held, kept, false)) {
        // The room lets its own reference go first: the page is added to the one list, not to a
        // copy of the whole history. One change is heard, at the group's end.
        m_initialEvents = QList<Event>();
        putBelow(held, kept);
        m_initialEvents = std::move(held);
        return;
    }
    const bool put = !kept.isEmpty() && putAtInitial(held, kept, false);
    if (put || removed)
        m_initialEvents = std::move(held);
}

void Room::removeEventId(const QString& eventId) {
    {
        // The block closes the group before the backend is called, so the change of the list is
        // not held back while the cache is updated.
        const UpdateGroup group;
        QList<Event> events = m_initialEvents.value();
        // What is left keeps its order.
        if (events.removeIf([&](const Event& e) { return e.eventId() == eventId; }) > 0)
            m_initialEvents = events;
    }
    if (RoomBackend* backend = roomBackend())
        backend->removeCachedEventId(m_id, eventId);
}

// Does not fail for an unknown id: the caller gets a user that carries only the id, and a fetch
// may be queued. When the real member arrives, the participants property changes and views that
// read it are evaluated again.
User Room::getParticipantById(const QString& userId) const {
    return participantIn(m_participants.value(), m_membership.value(), userId);
}

// The list and the membership are passed in so that a view resolving many ids reads each property
// once; each read adds to its binding's dependencies. Joined rooms ask for the one missing member,
// left rooms for the whole list once, and rooms in another membership ask for nothing.
User Room::participantIn(const QList<User>& participants, Membership membership,
                         const QString& userId) const {
    for (const User& user : participants) {
        if (memberKey(user) == userId)
            return user;
    }
    if (membership == Membership::join)
        scheduleFetchUser(userId);
    else if (membership == Membership::leave)
        scheduleFetchLeftMembers();
    return User(userId);
}

void Room::scheduleFetchLeftMembers() const {
    if (m_leftMembersAsked || m_participantsFetched || m_isParticipantsLoading.value())
        return;
    // Set before the call is queued, so any number of look-ups in one turn lead to one fetch, and
    // later look-ups do not ask again.
    m_leftMembersAsked = true;
    // Looked up while views are evaluated: the fetch writes the room after the current turn.
    auto* self = const_cast<Room*>(this);
    // The room is the context object, so Qt drops the queued call if the room is destroyed first.
    QMetaObject::invokeMethod(
        self,
        [self] {
            spawn(self, [self]() -> QCoro::Task<void> { return self->fetchParticipants(); },
                  "Room::fetchParticipants");
        },
        Qt::QueuedConnection);
}

// Three guards keep repeated evaluations from flooding the server: a recent failure, a request
// under way and a call already queued. After a failure at second 0 a look-up at second 59 does
// nothing, and one at second 60 asks again.
void Room::scheduleFetchUser(const QString& userId) const {
    const auto failedAt = m_userFetchFailedAt.value(userId);
    if (failedAt.isValid() && failedAt.msecsTo(clock::now()) < kUserFetchRetryMs)
        return;
    if (NetworkState* state = m_requestUserNetworkStates.value().value(userId); state && state->isLoading())
        return;
    if (m_pendingFetches.contains(userId))
        return;
    m_pendingFetches.insert(userId);
    // Views look members up while they are evaluated: the fetch writes the room, so it starts
    // after the current turn.
    auto* self = const_cast<Room*>(this);
    QMetaObject::invokeMethod(
        self,
        [self, userId] {
            // Taken out as the call starts; from here on the loading state of fetchUser holds off
            // further requests.
            self->m_pendingFetches.remove(userId);
            // Tested again because another fetch of the same user may have failed while this call
            // waited in the queue.
            const auto failed = self->m_userFetchFailedAt.value(userId);
            if (failed.isValid() && failed.msecsTo(clock::now()) < kUserFetchRetryMs)
                return;
            spawn(
                self, [self, userId]() -> QCoro::Task<void> { return self->fetchUser(userId); },
                "Room::fetchUser");
        },
        Qt::QueuedConnection);
}

// Reads the next page of older events from the local cache into the room. The number returned is
// that of the events read, including those the room already held. Without a cursor, or with a
// count of 0 or less, it succeeds with 0 and does not touch the backend.
QCoro::Task<LoadResult<int>> Room::loadOlderCached(int count) {
    if (!m_cachedOlder || count <= 0)
        co_return LoadResult<int>::success(0);
    RoomBackend* backend = roomBackend();
    if (!backend)
        co_return LoadResult<int>::failure(QStringLiteral("no repository"));
    QPointer<Room> self(this);
    // A copy of the cursor, kept to find out after the wait whether another call has moved it.
    const CachedEventsCursor from = *m_cachedOlder;
    auto reading = backend->readOlderCachedEvents(m_id, from, count);
    const LoadResult<CachedHistoryPage> page = co_await std::move(reading);
    // The room may be destroyed during the wait, so its members are out of reach until this test
    // has passed.
    if (!self)
        co_return LoadResult<int>::failure(QStringLiteral("the room is gone"));
    if (!page.isSuccess() || !page.data)
        co_return LoadResult<int>::failure(page.errorMessage());
    // A second call that read the same page meanwhile moved the cursor on already; its events
    // are the same entries again.
    if (m_cachedOlder == from)
        m_cachedOlder = page.data->older;
    // The page takes the same path as a sync batch, so ids already held are replaced and edits in
    // the page reach their messages.
    composeSyncEvents(MessengerSyncEvents::fromCached({}, page.data->events, std::nullopt, m_id, {}));
    co_return LoadResult<int>::success(int(page.data->events.size()));
}

// All holders share one handle, and the room keeps only a weak reference to it. While somebody
// holds it trimCachedHistory declines, and the hold ends with the last copy. The char is a mere
// placeholder: only its lifetime counts.
std::shared_ptr<void> Room::holdHistory() {
    if (std::shared_ptr<void> held = m_historyHold.lock())
        return held;
    auto held = std::make_shared<char>(0);
    m_historyHold = held;
    return held;
}

bool Room::trimCachedHistory(int keep) {
    if (keep <= 0 || isHistoryHeld())
        return false;
    const QList<Event>& events = m_initialEvents.value();
    if (events.size() <= keep)
        return false;
    // Newest first: the cut falls below the millisecond of the last kept event, so a cursor of
    // that time reads back exactly what goes.
    const std::int64_t cutoff = events[keep - 1].originServerTsMs();
    // Events of the cutoff's millisecond stay together. With keep 3 and the times 500, 400, 300,
    // 300, 200 the cutoff is 300, end moves from 3 to 4, and only the event at 200 is dropped.
    qsizetype end = keep;
    while (end < events.size() && events[end].originServerTsMs() >= cutoff)
        ++end;
    if (end == events.size())
        return false;
    // What the room has not read of the cache yet lies below its oldest event; a cursor inside
    // the cut's millisecond would skip part of it.
    if (m_cachedOlder && m_cachedOlder->ts >= cutoff)
        return false;
    // A new list is made before the property is written, since events refers to the property's own
    // value.
    QList<Event> kept = events.first(end);
    const UpdateGroup group;
    // The cursor now starts directly below the kept events, so loadOlderCached reads the dropped
    // ones again before it goes further down.
    m_cachedOlder = CachedEventsCursor::below(cutoff);
    m_initialEvents = std::move(kept);
    return true;
}

QCoro::Task<LoadResult<CachedHistoryPage>> RoomBackend::readOlderCachedEvents(QString, CachedEventsCursor,
                                                                              int) {
    // A backend without an event cache gives an empty page and not a failure, so loadOlderCached
    // reports 0 events.
    co_return LoadResult<CachedHistoryPage>::success(CachedHistoryPage{});
}

// Loads the whole member list once. It does nothing where the user may not see the members, after
// a successful load or while one is running.
QCoro::Task<void> Room::fetchParticipants() {
    if (!canSeeParticipants() || m_participantsFetched || m_isParticipantsLoading.value())
        co_return;
    QPointer<Room> self(this);
    // Set before the wait, so a second call returns at the test above instead of sending another
    // request.
    m_isParticipantsLoading = true;
    RoomBackend* backend = roomBackend();
    LoadResult<QList<User>> result = LoadResult<QList<User>>::failure(QStringLiteral("no repository"));
    if (backend) {
        auto fetching = backend->fetchRoomParticipants(m_id);
        result = co_await std::move(fetching);
    }
    if (!self)
        co_return;
    const UpdateGroup group;
    // A failure leaves the flag false, so a later call may try again.
    m_participantsFetched = result.isSuccess();
    // Emptying the list first makes the reply a replacement and not a merge: members missing from
    // it disappear. The group around both steps keeps observers from seeing the empty list in
    // between.
    m_participants = QList<User>();
    handleParticipants(result.isSuccess() ? result.data.value_or(QList<User>()) : QList<User>());
    m_isParticipantsLoading = false;
}

void Room::carryParticipantsFrom(const Room& previous) {
    if (&previous == this || !sameRoom(previous) || previous.m_participants.value().isEmpty())
        return;
    const UpdateGroup group;
    const QList<User> own = m_participants.value();
    // The previous members become the base and the room's own go on top, so where both know a
    // member the own entry wins. Previous [A, B] with own [B2, C] gives [A, B2, C], if B2 has the
    // key of B.
    m_participants = previous.m_participants.value();
    handleParticipants(own);
}

// The id is taken by value because the coroutine outlives the call, and a reference could dangle
// after the first wait.
QCoro::Task<void> Room::fetchUser(QString userId) {
    QPointer<Room> self(this);
    NetworkState* state = m_requestUserNetworkStates.value().value(userId);
    if (!state) {
        // One state per user is created and then reused. The room is its QObject parent, so the
        // raw pointer stays good while the room lives.
        state = new NetworkState(this);
        UserNetworkStates states = m_requestUserNetworkStates.value();
        states.insert(userId, state);
        m_requestUserNetworkStates = states;
    }
    if (state->isLoading())
        co_return;
    {
        // The group is closed before the wait below: an open one would hold back notifications
        // while the coroutine is suspended.
        const UpdateGroup group;
        state->clearState();
        state->setLoading(true);
    }
    RoomBackend* backend = roomBackend();
    LoadResult<User> result = LoadResult<User>::failure(QStringLiteral("no repository"));
    if (backend) {
        auto fetching = backend->fetchUser(m_id, userId);
        result = co_await std::move(fetching);
    }
    if (!self)
        co_return;
    const UpdateGroup group;
    if (!result.isSuccess() || !result.data) {
        state->setError(result.errorMessage());
        // The time of the failure is what scheduleFetchUser measures its retry pause from; a
        // success removes it.
        m_userFetchFailedAt.insert(userId, clock::now());
    } else {
        m_userFetchFailedAt.remove(userId);
        handleParticipants({*result.data});
    }
    state->setLoading(false);
}

QCoro::Task<LoadResult<QString>> Room::setPower(QString userId, std::int64_t level) {
    return sendPowerLevels(QStringList{userId}, level);
}

QCoro::Task<LoadResult<QString>> Room::setPowerToUsers(QStringList userIds, std::int64_t level) {
    return sendPowerLevels(std::move(userIds), level);
}

// Shows the new levels at once and sends them afterwards. The levels are written both into the
// outgoing content and into the model, so the views change before the server answers.
QCoro::Task<LoadResult<QString>> Room::sendPowerLevels(QStringList userIds, std::int64_t level) {
    QPointer<Room> self(this);
    // The shared pointer keeps this model alive if a power-levels event replaces the room's model
    // during the wait.
    const PowerLevelsPtr levels = m_powerLevels.value();
    const LevelMap before = levels->usersLevel();
    boost::json::object content = levels->toJson();
    auto* users = content.if_contains("users");
    if (!users || !users->is_object())
        content["users"] = boost::json::object();
    auto& usersObject = content["users"].as_object();
    for (const QString& userId : userIds) {
        usersObject[mj::str(userId)] = level;
        levels->setUserLevel(userId, level);
    }
    RoomBackend* backend = roomBackend();
    if (!backend)
        co_return LoadResult<QString>::failure(QStringLiteral("no repository"));
    auto sending = backend->setRoomPowerLevels(std::move(content), m_id);
    LoadResult<QString> result = co_await std::move(sending);
    // If the room holds another model by now, a newer event has arrived and its levels stand, so
    // nothing is restored.
    if (self && !result.isSuccess() && m_powerLevels.value() == levels) {
        // The server kept the old levels: show them again.
        const UpdateGroup group;
        for (const QString& userId : userIds) {
            // A user who had no entry before loses the new one again instead of getting the
            // default written as an explicit level.
            const auto it = before.constFind(userId);
            levels->setUserLevel(userId,
                                 it != before.constEnd() ? std::optional<std::int64_t>(*it) : std::nullopt);
        }
    }
    co_return result;
}

void Room::setTyping(bool typing, std::optional<int> timeoutMs) {
    RoomBackend* backend = roomBackend();
    if (!backend)
        return;
    // Runs detached, and its result is not looked at. The captures are copies of the id, the user
    // and the timeout, so the request does not read the room later.
    spawn(
        this,
        [backend, typing, roomId = m_id, timeoutMs, userId = currentUserId()]() -> QCoro::Task<void> {
            auto sending = backend->setTyping(typing, roomId, timeoutMs, userId);
            co_await std::move(sending);
        },
        "Room::setTyping");
}

// Views.

namespace {

// The views every room evaluates at a warm start (the room order's and the room list's keys) and
// those they read, each reading at most kInlineDependencies properties in every branch (another
// view counts one, a property read twice counts twice): they take no reserve, which came to some
// 11 KB a room over thousands of rooms. A view joins this list only while its computation keeps
// to that; every other view reserves.
constexpr std::string_view kFewReadViews[] = {
    "currentUserId",    // the root's user
    "isJoined",         // the membership
    "directChatMatrixId", // the membership, the root's account data; an invitation's: also the
                          // root's user and the members
    "isDirectChat",     // directChatMatrixId
    "type",             // isDirectChat, the join rules
    "isChannel",        // type
    "tags",             // the account data
    "pinnedTag",        // tags
    "isPinned",         // pinnedTag
    "markedUnread",     // the account data
    "ownPowerLevel",    // currentUserId, the power levels and their users
    "canSendMessages",  // the power levels, their users, currentUserId, isJoined
    "lastDisplayedEvent",  // the initial events, the creation event
    "lasEventTimeCreated", // lastDisplayedEvent
};

// Decided at compile time from the view's name. A view that is not in the list counts as reading
// many properties and reserves, which is the cautious default for a new one.
consteval bool readsFewProperties(std::string_view view) {
    return std::find(std::begin(kFewReadViews), std::end(kFewReadViews), view) != std::end(kFewReadViews);
}

// Views that only pass on one or two properties or another view: a read computes them in place,
// so a binding that reads one depends on what it reads, and the room keeps no binding of its own
// for them (some 224 bytes each with its observers, ten a room over the 12,000 rooms of a first
// sync) until someone asks for the view's bindable. A view joins this list only while its
// computation stays as cheap as a look-up and reads what a few-read view may read through it.
constexpr std::string_view kPassThroughViews[] = {
    "currentUserId",       // the root's user
    "isJoined",            // the membership
    "isDirectChat",        // directChatMatrixId
    "type",                // isDirectChat, the join rules
    "tags",                // the account data; a room without tags finds no entry
    "pinnedTag",           // tags
    "isPinned",            // pinnedTag
    "lasEventTimeCreated", // lastDisplayedEvent
    "ownPowerLevel",       // currentUserId, the power levels and their users
    "markedUnread",        // the account data (the root store's room entries follow that)
};

consteval bool passesThrough(std::string_view view) {
    return std::find(std::begin(kPassThroughViews), std::end(kPassThroughViews), view) !=
           std::end(kPassThroughViews);
}

} // namespace

// Finds the property already bound for the view, or null. The cast relies on each ViewId being
// used with one type, which the macro below ensures by passing the name and the type together. A
// linear search does, as a room binds few views.
template <typename T>
QProperty<T>* Room::boundView(ViewId id) const {
    for (const auto& [bound, holder] : m_views) {
        if (bound == id)
            return &static_cast<BoundViewOf<T>*>(holder.get())->property;
    }
    return nullptr;
}

// Returns the view's property and binds it at the first request. Until then the view costs the
// room nothing.
template <typename T>
QProperty<T>& Room::view(ViewId id, T (Room::*compute)() const, bool readsFew) const {
    if (QProperty<T>* bound = boundView<T>(id))
        return *bound;
    // The holder lives on the heap, so the returned reference stays good when m_views grows and
    // moves its entries.
    auto holder = std::make_unique<BoundViewOf<T>>();
    QProperty<T>& property = holder->property;
    // Listed before the binding's first evaluation, which may bind other views of the room.
    m_views.emplace_back(id, std::move(holder));
    property.setBinding([this, compute, reserve = !readsFew]() mutable {
        // The exchange clears the flag, so the reserve is made at the first evaluation and not at
        // the later ones.
        if (std::exchange(reserve, false))
            reserveBindingDependencies();
        ++g_viewEvaluations;
        return (this->*compute)();
    });
    return property;
}

// Defines the getter and the bindable of one view. A pass-through getter uses the bound property
// if someone has asked for the bindable, and otherwise computes in place, so the calling binding
// depends directly on what the computation reads. The bindable itself always creates the binding,
// for pass-through views too.
#define ZANTH_ROOM_VIEW_DEFINE(Type, name, Name)                                                             \
    Type Room::name() const {                                                                                \
        if constexpr (passesThrough(#name)) {                                                                \
            if (QProperty<Type>* bound = boundView<Type>(ViewId::name))                                       \
                return bound->value();                                                                       \
            return compute##Name();                                                                          \
        }                                                                                                    \
        return view(ViewId::name, &Room::compute##Name, readsFewProperties(#name)).value();                  \
    }                                                                                                        \
    QBindable<Type> Room::bindable##Name() const {                                                           \
        return QBindable<Type>(&view(ViewId::name, &Room::compute##Name, readsFewProperties(#name)));        \
    }
// Expands to a getter and a bindable for each view of the list. A new view therefore needs a
// ViewId entry and a compute method with the matching capitalised name.
ZANTH_ROOM_VIEWS(ZANTH_ROOM_VIEW_DEFINE)
#undef ZANTH_ROOM_VIEW_DEFINE

std::int64_t Room::viewEvaluations() {
    return g_viewEvaluations;
}

QString Room::computeCurrentUserId() const {
    return messengerRoot().currentUserId();
}

bool Room::computeIsChatBot() const {
    return messengerRoot().virtualAssistantRoomId() == m_id;
}

bool Room::computeIsFavorite() const {
    return m_id == messengerRoot().favoriteRoomId();
}

// A name made of blanks counts as none, so the title falls through to its other sources.
bool Room::computeIsNameExists() const {
    const auto name = m_name.value();
    return name && !name->trimmed().isEmpty();
}

std::optional<QString> Room::computeDirectChatMatrixId() const {
    // A declined invitation stays its inviter's: the user never joined, so no m.direct of theirs
    // lists it, but their own membership still reads as the invitation marked direct.
    // The membership is read once: each read is an entry of the binding's dependency list, and the
    // view keeps within the few-read views' count in every branch.
    const Membership membership = m_membership.value();
    // The user's own member entry is asked first in these two states. If it fits neither case, the
    // answer comes from the account data further down, as for a joined room.
    if (membership == Membership::invite || membership == Membership::leave) {
        const QString me = currentUserId();
        const QList<User> participants = m_participants.value();
        const auto own = std::find_if(participants.begin(), participants.end(),
                                      [&](const User& u) { return u.memberId() == me; });
        if (own != participants.end() && own->isDirect() && own->membership() == Membership::invite)
            return own->senderId();
        // Declined, the user's leave stands where the invitation stood: the invitation showed no
        // member but its sender, so the one other member held is who it came from.
        if (own != participants.end() && own->membership() == Membership::leave && own->prevContent() &&
            mj::string(*own->prevContent(), "membership") == QStringLiteral("invite") &&
            mj::boolean(*own->prevContent(), "is_direct").value_or(false)) {
            const auto other = std::find_if(participants.begin(), participants.end(),
                                            [&](const User& u) { return u.memberId() != me; });
            if (other != participants.end())
                return other->memberId();
        }
    }
    const auto direct = messengerRoot().globalAccountData(QStringLiteral("m.direct"));
    std::optional<QString> partner;
    if (direct) {
        // The account data maps user ids to lists of room ids. There is no break, so if several
        // users list this room the last one is taken.
        for (const auto& [userId, rooms] : *direct) {
            if (listContains(&rooms, m_id))
                partner = json::toQString(userId);
        }
    }
    return partner;
}

// An empty partner id counts as no partner, so such a room is not treated as a direct chat.
bool Room::computeIsDirectChat() const {
    const auto partner = directChatMatrixId();
    return partner && !partner->isEmpty();
}

bool Room::computeIsNotDirectChat() const {
    return !isDirectChat();
}

std::optional<QString> Room::computeDirectUser() const {
    const QString me = currentUserId();
    // Takes the first other member in list order; an empty list, or one with the user alone, gives
    // none.
    for (const User& user : m_participants.value()) {
        if (user.memberId() != me)
            return user.calcDisplayname();
    }
    return std::nullopt;
}

// Searches the loaded members only. It gives none while the partner is not among them, and unlike
// getParticipantById it queues no fetch.
std::optional<User> Room::computeDirectChatInterlocutor() const {
    if (!isDirectChat())
        return std::nullopt;
    const QString partner = directChatMatrixId().value_or(QString());
    for (const User& user : m_participants.value()) {
        if (user.memberId() == partner)
            return user;
    }
    return std::nullopt;
}

// A direct chat is recognised before the join rules are asked, so a direct room with a public rule
// is still a chat. Rules other than public, and no rule at all, give a group.
RoomType Room::computeType() const {
    if (isDirectChat())
        return RoomType::chat;
    return m_joinRules.value() == JoinRules::public_ ? RoomType::channel : RoomType::group;
}

bool Room::computeIsChat() const {
    return type() == RoomType::chat;
}
bool Room::computeIsGroup() const {
    return type() == RoomType::group;
}
bool Room::computeIsChannel() const {
    return type() == RoomType::channel;
}

QString Room::computeTitle() const {
    const QString name = m_name.value().value_or(QString());
    // The assistant's room returns early, so its title does not get the channel prefix.
    if (isChatBot())
        return isNameExists() ? name : QStringLiteral("Виртуальный ассистент");
    QString base;
    // The sources are tried in order: the room's own name, the title known from elsewhere, then a
    // text that fits the kind of room. In a direct chat that is the name of the other member, once
    // one is loaded.
    const auto known = m_knownTitle.value();
    if (isNameExists())
        base = name;
    else if (known && !known->trimmed().isEmpty())
        base = *known;
    else if (isPublic())
        base = QStringLiteral("Канал");
    else if (isDirectChat())
        base = directUser().value_or(QStringLiteral("Личный чат"));
    else
        base = QStringLiteral("Групповой чат");
    return isChannel() ? QLatin1Char('#') + base : base;
}

bool Room::computeIsInvited() const {
    return m_membership.value() == Membership::invite;
}
bool Room::computeIsJoined() const {
    return m_membership.value() == Membership::join;
}
bool Room::computeIsLeft() const {
    return m_membership.value() == Membership::leave;
}
bool Room::computeIsBanned() const {
    return m_membership.value() == Membership::ban;
}

// A room that the root still lists as archived stops counting as such once the user has joined it
// again.
bool Room::computeIsArchived() const {
    return messengerRoot().isArchivedRoom(m_id) && !isJoined();
}

bool Room::computeCanGoToDetails() const {
    return isJoined() && !isArchived();
}

std::optional<QString> Room::computeShouldJoinAlertText() const {
    if (isJoined())
        return std::nullopt;
    if (isChannel())
        return QStringLiteral(
            "Для просмотра содержимого канала необходимо присоединиться к нему. Желаете это сделать?");
    if (isDirectChat())
        return QStringLiteral(
            "Для личного общения с пользователем необходимо принять приглашение. Желаете это сделать?");
    return QStringLiteral(
        "Для просмотра содержимого группы необходимо присоединиться к ней. Желаете это сделать?");
}

bool Room::computeHasRules() const {
    return !m_rules.value().isEmpty();
}

// Without an "m.tag" entry, or without an object under "tags", the result is empty. Records that
// are no objects and names that validTagName refuses are left out one by one.
RoomTags Room::computeTags() const {
    RoomTags tags;
    const auto data = m_roomAccountData.value();
    const auto it = data.constFind(QStringLiteral("m.tag"));
    if (it == data.constEnd())
        return tags;
    const auto* entries = mj::object(it->content, "tags");
    if (!entries)
        return tags;
    for (const auto& [name, value] : *entries) {
        const QString tagName = json::toQString(name);
        const auto* record = mj::object(&value);
        if (!record || !validTagName(tagName))
            continue;
        RoomTag tag;
        tag.order = mj::number(*record, "order");
        // "order" has its own field; the remaining keys of the record are carried along in other.
        for (const auto& [key, item] : *record) {
            if (key != "order")
                tag.other[key] = item;
        }
        tags.insert(tagName, tag);
    }
    return tags;
}

std::optional<RoomTag> Room::computePinnedTag() const {
    const RoomTags all = tags();
    const auto it = all.constFind(QStringLiteral("m.favourite"));
    if (it == all.constEnd())
        return std::nullopt;
    return *it;
}

bool Room::computeIsPinned() const {
    return pinnedTag().has_value();
}

// The account data alone: the root store's entry of each room follows that property, not a
// binding of this view.
bool Room::computeMarkedUnread() const {
    const auto data = m_roomAccountData.value();
    const auto it = data.constFind(QStringLiteral("m.room.mark_as_unread"));
    return it != data.constEnd() && mj::boolean(it->content, "unread").value_or(false);
}

std::optional<QString> Room::computeFullyReadId() const {
    const auto data = m_roomAccountData.value();
    const auto it = data.constFind(QStringLiteral("m.fully_read"));
    if (it == data.constEnd())
        return std::nullopt;
    return mj::string(it->content, "event_id");
}

// Real notifications win over the manual mark: 3 notifications show 3, none with the mark shows 1,
// and none without it shows 0.
std::int64_t Room::computeBadge() const {
    const std::int64_t count = m_notificationCount.value();
    if (count > 0)
        return count;
    return markedUnread() ? 1 : 0;
}

PushRuleState Room::computePushRuleState() const {
    const auto rules = messengerRoot().globalAccountData(QStringLiteral("m.push_rules"));
    if (!rules)
        return PushRuleState::notify;
    const auto* global = mj::object(*rules, "global");
    if (!global)
        return PushRuleState::notify;
    // Finds the rule whose id is this room's id. A missing list and a list without such a rule
    // both give null.
    const auto ruleFor = [&](const boost::json::array* list) -> const boost::json::object* {
        if (!list)
            return nullptr;
        for (const auto& item : *list) {
            const auto* rule = mj::object(&item);
            if (rule && mj::string(*rule, "rule_id") == m_id)
                return rule;
        }
        return nullptr;
    };
    // The override rule is tested first because it silences the room completely. One without the
    // "dont_notify" action decides nothing, and the room rules are asked next.
    if (const auto* override = ruleFor(mj::array(*global, "override")))
        if (listContains(override->if_contains("actions"), QStringLiteral("dont_notify")))
            return PushRuleState::dontNotify;
    const auto* roomRules = mj::array(*global, "room");
    if (!roomRules)
        return PushRuleState::notify;
    // The same action in a room rule is weaker: mentions still come through. A rule with other
    // actions leaves notifications on.
    if (const auto* rule = ruleFor(roomRules))
        return listContains(rule->if_contains("actions"), QStringLiteral("dont_notify"))
                   ? PushRuleState::mentionsOnly
                   : PushRuleState::notify;
    return PushRuleState::notify;
}

// A room reduced to mentions does not count as muted.
bool Room::computeIsMuted() const {
    return pushRuleState() == PushRuleState::dontNotify;
}

bool Room::computeIsMuteChanging() const {
    return messengerRoot().isMuteChanging(m_id);
}

std::int64_t Room::getPowerLevelByUserId(const QString& userId) const {
    return m_powerLevels.value()->getUserPowerLevelById(userId);
}

std::int64_t Room::computeOwnPowerLevel() const {
    return getPowerLevelByUserId(currentUserId());
}

// Compares with exactly 100 and 50; a level in between, such as 75, gives false.
bool Room::adminOrModeratorTest() const {
    const std::int64_t own = ownPowerLevel();
    return own == 100 || own == 50;
}

// Joined members are always listed, and invited ones only for an administrator or moderator.
// Members who left or are banned, and service accounts, are left out.
QList<User> Room::candidateMembers() const {
    const bool withInvited = adminOrModeratorTest();
    QList<User> out;
    for (const User& user : m_participants.value()) {
        const Membership membership = user.membership();
        const bool allowed =
            membership == Membership::join || (withInvited && membership == Membership::invite);
        if (allowed && !user.isServiceAccount())
            out.append(user);
    }
    return out;
}

// Sorts the candidates into four groups and joins them: administrators, moderators, then the rest
// with those online first. Within a group the order of the participants is kept, so a member moves
// only when the level or the presence changes.
QList<User> Room::computeMembers() const {
    const PowerLevelsPtr levels = m_powerLevels.value();
    const LevelMap users = levels->usersLevel();
    const QSet<QString> online = messengerRoot().onlineUserIds();
    QList<User> admins;
    QList<User> moderators;
    QList<User> present;
    QList<User> absent;
    for (const User& user : candidateMembers()) {
        // A member without an entry of their own gets the room's initial level.
        const std::int64_t level = users.value(user.memberId(), levels->usersInitialLevel());
        if (level == 100)
            admins.append(user);
        else if (level >= 50 && level <= 99)
            moderators.append(user);
        else if (online.contains(user.memberId()))
            present.append(user);
        else
            absent.append(user);
    }
    return admins + moderators + present + absent;
}

// Filters members(), so it inherits that view's selection and order and does not list an
// administrator who has left the room.
QList<User> Room::computeAdmins() const {
    const PowerLevelsPtr levels = m_powerLevels.value();
    const LevelMap users = levels->usersLevel();
    QList<User> out;
    for (const User& user : members()) {
        if (users.value(user.memberId(), levels->usersInitialLevel()) == 100)
            out.append(user);
    }
    return out;
}

QList<User> Room::computeModerators() const {
    const PowerLevelsPtr levels = m_powerLevels.value();
    const LevelMap users = levels->usersLevel();
    QList<User> out;
    for (const User& user : members()) {
        const std::int64_t level = users.value(user.memberId(), levels->usersInitialLevel());
        if (level >= 50 && level <= 99)
            out.append(user);
    }
    return out;
}

QList<User> Room::computeModeratorsWithAdmins() const {
    return admins() + moderators();
}

qsizetype Room::computeMembersCount() const {
    return members().size();
}

qsizetype Room::computeMembersExceptUs() const {
    const QString me = currentUserId();
    const QList<User> all = members();
    return std::count_if(all.begin(), all.end(), [&](const User& u) { return u.memberId() != me; });
}

qsizetype Room::computeOnlineUsersCount() const {
    const QList<User> all = members();
    const QSet<QString> online = messengerRoot().onlineUserIds();
    return std::count_if(all.begin(), all.end(),
                         [&](const User& u) { return online.contains(u.memberId()); });
}

// Starts from all participants and not from members(), so invited, departed and service accounts
// are included.
QList<User> Room::computeParticipantsExceptUs() const {
    const QString me = currentUserId();
    QList<User> out;
    for (const User& user : m_participants.value()) {
        if (user.memberId() != me)
            out.append(user);
    }
    return out;
}

QStringList Room::computeParticipantsIds() const {
    QStringList out;
    for (const User& user : m_participants.value())
        out.append(user.memberId());
    return out;
}

bool Room::computeIsOnline() const {
    if (!isDirectChat())
        return false;
    return messengerRoot().onlineUserIds().contains(directChatMatrixId().value_or(QString()));
}

bool Room::computeIsRoomCreator() const {
    if (isDirectChat())
        return false;
    const auto creator = m_roomCreatorId.value();
    const QString me = currentUserId();
    // Both ids have to be present; otherwise two empty ones would match, and a session without a
    // user would pass as the creator.
    return creator && !creator->isEmpty() && !me.isEmpty() && *creator == me;
}

QList<User> Room::computeTypingUsers() const {
    // Both properties are read once before the loop and handed to participantIn. An id that is not
    // loaded gives a user with the id alone, and in a joined or left room a fetch may be queued.
    const QList<User> participants = m_participants.value();
    const Membership membership = m_membership.value();
    QList<User> out;
    for (const QString& id : m_typingUsersIds.value())
        out.append(participantIn(participants, membership, id));
    return out;
}

bool Room::computeIsSomeoneElseTyping() const {
    const QString me = currentUserId();
    const QList<User> typing = typingUsers();
    return std::any_of(typing.begin(), typing.end(), [&](const User& u) { return u.memberId() != me; });
}

std::optional<QString> Room::computeTypingText() const {
    const QString me = currentUserId();
    QList<User> others;
    for (const User& user : typingUsers()) {
        if (user.memberId() != me)
            others.append(user);
    }
    if (others.isEmpty())
        return std::nullopt;
    if (others.size() == 1) {
        const User& typist = others.front();
        // In a direct chat the partner is the only one who can be meant, so the name is left out.
        if (typist.memberId() == directChatMatrixId())
            return QStringLiteral("Печатает...");
        return typist.calcDisplayname() + QStringLiteral(" печатает...");
    }
    if (others.size() == 2)
        return others[0].calcDisplayname() + QStringLiteral(" и ") + others[1].calcDisplayname() +
               QStringLiteral(" печатают...");
    // The first person is named and the others are counted: with four people typing, rest is 3.
    const qsizetype rest = others.size() - 1;
    return others.front().calcDisplayname() + QStringLiteral(" и ") + QString::number(rest) +
           QStringLiteral(" других ") + matrixStrings::usersTyping(rest);
}

// Goes through the whole list, as edits, redactions and redacted messages have to be passed over.
// On a tie the event that stands first is kept. A room without a displayable message falls back to
// its creation event, if it has one.
std::optional<Event> Room::computeLastDisplayedEvent() const {
    std::optional<Event> kept;
    for (const Event& event : m_initialEvents.value()) {
        if (event.redacts() || event.arrivedRedacted() || event.replacingEventId())
            continue;
        if (!kept || newerFirst(event, *kept))
            kept = event;
    }
    if (kept)
        return kept;
    return m_roomCreatedEvent.value();
}

QDateTime Room::computeLasEventTimeCreated() const {
    const auto last = lastDisplayedEvent();
    // A room without any event takes the moment of the evaluation. The clock is not a property, so
    // that value does not move on by itself as time passes.
    return last ? last->originServerTs() : clock::now();
}

std::optional<QString> Room::computeHumanizedLastMessageDate() const {
    const auto last = lastDisplayedEvent();
    if (!last)
        return std::nullopt;
    return humanizeMessageDate(last->originServerTs());
}

bool Room::computeIsLastEventMine() const {
    const auto last = lastDisplayedEvent();
    const QString me = currentUserId();
    // Without a signed-in user the answer is false, whatever the sender is.
    return last && !me.isEmpty() && last->senderId() == me;
}

SeenByList Room::computeLastMessageSeenByUsers() const {
    const auto last = lastDisplayedEvent();
    // While the member list is loading the result stays empty; otherwise the readers would appear
    // as bare ids, and each would ask for a fetch of its own.
    if (!last || isArchived() || m_isParticipantsLoading.value())
        return {};
    const QString eventId = last->eventId();
    // Reads of the event this one relates to count as well. Without a relation the optional is
    // empty and equals no id, so only the event itself matches.
    const std::optional<QString> target = last->relatesToEventId();
    const ReceiptMap receipts = m_readReceipts.value();
    // Users in the order of their first read, each with the time of the latest entry naming them.
    QStringList order;
    QHash<QString, QDateTime> times;
    for (const QString& id : receipts.keys()) {
        if (id != eventId && id != target)
            continue;
        const auto reads = receipts.value(id)->reads();
        for (auto it = reads.begin(); it != reads.end(); ++it) {
            if (!times.contains(it.key()))
                order.append(it.key());
            times.insert(it.key(), it.value());
        }
    }
    const QList<User> participants = m_participants.value();
    const Membership membership = m_membership.value();
    SeenByList out;
    for (const QString& userId : order)
        out.append(MessageSeenByUser{participantIn(participants, membership, userId), times.value(userId)});
    // The latest reader comes first; the sort is stable, so equal times keep the order of the
    // first reads.
    std::stable_sort(out.begin(), out.end(), [](const MessageSeenByUser& a, const MessageSeenByUser& b) {
        return a.seenAt > b.seenAt;
    });
    return out;
}

QList<User> Room::computeLastMessageReadUsers() const {
    QList<User> out;
    for (const MessageSeenByUser& seen : lastMessageSeenByUsers())
        out.append(seen.user);
    return out;
}

QList<User> Room::computeLastMessageReadUsersExceptUs() const {
    const QString me = currentUserId();
    QList<User> out;
    for (const User& user : lastMessageReadUsers()) {
        if (user.memberId() != me)
            out.append(user);
    }
    return out;
}

// Only for the user's own last event. A read by somebody else outranks the send status; without
// one, FAILED and SENDING map to their own states and the other statuses count as succeeded.
std::optional<EventOutgoingStatus> Room::computeLastEventOutgoingStatus() const {
    const auto last = lastDisplayedEvent();
    if (!last || !isLastEventMine())
        return std::nullopt;
    if (!lastMessageReadUsersExceptUs().isEmpty())
        return EventOutgoingStatus::read;
    switch (last->status()) {
    case EventStatus::FAILED:
        return EventOutgoingStatus::failed;
    case EventStatus::SENDING:
        return EventOutgoingStatus::pending;
    default:
        return EventOutgoingStatus::succeeded;
    }
}

bool Room::computeRequireShowOutgoingStatus() const {
    return (isGroup() || isDirectChat()) && !isFavorite();
}

std::optional<QUrl> Room::computeAvatarUri() const {
    const auto avatar = m_avatar.value();
    if (!avatar)
        return std::nullopt;
    // Strict mode refuses a malformed address instead of correcting it, so a bad avatar text gives
    // none.
    const QUrl uri(*avatar, QUrl::StrictMode);
    if (!uri.isValid())
        return std::nullopt;
    return uri;
}

QString Room::link() const {
    // The colon of the room id is replaced in a copy: "!abc:host" becomes "!abc--host". m_id
    // itself stays as it is.
    return messengerRoot().webLinkBase() + QStringLiteral("/messenger/room/") +
           QString(m_id).replace(QLatin1Char(':'), QStringLiteral("--"));
}

std::optional<QUrl> Room::avatarThumbnailUri(double width, double height) const {
    const auto uri = avatarUri();
    if (!uri)
        return std::nullopt;
    return getThumbnail(*uri, width, height);
}

// Permissions.

bool Room::computeCanSendMessages() const {
    // The levels are read once: ownPowerLevel computes in place, and with a second read of the
    // levels this few-read view would read five properties.
    const PowerLevelsPtr levels = m_powerLevels.value();
    return levels->getUserPowerLevelById(currentUserId()) >= levels->sendMessagesLevel() && isJoined();
}
bool Room::computeCanInvite() const {
    return ownPowerLevel() >= m_powerLevels.value()->inviteLevel() && !isDirectChat();
}
bool Room::computeCanKick() const {
    return ownPowerLevel() >= m_powerLevels.value()->kickLevel() && isJoined();
}
bool Room::computeCanBan() const {
    return ownPowerLevel() >= m_powerLevels.value()->banLevel() && isJoined();
}
bool Room::computeCanRedact() const {
    return ownPowerLevel() >= m_powerLevels.value()->redactLevel() && isJoined();
}
bool Room::computeCanSendDefaultStates() const {
    return ownPowerLevel() >= m_powerLevels.value()->sendStatesLevel() && isJoined();
}
bool Room::computeConversationAllowed() const {
    return m_powerLevels.value()->conversationAllowed();
}
bool Room::computeCanEdit() const {
    return !isFavorite() && adminOrModeratorTest() && !isChat();
}
// isActionAllowed needs an explicit entry for the type. In a room whose levels do not list
// "m.room.avatar" the answer is false even for level 100.
bool Room::computeCanChangeAvatar() const {
    return !isDirectChat() &&
           m_powerLevels.value()->isActionAllowed(QStringLiteral("m.room.avatar"), ownPowerLevel()) &&
           isJoined();
}
bool Room::computeCanChangeJoinRules() const {
    return m_powerLevels.value()->isActionAllowed(QStringLiteral("m.room.join_rules"), ownPowerLevel());
}
bool Room::computeCanChangePowerLevel() const {
    return m_powerLevels.value()->isActionAllowed(QStringLiteral("m.room.power_levels"), ownPowerLevel());
}
// Unlike the view above, this one has a fallback: without an entry for "m.room.power_levels" the
// required level is 100, so level 100 gives true here and false there.
bool Room::computeCanChangePowerLevels() const {
    return ownPowerLevel() >= m_powerLevels.value()->changePowerLevelsLevel();
}
bool Room::computeCanDeleteRoom() const {
    return ownPowerLevel() >= 100;
}
// Anyone may share a channel, a group only its administrators and moderators, and a direct chat
// has no link to share.
bool Room::computeCanGenerateLink() const {
    if (isChannel())
        return !link().trimmed().isEmpty();
    if (isGroup())
        return adminOrModeratorTest();
    return false;
}
bool Room::computeCanCreatePoll() const {
    return !isFavorite() && isJoined() && adminOrModeratorTest() && (isChannel() || isGroup());
}
bool Room::computeCanSendOnBehalfOfChannel() const {
    return isChannel() && adminOrModeratorTest() && isJoined();
}
// Calls the computation directly, so no binding is created for the other view on its account.
bool Room::computeCanAllowThread() const {
    return computeCanSendOnBehalfOfChannel();
}
bool Room::computeThreadAllowed() const {
    return isChannel();
}
// Also decides whether fetchParticipants asks the server at all: groups do for everyone, channels
// only for administrators and moderators, and direct chats do not.
bool Room::computeCanSeeParticipants() const {
    if (isGroup())
        return true;
    if (isChannel())
        return adminOrModeratorTest();
    return false;
}

// Administrators and moderators may delete any message without a time limit, but not in a direct
// chat. There, and for everyone else, only own messages qualify, and only until the time for it
// runs out.
bool Room::canDeleteMessage(const Event& event) const {
    if (adminOrModeratorTest() && !isDirectChat())
        return true;
    if (event.isRedactTimeOut())
        return false;
    return event.isMine();
}

boost::json::object Room::roomPowerLevelsSettings() const {
    return m_powerLevels.value()->toJson();
}

bool Room::canStopPoll(const MessagePoll& poll) const {
    return !poll.completed && adminOrModeratorTest();
}

// An opened poll shows its full result to administrators and moderators at any time, a closed one
// only after it is completed.
bool Room::canSeePollFullResult(const MessagePoll& poll) const {
    if (!adminOrModeratorTest())
        return false;
    return poll.kind == PollKind::opened ? true : poll.completed;
}

// The observable fields by name, for the diagnostics.
#define ZANTH_ROOM_OBSERVABLES(X)                                                                            \
    X(roomCreatedEvent)                                                                                      \
    X(notificationCount) X(initialEvents) X(repliedEvents) X(pinnedEventIds) X(roomCreatorId)                \
        X(typingUsersIds) X(roomAccountData) X(requestUserNetworkStates) X(readReceipts) X(powerLevels)      \
            X(isParticipantsLoading) X(participants) X(name) X(guestAccess) X(topic) X(avatar)               \
                X(avatarBlurhash) X(rules) X(joinRules) X(membership) X(highlightCount) X(summary)

// Built from the same two macro lists as toString, so names and lines appear in the same order. A
// field added to the first list needs a member with the m_ prefix and a describe overload for its
// type.
QStringList Room::diagnosticNames() {
    QStringList names;
#define ZANTH_ROOM_OBSERVABLE_NAME(field) names.append(QStringLiteral("_Room." #field));
    ZANTH_ROOM_OBSERVABLES(ZANTH_ROOM_OBSERVABLE_NAME)
#undef ZANTH_ROOM_OBSERVABLE_NAME
#define ZANTH_ROOM_VIEW_NAME(Type, name, Name) names.append(QStringLiteral("_Room." #name));
    ZANTH_ROOM_VIEWS(ZANTH_ROOM_VIEW_NAME)
#undef ZANTH_ROOM_VIEW_NAME
    return names;
}

// Reads every listed view, so it creates the bindings that did not exist yet and may queue member
// fetches; it is costlier than an ordinary text conversion.
QString Room::toString() const {
    QStringList lines;
#define ZANTH_ROOM_OBSERVABLE_LINE(field)                                                                    \
    lines.append(QStringLiteral("_Room." #field ": ") + describe(m_##field.value()));
    ZANTH_ROOM_OBSERVABLES(ZANTH_ROOM_OBSERVABLE_LINE)
#undef ZANTH_ROOM_OBSERVABLE_LINE
#define ZANTH_ROOM_VIEW_LINE(Type, name, Name)                                                               \
    lines.append(QStringLiteral("_Room." #name ": ") + describe(name()));
    ZANTH_ROOM_VIEWS(ZANTH_ROOM_VIEW_LINE)
#undef ZANTH_ROOM_VIEW_LINE
    return lines.join(QStringLiteral(",\n"));
}

// External rooms.

ExternalRoom::ExternalRoom(QString id, std::optional<QString> name, std::optional<QString> topic,
                           std::optional<QString> avatar, std::optional<QDateTime> expiresAt, QString linkId)
    : Room(Init{std::move(id), std::move(avatar), 0, Membership::knock, std::move(name), false, 0, QString(),
                RoomSummary{{}, 0, 0}, std::move(topic)},
           ExternalTag{}),
      m_expiresAt(std::move(expiresAt)), m_linkId(std::move(linkId)) {}

// A room without an expiry time does not expire.
bool ExternalRoom::isExpired() const {
    return m_expiresAt && *m_expiresAt < clock::now();
}

// The backend hook.

namespace {
// The static inside the function is set up at first use, so the hook works regardless of the order
// in which other statics are initialised.
RoomBackend*& installedBackend() {
    static RoomBackend* backend = nullptr;
    return backend;
}
} // namespace

// Null until a backend is installed, so callers test the result before they use it.
RoomBackend* roomBackend() {
    return installedBackend();
}

// The pointer is stored without taking ownership. The installer has to keep the backend alive
// while requests run, as the coroutines hold the raw pointer, and passing null uninstalls it.
void setRoomBackend(RoomBackend* backend) {
    installedBackend() = backend;
}

} // namespace zanth::messenger
