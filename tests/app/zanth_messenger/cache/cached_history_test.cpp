// What the messenger's cache keeps on disk and reads back at scale: files for the owner only with
// no room, user or event named in clear, a file of the previous layout moved over (or emptied
// when it does not read, nothing else touched), and a room's history read page by page, newest
// first, one row per event, however big the room.

#include "app/zanth_messenger/stores/fake_timeline_viewport.h"
#include "common/run_sync.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_messenger/cache/box_messenger_database.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/services/repository_room_backend.h"
#include "zanth_messenger/stores/room_history_state.h"

#include <boost/json/serialize.hpp>

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace zanth;
using namespace zanth::messenger;
using testing_support::runSync;

namespace {

// Both parts of the id are among the strings searched for in the raw file, so a room id written in
// clear would be found.
const QString kRoom = QStringLiteral("!ivan.petrov_go.lumo.test-notes:lumo.test");

// The event id made here, "$ev" and n, must match the one in the stored key that the callers
// build, as both name the same event.
QByteArray eventRecord(const QString& roomId, int n, std::int64_t ts) {
    boost::json::object event{{"type", "m.room.message"},
                              {"event_id", "$ev" + std::to_string(n)},
                              {"sender", "@ivan.petrov_go.lumo.test:lumo.test"},
                              {"origin_server_ts", ts},
                              {"room_id", roomId.toStdString()},
                              {"unsigned", boost::json::object{}},
                              {"status", 2},
                              {"content", {{"msgtype", "m.text"}, {"body", "сообщение " + std::to_string(n)}}}};
    return QByteArray::fromStdString(boost::json::serialize(event));
}

// Goes through Room's own toJson, so the record keeps the form that the reading side expects when
// Room changes.
QByteArray roomRecord(const QString& roomId) {
    Room::Init init;
    init.id = roomId;
    init.membership = Membership::join;
    init.name = QStringLiteral("Заметки");
    return QByteArray::fromStdString(boost::json::serialize(Room(init).toJson()));
}

// Gives -1 for a file that cannot be read by stat. No permission set equals that, so a missing
// file fails the comparison instead of passing.
int modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // Drops the file type bits: 0100600 for a plain file becomes 0600, 040700 for a folder becomes
    // 0700.
    return int(info.st_mode & 0777);
}

QStringList idsOf(const QList<Event>& events) {
    QStringList ids;
    for (const Event& event : events)
        ids.append(event.eventId());
    return ids;
}

} // namespace

// The tests work in rounds: open, restore, then reset of the storage, which ends its hold on the
// file before anything else opens it. The first restore also puts the key in the secure store, and
// key() and onDatabase depend on that.
class CacheOnDisk : public ::testing::Test {
protected:
    void SetUp() override { folder = QDir(dir.path()).filePath("support"); }
    // The new storage is built before the assignment destroys the old one, so callers reset first;
    // otherwise two would exist on the same file for a moment.
    MessengerStorage& open() {
        storage = std::make_unique<MessengerStorage>(secure, folder, [] { return true; });
        return *storage;
    }
    // A loaded machine writes and reads 100,000 records slowly: the bounds are generous.
    LoadResult<MessengerStorageResponse> restore() {
        return runSync(storage->restoreFromCache(), std::chrono::seconds(120));
    }
    QString file() const { return QDir(folder).filePath(MessengerStorage::kFileName); }
    // Needs a restore to have stored the key. The copy has no bound of its own: the stored text
    // must decode to no more bytes than Key holds.
    BoxMessengerDatabase::Key key() const {
        const QByteArray bytes = QByteArray::fromBase64(
            secure->values().value(MessengerStorage::kKeyName).toLatin1(), QByteArray::Base64UrlEncoding);
        BoxMessengerDatabase::Key out{};
        std::copy(bytes.begin(), bytes.end(), out.begin());
        return out;
    }
    // Runs the work on a database of the file (opened first when asked).
    template <typename Work> auto onDatabase(Work work, bool opened = true) {
        auto db = std::make_shared<BoxMessengerDatabase>(file(), key());
        // With opened false the class never opens the file, so the work can lay it out with plain
        // SQLite and still use the database object for sealing.
        auto running = db->call([work, opened](BoxMessengerDatabase& d) {
            if (opened)
                d.open();
            return work(d);
        });
        // The coroutine refers to locals of this function. That holds because runSync does not
        // return before the coroutine is done or the time is up, and the test's work fits well
        // within it.
        return runSync(
            [&]() -> QCoro::Task<decltype(work(std::declval<BoxMessengerDatabase&>()))> {
                auto done = co_await std::move(running);
                co_return done.take();
            }(),
            std::chrono::seconds(120));
    }
    // The cache of one room of `events` messages, all at `ts` when given, else 1000 + n.
    void writeRoom(int events, std::optional<std::int64_t> ts = std::nullopt) {
        // This round only creates the file and the key. The storage must be gone before the
        // records are written past it, straight into the boxes.
        open();
        restore();
        storage.reset();
        onDatabase([&](BoxMessengerDatabase& d) {
            std::vector<BoxWrite> writes;
            writes.push_back({BoxMessengerDatabase::kClientBox, "prev_batch", QString(), QByteArray("s1")});
            writes.push_back({BoxMessengerDatabase::kRoomsBox, kRoom, kRoom, roomRecord(kRoom)});
            for (int n = 0; n < events; ++n) {
                // Without ts a higher number is a newer event: $ev0 is at 1000 and $ev129 at 1129.
                // With ts they all tie, and something other than the time has to order them.
                const std::int64_t at = ts.value_or(1000 + n);
                // The time is given beside the record as well as inside it; the record is sealed,
                // so a query could not sort by the time in it.
                writes.push_back({BoxMessengerDatabase::kEventsBox, kRoom + "|$ev" + QString::number(n), kRoom,
                                  eventRecord(kRoom, n, at), at});
            }
            d.apply(writes);
            return true;
        });
    }
    // Pages back until the cache has nothing older; the sizes read.
    QList<int> pageBack(Room& room, int count) {
        QList<int> sizes;
        // The cap on rounds ends the test if hasOlderCached never turns false, for instance when
        // pages keep coming back empty.
        for (int i = 0; i < 10000 && room.hasOlderCached(); ++i) {
            const LoadResult<int> read = runSync(room.loadOlderCached(count), std::chrono::seconds(120));
            EXPECT_TRUE(read.isSuccess()) << read.errorMessage().toStdString();
            // EXPECT_TRUE only records the failure, so the loop has to stop here before it reads
            // data that a failed result need not have.
            if (!read.isSuccess())
                break;
            sizes.append(*read.data);
        }
        return sizes;
    }

    // Declared first and so destroyed last: the storage lets go of its file before the folder is
    // deleted.
    QTemporaryDir dir;
    QString folder;
    // Outlives each storage, so a reopened cache finds the same key. Tests that loop over cases
    // put in a new store to start each case with a new key.
    std::shared_ptr<InMemorySecureStore> secure = std::make_shared<InMemorySecureStore>();
    std::unique_ptr<MessengerStorage> storage;
};

TEST_F(CacheOnDisk, TheFilesAreTheOwnersAndNameNothingInClear) {
    QDir().mkpath(folder);
    // The folder exists beforehand with mode 0755, so 0700 below shows that an existing folder is
    // tightened too, not just a new one.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    writeRoom(5);
    open();
    ASSERT_TRUE(restore().isSuccess());
    // A write after the restore, flushed, gives SQLite a reason to have its log and shared memory
    // files on disk when their modes are read.
    storage->storeLastSyncId("s2");
    runSync(storage->flush());
    // While the database is open its journal files are there too.
    EXPECT_EQ(modeOf(folder), 0700);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        EXPECT_EQ(modeOf(file() + suffix), 0600);
    }
    // Closing the last connection makes SQLite move its write-ahead log into the main file, so the
    // search below covers the latest writes as well.
    storage.reset();
    QFile raw(file());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // The strings stand for different places: ids from keys and records, the name of a client
    // record, and a type found only inside the event's content.
    for (const char* clear : {"ivan.petrov", "lumo.test", "$ev1", "prev_batch", "m.room.message"})
        EXPECT_FALSE(bytes.contains(clear)) << clear;
}

// Each case first makes a key, then removes the database and builds an old one by hand under that
// key. Then it restores twice: once from the old layout, and once to see what was written after
// it.
TEST_F(CacheOnDisk, AFileOfThePreviousLayoutIsMovedOverOrEmptiedAndNothingElseIsTouched) {
    struct Case {
        const char* name;
        bool damaged;
    };
    for (const Case c : {Case{"readable", false}, Case{"a record that does not open", true}}) {
        SCOPED_TRACE(c.name);
        secure = std::make_shared<InMemorySecureStore>();
        QDir(folder).removeRecursively();
        open();
        restore(); // the key
        storage.reset();
        // Removes the database but leaves the key in the secure store, so the records sealed below
        // can be opened by the storage that comes next.
        BoxMessengerDatabase::removeFiles(file());
        // A neighbour in the same folder, which emptying the cache must leave alone.
        QFile other(QDir(folder).filePath("settings.json"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("{}");
        other.close();
        // The previous layout: keys and room ids in clear, sealed with the key in clear as
        // associated data.
        onDatabase(
            [&](BoxMessengerDatabase& d) {
                sqlite3* db = nullptr;
                EXPECT_EQ(sqlite3_open(file().toUtf8().constData(), &db), SQLITE_OK);
                // The old layout needs all its tables, even those that stay empty. They have no
                // column for the time, so moving over has to take it from the opened event.
                for (const char* box : BoxMessengerDatabase::kBoxes) {
                    const std::string create = std::string("CREATE TABLE ") + box +
                                               " (key TEXT PRIMARY KEY, room_id TEXT NOT NULL, value BLOB NOT "
                                               "NULL) WITHOUT ROWID";
                    EXPECT_EQ(sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
                }
                const auto put = [&](const char* box, const QString& key, const QString& room,
                                     const QByteArray& plain) {
                    sqlite3_stmt* statement = nullptr;
                    const std::string sql = std::string("INSERT INTO ") + box + " VALUES (?1, ?2, ?3)";
                    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
                    const QByteArray k = key.toUtf8();
                    const QByteArray r = room.toUtf8();
                    // Sealing binds the value to its box and its key in clear, so the same bytes
                    // put under another key would not open.
                    const QByteArray sealed = d.seal(box, k, plain);
                    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the binding
                    // does not depend on how long these local arrays live.
                    sqlite3_bind_text(statement, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_text(statement, 2, r.constData(), int(r.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_blob(statement, 3, sealed.constData(), int(sealed.size()), SQLITE_TRANSIENT);
                    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
                    sqlite3_finalize(statement);
                };
                put(BoxMessengerDatabase::kClientBox, "version", QString(), "1");
                put(BoxMessengerDatabase::kClientBox, "prev_batch", QString(), "s_old");
                put(BoxMessengerDatabase::kRoomsBox, kRoom, kRoom, roomRecord(kRoom));
                for (int n = 0; n < 60; ++n)
                    put(BoxMessengerDatabase::kEventsBox, kRoom + "|$ev" + QString::number(n), kRoom,
                        eventRecord(kRoom, n, 1000 + n));
                // The row is there for the UPDATE that follows, which would otherwise change
                // nothing.
                if (c.damaged)
                    put(BoxMessengerDatabase::kStateEventsBox, kRoom + "|$s", kRoom, QByteArray());
                // 64 zero bytes were not made by seal, so the record cannot be opened. Every other
                // record stays good: a single bad one decides the outcome for the whole file.
                if (c.damaged)
                    sqlite3_exec(db, "UPDATE box_state_events SET value = zeroblob(64)", nullptr, nullptr,
                                 nullptr);
                // The plain connection has to be closed before the storage opens the same file to
                // move it over.
                sqlite3_close(db);
                return true;
            },
            false);

        open();
        const auto restored = restore();
        if (c.damaged) {
            // The damage reaches the caller as an ordinary failed result with a message for the
            // user.
            EXPECT_EQ(restored.errorMessage(), "Не удалось прочесть из базы данных");
        } else {
            ASSERT_TRUE(restored.isSuccess()) << restored.errorMessage().toStdString();
            EXPECT_EQ(restored.data->prevBatch, "s_old");
            ASSERT_EQ(restored.data->rooms.size(), 1);
            const RoomPtr room = restored.data->rooms.front();
            EXPECT_EQ(room->id(), kRoom);
            EXPECT_EQ(room->name(), "Заметки");
            EXPECT_EQ(room->initialEvents().size(), MessengerStorage::kNewestEvents);
            // $ev59 has the latest time, 1059. The old table did not hold that time apart from the
            // sealed value, so this order shows that it was recovered.
            EXPECT_EQ(room->initialEvents().front().eventId(), "$ev59");
        }
        // Either way the cold sync writes into a working cache of the new layout.
        storage->storeLastSyncId("s_new");
        runSync(storage->flush());
        storage.reset();
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath("settings.json")));
        // SQLite can leave the bytes of deleted rows in free pages, so reading the raw file checks
        // more than a query would: the clear ids must be gone from those too.
        QFile raw(file());
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        EXPECT_FALSE(raw.readAll().contains("ivan.petrov"));
        open();
        const auto again = restore();
        ASSERT_TRUE(again.isSuccess()) << again.errorMessage().toStdString();
        // The new sync id replaces "s_old" in the readable case and is the first record in the
        // emptied one. The room survives only where it was moved over.
        EXPECT_EQ(again.data->prevBatch, "s_new");
        EXPECT_EQ(again.data->rooms.size(), c.damaged ? 0 : 1);
        storage.reset();
    }
}

TEST_F(CacheOnDisk, ARoomsHistoryComesPageByPageNewestFirstOneRowPerEvent) {
    struct Case {
        const char* name;
        int events;
        std::optional<std::int64_t> ts;
        int page;
    };
    const Case cases[] = {
        {"pages of distinct times", 130, std::nullopt, 50},
        // The order within one millisecond is the stored key's: a page boundary inside it
        // neither repeats nor skips an event.
        {"every event in one millisecond", 95, 5000, 30},
        {"fewer than the newest page", 12, std::nullopt, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        secure = std::make_shared<InMemorySecureStore>();
        QDir(folder).removeRecursively();
        writeRoom(c.events, c.ts);
        open();
        // The backend asks for the storage at each use and does not keep it, so it follows the
        // fixture when the storage is replaced.
        RepositoryRoomBackend backend({}, [this] { return storage.get(); });
        backend.install();
        const auto restored = restore();
        ASSERT_TRUE(restored.isSuccess()) << restored.errorMessage().toStdString();
        Room& room = *restored.data->rooms.front();
        // A room of 12 comes back whole and has nothing older; the larger rooms start with the
        // newest page and leave the rest in the cache.
        const int first = std::min(c.events, MessengerStorage::kNewestEvents);
        EXPECT_EQ(room.initialEvents().size(), first);
        EXPECT_EQ(room.hasOlderCached(), c.events > first);
        // When all the times are equal, the number no longer tells which event is newest, so the
        // front is checked only for distinct times.
        if (!c.ts) {
            EXPECT_EQ(room.initialEvents().front().eventId(), "$ev" + QString::number(c.events - 1));
        }

        // The sync brings again an event the cache holds further back.
        MessengerSyncEvents batch;
        batch.roomId = kRoom;
        // Event 0 is the oldest when the times differ. In the room of 12 it is already loaded; in
        // the room of 130 it is still only in the cache, and the last page will bring it a second
        // time.
        batch.messages.append(Event::fromJson(boost::json::parse(eventRecord(kRoom, 0, c.ts.value_or(1000)).toStdString()).as_object(), kRoom));
        room.composeSyncEvents(batch);

        const QList<int> sizes = pageBack(room, c.page);
        int read = 0;
        for (int size : sizes) {
            EXPECT_LE(size, c.page);
            read += size;
        }
        // The sizes count what was read from the cache, not the rows added. In the room of 130,
        // event 0 is already in memory from the sync and is still counted when its page is read.
        EXPECT_EQ(first + read, c.events);
        EXPECT_EQ(runSync(room.loadOlderCached(c.page)).data, 0) << "nothing older is left";
        const QStringList ids = idsOf(room.initialEvents());
        EXPECT_EQ(ids.size(), c.events);
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), c.events) << "one row per event";
        const QList<Event> events = room.initialEvents();
        // The comparison is strict, so equal times pass: it asks for newest first and leaves the
        // order within one millisecond open.
        EXPECT_TRUE(std::is_sorted(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return a.originServerTsMs() > b.originServerTsMs();
        }));
        storage.reset();
    }
}

// Messages of one millisecond come back from the cache in the order the sync brought them, the
// last received newest, whatever order their stored keys sort in.
TEST_F(CacheOnDisk, MessagesOfOneMillisecondComeBackInTheOrderTheSyncBroughtThem) {
    // The prefixes give the keys different sort orders, so an order that merely follows the keys
    // is unlikely to pass for all three.
    for (const char* prefix : {"$a", "$zz", "$k7"}) {
        SCOPED_TRACE(prefix);
        secure = std::make_shared<InMemorySecureStore>();
        QDir(folder).removeRecursively();
        open();
        restore();
        boost::json::array timeline;
        QStringList sent;
        for (int n = 0; n < 6; ++n) {
            const std::string id = prefix + std::to_string(n);
            // Prepending turns the order of arrival round: after six messages the list runs from
            // number 5 down to 0, newest first, as the room gives its events.
            sent.prepend(QString::fromStdString(id));
            timeline.push_back(boost::json::object{{"type", "m.room.message"},
                                                   {"event_id", id},
                                                   {"sender", "@ivan.petrov_go.lumo.test:lumo.test"},
                                                   {"origin_server_ts", 7000},
                                                   {"content", {{"msgtype", "m.text"}, {"body", id}}}});
        }
        const boost::json::object section{{"timeline", {{"events", timeline}}}};
        const std::optional<RoomUpdate> update = RoomUpdate::fromSyncRoomUpdate(section, kRoom, SyncSectionKind::joined);
        ASSERT_TRUE(update);
        const RoomPtr synced = Room::fromRoomUpdate(*update);
        // Checks the order in memory before anything is stored, so a failure further down points
        // to the cache.
        EXPECT_EQ(idsOf(synced->initialEvents()), sent);
        storage->storeLastSyncId(QStringLiteral("s1"));
        storage->storeRooms({synced});
        // The room and its events are stored by separate calls. The flush then waits for these
        // writes, so the storage can be dropped and the file read anew.
        storage->storeSyncEvents(update->syncEvents);
        runSync(storage->flush());
        storage.reset();

        open();
        const auto restored = restore();
        ASSERT_TRUE(restored.isSuccess()) << restored.errorMessage().toStdString();
        ASSERT_EQ(restored.data->rooms.size(), 1);
        const Room& room = *restored.data->rooms.front();
        EXPECT_EQ(idsOf(room.initialEvents()), sent);
        ASSERT_TRUE(room.lastDisplayedEvent());
        // All six share one time, so the room's last message is right only if the order of arrival
        // survived on disk.
        EXPECT_EQ(room.lastDisplayedEvent()->eventId(), sent.front());
        storage.reset();
    }
}

// The size is the point: restoring must not load the whole history, and a request for 100 must
// bring exactly 100 of the tens of thousands left.
TEST_F(CacheOnDisk, ARoomOf100000EventsOpensWithItsNewestPageAndReadsOnlyWhatIsAsked) {
    writeRoom(100000);
    open();
    RepositoryRoomBackend backend({}, [this] { return storage.get(); });
    backend.install();
    const auto restored = restore();
    ASSERT_TRUE(restored.isSuccess()) << restored.errorMessage().toStdString();
    Room& room = *restored.data->rooms.front();
    EXPECT_EQ(room.initialEvents().size(), MessengerStorage::kNewestEvents);
    EXPECT_EQ(room.initialEvents().front().eventId(), "$ev99999");
    EXPECT_EQ(runSync(room.loadOlderCached(100), std::chrono::seconds(120)).data, 100);
    EXPECT_EQ(room.initialEvents().size(), MessengerStorage::kNewestEvents + 100);
    // The resident events run without a gap from 99999 down. With a newest page of 40, for
    // example, 140 are held and the last is $ev99860.
    EXPECT_EQ(room.initialEvents().back().eventId(),
              "$ev" + QString::number(100000 - MessengerStorage::kNewestEvents - 100));
    EXPECT_TRUE(room.hasOlderCached());
}

// The open room pages back through what the cache holds before it asks the server, and an event
// that both the sync and a cached page bring is one row.
TEST_F(CacheOnDisk, AnOpenRoomReadsItsCachedHistoryBeforeTheServerAndShowsEachEventOnce) {
    writeRoom(130);
    open();
    RepositoryRoomBackend backend({}, [this] { return storage.get(); });
    backend.install();
    const auto restored = restore();
    ASSERT_TRUE(restored.isSuccess()) << restored.errorMessage().toStdString();
    const RoomPtr room = restored.data->rooms.front();
    ASSERT_TRUE(room->hasOlderCached());

    // No server here: each time the store would ask one, it has this many events.
    QList<qsizetype> knownWhenServerAsked;
    // The repository callback needs the state, but the state is built from the callbacks. This
    // pointer closes the circle and is null until the state exists, so the callback must not run
    // during construction.
    RoomHistoryState* store = nullptr;
    RoomHistoryState::Collaborators c;
    c.room = [room] { return room; };
    c.repository = [&]() -> MessengerRepository* {
        // Notes how many events were known at the moment of asking; the null repository then
        // stands for having no server.
        knownWhenServerAsked << store->sortedKnownEvents().size();
        return nullptr;
    };
    c.cancelNotification = [](int) -> QCoro::Task<void> { co_return; };
    RoomHistoryState history(kRoom, std::move(c));
    store = &history;
    runSync(history.initialize(std::nullopt));
    // Opening the room must not turn to the server, as the cache still has older events.
    EXPECT_TRUE(knownWhenServerAsked.isEmpty());

    // The sync brings again the oldest event, which only the cache's last page holds.
    MessengerSyncEvents batch;
    batch.roomId = kRoom;
    batch.messages.append(
        Event::fromJson(boost::json::parse(eventRecord(kRoom, 0, 1000).toStdString()).as_object(), kRoom));
    room->composeSyncEvents(batch);
    // The room takes the batch first and the open timeline second, so the timeline handles it with
    // the room already up to date.
    history.handleSyncEvents(batch);

    // A tall view asks for more until the room fills it.
    messenger_stand::FakeTimelineViewport view(history, 8800);
    history.attachViewport(&view);
    QDeadlineTimer deadline(std::chrono::seconds(60));
    // The paging goes on in the event loop, so the test has to keep it running. The deadline ends
    // the wait if the server is never asked, and the assertion after the loop reports that.
    while (knownWhenServerAsked.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(knownWhenServerAsked.isEmpty());
    // Only the first entry counts, as the store may ask again. Fewer than 130 would mean that it
    // went to the server with cached events unread.
    EXPECT_EQ(knownWhenServerAsked.first(), 130) << "the server only once the cache is read out";
    QStringList shown;
    for (const Event& event : history.events()) {
        // The timeline can hold rows of other classes, which have no place in a count of messages.
        if (event.eventClass() == EventClass::event)
            shown << event.eventId();
    }
    EXPECT_EQ(shown.size(), 130);
    EXPECT_EQ(QSet<QString>(shown.cbegin(), shown.cend()).size(), 130) << "one row per event";
    // The view is declared after the state and so is destroyed before it; detaching first leaves
    // the state no pointer to a dead view.
    history.attachViewport(nullptr);
    storage.reset();
}

// A room whose timeline is not open lets its read history go down to the newest page, and reads
// it back from the cache, each event once; an open room, or a page that would cut into one
// millisecond's events, keeps what it holds.
TEST_F(CacheOnDisk, ARoomNotOpenLetsItsOlderHistoryGoBackToTheCacheAndReadsItAgainOnce) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> ts;
        bool open;
        qsizetype resident;
    };
    const int events = 130;
    // The last case cannot be trimmed: all 130 events share the time 5000, so any cut would fall
    // inside one millisecond and the whole history stays resident.
    const Case cases[] = {
        {"not open", std::nullopt, false, MessengerStorage::kNewestEvents},
        {"open", std::nullopt, true, events},
        {"every event in one millisecond", 5000, false, events},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        secure = std::make_shared<InMemorySecureStore>();
        QDir(folder).removeRecursively();
        writeRoom(events, c.ts);
        open();
        RepositoryRoomBackend backend({}, [this] { return storage.get(); });
        backend.install();
        const auto restored = restore();
        ASSERT_TRUE(restored.isSuccess()) << restored.errorMessage().toStdString();
        Room& room = *restored.data->rooms.front();
        pageBack(room, 50);
        ASSERT_EQ(room.initialEvents().size(), events);
        // Trimming is tried only once everything is in memory, so whatever is missing afterwards
        // was let go by the trim.
        ASSERT_FALSE(room.hasOlderCached());

        const QString newest = room.initialEvents().front().eventId();
        // The returned pointer is the hold itself: the room counts as open while it lives. It has
        // to be kept in a variable, as a discarded one would release the hold at once.
        std::shared_ptr<void> held = c.open ? room.holdHistory() : nullptr;
        // The result tells whether anything was let go: true only where fewer than 130 stay.
        EXPECT_EQ(room.trimCachedHistory(MessengerStorage::kNewestEvents), c.resident < events);
        EXPECT_EQ(room.initialEvents().size(), c.resident);
        EXPECT_EQ(room.initialEvents().front().eventId(), newest);
        held.reset();

        // Pages of 30 where the first reading used 50, so the second reading cannot rely on the
        // same page boundaries. Whether or not anything was trimmed, the room must end with 130
        // different events.
        pageBack(room, 30);
        const QStringList ids = idsOf(room.initialEvents());
        EXPECT_EQ(ids.size(), events);
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), events) << "one row per event";
        storage.reset();
    }
}
