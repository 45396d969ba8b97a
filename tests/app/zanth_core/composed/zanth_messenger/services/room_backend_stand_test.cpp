// What rooms ask of the server, through the backend that the composition root installs, against
// the stand's homeserver.

#include "app/zanth_messenger/services/messenger_stand_fixture.h"

#include "app/zanth_messenger/models/messenger_fakes.h"

#include "zanth_common/utils/clock.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/room_backend.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/services/repository_room_backend.h"

#include <gtest/gtest.h>

using namespace zanth;
using messenger::Room;
using testing_support::runSync;

// Checks room operations from both ends: a test acts through the repository or the Room object,
// then compares the local room with what the stand's homeserver holds or was sent. syncedRoom
// builds the local side from a fetched sync section, while serverLevels reads the server's copy
// through the stand's control interface. Work that a Room starts by itself is not awaited as a
// task, so those tests poll the recorded requests or the room's per-user network states until the
// result shows.
class RoomBackendStand : public testing_support::MessengerStand {
protected:
    // The room as a joined section of the stand's one-room sync builds it.
    std::shared_ptr<Room> syncedRoom(const QString& id) {
        auto fetching = repository().fetchRoom(id);
        const auto section = runSync(std::move(fetching));
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed fetch is
        // recorded here and the code goes on with an empty object.
        EXPECT_TRUE(section.isSuccess()) << section.errorMessage().toStdString();
        const auto update = messenger::RoomUpdate::fromSyncRoomUpdate(
            section.data.value_or(boost::json::object()), id, messenger::SyncSectionKind::joined);
        // Without a usable update the caller gets a bare room that knows just its id.
        return update ? Room::fromRoomUpdate(*update) : std::make_shared<Room>(id);
    }
    // The room's power-level content as the stand keeps it.
    boost::json::object serverLevels(const QString& id) {
        const auto room = parsed(stand.control("GET", "/_stand/homeserver/rooms/" + zanth::pathSegment(id)));
        boost::json::object levels;
        for (const auto& event : room.at("state").as_array()) {
            // A later match overwrites an earlier one. With no such event the object stays empty,
            // and levelOf then throws at its lookup of "users".
            if (event.at("type") == "m.room.power_levels")
                levels = event.at("content").as_object();
        }
        return levels;
    }
    static std::int64_t levelOf(const boost::json::object& levels, const QString& userId) {
        // A user without an entry counts as 0, so a demotion passes whether the server keeps an
        // explicit 0 or drops the entry.
        const auto* users = levels.at("users").as_object().if_contains(userId.toStdString());
        return users ? users->as_int64() : 0;
    }
};

TEST_F(RoomBackendStand, TheComposedRootInstallsItAndEndingTheRegistryTakesItOut) {
    // The cast gives null both when no backend is installed and when it is of another type, so the
    // next check covers both.
    auto* installed = dynamic_cast<RepositoryRoomBackend*>(messenger::roomBackend());
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(installed, ServiceRegistry::instance().find<RepositoryRoomBackend>());
    // The reset ends the registry's services, so from here the test asks roomBackend() again and
    // leaves the earlier pointer alone.
    ServiceRegistry::instance().reset();
    EXPECT_EQ(messenger::roomBackend(), nullptr) << "no room may reach a backend that has ended";
}

// A role change keeps every other entry of the levels, and a refused one puts the local level back.
TEST_F(RoomBackendStand, RolesReachTheServerThroughTheRoom) {
    const auto room = syncedRoom(roomId);
    const boost::json::object before = serverLevels(roomId);
    // Starting from 0 is a precondition: the later checks for 50 and for the return to 0 would
    // prove nothing if the member already had a role.
    ASSERT_EQ(levelOf(before, testing_support::kPavel), 0);

    const messenger::MatrixProfile pavel{testing_support::kPavel, std::nullopt, std::nullopt};
    auto promoting = repository().setRoleForUsers({pavel}, *room);
    const auto promoted = runSync(std::move(promoting));
    ASSERT_TRUE(promoted.isSuccess()) << promoted.errorMessage().toStdString();
    boost::json::object after = serverLevels(roomId);
    EXPECT_EQ(levelOf(after, testing_support::kPavel), 50);
    EXPECT_EQ(levelOf(after, testing_support::kMe), 100);
    // The expected levels are the old ones with one entry set to 50. The comparison is between
    // serialized texts, so it also fixes the order of the keys; a user who had no entry is
    // appended last.
    boost::json::object unchanged = before;
    unchanged["users"].as_object()[testing_support::kPavel.toStdString()] = 50;
    EXPECT_EQ(boost::json::serialize(after), boost::json::serialize(unchanged))
        << "only the member's level changed";
    // The test asks for no sync after the change, so the local room must have taken the new level
    // from the action itself.
    EXPECT_EQ(room->getPowerLevelByUserId(testing_support::kPavel), 50);

    // The call for a list raised the member from 0 to 50; this call for a single user takes the
    // same member back to 0.
    auto demoting = repository().setRoleForUser(pavel, *room);
    ASSERT_TRUE(runSync(std::move(demoting)).isSuccess());
    EXPECT_EQ(levelOf(serverLevels(roomId), testing_support::kPavel), 0);

    // In Pavel's room Ivan is a plain member: the server refuses.
    const QString theirs = newRoom(R"({"creator": "pavel.kuznetsov@rf.lumo.test", "preset": "private_chat",
                                       "members": ["ivan.petrov@go.lumo.test"]})");
    const auto foreign = syncedRoom(theirs);
    const messenger::MatrixProfile me{testing_support::kMe, std::nullopt, std::nullopt};
    auto refusing = repository().setRoleForUsers({me}, *foreign);
    const auto refused = runSync(std::move(refusing));
    // The message has two parts on separate lines: the general reason for the refusal, then what
    // could not be done.
    EXPECT_EQ(refused.errorMessage(),
              "Доступ запрещен.\nНе удалось обновить конфигурации по правам пользователей в комнате");
    EXPECT_EQ(foreign->getPowerLevelByUserId(testing_support::kMe), 0) << "the local level is put back";
    EXPECT_EQ(levelOf(serverLevels(theirs), testing_support::kMe), 0);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(RoomBackendStand, MembersAndTypingGoThroughTheRepository) {
    messenger_testing::FakeRoot root;
    root.me = testing_support::kMe;
    const auto room = syncedRoom(roomId);
    // Forgets what building the room sent, so that the list checked below holds the members
    // request alone.
    stand.clearRequests();
    runSync(room->fetchParticipants());
    QStringList names;
    for (const auto& user : room->participants())
        names << user.displayName().value_or(QString());
    // Sorting keeps the order of participants out of the check. A participant without a name adds
    // an empty string and fails the comparison.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Кузнецов Павел", "Петров Иван"}));
    EXPECT_EQ(sent("/_matrix/client/v3/rooms"), QStringList{"GET " + roomPrefix(roomId) + "/members"});

    stand.clearRequests();
    room->setTyping(true, 5000);
    // The test does not await setTyping, so it polls the stand for up to five seconds until the
    // request has arrived.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !stand.requests(roomPrefix(roomId) + "/typing").empty(); }, 5000));
    const auto typing = stand.requests(roomPrefix(roomId) + "/typing");
    EXPECT_EQ(typing.front().method, "PUT");
    EXPECT_TRUE(testsupport::jsonEquals(R"({"timeout": 5000, "typing": true})", typing.front().body));
}

// An unknown sender is looked up once while the lookup runs, and not again for a minute after it
// failed; then once more.
TEST_F(RoomBackendStand, AnUnknownSenderIsAskedForOnceAndNotAgainForAMinuteAfterAFailure) {
    messenger_testing::FakeRoot root;
    root.me = testing_support::kMe;
    qint64 aheadMs = 0;
    // The clock runs with real time plus aheadMs. The function holds a reference, so assigning to
    // the variable moves the time at once, without waiting.
    zanth::clock::setNow([&aheadMs] { return QDateTime::currentDateTime().addMSecs(aheadMs); });
    const auto room = syncedRoom(roomId);
    const QString ghost = QStringLiteral("@ghost_nowhere.test:lumo.test");
    const QString memberPath = roomPrefix(roomId) + "/state/m.room.member/" + zanth::pathSegment(ghost);
    const auto lookups = [&] { return stand.requests(memberPath).size(); };
    // Gives an unwanted request 50 ms of event loop to show itself; without the pause, a count
    // that has not grown would prove little.
    const auto settle = [] {
        QTest::qWait(50);
        QCoreApplication::processEvents();
    };
    testsupport::StandScript slow;
    slow.path = "/_matrix/client/v3/rooms/{roomId}/state/m.room.member/{stateKey}";
    slow.status = 404;
    slow.json = R"({"errcode": "M_NOT_FOUND", "error": "no such member"})";
    // The delay keeps the first lookup running while the calls below are made: two settles take
    // about 100 ms of the 400.
    slow.delayMs = 400;
    stand.script(slow);
    stand.clearRequests();

    EXPECT_EQ(room->getParticipantById(ghost).memberId(), ghost) << "a placeholder at once";
    room->getParticipantById(ghost);
    settle();
    // The map holds pointers, so the entry is checked for null before it is used.
    ASSERT_TRUE(room->requestUserNetworkStates().value(ghost));
    EXPECT_TRUE(room->requestUserNetworkStates().value(ghost)->isLoading());
    room->getParticipantById(ghost);
    settle();
    EXPECT_EQ(lookups(), 1u) << "one request while one runs";

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !room->requestUserNetworkStates().value(ghost)->isLoading(); }, 5000));
    EXPECT_FALSE(room->requestUserNetworkStates().value(ghost)->error().isEmpty());
    room->getParticipantById(ghost);
    settle();
    // The real time since the failure, a few settles of 50 ms, adds to the 59 seconds and still
    // stays under 60. The later 61 seconds are past the limit however fast the test runs.
    aheadMs = 59'000;
    room->getParticipantById(ghost);
    settle();
    EXPECT_EQ(lookups(), 1u) << "none for a minute after it failed";

    aheadMs = 61'000;
    room->getParticipantById(ghost);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lookups() == 2u; }, 5000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !room->requestUserNetworkStates().value(ghost)->isLoading(); }, 5000));
    zanth::clock::setNow({});
    EXPECT_TRUE(reports.isEmpty());
}

// A member missing from the room is read from the server, and views bound before follow.
TEST_F(RoomBackendStand, AMemberLookedUpAtTheServerReachesTheViewsThatWatch) {
    messenger_testing::FakeRoot root;
    root.me = testing_support::kMe;
    // This room is built without a sync and so has no members, which forces the lookup to go to
    // the server.
    auto room = std::make_shared<Room>(Room::Init{roomId, std::nullopt, 0, messenger::Membership::join});
    root.add(room);
    int membersChanges = 0;
    // The notifier must stay alive in a variable, since its destruction ends the watching. Adding
    // it does not call the function, so the count starts at 0.
    const QPropertyNotifier watching = room->bindableMembers().addNotifier([&] { ++membersChanges; });
    EXPECT_TRUE(room->members().isEmpty());

    // The first call returns a nameless placeholder and starts the lookup that the wait below
    // follows.
    EXPECT_FALSE(room->getParticipantById(testing_support::kPavel).displayName());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The entry may not exist yet when the polling starts, so null counts as not finished.
            const auto* state = room->requestUserNetworkStates().value(testing_support::kPavel);
            return state && !state->isLoading();
        },
        5000));
    EXPECT_EQ(room->getParticipantById(testing_support::kPavel).displayName(), "Кузнецов Павел");
    ASSERT_EQ(room->members().size(), 1);
    EXPECT_EQ(room->members().front().memberId(), testing_support::kPavel);
    // The whole lookup makes one change; reading the participant again adds none.
    EXPECT_EQ(membersChanges, 1);
}
