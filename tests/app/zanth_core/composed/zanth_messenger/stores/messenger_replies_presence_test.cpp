// What the sync store looks up beside the reply: the events replies quote (the room's own first,
// then the server, a failed fetch left out) and one user's presence through the root store.

#include "app/zanth_messenger/stores/rooms_fixture.h"

using namespace messenger_stand;

class RepliesStand : public RoomsStand {
protected:
    QString sendReply(const QString& room, const QString& body, const QString& target) {
        const QByteArray sent = stand.control(
            "POST", "/_stand/homeserver/send",
            QByteArray(R"({"sender": ")") + kLogin.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
                R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": ")" + body.toUtf8() +
                R"(", "m.relates_to": {"m.in_reply_to": {"event_id": ")" + target.toUtf8() + R"("}}}})");
        return QString::fromStdString(
            std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    }
};

TEST_F(RepliesStand, TheQuotedEventsOfNewRepliesReachTheRoomAndAMissingOneIsLeftOut) {
    MessengerState& state = connectRoot();
    const QString quoted = sendMessage(roomId, "вопрос");
    runSync(state.syncState().doSync());
    const RoomPtr room = state.getRoomById(roomId);
    ASSERT_NE(room, nullptr);
    stand.clearRequests();

    sendReply(roomId, "ответ", quoted);
    sendReply(roomId, "ещё ответ", quoted);
    sendReply(roomId, "в пустоту", "$missing:lumo.test");
    runSync(state.syncState().doSync());
    ASSERT_TRUE(spinUntil([&] { return !room->repliedEvents().isEmpty(); }));
    wait(100ms);
    QStringList ids;
    for (const Event& event : room->repliedEvents())
        ids << event.eventId();
    EXPECT_EQ(ids, QStringList{quoted});
    // The known target was found in the room; only the missing one was asked for, once.
    const auto asked = stand.requests("/_matrix/client/v3/rooms/");
    int eventReads = 0;
    for (const auto& request : asked)
        eventReads += request.path.contains("/event/") ? 1 : 0;
    EXPECT_EQ(eventReads, 1);
}

TEST_F(RepliesStand, OneUsersPresenceIsFetchedThroughTheRootStore) {
    MessengerState& state = connectRoot();
    const QString anna = "@anna.sokolova_go.lumo.test:lumo.test";
    stand.control("POST", "/_stand/homeserver/presence",
                  R"({"user": "anna.sokolova@go.lumo.test", "presence": "online", "statusMsg": "на месте"})");
    runSync(state.fetchUserPresences(anna));
    const auto presence = state.presence(anna);
    ASSERT_NE(presence, nullptr);
    EXPECT_TRUE(presence->isOnline());
    EXPECT_TRUE(state.onlineUserIds().contains(anna));

    // A failed fetch changes nothing.
    runSync(state.fetchUserPresences("@nobody:lumo.test"));
    EXPECT_EQ(state.presence("@nobody:lumo.test"), nullptr);
    EXPECT_TRUE(state.onlineUserIds().contains(anna));
}
