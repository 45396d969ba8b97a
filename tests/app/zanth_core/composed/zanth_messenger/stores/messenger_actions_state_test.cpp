// The room actions against the stand: one request per room and action at a time, the direct-chat
// map kept in step with a leave, the push-rule requests of the mute toggle, the no-connection event
// and its retry, and the local lists that change only after the server agreed.

#include "app/zanth_messenger/stores/rooms_fixture.h"

#include "zanth_messenger/services/messenger_repository.h"

using namespace messenger_stand;

namespace {

// Runs the room actions against the stand and checks both what the server was sent and what the
// local state shows afterwards. A test connects the root state, prepares rooms through the stand
// or directly through the repository, clears the recorded requests, and then runs one action.
// Leaving, joining and deleting keep their outcome in maps by room id, while invitations put
// theirs in the actions' shared error. Some results arrive through a sync and are polled or synced
// for, whereas a deletion shows in the local list at once.
MessengerRepository& roomsRepository() {
    return ServiceRegistry::instance().get<MessengerRepository>();
}

} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class RoomActionsStand : public RoomsStand {};

TEST_F(RoomActionsStand, ADoubleLeaveTapSendsOneRequestAndTheArchiveFollowsASecondLater) {
    MessengerState& state = connectRoot();
    MessengerActionsState& actions = state.actionsState();
    const RoomPtr room = state.getRoomById(roomId);
    ASSERT_NE(room, nullptr);

    // Both calls are made before either task is awaited, so the second meets a leave that is still
    // running. It must send nothing, yet its task still has to finish.
    auto first = actions.leaveRoom(room);
    auto second = actions.leaveRoom(room);
    EXPECT_TRUE(actions.isUserLeavingFrom(roomId));
    runSync(std::move(first));
    runSync(std::move(second));
    // The mark goes away when the leave ends, while the room's entry in roomLeavingState stays and
    // carries a null error.
    EXPECT_FALSE(actions.isUserLeavingFrom(roomId));
    EXPECT_EQ(requestsTo("/_matrix/client/v3/rooms/", "POST").size(), 1u);
    EXPECT_TRUE(actions.roomLeavingState().value(roomId)->error().isNull());
    // A group: no account data is written.
    EXPECT_TRUE(requestsTo("/_matrix/client/v3/user/", "PUT").empty());

    // The archive reloads one second later, not before; the poll has brought the leave by then.
    runSync(state.syncState().doSync());
    // The timers stand at 999 ms here and reach the full second with the 1 ms below. The short
    // real wait between them gives a reload that started too early time to show.
    timers.advance(999ms);
    wait(50ms);
    EXPECT_FALSE(state.archivedState().isLoading());
    timers.advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return state.archivedState().getRoomById(roomId) != nullptr; }));
    EXPECT_FALSE(state.archivedState().isLoading());
}

TEST_F(RoomActionsStand, LeavingADirectChatWritesTheDirectMapWithoutItOnlyOnceTheLeaveSucceeded) {
    MessengerState& state = connectRoot();
    const QString peer = "@anna.sokolova_go.lumo.test:lumo.test";
    const QString other = "@pavel.kuznetsov_rf.lumo.test:lumo.test";
    // A room that really exists on the server supplies the id for the other person's entry.
    const QString kept = createRoom("Чат с Павлом");
    // The map holds a chat with someone else too: the whole map is written back.
    runSync(roomsRepository().updateAccountDataDirectChats(
        boost::json::object{{other.toStdString(), boost::json::array{kept.toStdString()}}}, kMe));
    // Brings the written map into the local state before the new chat is made, so that both
    // entries are there when the leave rewrites the map.
    runSync(state.syncState().doSync());
    runSync(state.createDirectChat(peer));
    // Without this check a failed creation would make the next line read an empty optional.
    ASSERT_TRUE(state.createdDirectChatId());
    const QString chat = *state.createdDirectChatId();
    const RoomPtr room = state.getRoomById(chat);
    ASSERT_NE(room, nullptr);
    // A precondition: the map is rewritten for direct chats, while leaving a group writes no
    // account data.
    ASSERT_TRUE(room->isDirectChat());
    EXPECT_EQ(room->directChatMatrixId(), peer);

    // A refused leave keeps the room in the map: nothing is written.
    testsupport::StandScript refused;
    refused.method = "POST";
    refused.path = "/_matrix/client/v3/rooms/{roomId}/leave";
    refused.status = 403;
    refused.json = R"({"errcode": "M_FORBIDDEN", "error": "no"})";
    // The script answers a single request: the second leave below gets through without the script
    // being removed.
    stand.script(refused);
    // The set-up wrote the map itself, so its requests are forgotten before the writes of the
    // leave are counted.
    stand.clearRequests();
    runSync(state.actionsState().leaveRoom(room));
    EXPECT_TRUE(requestsTo("/_matrix/client/v3/user/", "PUT").empty());
    EXPECT_TRUE(
        state.actionsState().roomLeavingState().value(chat)->error().endsWith("Не удалось покинуть чат"))
        << state.actionsState().roomLeavingState().value(chat)->error().toStdString();

    stand.clearRequests();
    runSync(state.actionsState().leaveRoom(room));
    const auto puts = requestsTo("/_matrix/client/v3/user/", "PUT");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_TRUE(puts[0].path.endsWith("/account_data/m.direct")) << puts[0].path.toStdString();
    // The peer's key stays in the map with an empty list, and the other person's entry is written
    // back unchanged.
    EXPECT_TRUE(testsupport::jsonEquals(R"({"@pavel.kuznetsov_rf.lumo.test:lumo.test": [")" +
                                            kept.toStdString() +
                                            R"("], "@anna.sokolova_go.lumo.test:lumo.test": []})",
                                        puts[0].body))
        << puts[0].body.toStdString();
    EXPECT_TRUE(state.actionsState().error().isNull());
}

// Each push-rule state goes to its target by its own requests, in order, and one sync step brings
// the new rules to the room.
TEST_F(RoomActionsStand, TheMuteToggleSendsTheRulesOfTheRoomsStateThenOneSync) {
    struct Case {
        const char* name;
        // Empty means that the new room keeps the state it was created with.
        std::optional<RoomPushRuleState> setUp;
        QStringList requests; // method and rule kind
        PushRuleState after;
    };
    // The requests depend on the state the toggle starts from. From mentions-only, for instance,
    // the room rule is deleted first and the override is put after it, whereas unmuting just
    // deletes the override.
    const Case cases[] = {
        {"notify", std::nullopt, {"PUT override"}, PushRuleState::dontNotify},
        {"mentions only",
         RoomPushRuleState::mentionsOnly,
         {"DELETE room", "PUT override"},
         PushRuleState::dontNotify},
        {"muted", RoomPushRuleState::dontNotify, {"DELETE override"}, PushRuleState::notify},
    };
    MessengerState& state = connectRoot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = createRoom(QString("Комната ") + c.name);
        runSync(state.syncState().doSync());
        // The starting state is written through the repository and synced in, because the toggle
        // picks its requests by the state the local room holds.
        if (c.setUp) {
            runSync(roomsRepository().setRoomPushRule(*c.setUp, RoomPushRuleState::notify, id));
            runSync(state.syncState().doSync());
        }
        const RoomPtr room = state.getRoomById(id);
        ASSERT_NE(room, nullptr);
        // The set-up sent push-rule requests and syncs of its own; they must not count below.
        stand.clearRequests();

        auto toggling = state.actionsState().toggleRoomMute(room);
        // The flag is up as soon as the toggle has been called, before its task is awaited, and
        // down again once the task is done.
        EXPECT_TRUE(room->isMuteChanging());
        runSync(std::move(toggling));
        EXPECT_FALSE(room->isMuteChanging());
        // The new state comes with the sync and not from the action's replies, so it is polled
        // for.
        ASSERT_TRUE(spinUntil([&] { return room->pushRuleState() == c.after; }));
        QStringList sent;
        // The last part of the path is the rule's id and the one before it the rule's kind, so a
        // path ending in "override/<id>" gives "PUT override" or "DELETE override".
        for (const auto& request : stand.requests("/_matrix/client/v3/pushrules/"))
            sent << request.method + " " + request.path.section('/', -2, -2);
        EXPECT_EQ(sent, c.requests);
        // Leaves time for a second sync to show; exactly one may follow a toggle.
        wait(50ms);
        EXPECT_EQ(syncRequests().size(), 1u);
    }
}

TEST_F(RoomActionsStand, AnOfflineJoinPostsTheNoConnectionEventWhoseRetryJoinsAgain) {
    MessengerState& state = connectRoot();
    listenForNoConnection();
    const QString open = createRoomOfAnna("Открытая");
    const std::int64_t drop = dropAll("POST", "/_matrix/client/v3/rooms/{roomId}/join");
    runSync(state.actionsState().joinRoom(open, false, QString("Открытая")));
    // The drop stays in force until it is removed, and it has to be gone before the retry, which
    // would otherwise fail in the same way.
    stand.removeScript(drop);
    ASSERT_TRUE(spinUntil([&] { return !noConnectionEvents.isEmpty(); }));
    const NoInternetConnectionException event = noConnectionEvents.first();
    EXPECT_EQ(event.title, "Нет соединения с интернетом");
    EXPECT_EQ(event.message, "Проверьте подключение к сети и нажмите «Обновить»");
    EXPECT_EQ(event.buttonText, "Обновить");
    const NetworkState* entry = state.actionsState().roomJoiningState().value(open);
    ASSERT_NE(entry, nullptr);
    // A lost connection is told through the event alone: the room's entry exists, is no longer
    // loading and has no error.
    EXPECT_TRUE(entry->error().isNull());
    EXPECT_FALSE(entry->isLoading());
    EXPECT_EQ(state.syncState().getRoomById(open), nullptr);

    stand.clearRequests();
    // The callback starts a join that the test cannot await, so the room's appearance is polled
    // for. One POST shows that a retry joins once.
    event.callback();
    ASSERT_TRUE(spinUntil([&] { return state.syncState().getRoomById(open) != nullptr; }));
    EXPECT_EQ(requestsTo("/_matrix/client/v3/rooms/", "POST").size(), 1u);
    EXPECT_EQ(state.syncState().getRoomById(open)->membership(), Membership::join);
    EXPECT_TRUE(state.joinedRoomIds().contains(open));
}

// The invitation's stripped state says what the room is; the join must not forget it before the
// sync brings the room's whole state, nor after.
TEST_F(RoomActionsStand, AChannelJoinedFromItsInvitationStaysAChannel) {
    const QByteArray created = stand.control(
        "POST", "/_stand/homeserver/rooms",
        QByteArray(R"({"creator": "anna.sokolova@go.lumo.test", "name": "Дизайн-ревью", "preset": "public_chat",
                       "invite": [")") + kMe.toUtf8() + R"("]})");
    const QString channel = QString::fromStdString(
        std::string(boost::json::parse(created.toStdString()).at("room_id").as_string()));
    stand.control("POST", "/_stand/homeserver/send",
                  QByteArray(R"({"sender": "anna.sokolova@go.lumo.test", "roomId": ")") + channel.toUtf8() +
                      R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": "Новые макеты"}})");
    // The room, the invitation and the message all exist before the state connects, so the room is
    // first met as an invitation.
    MessengerState& state = connectRoot();
    ASSERT_TRUE(spinUntil([&] { return state.syncState().getRoomById(channel) != nullptr; }));
    // Looks the room up afresh at each call, so it does not matter whether a join keeps the room
    // object or replaces it. A missing room gives a pair that no check expects, which fails the
    // comparison instead of reading through null.
    const auto kindOf = [&] {
        const RoomPtr room = state.syncState().getRoomById(channel);
        return room ? std::make_pair(room->membership(), room->type()) : std::make_pair(Membership::knock, RoomType::chat);
    };
    EXPECT_EQ(kindOf(), std::make_pair(Membership::invite, RoomType::channel));

    runSync(state.actionsState().joinRoom(channel, false, QString("Дизайн-ревью")));
    // Checked before the test's own sync and again after it, since the room type could be lost at
    // either point.
    EXPECT_EQ(kindOf(), std::make_pair(Membership::join, RoomType::channel));
    EXPECT_EQ(state.syncState().getRoomById(channel)->title(), "#Дизайн-ревью");
    EXPECT_TRUE(state.joinedRoomIds().contains(channel));

    runSync(state.syncState().doSync());
    EXPECT_EQ(kindOf(), std::make_pair(Membership::join, RoomType::channel));
    // The message was sent before the join, so finding it shows that the room's earlier events
    // came along.
    const QList<Event> events = state.syncState().getRoomById(channel)->initialEvents();
    EXPECT_TRUE(std::any_of(events.cbegin(), events.cend(),
                            [](const Event& event) { return event.body() == "Новые макеты"; }));
}

TEST_F(RoomActionsStand, AJoinOfADeletedRoomEndsInTheEntrysErrorWithoutAPlaceholder) {
    MessengerState& state = connectRoot();
    const QString gone = "!gone:lumo.test";
    runSync(state.actionsState().joinRoom(gone));
    const NetworkState* entry = state.actionsState().roomJoiningState().value(gone);
    ASSERT_NE(entry, nullptr);
    // The action's own text ends the message. A general reason may stand before it, as in the
    // invitation test, so only the ending is compared.
    EXPECT_TRUE(entry->error().endsWith("Не удалось присоединиться к комнате, возможно она была удалена"))
        << entry->error().toStdString();
    EXPECT_TRUE(entry->requestId().isEmpty());
    EXPECT_EQ(state.syncState().getRoomById(gone), nullptr);
}

TEST_F(RoomActionsStand, ADeletedRoomLeavesTheListBeforeAnySyncAndAFailedOneStays) {
    MessengerState& state = connectRoot();
    const RoomPtr room = state.getRoomById(roomId);
    ASSERT_NE(room, nullptr);
    testsupport::StandScript refused;
    refused.path = "/_matrix/client/api/v1/rooms/{roomId}/delete";
    // The refusal is in the body and the script sets no error status, so the action must read the
    // success flag and pass on the message from the errors list.
    refused.json = R"({"success": false, "errors": [{"code": "E1", "message": "Нельзя"}]})";
    stand.script(refused);
    runSync(state.actionsState().deleteRoom(room));
    EXPECT_TRUE(state.joinedRoomIds().contains(roomId));
    EXPECT_TRUE(state.actionsState().roomDeletingNetworkStateMap().value(roomId)->error().contains("Нельзя"));

    // The script answered the first attempt, so this one reaches the homeserver and succeeds.
    runSync(state.actionsState().deleteRoom(room));
    EXPECT_FALSE(state.joinedRoomIds().contains(roomId));
    EXPECT_EQ(state.syncState().getRoomById(roomId), nullptr);
    // No sync was requested, so the room left the list through the action itself.
    EXPECT_TRUE(syncRequests().empty());
}

TEST_F(RoomActionsStand, MarkingReadMovesTheReadMarkersOnlyWithALastEventAndPinningWaitsForTheSync) {
    MessengerState& state = connectRoot();
    // The read marker needs an event that the server knows, hence a real message.
    const QString event = sendMessage(roomId, "привет");
    struct Case {
        std::optional<QString> lastEventId;
        bool unread;
        int markerPosts;
    };
    // In order: marking read without a last event moves no marker, marking read with one moves it
    // once, and marking unread leaves it alone even though an event is given.
    const Case cases[] = {{std::nullopt, false, 0}, {event, false, 1}, {event, true, 0}};
    for (const Case& c : cases) {
        stand.clearRequests();
        runSync(state.actionsState().setUnreadForRoom(roomId, c.lastEventId, c.unread));
        // The unread flag is account data and is written once in each case, whether or not a
        // marker moves.
        EXPECT_EQ(requestsTo("/_matrix/client/v3/user/", "PUT").size(), 1u);
        int markerPosts = 0;
        for (const auto& request : requestsTo("/_matrix/client/v3/rooms/", "POST"))
            markerPosts += request.path.endsWith("/read_markers") ? 1 : 0;
        EXPECT_EQ(markerPosts, c.markerPosts) << state.actionsState().error().toStdString();

        // The action's own sync, asked after the flag was written, is the only one in flight: the
        // case before it may already hold the expected flag, so waiting for the flag alone would let
        // that case's sync, asked before this write, still be out and take the token from this one.
        ASSERT_TRUE(spinUntil([&] { return !state.syncState().isSyncing(); }));
        EXPECT_EQ(state.getRoomById(roomId)->markedUnread(), c.unread);
    }

    const RoomPtr room = state.getRoomById(roomId);
    // The same call pins and unpins: the first finds the room unpinned, the second finds it
    // pinned.
    runSync(state.actionsState().toggleRoomPinned(room));
    // Awaited: the sync brought the tag before the action ended.
    EXPECT_TRUE(room->isPinned());
    runSync(state.actionsState().toggleRoomPinned(room));
    EXPECT_FALSE(room->isPinned());
}

TEST_F(RoomActionsStand, AnInvitationRefusedForTheSecondUserStopsWithThatUsersError) {
    MessengerState& state = connectRoot();
    // The second is a member already, which the server refuses.
    const QList<MatrixProfile> users{{"@anna.sokolova_go.lumo.test:lumo.test", {}, {}},
                                     {kMe, {}, {}},
                                     {"@pavel.kuznetsov_rf.lumo.test:lumo.test", {}, {}}};
    runSync(state.actionsState().inviteToRoom(roomId, users));
    // All three went out together.
    EXPECT_EQ(requestsTo("/_matrix/client/v3/rooms/", "POST").size(), 3u);
    // The other two invitations do not hide the failure: the refused user's message is what
    // remains in the shared error.
    EXPECT_EQ(state.actionsState().error(), "Доступ запрещен.\nНе удалось отправить приглашение");

    listenForNoConnection();
    const std::int64_t drop = dropAll("POST", "/_matrix/client/v3/rooms/{roomId}/invite");
    runSync(state.actionsState().inviteToRoom(roomId, users));
    stand.removeScript(drop);
    // Each of the three dropped requests posts its own event. The shared error from the first
    // round is cleared, and the lost connection does not set a new one.
    ASSERT_TRUE(spinUntil([&] { return noConnectionEvents.size() == 3; }));
    EXPECT_TRUE(state.actionsState().error().isNull());
}
