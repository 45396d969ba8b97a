// A start from the cache hands the rooms to the root store and the room list a slice at a time:
// once it is done they hold what one handover of all of them gave, in the same order, with the
// same unread counts, the left rooms not among them, and the restore reads as loading until the
// last slice is in; a cache with a room that does not read
// lists nothing and says so.

#include "common/run_sync.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_messenger/cache/box_messenger_database.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/messenger_sync_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

using namespace zanth;
using namespace zanth::messenger;
using testing_support::runSync;

namespace {

boost::json::object message(const QString& roomId, int n, std::int64_t ms) {
    return boost::json::object{
        {"type", "m.room.message"},
        {"event_id", ("$" + roomId.mid(1, roomId.indexOf(':') - 1) + "_" + QString::number(n)).toStdString()},
        {"sender", "@a:lumo.test"},
        {"origin_server_ts", ms},
        {"content", {{"msgtype", "m.text"}, {"body", "Сообщение"}}}};
}

QStringList idsOf(const QList<RoomPtr>& rooms) {
    QStringList ids;
    for (const RoomPtr& room : rooms)
        ids << room->id();
    return ids;
}

// One line, for a readable difference.
std::string line(const QStringList& ids) {
    return ids.join(QLatin1Char(' ')).toStdString();
}

class WarmStart : public ::testing::Test {
protected:
    // rooms rooms: every seventh one an invitation dated like the joined room before it, every
    // eleventh one left; the dates out of order, the unread counts varied.
    void writeCache(int rooms) {
        MessengerStorage storage(secure, dir.path(), [] { return true; });
        runSync(storage.restoreFromCache());
        CachedSyncReply reply;
        reply.nextBatch = QStringLiteral("s_warm");
        QList<RoomPtr> models;
        for (int i = 0; i < rooms; ++i) {
            Room::Init init;
            init.id = QStringLiteral("!w%1:lumo.test").arg(i);
            init.membership = i % 11 == 10 ? Membership::leave
                              : i % 7 == 6 ? Membership::invite
                                           : Membership::join;
            init.name = QStringLiteral("Комната %1").arg(i);
            init.notificationCount = i % 5;
            models.append(std::make_shared<Room>(init));
            // An invitation shares its date with the room before it.
            const int dated = init.membership == Membership::invite ? i - 1 : i;
            const std::int64_t ms = 1700000000000 + std::int64_t((dated * 7919) % 100003) * 1000;
            MessengerSyncEvents batch;
            batch.roomId = init.id;
            batch.messages.append(Event::fromMatrixEvent(message(init.id, 0, ms), init.id));
            reply.batches.append(batch);
        }
        reply.rooms = models;
        storage.storeSyncReply(std::move(reply));
        runSync(storage.flush());
    }

    // What the cache gives, put in the room order in one go: what the list held before.
    QStringList expectedIds() {
        MessengerStorage storage(secure, dir.path(), [] { return true; });
        const auto restored = runSync(storage.restoreFromCache());
        if (!restored.isSuccess())
            return {};
        QList<RoomPtr> rooms = restored.data->joined() + restored.data->invited();
        std::stable_sort(rooms.begin(), rooms.end(),
                         [](const RoomPtr& a, const RoomPtr& b) { return roomsSorter(*a, *b) < 0; });
        return idsOf(rooms);
    }

    void spoilOneRoom() {
        sqlite3* db = nullptr;
        const QByteArray file = QDir(dir.path()).filePath(MessengerStorage::kFileName).toUtf8();
        ASSERT_EQ(sqlite3_open(file.constData(), &db), SQLITE_OK);
        const std::string update = std::string("UPDATE ") + BoxMessengerDatabase::kRoomsBox +
                                   " SET value = zeroblob(64) WHERE key = (SELECT key FROM " +
                                   BoxMessengerDatabase::kRoomsBox + " LIMIT 1)";
        ASSERT_EQ(sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    }

    QTemporaryDir dir;
    std::shared_ptr<InMemorySecureStore> secure = std::make_shared<InMemorySecureStore>();
};

TEST_F(WarmStart, TheSlicedHandoverEndsWithTheRoomsOrderAndCountsOfOneHandover) {
    struct Case {
        const char* name;
        int rooms;
        bool spoiled;
    };
    const Case cases[] = {
        {"no rooms", 0, false},
        {"one room", 1, false},
        {"rooms over many slices", 1500, false},
        {"a room that does not read", 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        secure = std::make_shared<InMemorySecureStore>();
        writeCache(c.rooms);
        if (c.spoiled)
            spoilOneRoom();
        const QStringList expected = c.spoiled ? QStringList() : expectedIds();
        if (c.rooms > 0 && !c.spoiled) {
            ASSERT_FALSE(expected.isEmpty());
        }

        MessengerStorage storage(secure, dir.path(), [] { return true; });
        MessengerState::Collaborators collaborators;
        collaborators.storage = &storage;
        auto root = std::make_unique<MessengerState>(std::move(collaborators));
        MessengerSyncState& sync = root->syncState();
        ListModel<RoomPtr, QString> list([](const RoomPtr& room) { return room->id(); });
        list.follow(root->bindableRooms());
        int listChanges = 0;
        int partialWhileDone = 0;
        // A list still filling is shown as loading, not as the user's rooms.
        QObject::connect(&list, &QAbstractItemModel::rowsInserted, [&] {
            ++listChanges;
            if (list.rowCount() < expected.size() && !sync.restoringNetworkState().isLoading())
                ++partialWhileDone;
        });
        QObject::connect(&list, &QAbstractItemModel::modelReset, [&] { ++listChanges; });

        runSync(sync.initialize(), std::chrono::seconds(60));
        QCoreApplication::processEvents();

        EXPECT_EQ(line(idsOf(list.items())), line(expected));
        EXPECT_EQ(line(idsOf(root->rooms())), line(expected));
        EXPECT_EQ(line(idsOf(sync.availableRooms())), line(expected));
        std::int64_t unread = 0;
        for (const QString& id : expected) {
            const RoomPtr room = sync.getRoomById(id);
            ASSERT_TRUE(room) << id.toStdString();
            unread += room->notificationCount();
        }
        EXPECT_EQ(root->unreadNotificationsCount(), unread);
        EXPECT_EQ(partialWhileDone, 0);
        if (c.spoiled) {
            EXPECT_TRUE(sync.restoringNetworkState().error().startsWith("Не удалось прочесть из базы данных"))
                << sync.restoringNetworkState().error().toStdString();
        } else {
            EXPECT_TRUE(sync.restoringNetworkState().error().isEmpty());
            EXPECT_EQ(sync.lastSyncId(), std::optional<QString>("s_warm"));
            for (int i = 10; i < c.rooms; i += 11)
                EXPECT_EQ(sync.getRoomById(QStringLiteral("!w%1:lumo.test").arg(i)), nullptr);
        }
        // Many rooms reach the list in several changes, never in one long one.
        if (c.rooms >= 1000 && !c.spoiled) {
            EXPECT_GT(listChanges, 1);
        }
        root.reset();
    }
}

} // namespace
