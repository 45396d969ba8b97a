#pragma once

#include "zanth_common/utils/async/lifetime.h"

#include "zanth_common/stores/base/network_state.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/room.h"

#include <boost/json/object.hpp>

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QProperty>
#include <QPropertyNotifier>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {
class MessengerRepository;
}

namespace zanth::messenger {

// One room of the server's public directory as answered; only its id is read here.
struct PublicRoomEntry {
    QString roomId;
    boost::json::object json;
    bool operator==(const PublicRoomEntry& other) const {
        return roomId == other.roomId && json == other.json;
    }
};

// The messenger page's search: the known rooms matched by title (live, from the root store's
// list), the server's public directory and its message search. A reply to an earlier term, or to
// a search of a disposed store, is dropped whole: it writes neither results nor loading flags.
class MessengerGlobalSearchState : public QObject {
    Q_OBJECT
public:
    static constexpr int kCollapsedCount = 10;
    static constexpr std::int64_t kMessagesLimit = 100;

    struct Collaborators {
        std::function<MessengerRepository*()> repository;
        // The root store's rooms (joined and invited, the assistant's left out).
        QBindable<QList<RoomPtr>> rooms;
        // Moves once per applied sync reply: titles change without a new list.
        QBindable<quint64> roomsRevision;
        // Found public rooms go on to the public channels' store.
        std::function<void(const QList<PublicRoomEntry>&)> handlePublicRooms;
    };

    explicit MessengerGlobalSearchState(Collaborators collaborators, QObject* parent = nullptr);

    std::optional<QString> searchTerm() const { return m_searchTerm; }
    NetworkState& messagesNetworkState() { return *m_messagesNetworkState; }
    NetworkState& publicRoomsNetworkState() { return *m_publicRoomsNetworkState; }
    bool isRoomsCollapsed() const { return m_isRoomsCollapsed; }
    bool isPublicsCollapsed() const { return m_isPublicsCollapsed; }
    bool isMessagesCollapsed() const { return m_isMessagesCollapsed; }

    // Computed values (recomputed as one change when any input moves).
    bool searchTermIsNotEmpty() const { return m_searchTerm.value() && !m_searchTerm.value()->isEmpty(); }
    QList<RoomPtr> foundRooms() const { return m_foundRooms; }
    QBindable<QList<RoomPtr>> bindableFoundRooms() { return &m_foundRooms; }
    QList<RoomPtr> rooms() const { return m_rooms; }
    QBindable<QList<RoomPtr>> bindableRooms() { return &m_rooms; }
    bool canToggleRooms() const { return m_foundRooms.value().size() > kCollapsedCount; }
    QList<PublicRoomEntry> publics() const { return m_publics; }
    QBindable<QList<PublicRoomEntry>> bindablePublics() { return &m_publics; }
    bool canTogglePublics() const { return m_foundPublics.value().size() > kCollapsedCount; }
    int foundPublicsLength() const { return int(m_foundPublics.value().size()); }
    QList<Event> messages() const { return m_messages; }
    QBindable<QList<Event>> bindableMessages() { return &m_messages; }
    bool canToggleMessages() const { return m_foundMessages.value().size() > kCollapsedCount; }
    int foundMessagesLength() const { return int(m_foundMessages.value().size()); }
    bool messagesLoading() const { return m_messagesLoading; }
    QBindable<bool> bindableMessagesLoading() { return &m_messagesLoading; }
    bool publicsLoading() const { return m_publicsLoading; }
    QBindable<bool> bindablePublicsLoading() { return &m_publicsLoading; }
    bool isLoading() const { return m_messagesLoading.value() || m_publicsLoading.value(); }
    bool nothingFound() const { return m_nothingFound; }
    QBindable<bool> bindableNothingFound() { return &m_nothingFound; }

    // A new term (trimmed and lower-cased by the caller) starts both server searches at once; the
    // same term again starts nothing; an empty one forgets the term and keeps the results.
    QCoro::Task<void> searchByTerm(QString term);
    bool toggleCollapseRooms();
    bool toggleCollapsePublics();
    bool toggleCollapseMessages();
    QCoro::Task<void> dispose();

private:
    QCoro::Task<void> searchMessages();
    QCoro::Task<void> searchPublicRooms();
    void reset();
    void recompute();
    MessengerRepository* repository() const;

    Collaborators m_collaborators;
    NetworkState* m_messagesNetworkState;
    NetworkState* m_publicRoomsNetworkState;
    // Moves with every term and with dispose: a reply of another search finds it moved.
    quint64 m_searchSerial = 0;
    QPropertyNotifier m_roomsReaction;
    QPropertyNotifier m_revisionReaction;

    QProperty<std::optional<QString>> m_searchTerm;
    QProperty<QList<Event>> m_foundMessages;
    QProperty<QList<PublicRoomEntry>> m_foundPublics;
    QProperty<bool> m_isRoomsCollapsed{false};
    QProperty<bool> m_isPublicsCollapsed{false};
    QProperty<bool> m_isMessagesCollapsed{false};

    QProperty<QList<RoomPtr>> m_foundRooms;
    QProperty<QList<RoomPtr>> m_rooms;
    QProperty<QList<PublicRoomEntry>> m_publics;
    QProperty<QList<Event>> m_messages;
    QProperty<bool> m_messagesLoading;
    QProperty<bool> m_publicsLoading;
    QProperty<bool> m_nothingFound{true};

private:
    // The store's runs: an action that awaited past a dispose or the store's end stops there.
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
