#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/room_backend.h"
#include "zanth_messenger/models/sync_events.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <boost/json/object.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zanth {
class SecureStore;
}

namespace zanth::messenger {

class BoxMessengerDatabase;

// What a restore gives: the since token, the global account data and the rooms, sorted.
struct MessengerStorageResponse {
    QString prevBatch;
    AccountDataMap accountData;
    QList<RoomPtr> rooms;

    QList<RoomPtr> joined() const;
    QList<RoomPtr> invited() const;
    QList<RoomPtr> archived() const;
};

// Where a room's timeline has a hole the sync could not close: the history token to page back
// from, and whether the last paging failed.
struct TimelineGap {
    QString token;
    bool failed = false;
    bool operator==(const TimelineGap&) const = default;
};

// Everything one applied sync reply writes; the cache applies it as one transaction, so a token
// is never stored without the data it covers.
struct CachedSyncReply {
    // Empty for a part of a reply written ahead of the rest: the stored token stays.
    QString nextBatch;
    // The whole global account-data map, when the reply carried account data.
    std::optional<AccountDataMap> accountData;
    QList<MessengerSyncEvents> batches;
    // The rooms the reply changed or added, when it had a room section.
    std::optional<QList<RoomPtr>> rooms;
    // The same rooms' records when the caller read them already (in slices of its own), by room id,
    // as the text the cache keeps (roomRecordText): a big reply's records wait for the worker, and
    // as text they wait in a third of the memory their documents take.
    std::optional<std::vector<std::pair<QString, QByteArray>>> roomRecords;
};

// The messenger's local cache as the stores see it. Writes are queued to the cache's one worker
// thread in call order and never awaited by the sync. The restore reads there what the room list
// needs of each room (its state, account data, members and newest events), builds the room
// models there too and hands them to the UI thread in one batch; a room's older events are read
// when its timeline asks (Room::loadOlderCached). Without caching, or without a database (no
// usable secure store, a file that cannot be opened), every write does nothing.
class MessengerStorage : public QObject {
    Q_OBJECT
public:
    // A room's record as the cache keeps it.
    static QByteArray roomRecordText(const Room& room);

    // The remote configuration's cache switch.
    using CachingSwitch = std::function<bool()>;

    static const QString kKeyName;
    static const QString kFileName;
    // How many of a room's newest cached events the restore reads.
    static constexpr int kNewestEvents = 40;

    // folder: where the database file lives (the application-support folder in the program).
    MessengerStorage(std::shared_ptr<SecureStore> secureStore, QString folder, CachingSwitch caching,
                     QObject* parent = nullptr);
    ~MessengerStorage() override;

    bool isCachingAvailable() const;
    bool isOpen() const { return m_database != nullptr; }
    QString databasePath() const;

    QCoro::Task<LoadResult<MessengerStorageResponse>> restoreFromCache();
    // The room's `count` cached events older than `before`, newest first.
    QCoro::Task<LoadResult<CachedHistoryPage>> readOlderEvents(QString roomId, CachedEventsCursor before,
                                                               int count);

    void storeSyncReply(CachedSyncReply reply);
    void storeRooms(const QList<RoomPtr>& rooms);
    void storeLastSyncId(const QString& token);
    void storeGlobalAccountData(const AccountDataMap& accountData);
    void storeSyncEvents(const MessengerSyncEvents& batch);
    void removeEventId(const QString& roomId, const QString& eventId);
    // The room's hole, or none once it is closed: a restart does not take a hole for history.
    void storeGap(const QString& roomId, const std::optional<TimelineGap>& gap);
    // The holes kept, by room id; none without a database.
    QCoro::Task<QHash<QString, TimelineGap>> restoreGaps();
    // A send the server has not confirmed, as its record, or none once it has or was cancelled.
    void storePendingSend(const QString& roomId, const QString& transactionId, std::int64_t startedAtMs,
                          const std::optional<boost::json::object>& record);
    // The records of the sends kept; a record that does not open or read is left out with a
    // warning and takes nothing else with it.
    QCoro::Task<std::vector<boost::json::object>> restorePendingSends();

    // Empties every box of an open database.
    QCoro::Task<void> clearCache();
    // Empties and closes it; the next restore opens it again.
    QCoro::Task<void> dispose();
    // The logout's end of what the cache keeps of the user: the writes queued so far land, the
    // tables are emptied, the file is closed and removed with its journal files (removed at once
    // when no database is open). A restore under way yields nothing and a database being made
    // meanwhile goes the same way; the next restore makes a new file.
    QCoro::Task<void> removeCache();
    // Ends when every write queued so far is applied.
    QCoro::Task<void> flush();

private:
    bool canWrite() const { return m_database && isCachingAvailable(); }

    std::shared_ptr<SecureStore> m_secureStore;
    QString m_folder;
    CachingSwitch m_caching;
    std::shared_ptr<BoxMessengerDatabase> m_database;
    // Moves on at each removeCache: a restore begun before it hands nothing over.
    quint64 m_generation = 0;
    // While a restore makes the database: removeCache leaves the file to that restore.
    bool m_building = false;
};

} // namespace zanth::messenger
