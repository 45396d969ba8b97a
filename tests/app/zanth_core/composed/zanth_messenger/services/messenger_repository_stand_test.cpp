// Operations of the messenger repository against the stand's homeserver: what goes on the wire and
// what comes back.

#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/services/messenger_state_reader.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;
using testsupport::jsonEquals;
using testsupport::StandScript;

namespace {

const QString kRepositoryUser = QStringLiteral("@ivan.petrov_go.lumo.test:lumo.test");

class FixedState final : public MessengerStateReader {
public:
    QString currentUserId() const override { return kRepositoryUser; }
    QString favoriteRoomId() const override { return "!ivan.petrov_go.lumo.testfavourites:lumo.test"; }
};

// The keys of a JSON object text in their order.
QStringList keysOf(const QByteArray& text) {
    QStringList keys;
    const boost::json::value parsed = boost::json::parse(text.toStdString());
    for (const auto& member : parsed.as_object())
        keys << QString::fromStdString(std::string(member.key()));
    return keys;
}

} // namespace

class MessengerRepositoryStand : public testing_support::SignedInStandWithReports {
protected:
    void SetUp() override {
        SignedInStandWithReports::SetUp();
        ServiceRegistry::instance().registerSingleton<MessengerStateReader>(std::make_shared<FixedState>());
        const QByteArray created = stand.control(
            "POST", "/_stand/homeserver/rooms",
            R"({"creator": "ivan.petrov@go.lumo.test", "name": "Комната", "preset": "private_chat"})");
        roomId = QString::fromStdString(
            std::string(boost::json::parse(created.toStdString()).at("room_id").as_string()));
        stand.clearRequests();
    }
    MessengerRepository& repository() { return ServiceRegistry::instance().get<MessengerRepository>(); }
    QByteArray lastBody(const QString& prefix) {
        const auto sent = stand.requests(prefix);
        return sent.empty() ? QByteArray() : sent.back().body;
    }
    QString roomId;
};

TEST_F(MessengerRepositoryStand, ARedactionAlwaysCarriesAdditionalAndGivesItsId) {
    const QString message = QString::fromStdString(std::string(
        boost::json::parse(stand
                               .control("POST", "/_stand/homeserver/send",
                                        QByteArray(R"({"sender": "ivan.petrov@go.lumo.test", "roomId": ")") +
                                            roomId.toUtf8() +
                                            R"(", "type": "m.room.message", "content": {"body": "x"}})")
                               .toStdString())
            .at("event_id")
            .as_string()));
    auto removing = repository().removeEvent(message, roomId);
    const auto removed = runSync(std::move(removing));
    ASSERT_TRUE(removed.isSuccess()) << removed.errorMessage().toStdString();
    EXPECT_TRUE(removed.data && removed.data->startsWith('$'));
    EXPECT_TRUE(jsonEquals(R"({"additional": {}})", lastBody("/_matrix/client/v3/rooms")));

    auto again = repository().removeReaction("$nope", message, roomId);
    const auto failed = runSync(std::move(again));
    EXPECT_EQ(failed.errorMessage(),
              "По данному запросу ничего не найдено.\nНе удалось удалить сообщение $nope в комнату " +
                  roomId);
    EXPECT_TRUE(jsonEquals(R"({"reason": "removing reaction", "additional": {"relatedTo": ")" +
                               message.toStdString() + R"("}})",
                           lastBody("/_matrix/client/v3/rooms")));
    auto both = repository().removeReactions({"$nope", "$none"}, message, roomId);
    EXPECT_FALSE(runSync(std::move(both)));
    auto none = repository().removeReactions({}, message, roomId);
    EXPECT_TRUE(runSync(std::move(none)));
}

TEST_F(MessengerRepositoryStand, AChannelIsCreatedWithTheServiceAccountAndItsRolesInOrder) {
    const QString a = "@a:lumo.test";
    const QString b = "@b:lumo.test";
    auto creating = repository().createChannel("Новый Канал", "О канале", false, {a, b}, {b}, "Правила");
    const auto created = runSync(std::move(creating));
    ASSERT_TRUE(created.isSuccess()) << created.errorMessage().toStdString();
    const QByteArray body = lastBody("/_matrix/client/v3/createRoom");
    EXPECT_EQ(keysOf(body),
              (QStringList{"initial_state", "invite", "is_direct", "name", "power_level_content_override",
                           "preset", "room_alias_name", "topic", "visibility"}));
    const boost::json::value sent = boost::json::parse(body.toStdString());
    EXPECT_EQ(boost::json::serialize(sent.at("invite")),
              R"(["@a:lumo.test","@b:lumo.test","@service-channel:lumo.test"])");
    EXPECT_EQ(
        boost::json::serialize(sent.at("power_level_content_override")),
        R"({"users":{"@service-channel:lumo.test":100,"@ivan.petrov_go.lumo.test:lumo.test":100,"@a:lumo.test":0,"@b:lumo.test":50},"events_default":50})");
    EXPECT_EQ(
        boost::json::serialize(sent.at("initial_state")),
        R"([{"content":{"room_creator_id":"@ivan.petrov_go.lumo.test:lumo.test"},"type":"m.room.room_creator_id"},)"
        R"({"content":{"guest_access":"can_join"},"type":"m.room.guest_access"},)"
        R"({"content":{"join_rule":"public"},"type":"m.room.join_rules"},)"
        R"({"content":{"room_rules":"Правила"},"type":"m.room.room_rules"}])");
    EXPECT_TRUE(QString::fromStdString(std::string(sent.at("room_alias_name").as_string()))
                    .startsWith("новый-канал-"));

    // Conversation allowed: the override holds the users alone.
    auto open = repository().createChannel("Открытый", "", true, {a}, {}, "");
    ASSERT_TRUE(runSync(std::move(open)).isSuccess());
    EXPECT_EQ(keysOf(QByteArray::fromStdString(boost::json::serialize(
                  boost::json::parse(lastBody("/_matrix/client/v3/createRoom").toStdString())
                      .at("power_level_content_override")))),
              QStringList{"users"});
}

TEST_F(MessengerRepositoryStand, AChannelWithoutAServiceAccountIsNotCreated) {
    StandScript none;
    none.path = "/_matrix/client/api/v1/services/serviceChannel";
    none.json = R"({"users": []})";
    stand.script(none);
    auto creating = repository().createChannel("Канал", "", true, {}, {}, "");
    const auto failed = runSync(std::move(creating));
    EXPECT_EQ(failed.errorMessage(), "Не удалось создать канал\nПроизошла неизвестная ошибка.\nНе удалось "
                                     "получить сервисных пользователей");
    EXPECT_EQ(failed.requestId, std::nullopt);
    EXPECT_TRUE(stand.requests("/_matrix/client/v3/createRoom").empty());
}

TEST_F(MessengerRepositoryStand, MuteTransitionsSendTheirRuleRequestsInOrder) {
    using S = RoomPushRuleState;
    struct Case {
        S target;
        S current;
        QStringList requests; // method and rule kind
    };
    const Case cases[] = {
        {S::dontNotify, S::notify, {"PUT override"}},
        {S::dontNotify, S::mentionsOnly, {"DELETE room", "PUT override"}},
        {S::mentionsOnly, S::notify, {"PUT room"}},
        {S::mentionsOnly, S::dontNotify, {"DELETE override", "PUT room"}},
        {S::mentionsOnly, S::mentionsOnly, {}},
        {S::notify, S::dontNotify, {"DELETE override"}},
        {S::notify, S::mentionsOnly, {"DELETE room"}},
        {S::notify, S::notify, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString rid = QStringLiteral("!mute%1:lumo.test").arg(++n);
        SCOPED_TRACE(rid.toStdString());
        // The server is put into the current state first, so each DELETE finds its rule.
        auto preparing = repository().setRoomPushRule(c.current, S::notify, rid);
        runSync(std::move(preparing));
        stand.clearRequests();
        auto changing = repository().setRoomPushRule(c.target, c.current, rid);
        runSync(std::move(changing));
        QStringList sent;
        for (const auto& r : stand.requests("/_matrix/client/v3/pushrules/")) {
            sent << r.method + " " + r.path.section('/', 6, 6);
            EXPECT_TRUE(r.path.endsWith("/%21mute" + QString::number(n) + "%3Alumo.test"))
                << r.path.toStdString();
        }
        EXPECT_EQ(sent, c.requests);
    }
    // The override rule of a muted room.
    stand.clearRequests();
    auto muting = repository().toggleRoomMute("!muted:lumo.test", S::notify);
    ASSERT_TRUE(runSync(std::move(muting)).isSuccess());
    EXPECT_TRUE(jsonEquals(
        R"({"actions": ["dont_notify"], "conditions": [{"kind": "event_match", "key": "room_id", "pattern": "!muted:lumo.test"}]})",
        lastBody("/_matrix/client/v3/pushrules/")));
}

TEST_F(MessengerRepositoryStand, InviteLinksWithoutADateNeverExpireAndStrangeIdsSendNothing) {
    auto generating = repository().generateInviteLink(std::nullopt, roomId);
    const auto link = runSync(std::move(generating));
    ASSERT_TRUE(link.isSuccess()) << link.errorMessage().toStdString();
    EXPECT_EQ(lastBody("/_matrix/client/v3/rooms"), R"({"is_expirable":false})");
    auto dated = repository().generateInviteLink(QDate(2030, 5, 17), roomId);
    ASSERT_TRUE(runSync(std::move(dated)).isSuccess());
    const boost::json::value datedBody =
        boost::json::parse(lastBody("/_matrix/client/v3/rooms").toStdString());
    EXPECT_EQ(datedBody.at("expire_ts_millis").as_int64(),
              QDateTime(QDate(2030, 5, 17), QTime(23, 59, 59)).toMSecsSinceEpoch());

    auto checking = repository().checkInviteLink(*link.data);
    const auto checked = runSync(std::move(checking));
    ASSERT_TRUE(checked.isSuccess()) << checked.errorMessage().toStdString();
    EXPECT_EQ(checked.data->roomId, roomId);
    EXPECT_EQ(checked.data->roomName, "Комната");
    EXPECT_FALSE(checked.data->expireTsMillis);

    auto past = repository().generateInviteLink(QDate(2020, 1, 1), roomId);
    const auto expired = runSync(std::move(past));
    auto checkingPast = repository().checkInviteLink(*expired.data);
    EXPECT_EQ(runSync(std::move(checkingPast)).errorMessage(), "Текущая ссылка неактуальна");

    stand.clearRequests();
    for (const QString bad : {"", ".", ".."}) {
        auto strange = repository().checkInviteLink(bad);
        EXPECT_EQ(runSync(std::move(strange)).errorMessage(), "Не удалось проверить ссылку");
        auto joining = repository().joinExternalRoom(bad);
        EXPECT_EQ(runSync(std::move(joining)).errorMessage(),
                  "Не удалось присоединиться к комнате через ссылку");
    }
    EXPECT_TRUE(stand.requests("/_matrix").empty());
}

TEST_F(MessengerRepositoryStand, ARefusedDeletionGivesTheEnvelopesMessages) {
    StandScript refused;
    refused.method = "POST";
    refused.path = "/_matrix/client/api/v1/rooms/{roomId}/delete";
    refused.json =
        R"({"success": false, "errors": [{"code": "1", "message": "A"}, {"code": "2", "message": "B"}]})";
    stand.script(refused);
    auto deleting = repository().deleteRoom(roomId, "Комната");
    EXPECT_EQ(runSync(std::move(deleting)).errorMessage(), "A\nB\n");
    auto really = repository().deleteRoom(roomId, "Комната");
    EXPECT_TRUE(runSync(std::move(really)).isSuccess());
    auto gone = repository().deleteRoom("!unknown:lumo.test", "Пропавшая");
    EXPECT_FALSE(runSync(std::move(gone)).isSuccess());
}

TEST_F(MessengerRepositoryStand, FoldersKeepTheOrderTheyWereMadeInAndAFailedRemovalEndsTheEdit) {
    auto b = repository().createFolders({{"B", {roomId}}});
    ASSERT_TRUE(runSync(std::move(b)).isSuccess());
    auto a = repository().createFolders({{"A", {}}});
    ASSERT_TRUE(runSync(std::move(a)).isSuccess());
    const QByteArray user = stand.control("GET", "/_stand/homeserver/users/ivan.petrov@go.lumo.test");
    const boost::json::value folders = boost::json::parse(user.toStdString()).at("folders");
    EXPECT_EQ(keysOf(QByteArray::fromStdString(boost::json::serialize(folders))), (QStringList{"B", "A"}));

    stand.clearRequests();
    auto editing = repository().editFolder(std::nullopt, QStringList{roomId}, "B", QString("C"));
    ASSERT_TRUE(runSync(std::move(editing)).isSuccess());
    const auto sent = stand.requests("/_matrix/client/api/v1/folders/rooms");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, "DELETE");
    EXPECT_TRUE(jsonEquals(R"({"C": {"new_name": "C"}})", sent[1].body) ||
                jsonEquals(R"({"B": {"new_name": "C"}})", sent[1].body));

    stand.clearRequests();
    auto failing =
        repository().editFolder(QStringList{"!x:lumo.test"}, QStringList{roomId}, "Нет такой", QString("D"));
    const auto failed = runSync(std::move(failing));
    EXPECT_FALSE(failed.isSuccess());
    EXPECT_EQ(stand.requests("/_matrix/client/api/v1/folders/rooms").size(), 1u); // the DELETE, no POST
    auto deleting = repository().deleteFolder("A");
    EXPECT_TRUE(runSync(std::move(deleting)).isSuccess());
    EXPECT_TRUE(jsonEquals(R"({"folders": ["A"]})", lastBody("/_matrix/client/api/v1/folders")));
}

TEST_F(MessengerRepositoryStand, PinsUnreadFlagsAndMembershipReachTheServer) {
    auto pinning = repository().setRoomPinned(true, roomId);
    ASSERT_TRUE(runSync(std::move(pinning)).isSuccess());
    EXPECT_EQ(lastBody("/_matrix/client/v3/user"), "{}");
    auto unreading = repository().setUnreadForRoom(roomId, std::nullopt, true);
    ASSERT_TRUE(runSync(std::move(unreading)).isSuccess());
    auto pins = repository().fetchRoomPinnedEventIds(roomId);
    EXPECT_EQ(runSync(std::move(pins)).errorMessage(), "По данному запросу ничего не найдено.");
    auto pinEvents = repository().setRoomPinnedEvents({}, roomId);
    ASSERT_TRUE(runSync(std::move(pinEvents)).isSuccess());
    auto pinsAgain = repository().fetchRoomPinnedEventIds(roomId);
    const auto pinned = runSync(std::move(pinsAgain));
    ASSERT_TRUE(pinned.isSuccess());
    EXPECT_TRUE(pinned.data->isEmpty());
    auto inviting = repository().inviteToRoom(roomId, "@pavel.kuznetsov_rf.lumo.test:lumo.test");
    ASSERT_TRUE(runSync(std::move(inviting)).isSuccess());
    auto kicking = repository().kickFromRoom(roomId, "@pavel.kuznetsov_rf.lumo.test:lumo.test");
    ASSERT_TRUE(runSync(std::move(kicking)).isSuccess());
    EXPECT_TRUE(jsonEquals(
        R"({"reason": "Администратор исключил вас", "user_id": "@pavel.kuznetsov_rf.lumo.test:lumo.test"})",
        lastBody("/_matrix/client/v3/rooms")));
    auto alias = repository().fetchRoomIdByAlias("#ivan.petrov_go.lumo.testRoomVA1:lumo.test");
    const auto assistant = runSync(std::move(alias));
    ASSERT_TRUE(assistant.isSuccess()) << assistant.errorMessage().toStdString();
    EXPECT_TRUE(
        stand.requests("/_matrix/client/v3/directory/room/").back().header(u"authorization").isNull());
    auto leaving = repository().leaveRoomById(roomId);
    EXPECT_TRUE(runSync(std::move(leaving)).isSuccess());
    auto again = repository().leaveRoomById(roomId);
    EXPECT_EQ(runSync(std::move(again)).errorMessage(), "Доступ запрещен.\nНе удалось покинуть чат");
}

TEST_F(MessengerRepositoryStand, APowerLevelChangeKeepsEveryOtherKeyOfTheContent) {
    const QByteArray state =
        stand.control("GET", "/_stand/homeserver/rooms/" + QUrl::toPercentEncoding(roomId));
    boost::json::object current;
    const boost::json::value room = boost::json::parse(state.toStdString());
    for (const auto& event : room.at("state").as_array()) {
        if (event.at("type").as_string() == "m.room.power_levels")
            current = event.at("content").as_object();
    }
    ASSERT_TRUE(current.contains("ban"));
    auto changing = repository().changeRoomPowerLevels(roomId, current, 50);
    ASSERT_TRUE(runSync(std::move(changing)).isSuccess());
    boost::json::object expected = current;
    expected["events_default"] = 50;
    EXPECT_TRUE(jsonEquals(boost::json::serialize(expected), lastBody("/_matrix/client/v3/rooms")));

    auto clearing = repository().updateAccountDataDirectChats({}, kRepositoryUser);
    ASSERT_TRUE(runSync(std::move(clearing)).isSuccess());
    EXPECT_EQ(lastBody("/_matrix/client/v3/user"), "{}");
    auto refused = repository().updateAccountDataDirectChats({}, "@someone:lumo.test");
    const auto failed = runSync(std::move(refused));
    EXPECT_EQ(failed.data, std::optional<bool>(false));
    EXPECT_EQ(failed.errorMessage(), "Доступ запрещен.\nНе удалось обновить данные пользователя в matrix");
}

TEST_F(MessengerRepositoryStand, APublicRoomSearchSendsAFilterOnlyForATerm) {
    auto all = repository().searchPublicRooms();
    const auto listed = runSync(std::move(all));
    ASSERT_TRUE(listed.isSuccess()) << listed.errorMessage().toStdString();
    EXPECT_EQ(lastBody("/_matrix/client/v3/publicRooms"), R"({"limit":100})");
    EXPECT_FALSE(listed.data->at("chunk").as_array().empty()); // the seeded company news
    auto some = repository().searchPublicRooms(QString("новости"), 20);
    const auto found = runSync(std::move(some));
    EXPECT_TRUE(jsonEquals(R"({"filter": {"generic_search_term": "новости"}, "limit": 20})",
                           lastBody("/_matrix/client/v3/publicRooms")));
    // The company's news and the agrotech news channel; none of the other public rooms.
    EXPECT_EQ(found.data->at("chunk").as_array().size(), 2u);
}
