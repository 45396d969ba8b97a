#include "messenger_storage.h"

#include "box_messenger_database.h"
#include "secure_box_messenger_database.h"

#include "zanth_common/stores/cache_size_state.h"
#include "zanth_common/utils/json.h"
#include "zanth_messenger/models/timeline.h"

#include <boost/json/serialize.hpp>

#include <QCoreApplication>
#include <QCoroFuture>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QDir>
#include <QThread>
#include <QLoggingCategory>

#include <chrono>
#include <coroutine>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcMessengerStorage, "lumo.messenger.storage")

namespace zanth::messenger {

const QString MessengerStorage::kKeyName = QStringLiteral("cfbxdrecw_vvkbqwqt_vpygjszdbh_jdn");
// The name the memory page keeps when it clears the cache.
const QString MessengerStorage::kFileName = QString::fromLatin1(CacheMemoryState::kMessengerDatabaseName);

namespace {

using DB = BoxMessengerDatabase;

QList<RoomPtr> withMembership(const QList<RoomPtr>& rooms, Membership membership) {
    QList<RoomPtr> out;
    for (const RoomPtr& room : rooms) {
        if (room->membership() == membership)
            out.append(room);
    }
    return out;
}

// The longest the restore works on the UI thread before the event loop turns.
constexpr std::chrono::milliseconds kRestoreSlice{8};

// Resumes the awaiting coroutine in a later turn of the event loop, input and painting first.
struct LaterTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

QByteArray text(const boost::json::value& json) {
    return QByteArray::fromStdString(boost::json::serialize(json));
}

// The event as the cache keeps it: with its send status and its place in the server's stream,
// which the record would not tell otherwise.
QByteArray eventText(const Event& event) {
    boost::json::object json = event.toJson();
    json["status"] = eventStatusValue(event.status());
    if (event.streamOrder() != 0)
        json["stream_order"] = event.streamOrder();
    return text(json);
}

Event cachedEvent(const boost::json::object& json, const QString& roomId) {
    Event event = Event::fromJson(json, roomId);
    if (const auto* order = json.if_contains("stream_order"); order && order->is_int64())
        event.setStreamOrder(order->get_int64());
    return event;
}

QString tupleKey(const QString& roomId, const QString& part) {
    return roomId + QLatin1Char('|') + part;
}

void batchWrites(const MessengerSyncEvents& batch, std::vector<BoxWrite>& writes) {
    const QString& roomId = batch.roomId;
    for (const Event& event : batch.stateEvents)
        writes.push_back({DB::kStateEventsBox, tupleKey(roomId, event.eventId()), roomId, eventText(event)});
    for (const AccountDataEvent& event : batch.accountData) {
        boost::json::object json = event.toJson();
        json["room_id"] = json::fromQString(roomId);
        writes.push_back({DB::kAccountEventsBox, tupleKey(roomId, event.type), roomId, text(json)});
    }
    for (const QList<Event>* list : {&batch.messages, &batch.repliedEvents}) {
        for (const Event& event : *list)
            writes.push_back({DB::kEventsBox, tupleKey(roomId, event.eventId()), roomId, eventText(event),
                              event.originServerTsMs()});
    }
    // A message taken back never comes back from the cache, nor one that arrived redacted.
    for (const Event& redaction : batch.redactions)
        writes.push_back(
            {DB::kEventsBox, tupleKey(roomId, redaction.redacts().value_or(redaction.eventId())), roomId, std::nullopt});
    if (batch.pinnedEventIds) {
        boost::json::array ids;
        for (const QString& id : *batch.pinnedEventIds)
            ids.emplace_back(json::fromQString(id));
        writes.push_back({DB::kPinnedIdsBox, roomId, roomId, text(ids)});
    }
}

void roomWrites(const QList<RoomPtr>& rooms, std::vector<BoxWrite>& writes) {
    for (const RoomPtr& room : rooms)
        writes.push_back({DB::kRoomsBox, room->id(), room->id(), MessengerStorage::roomRecordText(*room)});
}

// On the database's worker, after what was queued before: nothing of the file stays on disk, and
// nothing holds it open when it goes.
bool closeAndRemove(BoxMessengerDatabase& db) {
    try {
        db.clear();
    } catch (const std::exception& e) {
        qCWarning(lcMessengerStorage) << "the cache could not be emptied before its removal:" << e.what();
    }
    db.close();
    BoxMessengerDatabase::removeFiles(db.path());
    return true;
}

QString whatOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The models of the cached rooms, built on the cache's worker; a record that does not read fails
// them all.
QList<RoomPtr> roomsOf(const CachedContents& contents) {
    QList<RoomPtr> rooms;
    rooms.reserve(qsizetype(contents.rooms.size()));
    for (const CachedRoomRecord& record : contents.rooms) {
        RoomPtr room = Room::fromJson(record.room);
        QList<Event> events;
        events.reserve(qsizetype(record.events.size()));
        for (const auto& event : record.events)
            events.append(cachedEvent(event, record.roomId));
        QList<Event> stateEvents;
        for (const auto& event : record.stateEvents)
            stateEvents.append(Event::fromJson(event, record.roomId));
        QList<AccountDataEvent> accountData;
        for (const auto& event : record.accountEvents) {
            if (auto read = AccountDataEvent::fromJson(event))
                accountData.append(std::move(*read));
        }
        room->composeSyncEvents(MessengerSyncEvents::fromCached(
            std::move(accountData), events, record.pinnedIds, record.roomId, std::move(stateEvents)));
        room->setCachedOlder(record.olderEvents);
        if (!record.participants.empty()) {
            QList<User> members;
            for (const auto& member : record.participants)
                members.append(Event::fromJson(member, record.roomId).asUser());
            room->handleParticipants(members);
        }
        rooms.append(std::move(room));
    }
    return rooms;
}

// What the worker hands over: the restore's rooms, built and already living on the UI thread.
struct RestoredCache {
    std::optional<QString> prevBatch;
    AccountDataMap accountData;
    QList<RoomPtr> rooms;
};

std::shared_ptr<RestoredCache> restoreOnWorker(BoxMessengerDatabase& db, QThread* uiThread) {
    auto restored = std::make_shared<RestoredCache>();
    {
        // The records go out of scope here on the worker, not on the UI thread.
        CachedContents contents = db.readAll(MessengerStorage::kNewestEvents);
        restored->prevBatch = contents.prevBatch;
        if (!contents.prevBatch)
            return restored;
        for (const auto& [type, event] : contents.accountData) {
            if (auto parsed = AccountDataEvent::fromJson(event))
                restored->accountData.insert(type, std::move(*parsed));
        }
        restored->rooms = roomsOf(contents);
        for (const RoomPtr& room : restored->rooms)
            room->moveToThread(uiThread);
    }
    // Freeing the records leaves this thread's heap with millions of small free chunks, which the
    // allocator merges at the next large allocation or free there. Without a large allocation now
    // that merge falls to the UI thread the first time it frees a block made here (the room list
    // once sorted) and holds the window for a tenth of a second at ten thousand rooms.
    void* volatile large = std::malloc(std::size_t(1) << 20);
    std::free(large);
    return restored;
}

} // namespace

QByteArray MessengerStorage::roomRecordText(const Room& room) {
    return text(room.toJson());
}

QList<RoomPtr> MessengerStorageResponse::joined() const {
    return withMembership(rooms, Membership::join);
}

QList<RoomPtr> MessengerStorageResponse::invited() const {
    return withMembership(rooms, Membership::invite);
}

QList<RoomPtr> MessengerStorageResponse::archived() const {
    return withMembership(rooms, Membership::leave);
}

MessengerStorage::MessengerStorage(std::shared_ptr<SecureStore> secureStore, QString folder,
                                   CachingSwitch caching, QObject* parent)
    : QObject(parent), m_secureStore(std::move(secureStore)), m_folder(std::move(folder)),
      m_caching(std::move(caching)) {}

// The writes queued so far land before the storage goes: at the program's end a coroutine left
// suspended (a flush, a read) may keep the database itself alive past this, and the process would
// end with its worker halfway through a big reply, the token never written.
MessengerStorage::~MessengerStorage() {
    if (m_database)
        m_database->finishQueued();
}

bool MessengerStorage::isCachingAvailable() const {
    return !m_caching || m_caching();
}

QString MessengerStorage::databasePath() const {
    return QDir(m_folder).filePath(kFileName);
}

QCoro::Task<LoadResult<MessengerStorageResponse>> MessengerStorage::restoreFromCache() {
    using Result = LoadResult<MessengerStorageResponse>;
    const QPointer<MessengerStorage> self(this);
    if (!isCachingAvailable())
        co_return Result::failure(QStringLiteral("Кэширование отключено"));
    const QString unreadable = QStringLiteral("Не удалось прочесть из базы данных");
    const quint64 generation = m_generation;
    if (!m_database) {
        if (!BoxMessengerDatabase::makePrivateFolder(m_folder))
            qCWarning(lcMessengerStorage).noquote() << "the cache folder cannot be made private:" << m_folder;
        m_building = true;
        auto building = SecureBoxMessengerDatabase::databaseBuilder(m_secureStore, databasePath());
        SecureBoxMessengerDatabase::Built built = co_await std::move(building);
        if (!self)
            co_return Result::failure(QStringLiteral("Не удалось создать базу данных"));
        m_building = false;
        if (auto* failure = std::get_if<SecureBoxMessengerDatabase::Failure>(&built)) {
            qCWarning(lcMessengerStorage).noquote() << "no messenger cache this run:" << failure->reason;
            if (generation != m_generation)
                BoxMessengerDatabase::removeFiles(databasePath());
            co_return Result::failure(QStringLiteral("Не удалось создать базу данных"));
        }
        auto made = std::get<std::shared_ptr<BoxMessengerDatabase>>(built);
        // The user signed out while the file opened: it holds the last user's data, it goes.
        if (generation != m_generation) {
            auto removing = made->call(closeAndRemove);
            const WorkResult<bool> removed = co_await std::move(removing);
            if (removed.error)
                qCWarning(lcMessengerStorage).noquote() << "removing the messenger cache failed:" << whatOf(removed.error);
            co_return Result::failure(unreadable);
        }
        m_database = std::move(made);
    }
    const std::shared_ptr<BoxMessengerDatabase> database = m_database;
    // The awaited future keeps its result until its watcher is deleted in a later turn and hands
    // out a copy: the rooms come behind a pointer.
    QThread* const uiThread = QThread::currentThread();
    auto reading = database->call(
        [uiThread](BoxMessengerDatabase& db) { return restoreOnWorker(db, uiThread); });
    WorkResult<std::shared_ptr<RestoredCache>> read = co_await std::move(reading);
    // Rooms read before a logout are the last user's: none of them reaches the next one.
    if (!self || generation != m_generation)
        co_return Result::failure(unreadable);
    if (!read.error && !(*read.value)->prevBatch)
        co_return Result::failure(unreadable);
    if (read.error) {
        const QString failure = whatOf(read.error);
        // One record that does not read spoils the cache: all of it goes, the cold sync rebuilds
        // it. A file that is damaged may not even be emptied: it is made anew, the key kept.
        qCWarning(lcMessengerStorage).noquote() << "the messenger cache is discarded:" << failure;
        auto clearing = database->call([](BoxMessengerDatabase& db) {
            try {
                db.clear();
            } catch (const CacheFileError&) {
                db.close();
                BoxMessengerDatabase::removeFiles(db.path());
                db.open();
            }
            return true;
        });
        WorkResult<bool> cleared = co_await std::move(clearing);
        if (self && cleared.error && m_database == database) {
            m_database.reset();
            BoxMessengerDatabase::removeFiles(databasePath());
        }
        co_return Result::failure(unreadable + QLatin1Char(' ') + failure);
    }
    RestoredCache& restored = **read.value;
    MessengerStorageResponse response;
    response.prevBatch = *restored.prevBatch;
    response.accountData = std::move(restored.accountData);
    QList<RoomPtr> rooms = std::move(restored.rooms);
    read.value.reset();
    // What the room order and the room list read of a room is bound on its first read, which for
    // thousands of rooms would hold the window: it is worked out in slices, the event loop turning
    // between them, and the sort and the lists then find it at hand.
    QElapsedTimer slice;
    slice.start();
    for (const RoomPtr& room : rooms) {
        if (slice.elapsed() >= kRestoreSlice.count()) {
            LaterTurn turn;
            co_await turn;
            if (!self || generation != m_generation)
                co_return Result::failure(unreadable);
            slice.restart();
        }
        room->isPinned();
        room->lasEventTimeCreated();
        room->markedUnread();
        room->isChannel();
        room->canSendMessages();
    }
    sortRooms(rooms);
    // The rooms go to the lists in a turn of their own.
    LaterTurn turn;
    co_await turn;
    if (!self || generation != m_generation)
        co_return Result::failure(unreadable);
    response.rooms = std::move(rooms);
    co_return Result::success(std::move(response));
}

QCoro::Task<LoadResult<CachedHistoryPage>> MessengerStorage::readOlderEvents(QString roomId,
                                                                             CachedEventsCursor before,
                                                                             int count) {
    using Result = LoadResult<CachedHistoryPage>;
    const std::shared_ptr<BoxMessengerDatabase> database = m_database;
    if (!database || !isCachingAvailable())
        co_return Result::success(CachedHistoryPage{});
    auto reading = database->call([roomId, before, count](BoxMessengerDatabase& db) {
        CachedEventsPage read = db.readOlderEvents(roomId, before, count);
        CachedHistoryPage page;
        page.events.reserve(qsizetype(read.events.size()));
        for (const auto& event : read.events)
            page.events.append(cachedEvent(event, roomId));
        page.older = std::move(read.older);
        return page;
    });
    WorkResult<CachedHistoryPage> read = co_await std::move(reading);
    if (read.error) {
        const QString failure = whatOf(read.error);
        qCWarning(lcMessengerStorage).noquote() << "older cached events do not read:" << failure;
        co_return Result::failure(QStringLiteral("Не удалось прочесть из базы данных") + QLatin1Char(' ') +
                                  failure);
    }
    co_return Result::success(std::move(*read.value));
}

void MessengerStorage::storeSyncReply(CachedSyncReply reply) {
    if (!canWrite())
        return;
    // The rooms are read here, where they live; their records and the events' (values that never
    // change) are written out on the worker, so a big reply costs the UI thread little.
    std::vector<std::pair<QString, QByteArray>> rooms;
    if (reply.roomRecords) {
        rooms = std::move(*reply.roomRecords);
    } else if (reply.rooms) {
        rooms.reserve(std::size_t(reply.rooms->size()));
        for (const RoomPtr& room : *reply.rooms)
            rooms.emplace_back(room->id(), roomRecordText(*room));
    }
    QList<MessengerSyncEvents> batches = std::move(reply.batches);
    // Receipts are observed on the UI thread: none of them goes to the worker.
    for (MessengerSyncEvents& batch : batches)
        batch.ephemerals.reset();
    m_database->post(
        [nextBatch = std::move(reply.nextBatch), accountData = std::move(reply.accountData),
         batches = std::move(batches), rooms = std::move(rooms)](BoxMessengerDatabase& db) {
            std::vector<BoxWrite> writes;
            // A part of a reply comes without its token: the token is written with the last part.
            if (!nextBatch.isEmpty())
                writes.push_back({DB::kClientBox, QStringLiteral("prev_batch"), QString(), nextBatch.toUtf8()});
            if (accountData) {
                for (auto it = accountData->cbegin(); it != accountData->cend(); ++it) {
                    AccountDataEvent global = it.value();
                    global.roomId.reset();
                    writes.push_back({DB::kAccountDataBox, it.key(), QString(), text(global.toJson())});
                }
            }
            for (const MessengerSyncEvents& batch : batches)
                batchWrites(batch, writes);
            for (const auto& [id, room] : rooms)
                writes.push_back({DB::kRoomsBox, id, id, room});
            db.apply(writes);
        },
        "storeSyncReply");
}

void MessengerStorage::storeRooms(const QList<RoomPtr>& rooms) {
    if (!canWrite() || rooms.isEmpty())
        return;
    std::vector<BoxWrite> writes;
    roomWrites(rooms, writes);
    m_database->post([writes = std::move(writes)](BoxMessengerDatabase& db) { db.apply(writes); },
                     "storeRooms");
}

void MessengerStorage::storeLastSyncId(const QString& token) {
    if (!canWrite())
        return;
    std::vector<BoxWrite> writes{{DB::kClientBox, QStringLiteral("prev_batch"), QString(), token.toUtf8()}};
    m_database->post([writes = std::move(writes)](BoxMessengerDatabase& db) { db.apply(writes); },
                     "storeLastSyncId");
}

void MessengerStorage::storeGlobalAccountData(const AccountDataMap& accountData) {
    if (!canWrite())
        return;
    std::vector<BoxWrite> writes;
    for (auto it = accountData.cbegin(); it != accountData.cend(); ++it)
        writes.push_back({DB::kAccountDataBox, it.key(), QString(), text(it.value().toJson())});
    m_database->post([writes = std::move(writes)](BoxMessengerDatabase& db) { db.apply(writes); },
                     "storeGlobalAccountData");
}

void MessengerStorage::storeSyncEvents(const MessengerSyncEvents& batch) {
    if (!canWrite())
        return;
    std::vector<BoxWrite> writes;
    batchWrites(batch, writes);
    m_database->post([writes = std::move(writes)](BoxMessengerDatabase& db) { db.apply(writes); },
                     "storeSyncEvents");
}

void MessengerStorage::removeEventId(const QString& roomId, const QString& eventId) {
    if (!canWrite())
        return;
    std::vector<BoxWrite> writes{{DB::kEventsBox, tupleKey(roomId, eventId), roomId, std::nullopt}};
    m_database->post([writes = std::move(writes)](BoxMessengerDatabase& db) { db.apply(writes); },
                     "removeEventId");
}

void MessengerStorage::storeGap(const QString& roomId, const std::optional<TimelineGap>& gap) {
    if (!canWrite())
        return;
    std::optional<QByteArray> value;
    if (gap)
        value = text(boost::json::object{{"room", json::fromQString(roomId)},
                                         {"token", json::fromQString(gap->token)},
                                         {"failed", gap->failed}});
    std::vector<BoxWrite> writes{{DB::kGapsBox, roomId, roomId, std::move(value)}};
    m_database->post([writes = std::move(writes)](BoxMessengerDatabase& db) { db.apply(writes); }, "storeGap");
}

QCoro::Task<QHash<QString, TimelineGap>> MessengerStorage::restoreGaps() {
    QHash<QString, TimelineGap> gaps;
    const std::shared_ptr<BoxMessengerDatabase> database = m_database;
    if (!database || !isCachingAvailable())
        co_return gaps;
    auto reading = database->call([](BoxMessengerDatabase& db) { return db.readBox(DB::kGapsBox); });
    WorkResult<std::vector<QByteArray>> read = co_await std::move(reading);
    if (read.error) {
        qCWarning(lcMessengerStorage).noquote() << "the timeline holes do not read:" << whatOf(read.error);
        co_return gaps;
    }
    for (const QByteArray& plain : *read.value) {
        const std::optional<boost::json::value> record = json::parse(plain);
        const boost::json::object* fields = record ? record->if_object() : nullptr;
        const boost::json::value* room = fields ? fields->if_contains("room") : nullptr;
        const boost::json::value* token = fields ? fields->if_contains("token") : nullptr;
        // A record that does not read names no place to page from: it is left out.
        if (!room || !room->is_string() || room->get_string().empty() || !token || !token->is_string() ||
            token->get_string().empty())
            continue;
        const QString roomId = json::toQString(room->get_string());
        const boost::json::value* failed = fields->if_contains("failed");
        gaps.insert(roomId, TimelineGap{json::toQString(token->get_string()),
                                        failed && failed->is_bool() && failed->get_bool()});
    }
    co_return gaps;
}

void MessengerStorage::storePendingSend(const QString& roomId, const QString& transactionId,
                                        std::int64_t startedAtMs, const std::optional<boost::json::object>& record) {
    if (!canWrite())
        return;
    std::optional<QByteArray> value;
    if (record)
        value = text(*record);
    std::vector<BoxWrite> writes{{DB::kPendingSendsBox, transactionId, roomId, std::move(value), startedAtMs}};
    m_database->post([writes = std::move(writes)](BoxMessengerDatabase& db) { db.apply(writes); },
                     "storePendingSend");
}

QCoro::Task<std::vector<boost::json::object>> MessengerStorage::restorePendingSends() {
    std::vector<boost::json::object> records;
    const std::shared_ptr<BoxMessengerDatabase> database = m_database;
    if (!database || !isCachingAvailable())
        co_return records;
    auto reading = database->call([](BoxMessengerDatabase& db) {
        int unreadable = 0;
        std::vector<QByteArray> values = db.readBoxOpening(DB::kPendingSendsBox, unreadable);
        return std::make_pair(std::move(values), unreadable);
    });
    WorkResult<std::pair<std::vector<QByteArray>, int>> read = co_await std::move(reading);
    if (read.error) {
        qCWarning(lcMessengerStorage).noquote() << "the kept sends do not read:" << whatOf(read.error);
        co_return records;
    }
    if (read.value->second > 0)
        qCWarning(lcMessengerStorage) << read.value->second << "kept sends do not open: left out";
    for (const QByteArray& plain : read.value->first) {
        const std::optional<boost::json::value> record = json::parse(plain);
        if (!record || !record->is_object()) {
            qCWarning(lcMessengerStorage) << "a kept send is no record: left out";
            continue;
        }
        records.push_back(record->as_object());
    }
    co_return records;
}

QCoro::Task<void> MessengerStorage::clearCache() {
    const std::shared_ptr<BoxMessengerDatabase> database = m_database;
    if (!database)
        co_return;
    auto clearing = database->call([](BoxMessengerDatabase& db) {
        db.clear();
        return true;
    });
    WorkResult<bool> cleared = co_await std::move(clearing);
    if (cleared.error)
        qCWarning(lcMessengerStorage).noquote()
            << "clearing the messenger cache failed:" << whatOf(cleared.error);
}

QCoro::Task<void> MessengerStorage::dispose() {
    const QPointer<MessengerStorage> self(this);
    auto clearing = clearCache();
    co_await std::move(clearing);
    if (self)
        m_database.reset();
}

QCoro::Task<void> MessengerStorage::removeCache() {
    ++m_generation;
    const std::shared_ptr<BoxMessengerDatabase> database = std::exchange(m_database, nullptr);
    if (!database) {
        // A restore opening the file removes it itself once it is open.
        if (!m_building)
            BoxMessengerDatabase::removeFiles(databasePath());
        co_return;
    }
    auto removing = database->call(closeAndRemove);
    WorkResult<bool> removed = co_await std::move(removing);
    if (removed.error)
        qCWarning(lcMessengerStorage).noquote() << "removing the messenger cache failed:" << whatOf(removed.error);
}

QCoro::Task<void> MessengerStorage::flush() {
    const std::shared_ptr<BoxMessengerDatabase> database = m_database;
    if (!database)
        co_return;
    auto waiting = database->call([](BoxMessengerDatabase&) { return true; });
    co_await std::move(waiting);
}

} // namespace zanth::messenger
