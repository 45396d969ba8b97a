#pragma once

#include "zanth_common/utils/async/lifetime.h"

#include "zanth_common/models/load_result.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/completer.h"
#include "zanth_common/utils/timers.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/models/user.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/services/sync_reply.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QProperty>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class MessengerRepository;
class WindowStatusState;
} // namespace zanth

namespace zanth::messenger {

using PresenceMap = QMap<QString, std::shared_ptr<MessengerPresence>>;

// The sync engine: a short poll of the homeserver on the window's request delay, the rooms it
// keeps current, the global account data, the presences and the stream of per-room batches. The
// reply is checked on a worker; its room sections are read from its text and applied on the UI
// thread in slices of at most kSliceBudget, with the event loop turning between them, each slice's
// rooms and events cached as it ends, and the lists change once, at its end. A reply that broke
// off after whole room sections applies those and keeps the token, so the rest is asked again.
// A start from the cache hands its rooms to the lists in slices too, in the room order, each
// appended after the last; the restore reads as loading until the last is in.
class MessengerSyncState : public QObject {
    Q_OBJECT
public:
    struct Collaborators {
        // The registered repository; null while there is none.
        std::function<MessengerRepository*()> repository;
        // Null: nothing is cached or restored.
        MessengerStorage* storage = nullptr;
        // The remote configuration's cache switch; empty: on.
        std::function<bool()> isCachingAvailable;
        // The window's status store; empty or null: a fixed 1 s period.
        std::function<WindowStatusState*()> windowStatus;
        // Where left rooms go (the archive).
        std::function<void(const QList<RoomPtr>&)> archiveRooms;
        // Told once the cache was read at the start, whatever it held.
        std::function<void()> restored;
        // Told of each room a reply brings, in the slice that reads it: what lists the rooms makes
        // its entry for the room there, not for thousands of rooms at once when the lists change.
        std::function<void(const RoomPtr&)> roomRead;
    };

    // The full-sync filter, in its key order.
    static const QString kFullSyncFilter;
    // The longest pause between two attempts after failures in a row.
    static constexpr std::chrono::seconds kMaxBackoff{60};
    // The longest stretch of UI time a reply's rooms take before the event loop turns.
    static constexpr std::chrono::milliseconds kSliceBudget{8};
    // How many history pages one reply may ask per room to close a gap; the rest waits for the
    // room's timeline to open.
    static constexpr int kGapPagesPerReply = 3;

    // Where a room's timeline has a hole: the token to page back from, and whether the last try
    // failed (then it is tried again with a later reply).
    using Gap = TimelineGap;

    explicit MessengerSyncState(Collaborators collaborators, QObject* parent = nullptr);
    ~MessengerSyncState() override;

    bool isSyncing() const { return m_isSyncing; }
    QBindable<bool> bindableIsSyncing() { return &m_isSyncing; }
    bool isSyncPaused() const { return m_isSyncPaused; }
    QBindable<bool> bindableIsSyncPaused() { return &m_isSyncPaused; }
    bool coldSyncing() const { return m_coldSyncing; }
    QBindable<bool> bindableColdSyncing() { return &m_coldSyncing; }
    // The last sync request got no reply: the server is out of reach until one does.
    bool isOutOfReach() const { return m_isOutOfReach; }
    QBindable<bool> bindableIsOutOfReach() { return &m_isOutOfReach; }
    bool isInitializing() const { return m_isInitializing; }
    QBindable<bool> bindableIsInitializing() { return &m_isInitializing; }
    bool isLoading() const { return m_isLoading; }
    QBindable<bool> bindableIsLoading() { return &m_isLoading; }
    NetworkState& restoringNetworkState() { return *m_restoringNetworkState; }

    const std::optional<QString>& lastSyncId() const { return m_lastSyncId; }

    // Every room the store knows, one per id, in the room order.
    QList<RoomPtr> rooms() const { return m_rooms; }
    QBindable<QList<RoomPtr>> bindableRooms() { return &m_rooms; }
    // The joined and invited ones, in list order.
    QList<RoomPtr> availableRooms() const { return m_availableRooms; }
    QBindable<QList<RoomPtr>> bindableAvailableRooms() { return &m_availableRooms; }
    AccountDataMap accountData() const { return m_accountData; }
    QBindable<AccountDataMap> bindableAccountData() { return &m_accountData; }
    PresenceMap presences() const { return m_presences; }
    QBindable<PresenceMap> bindablePresences() { return &m_presences; }
    QSet<QString> onlineUserIds() const { return m_onlineUserIds; }
    QBindable<QSet<QString>> bindableOnlineUserIds() { return &m_onlineUserIds; }
    // Moves on every change of the rooms or of a room the store touched: one change per applied
    // reply, for observers that derive lists and counters from the rooms.
    quint64 roomsRevision() const { return m_roomsRevision; }
    QBindable<quint64> bindableRoomsRevision() { return &m_roomsRevision; }
    // The "m.direct" content: user id to room ids.
    boost::json::object directChats() const;

    // Prepares the store and starts the poll; ends once the cold sync, when one was needed, is in.
    QCoro::Task<void> initialize(bool isRefreshing = false);
    QCoro::Task<void> startSyncObserver();
    QCoro::Task<void> coldSync();
    // One step, at once, whatever the poll is doing.
    QCoro::Task<void> doSync(bool forceFull = false);
    // Applies or drops one result; true when it was applied. A reply that comes while another one
    // is being applied was asked with the same token: it is dropped.
    QCoro::Task<bool> handleSyncResponse(SyncLoadResult result);
    void pause();
    void resume();
    void reset();
    QCoro::Task<void> dispose();
    // Ends when no cold sync runs.
    QCoro::Task<void> waitForColdSync();

    // Rooms.
    RoomPtr getRoomById(const QString& roomId) const;
    void handleRoomList(const QList<RoomPtr>& rooms);
    // One room's current section from the server, processed like a sync section.
    QCoro::Task<void> fetchRoom(QString roomId);
    // Drops the room from the list at once (a deleted room); nothing is published.
    void removeRoom(const QString& roomId);
    // The events the replies point to, looked up in the room's events first, then fetched; the
    // ones found go to the room's replied events together. Failed fetches are left out.
    QCoro::Task<void> handleRepliedEvents(QList<Event> replies, QString roomId);
    // One user's presence into presences; a failure changes nothing.
    QCoro::Task<void> fetchUserPresences(QString userId);

    // The rooms the last applied reply changed or added: what a list of rooms shows as updated.
    QSet<QString> lastChangedRoomIds() const { return m_lastChangedRoomIds; }
    // The rooms whose timeline has a hole the sync could not close yet.
    QHash<QString, Gap> gaps() const { return m_gaps; }
    // Pages the room's hole closed (its timeline opened), at most kGapPagesPerReply pages at a time.
    QCoro::Task<void> fillGap(QString roomId);

    // The period the poll runs at now (the request delay, stretched while failures go on).
    std::chrono::milliseconds pollPeriod() const;
    bool hasPollTimer() const { return m_syncTimer && m_syncTimer->isActive(); }

Q_SIGNALS:
    // One batch per processed room section, always in a later turn of the event loop than the
    // one that applied it, in the order of application.
    void syncEvents(const zanth::messenger::MessengerSyncEvents& batch);

private:
    void onTick();
    void installPoll();
    void restartTimer();
    void noteFailure(const QString& error, std::optional<std::chrono::milliseconds> retryAfter = {});
    void noteSuccess();
    QCoro::Task<void> restoreFromStorage();
    QCoro::Task<bool> syncRooms(SyncReply reply);
    // Puts the events the server left out of a limited section back in front of its timeline.
    QCoro::Task<void> fillSectionGap(QString roomId, boost::json::object* section);
    // Pages back from token until an event the room holds, kGapPagesPerReply pages at most; the
    // events found that are not in seen go to found, newest first.
    // What is left of the hole comes back; none once it is closed.
    QCoro::Task<std::optional<Gap>> pageBack(QString roomId, QString token, QSet<QString> known,
                                             QSet<QString> seen, std::shared_ptr<boost::json::array> found);
    // The hole of a room the sync knows, paged on a later reply or when its timeline opens.
    QCoro::Task<void> closeGap(QString roomId);
    void setGap(const QString& roomId, std::optional<Gap> gap);
    // A hole whose paging failed is tried again with each applied reply.
    void retryFailedGaps();
    void noteBadSection(const QString& roomId, const QString& reason);
    // Rooms whose timeline is not open let go of the events beyond their newest page, which the
    // cache holds; without a cache they keep all.
    void trimToCache(const QList<RoomPtr>& rooms);
    // The touched rooms moved to their place in the order, the new ones put in theirs.
    void placeRooms(QList<RoomPtr>& rooms, const QList<RoomPtr>& touched, const QList<RoomPtr>& added);
    // The rooms a reply brings that the sync did not know, in the order they came, found by id.
    struct AddedRooms {
        QList<RoomPtr> list;
        QHash<QString, qsizetype> indexOfId;
        // New rooms that a huge section's parts began: the rest of them comes with its last part.
        QSet<QString> begun;
        // The archive's copies of left rooms that parts began, by id.
        QHash<QString, RoomPtr> leaving;
    };
    std::optional<MessengerSyncEvents> parseRoom(const QString& roomId, const boost::json::object& section,
                                                 SyncSectionKind kind, AddedRooms& added);
    // A part of a huge section (its state events only) applied to its room, which the first part of
    // a new room makes; the part's batch, or none when no listed or new room takes it.
    std::optional<MessengerSyncEvents> applySectionPart(const QString& roomId, const boost::json::object& part,
                                                        SyncSectionKind kind, AddedRooms& added);
    // A new room whose section failed after its parts began it goes again.
    static void dropBegun(AddedRooms& added, const QString& roomId);
    void mergeRooms(QList<RoomPtr>& rooms, const QList<RoomPtr>& incoming);
    // The restored rooms, in the room order, go to the lists a slice at a time, each slice's turn
    // within kSliceBudget as far as the lists allow; false when the store was reset meanwhile.
    QCoro::Task<bool> handOverRestoredRooms(QList<RoomPtr> rooms);
    // The rooms go after those listed, which keep their places.
    void appendRooms(const QList<RoomPtr>& rooms, qsizetype first, qsizetype count);
    // sameRooms: the rooms of the list are those of the index, only their order changed.
    void commitRooms(QList<RoomPtr> rooms, bool sameRooms = false);
    void handleAccountData(const boost::json::array& events);
    void handlePresences(const boost::json::array& events);
    void publish(QList<MessengerSyncEvents> batches);
    void startRepliedEvents(const QList<MessengerSyncEvents>& batches);
    void storePresence(const QString& userId, std::shared_ptr<MessengerPresence> presence);
    bool isCachingAvailable() const;
    MessengerRepository* repository() const;

    Collaborators m_collaborators;
    std::optional<QString> m_lastSyncId;
    // Moves at every reset: a reply to a request of an earlier run is dropped.
    quint64 m_epoch = 0;
    TimerPtr m_syncTimer;
    std::optional<QPropertyNotifier> m_requestDelayReaction;
    QPointer<WindowStatusState> m_windowStatus;
    std::chrono::milliseconds m_requestDelay{1000};
    int m_failures = 0;
    // The server's own wait after a refusal for too many requests, until the next success.
    std::optional<std::chrono::milliseconds> m_retryAfter;
    // The epoch of the reply being applied, while one is.
    std::optional<quint64> m_applyingEpoch;
    // Bad room sections already logged and reported, by room id.
    QSet<QString> m_reportedBadSections;
    QHash<QString, Gap> m_gaps;
    QSet<QString> m_gapsPaging;
    QSet<QString> m_lastChangedRoomIds;
    std::shared_ptr<Completer> m_coldSyncCompleter;
    QHash<QString, RoomPtr> m_roomIndex;

    QProperty<bool> m_isSyncing{false};
    QProperty<bool> m_isSyncPaused{false};
    QProperty<bool> m_coldSyncing{false};
    QProperty<bool> m_isOutOfReach{false};
    QProperty<bool> m_isInitializing{false};
    QProperty<bool> m_isLoading{false};
    NetworkState* m_restoringNetworkState;
    QProperty<QList<RoomPtr>> m_rooms;
    QProperty<QList<RoomPtr>> m_availableRooms;
    QProperty<AccountDataMap> m_accountData;
    QProperty<PresenceMap> m_presences;
    QProperty<QSet<QString>> m_onlineUserIds;
    QProperty<quint64> m_roomsRevision{0};

private:
    // The store's runs: an action that awaited past a dispose or the store's end stops there.
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
