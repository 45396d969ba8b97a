#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/base/search_actions.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/room.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QProperty>
#include <QStringList>

#include <functional>
#include <vector>

namespace zanth {
class MessengerRepository;
} // namespace zanth

namespace zanth::messenger {

// The rooms the user left: filled by the sync (left sections and left rooms of merged lists) and
// replaced by the server's list on a refresh. The archive page searches it locally by title.
class MessengerArchivedState : public NetworkState, public SearchActions {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<MessengerRepository*()> repository;
        // The ids of the joined and invited rooms; the server leaves the first of them out.
        std::function<QStringList()> knownRoomIds;
        // Where handed rooms are cached; empty: nowhere.
        std::function<void(const QList<RoomPtr>&)> cache;
        // The messenger's own model of a room (joined or invited until now), or none.
        std::function<RoomPtr(const QString&)> knownRoom;
    };

    explicit MessengerArchivedState(Collaborators collaborators = {}, QObject* parent = nullptr);
    ~MessengerArchivedState() override;

    // In the order they came, one per room id.
    QList<RoomPtr> rooms() const { return m_rooms; }
    QBindable<QList<RoomPtr>> bindableRooms() { return &m_rooms; }
    // The rooms whose title holds the searched term (all without one), newest last event first.
    QList<RoomPtr> displayedRooms() const { return m_displayedRooms; }
    QBindable<QList<RoomPtr>> bindableDisplayedRooms() { return &m_displayedRooms; }
    bool isSearchInProgress() const { return !m_searchTerm.value().isEmpty(); }
    QBindable<QString> bindableSearchTerm() { return &m_searchTerm; }
    RoomPtr getRoomById(const QString& roomId) const;

    QCoro::Task<void> initialize();
    void handleRooms(const QList<RoomPtr>& incoming);
    void handleRoom(const RoomPtr& room);
    QCoro::Task<void> search() override;
    // The server's list of left rooms in place of the current one.
    QCoro::Task<void> refresh();
    QCoro::Task<void> fetchList();
    QCoro::Task<void> dispose();

private:
    void clear();
    void keepKnownTitle(Room& room);
    void updateDisplayedRooms();
    void watchRooms();

    Collaborators m_collaborators;
    Lifetime m_lifetime;
    bool m_searchWired = false;
    QProperty<QList<RoomPtr>> m_rooms;
    // What each archived room was last known by, kept through a refresh: the server's list names a
    // declined direct invitation no more than its state does.
    QHash<QString, QString> m_knownTitles;
    QProperty<QString> m_searchTerm;
    QProperty<QList<RoomPtr>> m_displayedRooms;
    QPropertyNotifier m_roomsReaction;
    QPropertyNotifier m_termReaction;
    // A title or a last event that changes re-sorts and re-filters the shown list.
    std::vector<QPropertyNotifier> m_roomReactions;
};

} // namespace zanth::messenger
