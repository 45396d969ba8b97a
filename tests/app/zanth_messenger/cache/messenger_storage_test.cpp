// The messenger's encrypted cache: what a restore gives, what a missing key store, another layout
// version and a damaged file do, and that a process killed while it writes loses nothing
// committed.

#include "app/messenger_cache_writer/cache_replies.h"
#include "app/settings_helper/file_secure_store.h"
#include "common/run_sync.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_messenger/cache/box_messenger_database.h"
#include "zanth_messenger/cache/messenger_storage.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

using namespace zanth;
using namespace zanth::messenger;
using testing_support::runSync;

namespace {

const QString kUnreadable = QStringLiteral("Не удалось прочесть из базы данных");

QString bodyOf(const Event& event) {
    const auto* body = event.content().if_contains("body");
    return body && body->is_string() ? QString::fromStdString(std::string(body->get_string())) : QString();
}

// Every room and every event of a restore name the same reply; that reply's number.
int replyOf(const MessengerStorageResponse& restored) {
    const QString name = QStringLiteral("n") + restored.prevBatch.mid(1);
    EXPECT_EQ(restored.rooms.size(), cache_replies::kRooms);
    for (const RoomPtr& room : restored.rooms) {
        EXPECT_EQ(room->name(), name) << room->id().toStdString();
        const QList<Event> events = room->initialEvents();
        EXPECT_EQ(events.size(), cache_replies::kEvents);
        for (const Event& event : events)
            EXPECT_EQ(bodyOf(event), name);
    }
    return restored.prevBatch.mid(1).toInt();
}

} // namespace

class Cache : public ::testing::Test {
protected:
    MessengerStorage& open() {
        storage = std::make_unique<MessengerStorage>(secure, dir.path(), [this] { return caching; });
        return *storage;
    }
    LoadResult<MessengerStorageResponse> restore() { return runSync(storage->restoreFromCache()); }
    // Writes one reply and closes the file, so that everything is in the main database file.
    void writeAndClose(int n) {
        open();
        restore();
        storage->storeSyncReply(cache_replies::reply(n));
        runSync(storage->flush());
        storage.reset();
    }
    QString file() const { return QDir(dir.path()).filePath(MessengerStorage::kFileName); }
    // Runs SQL on the file with its own connection.
    void sql(const char* statement) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    QTemporaryDir dir;
    std::shared_ptr<InMemorySecureStore> secure = std::make_shared<InMemorySecureStore>();
    bool caching = true;
    std::unique_ptr<MessengerStorage> storage;
};

TEST_F(Cache, ARestoreGivesTheLastReplyWithItsRoomsAndMessagesSortedAndTheKeyIsKept) {
    writeAndClose(1);
    writeAndClose(2);
    const QString key = secure->values().value(MessengerStorage::kKeyName);
    EXPECT_EQ(QByteArray::fromBase64(key.toLatin1(), QByteArray::Base64UrlEncoding).size(), 32);
    EXPECT_TRUE(key.endsWith('=')); // URL-safe Base64 with its padding
    open();
    const auto restored = restore();
    ASSERT_TRUE(restored.isSuccess()) << restored.errorMessage().toStdString();
    EXPECT_EQ(replyOf(*restored.data), 2);
    EXPECT_EQ(secure->values().value(MessengerStorage::kKeyName), key);
    // Nothing readable in clear: neither names nor bodies.
    QFile raw(file());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_FALSE(bytes.contains("m.room.message"));
    EXPECT_FALSE(bytes.contains("\"n2\""));
}

TEST_F(Cache, AMessageTakenBackLeavesTheCacheAndOneThatArrivedRedactedNeverEntersIt) {
    open();
    restore();
    storage->storeSyncReply(cache_replies::reply(1));
    const QString room = cache_replies::roomIdOf(0);
    MessengerSyncEvents batch;
    batch.roomId = room;
    EventInit redaction;
    redaction.type = QStringLiteral("m.room.redaction");
    redaction.eventId = QStringLiteral("$red");
    redaction.redacts = QStringLiteral("$e3");
    redaction.roomId = room;
    batch.redactions << Event(redaction);
    boost::json::object arrived{{"type", "m.room.message"},
                                {"event_id", "$late"},
                                {"sender", "@a:lumo.test"},
                                {"origin_server_ts", 1700000000100},
                                {"content", boost::json::object()},
                                {"unsigned", {{"redacted_because", {{"type", "m.room.redaction"}}}}}};
    batch.redactions << Event::fromMatrixEvent(arrived, room);
    storage->storeSyncEvents(batch);
    runSync(storage->flush());
    storage.reset();

    open();
    const auto restored = restore();
    ASSERT_TRUE(restored.isSuccess()) << restored.errorMessage().toStdString();
    QList<Event> events;
    for (const RoomPtr& r : restored.data->rooms) {
        if (r->id() == room)
            events = r->initialEvents();
    }
    QStringList ids;
    for (const Event& event : events)
        ids << event.eventId();
    EXPECT_FALSE(ids.contains("$e3")) << "never back with its old text";
    EXPECT_FALSE(ids.contains("$red"));
    EXPECT_FALSE(ids.contains("$late")) << ids.join(", ").toStdString();
    EXPECT_EQ(ids.size(), cache_replies::kEvents - 1);
}

// State events of one time, whose keys hash in any order, come back in the order they were
// written, over a restart too: the room shows the last of them.
TEST_F(Cache, ARoomsStateComesBackInTheOrderItWasWrittenAcrossRestarts) {
    const QString room = cache_replies::roomIdOf(0);
    const auto topics = [&](int first, int last) {
        MessengerSyncEvents batch;
        batch.roomId = room;
        for (int i = first; i <= last; ++i) {
            boost::json::object event{{"type", "m.room.topic"},
                                      {"state_key", ""},
                                      {"event_id", "$topic" + std::to_string(i)},
                                      {"sender", "@a:lumo.test"},
                                      {"origin_server_ts", 1700000000000},
                                      {"content", {{"topic", "Тема " + std::to_string(i)}}}};
            batch.stateEvents << Event::fromMatrixEvent(event, room);
        }
        return batch;
    };
    const auto restoredTopic = [&]() -> QString {
        open();
        const auto restored = restore();
        EXPECT_TRUE(restored.isSuccess()) << restored.errorMessage().toStdString();
        QString topic;
        for (const RoomPtr& r : restored.data ? restored.data->rooms : QList<RoomPtr>()) {
            if (r->id() == room)
                topic = r->topic().value_or(QString());
        }
        return topic;
    };
    open();
    restore();
    storage->storeSyncReply(cache_replies::reply(1));
    storage->storeSyncEvents(topics(1, 20));
    runSync(storage->flush());
    storage.reset();
    EXPECT_EQ(restoredTopic(), QStringLiteral("Тема 20"));
    // After a restart, and with an event written again: the last write wins.
    storage->storeSyncEvents(topics(21, 30));
    storage->storeSyncEvents(topics(5, 5));
    runSync(storage->flush());
    storage.reset();
    EXPECT_EQ(restoredTopic(), QStringLiteral("Тема 5"));
}

TEST_F(Cache, WithoutCachingOrAUsableKeyStoreThereIsNoDatabase) {
    struct Case {
        const char* name;
        bool caching;
        bool keyStore;
        QString error;
    };
    const Case cases[] = {
        {"caching off", false, true, QStringLiteral("Кэширование отключено")},
        {"no key store", true, false, QStringLiteral("Не удалось создать базу данных")},
        {"an empty cache", true, true, kUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        caching = c.caching;
        secure->setAvailable(c.keyStore);
        open();
        EXPECT_EQ(restore().errorMessage(), c.error);
        storage->storeSyncReply(cache_replies::reply(1));
        runSync(storage->flush());
        EXPECT_EQ(QFile::exists(file()), c.caching && c.keyStore);
        EXPECT_EQ(storage->isOpen(), c.caching && c.keyStore);
        storage.reset();
    }
}

TEST_F(Cache, ALockedKeyStoreKeepsKeyAndFile) {
    writeAndClose(1);
    const QString key = secure->values().value(MessengerStorage::kKeyName);
    secure->setAvailable(false);
    open();
    EXPECT_EQ(restore().errorMessage(), "Не удалось создать базу данных");
    storage.reset();
    secure->setAvailable(true);
    EXPECT_EQ(secure->values().value(MessengerStorage::kKeyName), key);
    open();
    const auto restored = restore();
    ASSERT_TRUE(restored.isSuccess()) << restored.errorMessage().toStdString();
    EXPECT_EQ(replyOf(*restored.data), 1);
}

TEST_F(Cache, AnotherLayoutVersionEmptiesTheCacheAndWritesTheVersion) {
    writeAndClose(1);
    // A version record sealed like any other: through the database with the same key.
    const QByteArray keyBytes = QByteArray::fromBase64(
        secure->values().value(MessengerStorage::kKeyName).toLatin1(), QByteArray::Base64UrlEncoding);
    BoxMessengerDatabase::Key key{};
    std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
    {
        auto db = std::make_shared<BoxMessengerDatabase>(file(), key);
        auto writing = db->call([](BoxMessengerDatabase& d) {
            d.open();
            d.apply({{BoxMessengerDatabase::kClientBox, "version", QString(), QByteArray("7")}});
            return true;
        });
        runSync([&]() -> QCoro::Task<void> {
            auto done = co_await std::move(writing);
            done.take();
        }());
    }
    open();
    EXPECT_EQ(restore().errorMessage(), kUnreadable);
    storage.reset();
    auto db = std::make_shared<BoxMessengerDatabase>(file(), key);
    auto reading = db->call([](BoxMessengerDatabase& d) {
        d.open();
        return d.readText(BoxMessengerDatabase::kClientBox, "version").value_or(QString());
    });
    const QString version = runSync([&]() -> QCoro::Task<QString> {
        auto read = co_await std::move(reading);
        co_return read.take();
    }());
    EXPECT_EQ(version, BoxMessengerDatabase::kVersion);
}

TEST_F(Cache, ADamagedFileOrRecordIsDiscardedAndTheCacheStartsAgain) {
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"truncated",
         [this] {
             QFile f(file());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.resize(f.size() / 2));
         }},
        {"bytes flipped",
         [this] {
             QFile f(file());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             QByteArray bytes = f.readAll();
             for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 512; ++i)
                 bytes[i] = char(~bytes[i]);
             f.seek(0);
             f.write(bytes);
         }},
        {"not a database",
         [this] {
             QFile f(file());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(8192, 'x'));
         }},
        {"a record that does not open", [this] { sql("UPDATE box_rooms SET value = zeroblob(64)"); }},
        {"a record moved to another key",
         [this] {
             sql("UPDATE box_rooms SET value = (SELECT value FROM box_client LIMIT 1)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        secure = std::make_shared<InMemorySecureStore>();
        BoxMessengerDatabase::removeFiles(file());
        writeAndClose(1);
        c.damage();
        open();
        const auto broken = restore();
        // A start reads only each room's newest events: flipped bytes among older ones show
        // first at a write, which then makes the file anew, so the next start syncs from scratch.
        const bool damageUnread = broken.isSuccess() && std::string(c.name) == "bytes flipped";
        if (!damageUnread) {
            EXPECT_FALSE(broken.isSuccess());
            EXPECT_TRUE(broken.errorMessage().startsWith(kUnreadable)) << broken.errorMessage().toStdString();
        }
        storage->storeSyncReply(cache_replies::reply(2));
        runSync(storage->flush());
        storage.reset();
        open();
        const auto restored = restore();
        if (damageUnread) {
            // Never the stale reply the damaged file held.
            EXPECT_FALSE(restored.isSuccess() && replyOf(*restored.data) == 1);
            storage.reset();
            continue;
        }
        // The cold sync writes into a working cache.
        ASSERT_TRUE(restored.isSuccess()) << restored.errorMessage().toStdString();
        EXPECT_EQ(replyOf(*restored.data), 2);
        storage.reset();
    }
}

// A flush still waiting when the storage goes holds the database: the replies queued before are
// on file all the same once the storage is gone, without the event loop turning.
TEST_F(Cache, WritesQueuedBeforeTheStorageGoesAreOnFileOnceItIsGone) {
    open();
    restore();
    for (int n = 1; n <= 20; ++n)
        storage->storeSyncReply(cache_replies::reply(n));
    auto waiting = storage->flush();
    storage.reset();
    open();
    const auto restored = restore();
    ASSERT_TRUE(restored.isSuccess()) << restored.errorMessage().toStdString();
    EXPECT_EQ(replyOf(*restored.data), 20);
}

// A logout removes the cache whatever it is doing: with writes still queued, while a restore is
// opening the file, or before this run opened it at all. Nothing of the file is left on disk, a
// restore under way hands nothing over, and the next user's cache starts empty and works.
TEST_F(Cache, ARemovalLeavesNoFileAndNothingOfItReachesTheNextRestore) {
    const auto filesLeft = [this] {
        QStringList left;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            if (QFile::exists(file() + QLatin1String(suffix)))
                left << file() + QLatin1String(suffix);
        }
        return left;
    };
    const struct {
        const char* name;
        std::function<void()> removeWhile;
    } cases[] = {
        {"writes queued",
         [this] {
             open();
             restore();
             for (int n = 1; n <= 20; ++n)
                 storage->storeSyncReply(cache_replies::reply(n));
             runSync(storage->removeCache());
         }},
        {"a restore opening the file",
         [this] {
             open();
             auto restoring = storage->restoreFromCache();
             runSync(storage->removeCache());
             const auto restored = runSync(std::move(restoring));
             EXPECT_FALSE(restored.isSuccess()) << "the old user's rooms came back";
         }},
        {"no file opened this run",
         [this] {
             open();
             runSync(storage->removeCache());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAndClose(1);
        ASSERT_FALSE(filesLeft().isEmpty());
        c.removeWhile();
        // A restore that was opening the file removes it once open: that ends on the event loop.
        QDeadlineTimer deadline(10000);
        while (!filesLeft().isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(' ').toStdString();

        // The next user's cache: empty at first, then theirs alone.
        EXPECT_FALSE(restore().isSuccess());
        storage->storeSyncReply(cache_replies::reply(7));
        runSync(storage->flush());
        storage.reset();
        open();
        const auto restored = restore();
        ASSERT_TRUE(restored.isSuccess()) << restored.errorMessage().toStdString();
        EXPECT_EQ(replyOf(*restored.data), 7);
        storage.reset();
    }
}

TEST_F(Cache, AProcessKilledWhileItWritesLeavesTheLastCommittedReply) {
    const QString secureFile = QDir(dir.path()).filePath("secure.json");
    QProcess writer;
    writer.setProgram(QCoreApplication::applicationDirPath() + "/messenger_cache_writer");
    writer.setArguments({dir.path(), secureFile});
    writer.start();
    ASSERT_TRUE(writer.waitForStarted(5000));
    int committed = 0;
    QByteArray out;
    while (committed < 3 && writer.waitForReadyRead(20000)) {
        out += writer.readAllStandardOutput();
        const QList<QByteArray> lines = out.split('\n');
        for (const QByteArray& line : lines) {
            if (line.startsWith("committed "))
                committed = std::max(committed, line.mid(10).toInt());
        }
    }
    ASSERT_GE(committed, 3) << writer.readAllStandardError().toStdString();
    writer.kill(); // SIGKILL, most likely inside the next reply's transaction
    ASSERT_TRUE(writer.waitForFinished(5000));
    out += writer.readAllStandardOutput();
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("committed "))
            committed = std::max(committed, line.mid(10).toInt());
    }

    storage = std::make_unique<MessengerStorage>(
        std::make_shared<testing_support::FileSecureStore>(secureFile), dir.path(), [] { return true; });
    const auto restored = restore();
    ASSERT_TRUE(restored.isSuccess()) << restored.errorMessage().toStdString();
    const int n = replyOf(*restored.data);
    // The last reply reported committed, or the one after it when its commit was done but not yet
    // printed.
    EXPECT_GE(n, committed);
    EXPECT_LE(n, committed + 1);
}
