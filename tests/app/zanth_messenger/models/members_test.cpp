#include "app/zanth_common/utils/frozen_time.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "messenger_fakes.h"
#include "support/json_compare.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_messenger/models/power_levels.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/user.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace zanth::messenger;
using messenger_testing::FakeBackend;
using messenger_testing::FakeRoot;
using messenger_testing::memberEvent;
using messenger_testing::obj;
using messenger_testing::stateEvent;
using testing_support::runSync;

namespace {

std::string keyOrder(const boost::json::object& o) {
    std::string out;
    for (const auto& [key, value] : o)
        out += std::string(key) + ",";
    return out;
}

TEST(PowerLevels, DefaultsOfAnEmptyContent) {
    const auto levels = MessengerRoomPowerLevels::fromJson({});
    EXPECT_TRUE(levels->eventsLevel().isEmpty());
    EXPECT_TRUE(levels->usersLevel().isEmpty());
    EXPECT_EQ(levels->banLevel(), 50);
    EXPECT_EQ(levels->sendMessagesLevel(), 0);
    EXPECT_EQ(levels->sendStatesLevel(), 50);
    EXPECT_EQ(levels->kickLevel(), 50);
    EXPECT_EQ(levels->inviteLevel(), 50) << "not the protocol's 0";
    EXPECT_EQ(levels->redactLevel(), 50);
    EXPECT_EQ(levels->usersInitialLevel(), 0);
    EXPECT_TRUE(levels->conversationAllowed());
    EXPECT_EQ(levels->changePowerLevelsLevel(), 100);
    EXPECT_EQ(levels->changeRoomNameLevel(), 50);
}

TEST(PowerLevels, LookupsAndTheEventsTable) {
    const auto levels = MessengerRoomPowerLevels::fromJson(obj(R"({"users_default":10,"users":{"@low:s":5},
        "events":{"m.room.avatar":50,"m.room.power_levels":75},"events_default":-1})"));
    EXPECT_EQ(levels->getUserPowerLevelById("@low:s"), 5) << "a listed user below the default";
    EXPECT_EQ(levels->getUserPowerLevelById("@other:s"), 10);
    EXPECT_TRUE(levels->isActionAllowed("m.room.avatar", 50));
    EXPECT_FALSE(levels->isActionAllowed("m.room.avatar", 49));
    EXPECT_FALSE(levels->isActionAllowed("m.room.join_rules", 1000)) << "no entry: never, whatever the level";
    EXPECT_EQ(levels->changePowerLevelsLevel(), 75);
    EXPECT_FALSE(levels->conversationAllowed());
    EXPECT_FALSE(MessengerRoomPowerLevels::fromJson(obj(R"({"events_default":50})"))->conversationAllowed());
}

TEST(PowerLevels, WrongKindsFailTheRead) {
    for (const char* bad : {R"({"ban":"50"})", R"({"kick":50.5})", R"({"users":[]})",
                            R"({"users":{"@a:s":"100"}})", R"({"events":{"m.room.name":1.0}})"}) {
        EXPECT_THROW(MessengerRoomPowerLevels::fromJson(obj(bad)), zanth::json::ReadError) << bad;
    }
    EXPECT_NO_THROW(MessengerRoomPowerLevels::fromJson(obj(R"({"ban":null,"users":null})")));
}

TEST(PowerLevels, WritingBackKeepsWhatItDoesNotModel) {
    const auto levels = MessengerRoomPowerLevels::fromJson(obj(R"({"users":{"@b:s":50,"@a:s":100},
        "notifications":{"room":50},"ban":60,"events":{"m.room.redaction_timeout":100},"historical":100})"));
    levels->setUserLevel("@c:s", 0);
    const auto written = levels->toJson();
    EXPECT_TRUE(
        testsupport::jsonEquals(R"({"users":{"@b:s":50,"@a:s":100,"@c:s":0},"notifications":{"room":50},
        "ban":60,"events":{"m.room.redaction_timeout":100},"historical":100,"events_default":0,"state_default":50,
        "kick":50,"invite":50,"redact":50,"users_default":0})",
                                boost::json::serialize(written)));
    EXPECT_EQ(keyOrder(written),
              "users,notifications,ban,events,historical,events_default,state_default,kick,invite,"
              "redact,users_default,");
    EXPECT_EQ(keyOrder(written.at("users").as_object()), "@b:s,@a:s,@c:s,");
    EXPECT_EQ(keyOrder(MessengerRoomPowerLevels().toJson()),
              "events,users,ban,events_default,state_default,kick,invite,redact,users_default,");
}

// Members.

class Members : public testing_support::FrozenTimeTest {
protected:
    FakeRoot root;
};

TEST_F(Members, NamesAvatarsAndMembershipFallBackToPrevContent) {
    const User left = Event::fromMatrixEvent(obj(R"({"type":"m.room.member","state_key":"@ivan_petrov:s",
        "content":{"membership":"leave"},"unsigned":{"prev_content":{"displayname":"Иван","avatar_url":"mxc://s/old"}}})"))
                          .asUser();
    EXPECT_EQ(left.displayName(), QStringLiteral("Иван"));
    EXPECT_EQ(left.avatarUrl(), QUrl("mxc://s/old"));
    EXPECT_EQ(left.membership(), Membership::leave);

    const User cleared = Event::fromMatrixEvent(obj(R"({"type":"m.room.member","state_key":"@ivan_petrov:s",
        "content":{"avatar_url":"null","membership":"knock"},"prev_content":{"avatar_url":"mxc://s/old"}})"))
                             .asUser();
    EXPECT_FALSE(cleared.avatarUrl()) << "the key in the content wins";
    EXPECT_EQ(cleared.membership(), Membership::knock);
    EXPECT_EQ(cleared.calcDisplayname(), "Ivan Petrov");

    const User bare =
        Event::fromMatrixEvent(obj(R"({"type":"m.room.member","content":{"displayname":5}})")).asUser();
    EXPECT_EQ(bare.membership(), Membership::join);
    EXPECT_FALSE(bare.displayName());
    EXPECT_EQ(bare.calcDisplayname(), "Неизвестный пользователь");
    EXPECT_EQ(bare.memberId(), "@unknown");
    EXPECT_EQ(User("not-an-id").calcDisplayname(), QString());
}

TEST_F(Members, UserTypesAreMatchedExactly) {
    struct Case {
        const char* type;
        UserType expected;
        bool service;
    };
    for (const Case c :
         {Case{"VIP", UserType::VIP, false}, Case{"vip", UserType::base, false},
          Case{"serviceVA", UserType::serviceVA, true},
          Case{"serviceChannel", UserType::serviceChannel, true},
          Case{"serviceOther", UserType::serviceOther, true}, Case{"", UserType::base, false}}) {
        const User user = memberEvent("!r:s", "@u:s", "join", {}, c.type).asUser();
        EXPECT_EQ(user.userType(), c.expected) << c.type;
        EXPECT_EQ(user.isServiceAccount(), c.service) << c.type;
    }
}

TEST_F(Members, MatrixIds) {
    struct Case {
        QString id;
        bool valid;
        std::optional<QString> local;
    };
    const Case cases[] = {
        {"", false, std::nullopt},
        {"@" + QString(249, 'a') + ":serv", true, QString(249, 'a')},
        {"@" + QString(250, 'a') + ":serv", false, std::nullopt},
        {"$anything", true, "anything"},
        {"@nocolon", false, std::nullopt},
        {"@user:", false, std::nullopt},
        {"@:server", true, ""},
        {"!room:server:8448", true, "room"},
        {"user:server", false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidMatrixId(c.id), c.valid) << c.id;
        EXPECT_EQ(localpart(c.id), c.local) << c.id;
    }
    EXPECT_EQ(fetchUserUpn(QStringLiteral("@ivan_petrov_corp.test:s")),
              QStringLiteral("ivan@petrov@corp.test"));
    EXPECT_FALSE(fetchUserUpn(QString()));
}

TEST_F(Members, ConversionsToProfilesAndEmployeeRecords) {
    const User user = memberEvent("!r:s", "@ivan_corp.test:s", "join", "Петров Иван", "VIP").asUser();
    const zanth::ZanthUser employee = fromMatrixUser(user);
    EXPECT_EQ(employee.guid, QStringLiteral("@ivan_corp.test:s"));
    EXPECT_EQ(employee.surname, "Петров");
    EXPECT_EQ(employee.name, "Иван");
    EXPECT_EQ(employee.upn, QStringLiteral("ivan@corp.test"));
    EXPECT_TRUE(employee.isVip);
    EXPECT_EQ(user.asMatrixProfile(),
              (MatrixProfile{"@ivan_corp.test:s", QStringLiteral("Петров Иван"), std::nullopt}));
    EXPECT_FALSE(User::fromProfile(MatrixProfile{"@a:s", std::nullopt, std::nullopt}).avatarUrl())
        << "written as the text null, read as no avatar";
    EXPECT_EQ(userDisplayName(User(root.me.value())), "(Вы)");
}

TEST_F(Members, PresenceTime) {
    EXPECT_FALSE(
        MessengerPresence::fromGetPresenceResponse(obj(R"({"currently_active":true})")).lastSeenTime());
    const auto away = MessengerPresence::fromGetPresenceResponse(
        obj(R"({"currently_active":false,"last_active_ago":60000})"));
    EXPECT_EQ(away.lastSeenTime(), zanth::clock::now().addSecs(-60));
    EXPECT_FALSE(MessengerPresence(false, -1, std::nullopt).lastSeenTime());
}

// Roles as member lists show them and the rights they give.
TEST_F(Members, RolesAndRights) {
    struct Case {
        std::int64_t level;
        bool createdByMe;
        const char* role;
        bool moderatorRight;
        bool adminRight;
    };
    const Case cases[] = {
        {75, false, "Модератор", false, false},     {99, false, "Модератор", false, false},
        {50, false, "Модератор", true, false},      {100, true, "Владелец", false, true},
        {100, false, "Администратор", false, true}, {30, false, "Участник", false, false},
        {0, false, "Участник", false, false},
    };
    for (const Case& c : cases) {
        auto room =
            std::make_shared<Room>(Room::Init{QStringLiteral("!r:s"), std::nullopt, 0, Membership::join});
        root.add(room);
        boost::json::object levels = obj(R"({"users":{}})");
        levels["users"].as_object()[zanth::json::fromQString(root.me.value())] = c.level;
        room->parseStateEvents(
            {stateEvent("!r:s", "m.room.power_levels", levels), memberEvent("!r:s", root.me.value())});
        if (c.createdByMe)
            room->parseStateEvents({stateEvent("!r:s", "m.room.room_creator_id",
                                               obj(R"({"room_creator_id":"@me:zanth.test"})"))});
        const User me = room->getParticipantById(root.me.value());
        EXPECT_EQ(me.role(), c.role) << c.level;
        EXPECT_EQ(room->isModerator(), c.moderatorRight) << c.level;
        EXPECT_EQ(room->isAdmin(), c.adminRight) << c.level;
        EXPECT_EQ(me.isModerator(), c.level >= 50 && c.level <= 99) << c.level;
    }
}

TEST_F(Members, SenderLabels) {
    auto room = std::make_shared<Room>(
        Room::Init{QStringLiteral("!r:s"), std::nullopt, 0, Membership::join, QStringLiteral("Канал")});
    root.add(room);
    room->parseStateEvents(
        {stateEvent("!r:s", "m.room.power_levels", obj(R"({"users":{"@me:zanth.test":100,"@mod:s":60}})")),
         memberEvent("!r:s", root.me.value(), "join", "Я"), memberEvent("!r:s", "@mod:s", "join", "Модер"),
         memberEvent("!r:s", "@anna:s", "join", "Анна")});
    EXPECT_EQ(roomSenderName("!r:s", root.me.value()), QStringLiteral("Вы")) << "the user's own: no role";
    EXPECT_EQ(roomSenderName("!r:s", root.me.value(), false, false), QStringLiteral("Я (Администратор)"));
    EXPECT_EQ(roomSenderName("!r:s", "@mod:s"), QStringLiteral("Модер (Модератор)"));
    EXPECT_EQ(roomSenderName("!r:s", "@anna:s"), QStringLiteral("Анна"));
    EXPECT_EQ(roomSenderName("!r:s", root.me.value(), false, false, true, false), QStringLiteral("Я"));
    EXPECT_EQ(roomSenderName("!r:s", "@anna:s", true), QStringLiteral("Канал")) << "a group: no #";
    EXPECT_EQ(roomSenderName("!r:s", "@anna:s", true, true, false), QStringLiteral("Анна"));
    EXPECT_EQ(roomSenderName(std::nullopt, "@anna:s", true), QStringLiteral("Администратор"));
    EXPECT_FALSE(roomSenderName(std::nullopt, "@anna:s"));

    // The role is known with the room's power levels, before the member's record arrives; the
    // name follows once it does.
    room->parseStateEvents({stateEvent("!r:s", "m.room.power_levels",
                                       obj(R"({"users":{"@me:zanth.test":100,"@mod:s":60,"@late_one:s":100}})"))});
    const QString early = roomSenderName("!r:s", "@late_one:s").value_or(QString());
    EXPECT_TRUE(early.endsWith(QStringLiteral(" (Администратор)"))) << early.toStdString();
    room->parseStateEvents({memberEvent("!r:s", "@late_one:s", "join", "Поздний")});
    EXPECT_EQ(roomSenderName("!r:s", "@late_one:s"), QStringLiteral("Поздний (Администратор)"));
}

class LeftRoomMembers : public Members {
protected:
    messenger_testing::FakeBackend backend;
};

TEST_F(LeftRoomMembers, AsksForTheMembersOnceInsteadOfEachSender) {
    auto room = std::make_shared<Room>(Room::Init{QStringLiteral("!r:s"), std::nullopt, 0, Membership::leave});
    root.add(room);
    backend.participantsAnswer =
        zanth::LoadResult<QList<User>>::success({memberEvent("!r:s", "@anna:s", "join", "Анна").asUser()});
    EXPECT_EQ(room->getParticipantById("@anna:s").calcDisplayname(), QStringLiteral("Anna"));
    room->getParticipantById("@boris:s");
    ASSERT_TRUE(QTest::qWaitFor([&] { return room->participantsFetched(); }, 5000));
    EXPECT_EQ(roomSenderName("!r:s", "@anna:s"), QStringLiteral("Анна"));
    EXPECT_EQ(backend.participantFetches, 1);
    EXPECT_EQ(backend.userFetches, 0) << "no single member is asked for in a left room";
}

// The room's own power operations.
class PowerChanges : public testing_support::FrozenTimeTest {
protected:
    FakeRoot root;
    FakeBackend backend;
};

TEST_F(PowerChanges, SetPowerSendsTheWholeContentAndShowsTheLevelAtOnce) {
    auto room = std::make_shared<Room>(QStringLiteral("!r:s"));
    room->parseStateEvents({stateEvent("!r:s", "m.room.power_levels",
                                       obj(R"({"events":{"m.room.name":50},"notifications":{"room":20}})"))});
    auto sending = room->setPower("@b:s", 50);
    EXPECT_EQ(room->getPowerLevelByUserId("@b:s"), 50);
    const auto result = runSync(std::move(sending));
    EXPECT_TRUE(result.isSuccess());
    ASSERT_EQ(backend.sentPowerLevels.size(), 1);
    EXPECT_TRUE(testsupport::jsonEquals(R"({"events":{"m.room.name":50},"notifications":{"room":20},
        "users":{"@b:s":50},"ban":50,"events_default":0,"state_default":50,"kick":50,"invite":50,"redact":50,
        "users_default":0})",
                                        boost::json::serialize(backend.sentPowerLevels.front())));
}

TEST_F(PowerChanges, AFailedSetPowerPutsTheLocalLevelBack) {
    auto room = std::make_shared<Room>(QStringLiteral("!r:s"));
    room->parseStateEvents({stateEvent("!r:s", "m.room.power_levels", obj(R"({"users":{"@a:s":50}})"))});
    backend.powerAnswer = zanth::LoadResult<QString>::failure(QStringLiteral("Не удалось изменить права"));
    const auto result = runSync(room->setPowerToUsers({"@a:s", "@b:s"}, 100));
    EXPECT_EQ(result.errorMessage(), "Не удалось изменить права");
    EXPECT_EQ(room->getPowerLevelByUserId("@a:s"), 50);
    EXPECT_EQ(room->getPowerLevelByUserId("@b:s"), 0);
    EXPECT_EQ(room->powerLevels()->usersLevel().keys(), QStringList{"@a:s"}) << "no entry made up";
}

} // namespace
