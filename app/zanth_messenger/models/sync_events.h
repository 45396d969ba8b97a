#pragma once

#include "event.h"
#include "reaction_group.h"
#include "user.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QProperty>
#include <QString>
#include <QStringList>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace zanth::messenger {

class Room;

// The read receipts on one event: user id → the time of that user's read (UTC). Observable;
// rooms keep the object and merge later reads into it.
class Receipt {
public:
    Receipt() = default;
    explicit Receipt(QMap<QString, QDateTime> reads) : m_reads(std::move(reads)) {}

    // The value of one event id in an "m.receipt" content; only "m.read" is read.
    static std::shared_ptr<Receipt> fromMatrix(const boost::json::value& entry);

    QMap<QString, QDateTime> reads() const { return m_reads.value(); }
    QBindable<QMap<QString, QDateTime>> bindableReads() { return &m_reads; }
    // A user already present takes the new time.
    void addReads(const QMap<QString, QDateTime>& reads);

private:
    QProperty<QMap<QString, QDateTime>> m_reads;
};

using ReceiptPtr = std::shared_ptr<Receipt>;

// Receipts by event id, in the order the ids were first seen.
class ReceiptMap {
public:
    bool contains(const QString& eventId) const { return m_receipts.contains(eventId); }
    ReceiptPtr value(const QString& eventId) const { return m_receipts.value(eventId); }
    void insert(const QString& eventId, ReceiptPtr receipt);
    const QStringList& keys() const { return m_order; }
    qsizetype size() const { return m_order.size(); }
    bool isEmpty() const { return m_order.isEmpty(); }
    // The same receipt objects under the same ids in the same order.
    bool operator==(const ReceiptMap& other) const {
        return m_order == other.m_order && m_receipts == other.m_receipts;
    }

private:
    QStringList m_order;
    QHash<QString, ReceiptPtr> m_receipts;
};

// The ephemeral events of one joined room.
struct MessengerEphemerals {
    QStringList userIds;
    ReceiptMap receipts;
    bool operator==(const MessengerEphemerals&) const = default;
};

// One room account-data event.
struct AccountDataEvent {
    QString type;
    boost::json::object content;
    std::optional<QString> roomId;

    // "type" (text) and "content" (object); none for anything else.
    static std::optional<AccountDataEvent> fromJson(const boost::json::object& json);
    boost::json::object toJson() const;
    bool operator==(const AccountDataEvent&) const = default;
};

// A vote or an end of a poll seen in sync.
struct PollUpdateEvent {
    std::optional<QString> pollEventId;
    bool operator==(const PollUpdateEvent&) const = default;
};

// The Matrix room summary.
struct RoomSummary {
    std::optional<QStringList> heroes;
    std::optional<std::int64_t> joinedMemberCount;
    std::optional<std::int64_t> invitedMemberCount;

    // The cache form; a value of the wrong kind throws json::ReadError.
    static RoomSummary fromJson(const boost::json::object& json);
    // A sync reply's summary: values of the wrong kind are left out.
    static RoomSummary fromSync(const boost::json::object& json);
    boost::json::object toJson() const;
    bool operator==(const RoomSummary&) const = default;
};

// The changes one sync reply brings for one room, sorted by what they are.
struct MessengerSyncEvents {
    QString roomId;
    QList<Event> stateEvents;
    QList<Event> comments;
    QList<AccountDataEvent> accountData;
    QList<Event> messages;
    QList<ReactionEvent> reactions;
    QList<Event> repliedEvents;
    QList<Event> redactions;
    std::optional<MessengerEphemerals> ephemerals;
    // Empty when no timeline event carried them; none when the carried value is not a list of texts.
    std::optional<QStringList> pinnedEventIds = QStringList();
    QList<PollUpdateEvent> pollUpdates;
    QStringList editedEventIds;

    // A batch rebuilt from the cache.
    static MessengerSyncEvents fromCached(QList<AccountDataEvent> accountData, const QList<Event>& events,
                                          std::optional<QStringList> pinnedEventIds, QString roomId,
                                          QList<Event> stateEvents);
    bool operator==(const MessengerSyncEvents&) const = default;
};

// Which map of the sync reply a room section came from.
enum class SyncSectionKind { joined, invited, left, other };

// One room of a sync reply.
struct RoomUpdate {
    QString roomId;
    Membership membership = Membership::join;
    std::int64_t notificationCount = 0;
    std::int64_t highlightCount = 0;
    std::optional<QString> prevBatch;
    std::optional<QList<AccountDataEvent>> accountData;
    std::optional<RoomSummary> summary;
    MessengerSyncEvents syncEvents;

    // None for a section of any other kind.
    static std::optional<RoomUpdate> fromSyncRoomUpdate(const boost::json::object& section,
                                                        const QString& roomId, SyncSectionKind kind);
};

// The events around one event (the Matrix context endpoint).
struct MessengerEventContext {
    std::optional<QString> end;
    std::optional<Event> event;
    QList<Event> eventsAfter;
    QList<Event> eventsBefore;

    static MessengerEventContext fromEventContext(const boost::json::object& reply, const QString& roomId);
    // Before as received, the event, after as received.
    QList<Event> mergedEvents() const;
};

// Posted by the root store at the start of every initialisation.
struct MessengerStateInitializationEvent {
    bool isRefreshing = false;
};

// One room section in, its batch out; no side effects but the call hook.
MessengerSyncEvents parseEvents(const QString& roomId, const boost::json::object& section,
                                SyncSectionKind kind);
MessengerEphemerals parseEphemerals(const boost::json::array* events);
// Each raw event an Event with status TIMELINE and the room id; unreadable items are skipped.
QList<Event> matrixEventsToEvents(const boost::json::array* events, const QString& roomId);
// Left rooms as rooms of the archive.
QList<std::shared_ptr<Room>> archivedRoomsFromLeftRoomUpdate(const boost::json::object* leftRooms);

// The call engine's view of a joined room's timeline; a no-op until the calls register one.
using CallEventsHook = std::function<void(const boost::json::array& timelineEvents)>;
CallEventsHook setCallEventsHook(CallEventsHook hook);

} // namespace zanth::messenger
