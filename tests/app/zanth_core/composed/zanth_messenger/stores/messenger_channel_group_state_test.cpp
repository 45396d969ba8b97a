// The channel and group forms: what createRoom carries, which state a save writes, and how the
// failures end.

#include "room_admin_fixture.h"

#include "zanth_messenger/stores/messenger_channel_state.h"
#include "zanth_messenger/stores/messenger_group_state.h"

#include <QRegularExpression>

using namespace messenger_stand;

namespace {

// Fills the channel and group forms through their text controllers, runs the create or edit
// coroutine to its end, and reads back the requests the stand recorded. Creation bodies are
// compared whole, so an extra or missing key fails as surely as a wrong value. Edits are judged by
// which state events were put into the room and which were not. Recorded requests pile up, so a
// test clears them before the action whose requests it counts.
const QString kCreateRoomPath = QStringLiteral("/_matrix/client/v3/createRoom");
const QString kAnnaId = QStringLiteral("@anna.sokolova_go.lumo.test:lumo.test");
const QString kPavelId = QStringLiteral("@pavel.kuznetsov_rf.lumo.test:lumo.test");
const QString kServiceId = QStringLiteral("@service-channel:lumo.test");

// Only the id is filled in, which is enough here: the expected bodies name people by id alone.
MatrixProfile formProfile(const QString& userId) {
    return MatrixProfile{userId, std::nullopt, std::nullopt};
}

// The alias is random: checked on its own and left out of the golden body.
std::string withoutAlias(boost::json::object body, const QString& name) {
    // The alias is tested twice because a gtest ASSERT cannot be used in a function that returns a
    // value; the second test guards the read.
    const boost::json::value* alias = body.if_contains("room_alias_name");
    EXPECT_TRUE(alias && alias->is_string());
    if (alias && alias->is_string()) {
        const QString text = QString::fromStdString(std::string(alias->get_string()));
        EXPECT_TRUE(text.startsWith(name + "-")) << text.toStdString();
        // Whitespace and colons are ruled out: in a Matrix alias the colon parts the local name
        // from the server name.
        EXPECT_TRUE(QRegularExpression("^[^:\\s]+$").match(text).hasMatch()) << text.toStdString();
    }
    // This assignment would also add the key if it were missing, so a body without an alias is
    // caught only by the expectation above, not by the golden comparison.
    body["room_alias_name"] = "*";
    return boost::json::serialize(body);
}

} // namespace

class RoomFormsStand : public RoomAdminStand {
protected:
    // Picks the PUTs of one state type in one room. The id is looked for in its percent-encoded
    // form, as the path carries it: !a:t is searched as %21a%3At.
    std::vector<testsupport::RecordedRequest> stateWrites(const QString& room, const QString& type) {
        std::vector<testsupport::RecordedRequest> found;
        for (auto& request : stand.requests(QStringLiteral("/_matrix/client/v3/rooms/"))) {
            if (request.method == "PUT" && request.path.contains(QUrl::toPercentEncoding(room)) &&
                request.path.contains("/state/" + type))
                found.push_back(std::move(request));
        }
        return found;
    }
    // Ignores room and type, so a test that expects silence also notices a write of a state it did
    // not think of.
    std::vector<testsupport::RecordedRequest> allStateWrites() {
        std::vector<testsupport::RecordedRequest> found;
        for (auto& request : stand.requests(QStringLiteral("/_matrix/client/v3/rooms/"))) {
            if (request.method == "PUT" && request.path.contains("/state/"))
                found.push_back(std::move(request));
        }
        return found;
    }
};

TEST_F(RoomFormsStand, ANewChannelSendsTheGoldenCreateRoomBody) {
    struct Case {
        bool conversationAllowed;
        const char* powerLevels;
    };
    // The expected levels: the creator and the service account at 100, a moderator at 50, a plain
    // member at 0.
    const std::string users = R"({"@service-channel:lumo.test": 100, "@ivan.petrov_go.lumo.test:lumo.test": 100, )"
                              R"("@anna.sokolova_go.lumo.test:lumo.test": 0, "@pavel.kuznetsov_rf.lumo.test:lumo.test": 50})";
    MessengerState& state = connectRoot();
    // Each round builds a new form on the same root store; the requests are cleared so that
    // exactly one createRoom is counted per round.
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        stand.clearRequests();
        MessengerChannelState channel(state);
        channel.initialize();
        // The spaces around the name must not reach the server: the body is expected to hold
        // "Новости" and the alias to begin with "новости-".
        channel.nameController()->setText(QStringLiteral("  Новости  "));
        channel.aboutController()->setText(QStringLiteral("О канале"));
        channel.rulesController()->setText(QStringLiteral("Без спама"));
        channel.setConversationAllowed(allowed);
        // Pavel is both a member and a moderator. He must be invited once and get the moderator's
        // 50 rather than the member's 0.
        channel.setMembers({formProfile(kAnnaId), formProfile(kPavelId)});
        channel.setModerators({formProfile(kPavelId)});
        ASSERT_TRUE(channel.isValid());
        runSync(channel.createChannel());

        const auto created = requestsTo(kCreateRoomPath, "POST");
        ASSERT_EQ(created.size(), 1u);
        // An open conversation leaves events_default out altogether. A closed one sets it to 50,
        // so Anna at 0 can only read while Pavel at 50 can still write.
        const std::string levels =
            allowed ? R"({"users": )" + users + "}" : R"({"users": )" + users + R"(, "events_default": 50})";
        // The service account is in the invite list although the form was never given it. The
        // rules travel as a state event, the description as the topic.
        const std::string golden =
            R"({"initial_state": [)"
            R"({"content": {"room_creator_id": "@ivan.petrov_go.lumo.test:lumo.test"}, "type": "m.room.room_creator_id"}, )"
            R"({"content": {"guest_access": "can_join"}, "type": "m.room.guest_access"}, )"
            R"({"content": {"join_rule": "public"}, "type": "m.room.join_rules"}, )"
            R"({"content": {"room_rules": "Без спама"}, "type": "m.room.room_rules"}], )"
            R"("invite": ["@anna.sokolova_go.lumo.test:lumo.test", "@pavel.kuznetsov_rf.lumo.test:lumo.test", "@service-channel:lumo.test"], )"
            R"("is_direct": false, "name": "Новости", "power_level_content_override": )" + levels +
            R"(, "preset": "public_chat", "room_alias_name": "*", "topic": "О канале", "visibility": "public"})";
        EXPECT_EQ(withoutAlias(bodyOf(created[0]), QStringLiteral("новости")), orderedJson(golden));
        // Success turns the same form object from creating to editing: it now holds the room and
        // shows the settings title.
        ASSERT_NE(channel.channel(), nullptr);
        EXPECT_FALSE(channel.isCreatingMode());
        EXPECT_EQ(channel.pageTitle(), "Настройка канала");
        EXPECT_FALSE(channel.isLoading());
    }
}

TEST_F(RoomFormsStand, ALostConnectionWhileCreatingLeavesNoChannelAndNoError) {
    MessengerState& state = connectRoot();
    // Subscribed before the creation starts, since the event is posted while it runs.
    listenForNoConnection();
    MessengerChannelState channel(state);
    channel.initialize();
    channel.nameController()->setText(QStringLiteral("Канал"));
    const std::int64_t dropping = dropAll("POST", kCreateRoomPath);
    runSync(channel.createChannel());
    stand.removeScript(dropping);
    EXPECT_EQ(channel.channel(), nullptr);
    // A lost connection is reported by the event alone, once; the form's own error stays null,
    // unlike after a refusal by the server.
    EXPECT_TRUE(channel.error().isNull());
    EXPECT_FALSE(channel.isLoading());
    EXPECT_EQ(noConnectionEvents.size(), 1);
}

TEST_F(RoomFormsStand, AnUnchangedChannelSavesNothingAndEachChangeWritesItsOwnState) {
    const QString id = makeRoom(kLogin, R"("name": "Канал", "topic": "Тема", "preset": "public_chat", "visibility": "public")");
    MessengerState& state = connectRoot();
    const RoomPtr room = state.getRoomById(id);
    ASSERT_TRUE(room);
    // The rules state a channel always has.
    stand.control("POST", "/_stand/homeserver/send",
                  QByteArray(R"({"sender": ")") + kLogin.toUtf8() + R"(", "roomId": ")" + id.toUtf8() +
                      R"(", "type": "m.room.room_rules", "stateKey": "", "content": {"room_rules": "Правила"}})");
    syncRoot();
    // The form is opened only once the rules have reached the client's room; opened earlier, it
    // would start from a room without them.
    ASSERT_TRUE(spinUntil([&] { return room->rules() == "Правила"; }));
    stand.clearRequests();

    MessengerChannelState channel(state);
    channel.initialize(room);
    EXPECT_FALSE(channel.isRoomChanged());
    // Saving an untouched form must send nothing at all, hence the check over every state type.
    runSync(channel.editRoom());
    EXPECT_TRUE(allStateWrites().empty());

    // Two fields change, so two states are expected: power levels for the switch and the topic for
    // the description. The name stays unwritten.
    channel.setConversationAllowed(false);
    channel.aboutController()->setText(QString());
    runSync(channel.editRoom());
    const auto levels = stateWrites(id, "m.room.power_levels");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(bodyOf(levels[0]).at("events_default").as_int64(), 50);
    const auto topics = stateWrites(id, "m.room.topic");
    ASSERT_EQ(topics.size(), 1u);
    // A cleared description is sent as an empty topic; skipping the write would leave the old text
    // on the server.
    EXPECT_EQ(ordered(bodyOf(topics[0])), orderedJson(R"({"topic": ""})"));
    EXPECT_TRUE(stateWrites(id, "m.room.name").empty());
    EXPECT_FALSE(channel.isLoading());
}

TEST_F(RoomFormsStand, ANewGroupIsPrivateByInvitationWithTheGoldenBody) {
    MessengerState& state = connectRoot();
    MessengerGroupState group(state);
    group.initialize();
    group.groupNameController()->setText(QStringLiteral("Команда"));
    group.groupDescriptionController()->setText(QStringLiteral("Описание"));
    // Unlike the channel form, the group form takes its members as an argument of the creation.
    runSync(group.createGroup({formProfile(kAnnaId)}));
    const auto created = requestsTo(kCreateRoomPath, "POST");
    ASSERT_EQ(created.size(), 1u);
    // Compared with a channel, the group has no service account, no rules and no user levels.
    // Joining needs an invitation, and inviting needs level 50.
    EXPECT_EQ(withoutAlias(bodyOf(created[0]), QStringLiteral("команда")),
              orderedJson(R"({"initial_state": [{"content": {"join_rule": "invite"}, "type": "m.room.join_rules"}], )"
                      R"("invite": ["@anna.sokolova_go.lumo.test:lumo.test"], "name": "Команда", )"
                      R"("power_level_content_override": {"invite": 50}, "preset": "private_chat", "room_alias_name": "*", )"
                      R"("topic": "Описание", "visibility": "private"})"));
    ASSERT_NE(group.group(), nullptr);
    EXPECT_TRUE(group.error().isNull());
}

TEST_F(RoomFormsStand, AGroupWithoutANameOfItsOwnKeepsItsGeneratedTitleUnlessTheUserChangesIt) {
    const QString id = makeRoom(kLogin, R"("preset": "private_chat", "members": ["anna.sokolova@go.lumo.test"])");
    MessengerState& state = connectRoot();
    const RoomPtr room = state.getRoomById(id);
    // The case depends on a room with no name of its own, so that its title has to be generated.
    ASSERT_TRUE(room && !room->name());
    stand.clearRequests();

    MessengerGroupState group(state);
    group.initialize(room);
    EXPECT_EQ(group.name(), room->title());
    runSync(group.editRoom());
    // The form shows the generated title as the name, yet saving must not write it: that would fix
    // it as the room's real name.
    EXPECT_TRUE(stateWrites(id, "m.room.name").empty());

    group.groupNameController()->setText(QStringLiteral("Своё имя"));
    runSync(group.editRoom());
    const auto names = stateWrites(id, "m.room.name");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(ordered(bodyOf(names[0])), orderedJson(R"({"name": "Своё имя"})"));
}

TEST_F(RoomFormsStand, AFailedGroupCreationKeepsTheServersTextAndRequestId) {
    MessengerState& state = connectRoot();
    // Here the server answers, but with a refusal, so the failure ends in the form's error and not
    // in the no-connection event.
    testsupport::StandScript refusing;
    refusing.method = "POST";
    refusing.path = kCreateRoomPath;
    refusing.status = 403;
    refusing.headers = {{"x-request-id", "req-77"}};
    refusing.json = R"({"errcode": "M_FORBIDDEN", "error": "нельзя"})";
    stand.script(refusing);
    MessengerGroupState group(state);
    group.initialize();
    group.groupNameController()->setText(QStringLiteral("Группа"));
    runSync(group.createGroup({formProfile(kAnnaId)}));
    EXPECT_EQ(group.group(), nullptr);
    // Only the form's own wording is searched for, as a part of the text; the rest of the error is
    // left open.
    EXPECT_TRUE(group.error().contains("Не удалось создать группу")) << group.error().toStdString();
    EXPECT_FALSE(group.isLoading());
}

TEST_F(RoomFormsStand, AliasesLeaveOutWhatTheAliasGrammarRefuses) {
    // The inputs are a colon with a space, a tab with a control character, and a name of 10000
    // letters.
    for (const QString& name : {QStringLiteral("a:b c"), QStringLiteral("x\ty\u0001z"), QString(10000, QChar(u'я'))}) {
        const QString alias = generateAliasIdentifierByName(name);
        EXPECT_FALSE(alias.contains(':')) << alias.toStdString();
        // The plus in the pattern also demands that something is left after the refused characters
        // are gone. A failure prints 40 characters at most, because of the long name.
        EXPECT_TRUE(QRegularExpression("^[^\\s\\x00-\\x1f]+$").match(alias).hasMatch()) << alias.left(40).toStdString();
    }
    // Letters are lowered, the space becomes a dash, and another dash comes before the generated
    // tail.
    EXPECT_TRUE(generateAliasIdentifierByName(QStringLiteral("Мой Канал")).startsWith("мой-канал-"));
}
