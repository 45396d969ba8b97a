#include "app/zanth_common/utils/frozen_time.h"
#include "common/qt_printers.h"
#include "messenger_fakes.h"
#include "zanth_messenger/models/polls.h"
#include "zanth_messenger/models/room.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace zanth::messenger;
using messenger_testing::FakeBackend;
using messenger_testing::FakeRoot;
using messenger_testing::memberEvent;
using messenger_testing::obj;
using messenger_testing::stateEvent;

namespace {

enum class Kind { chat, group, channel };

class RoomViews : public testing_support::FrozenTimeTest {
protected:
    // A room of that kind in the root store; a chat's partner is @partner:s.
    RoomPtr makeRoom(Kind kind, Membership membership = Membership::join,
                     std::optional<QString> name = std::nullopt, const QString& id = QStringLiteral("!r:s")) {
        auto room = std::make_shared<Room>(Room::Init{id, std::nullopt, 0, membership, std::move(name)});
        root.add(room);
        if (kind == Kind::channel)
            room->setJoinRules(JoinRules::public_);
        else
            room->setJoinRules(JoinRules::invite);
        if (kind == Kind::chat) {
            auto data = root.accountData.value();
            boost::json::object direct;
            direct["@partner:s"] = boost::json::array{zanth::json::fromQString(id)};
            data.insert("m.direct", direct);
            root.accountData = data;
        }
        return room;
    }
    void setLevels(Room& room, const char* content) {
        room.parseStateEvents({stateEvent(room.id(), "m.room.power_levels", obj(content))});
    }
    static void drain() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    FakeRoot root;
    FakeBackend backend;
};

TEST_F(RoomViews, Titles) {
    EXPECT_EQ(makeRoom(Kind::channel)->title(), "#Канал");
    EXPECT_EQ(makeRoom(Kind::channel, Membership::join, QStringLiteral("Новости"))->title(), "#Новости");
    EXPECT_EQ(makeRoom(Kind::group)->title(), "Групповой чат");
    EXPECT_EQ(makeRoom(Kind::group, Membership::join, QStringLiteral("   "))->title(), "Групповой чат")
        << "blanks are no name";

    const auto chat = makeRoom(Kind::chat);
    EXPECT_EQ(chat->title(), "Личный чат");
    chat->parseStateEvents({memberEvent("!r:s", root.me.value(), "join", "Я"),
                            memberEvent("!r:s", "@partner:s", "join", "Ольга Белова")});
    EXPECT_EQ(chat->title(), "Ольга Белова") << "the view follows the members";

    const auto publicChat = makeRoom(Kind::chat);
    publicChat->setJoinRules(JoinRules::public_);
    EXPECT_EQ(publicChat->title(), "Канал") << "no #: a direct chat is a chat";
    EXPECT_TRUE(publicChat->isChat());

    const auto assistant = makeRoom(Kind::channel, Membership::join, std::nullopt, QStringLiteral("!va:s"));
    root.assistantRoomId = QStringLiteral("!va:s");
    EXPECT_EQ(assistant->title(), "Виртуальный ассистент");
}

TEST_F(RoomViews, DirectChatPartner) {
    const auto room = makeRoom(Kind::group);
    auto data = root.accountData.value();
    data.insert("m.direct", obj(R"({"@first:s":["!r:s"],"@other:s":"!r:s","@second:s":["!x:s","!r:s"]})"));
    root.accountData = data;
    EXPECT_EQ(room->directChatMatrixId(), QStringLiteral("@second:s"))
        << "the later entry; a non-list is skipped";

    room->setMembership(Membership::invite);
    boost::json::object own = obj(R"({"membership":"invite","is_direct":true})");
    EventInit init;
    init.type = "m.room.member";
    init.content = own;
    init.stateKey = root.me.value();
    init.senderId = "@inviter:s";
    init.roomId = QStringLiteral("!r:s");
    room->parseStateEvents({Event(std::move(init))});
    EXPECT_EQ(room->directChatMatrixId(), QStringLiteral("@inviter:s"));
}

TEST_F(RoomViews, TypingLines) {
    const auto room = makeRoom(Kind::chat);
    room->parseStateEvents(
        {memberEvent("!r:s", "@partner:s", "join", "Ольга"), memberEvent("!r:s", "@a:s", "join", "Анна"),
         memberEvent("!r:s", "@b:s", "join", "Борис"), memberEvent("!r:s", "@c:s", "join", "Вера")});
    const auto typing = [&](QStringList ids) {
        MessengerEphemerals ephemerals;
        ephemerals.userIds = std::move(ids);
        room->setEphemerals(ephemerals);
        return room->typingText();
    };
    EXPECT_FALSE(typing({root.me.value()}));
    EXPECT_EQ(typing({"@partner:s"}), QStringLiteral("Печатает..."));
    EXPECT_EQ(typing({"@a:s", root.me.value()}), QStringLiteral("Анна печатает..."));
    EXPECT_EQ(typing({"@a:s", "@b:s"}), QStringLiteral("Анна и Борис печатают..."));
    EXPECT_EQ(typing({"@a:s", "@b:s", "@c:s"}), QStringLiteral("Анна и 2 других пользователя печатают"));
    EXPECT_TRUE(room->isSomeoneElseTyping());
}

TEST_F(RoomViews, BadgeAndUnread) {
    const auto room = makeRoom(Kind::group);
    room->updateAccountData(
        QList<AccountDataEvent>{{"m.room.mark_as_unread", obj(R"({"unread":true})"), std::nullopt}});
    room->setNotificationCount(3);
    EXPECT_EQ(room->badge(), 3);
    room->setNotificationCount(0);
    EXPECT_EQ(room->badge(), 1);
    EXPECT_TRUE(room->isUnread());
    room->updateAccountData(
        QList<AccountDataEvent>{{"m.room.mark_as_unread", obj(R"({"unread":"yes"})"), std::nullopt}});
    EXPECT_EQ(room->badge(), 0);
}

TEST_F(RoomViews, MembersInTheirGroups) {
    const auto room = makeRoom(Kind::group);
    setLevels(*room, R"({"users":{"@B:s":99,"@D:s":100,"@E:s":50}})");
    room->parseStateEvents({memberEvent("!r:s", "@A:s"), memberEvent("!r:s", "@B:s"),
                            memberEvent("!r:s", "@C:s"), memberEvent("!r:s", "@D:s"),
                            memberEvent("!r:s", "@E:s"), memberEvent("!r:s", "@I:s", "invite"),
                            memberEvent("!r:s", "@L:s", "leave")});
    root.setOnline("@C:s", true);
    root.setOnline("@A:s", false);
    EXPECT_EQ(room->participantsIds(), (QStringList{"@A:s", "@B:s", "@C:s", "@D:s", "@E:s", "@I:s", "@L:s"}));
    const auto ids = [](const QList<User>& users) {
        QStringList out;
        for (const User& u : users)
            out.append(u.memberId());
        return out;
    };
    EXPECT_EQ(ids(room->members()), (QStringList{"@D:s", "@B:s", "@E:s", "@C:s", "@A:s"}));
    EXPECT_EQ(ids(room->moderatorsWithAdmins()), (QStringList{"@D:s", "@B:s", "@E:s"}));
    EXPECT_EQ(room->onlineUsersCount(), 1);

    setLevels(*room, R"({"users":{"@B:s":99,"@D:s":100,"@E:s":50,"@me:zanth.test":100}})");
    EXPECT_TRUE(ids(room->members()).contains("@I:s")) << "an admin sees the invited";
    setLevels(*room, R"({"users":{"@me:zanth.test":75}})");
    EXPECT_FALSE(ids(room->members()).contains("@I:s"));
}

TEST_F(RoomViews, ARaiseOfTheOwnLevelChangesRightsAtOnce) {
    const auto room = makeRoom(Kind::channel);
    const bool before = room->canCreatePoll();
    int heard = 0;
    const auto notifier = room->bindableCanCreatePoll().addNotifier([&] { ++heard; });
    setLevels(*room, R"({"users":{"@me:zanth.test":50}})");
    EXPECT_FALSE(before);
    EXPECT_TRUE(room->canCreatePoll());
    EXPECT_TRUE(room->isModerator());
    EXPECT_EQ(heard, 1);
}

TEST_F(RoomViews, PushRules) {
    const auto room = makeRoom(Kind::group);
    const auto rules = [&](const char* json) {
        auto data = root.accountData.value();
        data.insert("m.push_rules", obj(json));
        root.accountData = data;
        return room->pushRuleState();
    };
    EXPECT_EQ(room->pushRuleState(), PushRuleState::notify);
    EXPECT_EQ(rules(R"({"global":{"override":[{"rule_id":"!r:s","actions":["dont_notify"]}]}})"),
              PushRuleState::dontNotify);
    EXPECT_TRUE(room->isMuted());
    EXPECT_EQ(
        rules(
            R"({"global":{"override":[{"rule_id":"!r:s","actions":[]}],"room":[{"rule_id":"!r:s","actions":["dont_notify"]}]}})"),
        PushRuleState::mentionsOnly);
    EXPECT_EQ(rules(R"({"global":{"room":{"rule_id":"!r:s"}}})"), PushRuleState::notify);
    EXPECT_EQ(rules(R"({"global":[]})"), PushRuleState::notify);
}

TEST_F(RoomViews, ReadersAndTheTickOfTheLastOwnMessage) {
    const auto room = makeRoom(Kind::group);
    room->parseStateEvents(
        {memberEvent("!r:s", "@a:s", "join", "Анна"), memberEvent("!r:s", root.me.value())});
    EventInit own;
    own.type = "m.room.message";
    own.eventId = "$mine";
    own.senderId = root.me.value();
    own.roomId = QStringLiteral("!r:s");
    own.originServerTsMs = 100;
    own.content = obj(R"({"body":"ответ","m.relates_to":{"m.in_reply_to":{"event_id":"$question"}}})");
    room->addOrUpdateEventAtInitial(Event(own));
    EXPECT_EQ(room->lastEventOutgoingStatus(), EventOutgoingStatus::succeeded);

    room->addOrUpdateEventAtInitial(Event(own).copyWith(std::nullopt, std::nullopt, EventStatus::FAILED));
    EXPECT_EQ(room->lastEventOutgoingStatus(), EventOutgoingStatus::failed);

    const auto receipts =
        obj(R"({"e":[{"type":"m.receipt","content":{"$question":{"m.read":{"@a:s":{"ts":50}}},
        "$mine":{"m.read":{"@me:zanth.test":{"ts":120}}}}}]})");
    room->setEphemerals(parseEphemerals(&receipts.at("e").as_array()));
    ASSERT_EQ(room->lastMessageSeenByUsers().size(), 2);
    EXPECT_EQ(room->lastMessageSeenByUsers().front().user.memberId(), root.me.value()) << "newest first";
    EXPECT_EQ(room->lastEventOutgoingStatus(), EventOutgoingStatus::read)
        << "a reader of the replied event counts; read beats FAILED";

    room->setParticipantsLoading(true);
    EXPECT_TRUE(room->lastMessageSeenByUsers().isEmpty());
    EXPECT_EQ(room->lastEventOutgoingStatus(), EventOutgoingStatus::failed);
}

TEST_F(RoomViews, LastEventSkipsEditsAndRedactionsThenFallsBackToCreation) {
    const auto room = makeRoom(Kind::group);
    EXPECT_FALSE(room->lastDisplayedEvent());
    room->parseStateEvents({stateEvent("!r:s", "m.room.create", {})});
    EXPECT_EQ(room->lastDisplayedEvent()->type(), "m.room.create");
    EventInit edit;
    edit.type = "m.room.message";
    edit.eventId = "$edit";
    edit.originServerTsMs = 500;
    edit.content = obj(R"({"m.relates_to":{"rel_type":"m.replace","event_id":"$a"}})");
    room->addOrUpdateEventAtInitial(Event(edit));
    EXPECT_EQ(room->lastDisplayedEvent()->type(), "m.room.create");
    EXPECT_EQ(room->lasEventTimeCreated(), QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC));
}

TEST_F(RoomViews, LinksTagsAndCreator) {
    const auto room =
        makeRoom(Kind::group, Membership::join, std::nullopt, QStringLiteral("!local:server:8448"));
    EXPECT_EQ(room->link(), "https://portal.zanth.test/messenger/room/!local--server--8448");
    room->updateAccountData(QList<AccountDataEvent>{
        {"m.tag", obj(R"({"tags":{"m.favourite":{"order":1},"m.custom":{},"u.work":{"x":1},"bad":3}})"),
         std::nullopt}});
    EXPECT_EQ(room->tags().keys(), (QStringList{"m.favourite", "u.work"}));

    room->parseStateEvents(
        {stateEvent(room->id(), "m.room.room_creator_id", obj(R"({"room_creator_id":"@me:zanth.test"})"))});
    EXPECT_TRUE(room->isRoomCreator());
    root.me = QString();
    EXPECT_FALSE(room->isRoomCreator()) << "while the user is not known";
    EXPECT_EQ(room->avatarThumbnailUri(160, 160), std::nullopt);
}

TEST_F(RoomViews, AnUnreadRoomEvaluatesNoViewPerBatch) {
    const auto room = makeRoom(Kind::group);
    const auto before = Room::viewEvaluations();
    MessengerSyncEvents batch;
    batch.roomId = room->id();
    batch.stateEvents = {memberEvent("!r:s", "@a:s"),
                         stateEvent("!r:s", "m.room.name", obj(R"({"name":"x"})"))};
    batch.ephemerals = MessengerEphemerals{{"@a:s"}, {}};
    room->composeSyncEvents(batch);
    drain();
    EXPECT_EQ(Room::viewEvaluations(), before);
    room->title();
    EXPECT_GT(Room::viewEvaluations(), before) << "bound on the first read";
}

// The views that only pass on a property or another view are read in place: the room binds
// nothing for them, and a binding that reads one follows what it reads.
TEST_F(RoomViews, APassThroughViewBindsNothingAndItsReadersStillFollow) {
    const auto room = makeRoom(Kind::group);
    room->tags();
    room->directChatMatrixId();
    const auto before = Room::viewEvaluations();
    EXPECT_FALSE(room->isPinned());
    EXPECT_TRUE(room->isJoined());
    EXPECT_EQ(room->type(), RoomType::group);
    EXPECT_FALSE(room->isDirectChat());
    EXPECT_FALSE(room->pinnedTag());
    EXPECT_EQ(room->currentUserId(), root.me.value());
    EXPECT_EQ(Room::viewEvaluations(), before) << "no view bound for them";

    QProperty<QString> reader([&] {
        return QStringLiteral("%1 %2 %3").arg(room->isPinned()).arg(room->isJoined()).arg(int(room->type()));
    });
    const QString group = QString::number(int(RoomType::group));
    const QString channel = QString::number(int(RoomType::channel));
    EXPECT_EQ(reader.value(), "0 1 " + group);
    room->updateAccountData(QList<AccountDataEvent>{{"m.tag", obj(R"({"tags":{"m.favourite":{}}})"), std::nullopt}});
    EXPECT_EQ(reader.value(), "1 1 " + group);
    room->setMembership(Membership::leave);
    EXPECT_EQ(reader.value(), "1 0 " + group);
    room->setJoinRules(JoinRules::public_);
    EXPECT_EQ(reader.value(), "1 0 " + channel);

    // Asked for its bindable, the view is bound, and the getter reads that binding.
    const QBindable<bool> pinned = room->bindableIsPinned();
    EXPECT_TRUE(pinned.value());
    room->updateAccountData(QList<AccountDataEvent>{{"m.tag", obj(R"({"tags":{}})"), std::nullopt}});
    EXPECT_FALSE(pinned.value());
    EXPECT_FALSE(room->isPinned());
    EXPECT_EQ(reader.value(), "0 0 " + channel);
}

// One table: own level × room kind × membership → every right.
TEST_F(RoomViews, PermissionTable) {
    // The letters of the rights that hold, in this order.
    const char* order = "SIKBRDCEAJPQXLOHTtVMZF";
    const auto rights = [&](const Room& room) {
        EventInit other;
        other.type = "m.room.message";
        other.senderId = "@other:s";
        other.originServerTsMs = zanth::clock::now().toMSecsSinceEpoch();
        const Event recent(std::move(other));
        MessagePoll running;
        running.kind = PollKind::opened;
        const bool values[] = {room.canSendMessages(),
                               room.canInvite(),
                               room.canKick(),
                               room.canBan(),
                               room.canRedact(),
                               room.canSendDefaultStates(),
                               room.conversationAllowed(),
                               room.canEdit(),
                               room.canChangeAvatar(),
                               room.canChangeJoinRules(),
                               room.canChangePowerLevel(),
                               room.canChangePowerLevels(),
                               room.canDeleteRoom(),
                               room.canGenerateLink(),
                               room.canCreatePoll(),
                               room.canSendOnBehalfOfChannel(),
                               room.canAllowThread(),
                               room.threadAllowed(),
                               room.canSeeParticipants(),
                               room.canDeleteMessage(recent),
                               room.canStopPoll(running),
                               room.canSeePollFullResult(running)};
        QString out;
        for (int i = 0; order[i]; ++i) {
            if (values[i])
                out += QLatin1Char(order[i]);
        }
        return out;
    };
    struct Row {
        int level;
        Kind kind;
        Membership membership;
        const char* expected;
    };
    const Row rows[] = {
        {0, Kind::chat, Membership::join, "SC"},
        {0, Kind::group, Membership::join, "SCV"},
        {0, Kind::channel, Membership::join, "SCLt"},
        {0, Kind::chat, Membership::invite, "C"},
        {0, Kind::group, Membership::invite, "CV"},
        {0, Kind::channel, Membership::invite, "CLt"},
        {50, Kind::chat, Membership::join, "SKBRDCZF"},
        {50, Kind::group, Membership::join, "SIKBRDCEALOVMZF"},
        {50, Kind::channel, Membership::join, "SIKBRDCEALOHTtVMZF"},
        {50, Kind::chat, Membership::invite, "CZF"},
        {50, Kind::group, Membership::invite, "ICELVMZF"},
        {50, Kind::channel, Membership::invite, "ICELtVMZF"},
        {75, Kind::chat, Membership::join, "SKBRDC"},
        {75, Kind::group, Membership::join, "SIKBRDCAV"},
        {75, Kind::channel, Membership::join, "SIKBRDCALt"},
        {75, Kind::chat, Membership::invite, "C"},
        {75, Kind::group, Membership::invite, "ICV"},
        {75, Kind::channel, Membership::invite, "ICLt"},
        {100, Kind::chat, Membership::join, "SKBRDCJPQXZF"},
        {100, Kind::group, Membership::join, "SIKBRDCEAJPQXLOVMZF"},
        {100, Kind::channel, Membership::join, "SIKBRDCEAJPQXLOHTtVMZF"},
        {100, Kind::chat, Membership::invite, "CJPQXZF"},
        {100, Kind::group, Membership::invite, "ICEJPQXLVMZF"},
        {100, Kind::channel, Membership::invite, "ICEJPQXLtVMZF"},
        {150, Kind::chat, Membership::join, "SKBRDCJPQX"},
        {150, Kind::group, Membership::join, "SIKBRDCAJPQXV"},
        {150, Kind::channel, Membership::join, "SIKBRDCAJPQXLt"},
        {150, Kind::chat, Membership::invite, "CJPQX"},
        {150, Kind::group, Membership::invite, "ICJPQXV"},
        {150, Kind::channel, Membership::invite, "ICJPQXLt"},
    };
    for (const Row& row : rows) {
        root.accountData = QMap<QString, boost::json::object>();
        const auto room = makeRoom(row.kind, row.membership);
        boost::json::object levels = obj(R"({"events":{"m.room.avatar":50,"m.room.join_rules":100,
            "m.room.power_levels":100},"users":{}})");
        levels["users"].as_object()["@me:zanth.test"] = row.level;
        room->parseStateEvents({stateEvent("!r:s", "m.room.power_levels", levels)});
        EXPECT_EQ(rights(*room), row.expected)
            << row.level << " " << int(row.kind) << " " << int(row.membership);
    }
}

TEST_F(RoomViews, RightsThatRestOnTheEventsTableAndTheSendLevel) {
    const auto room = makeRoom(Kind::group);
    setLevels(*room, R"({"users":{"@me:zanth.test":100},"events_default":50})");
    EXPECT_FALSE(room->canChangePowerLevel()) << "no entry for m.room.power_levels";
    EXPECT_TRUE(room->canChangePowerLevels()) << "100 without an entry";
    EXPECT_FALSE(room->canChangeAvatar());
    EXPECT_FALSE(room->canChangeJoinRules());
    EXPECT_FALSE(room->conversationAllowed());
    EXPECT_TRUE(room->canSendMessages());

    const auto favorite = makeRoom(Kind::group, Membership::join, std::nullopt, root.favoriteRoomId());
    setLevels(*favorite, R"({"users":{"@me:zanth.test":100}})");
    EXPECT_FALSE(favorite->canEdit());
    EXPECT_FALSE(favorite->canCreatePoll());
}

TEST_F(RoomViews, DeletingMessagesAndPolls) {
    const auto chat = makeRoom(Kind::chat);
    setLevels(*chat, R"({"users":{"@me:zanth.test":100}})");
    const auto ownAged = [&](qint64 ageMs) {
        EventInit init;
        init.senderId = root.me.value();
        init.originServerTsMs = zanth::clock::now().toMSecsSinceEpoch() - ageMs;
        return Event(std::move(init));
    };
    EXPECT_TRUE(chat->canDeleteMessage(ownAged(1000)));
    EXPECT_FALSE(chat->canDeleteMessage(ownAged(900001)))
        << "in a direct chat even an admin keeps to the time-out";

    const auto group = makeRoom(Kind::group, Membership::join, std::nullopt, QStringLiteral("!g:s"));
    setLevels(*group, R"({"users":{"@me:zanth.test":50}})");
    MessagePoll closed;
    closed.kind = PollKind::closed;
    EXPECT_FALSE(group->canSeePollFullResult(closed));
    closed.completed = true;
    EXPECT_TRUE(group->canSeePollFullResult(closed));
    EXPECT_FALSE(group->canStopPoll(closed)) << "a completed poll cannot be stopped";
}

} // namespace
