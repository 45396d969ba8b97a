// The room picker: the rooms offered, the choice, and the forward through the multi-room send.

#include "room_admin_fixture.h"

#include "zanth_messenger/stores/room_selection_page_state.h"

using namespace messenger_stand;

namespace {

// The requests are looked up by this prefix because the rest of the path holds a transaction id,
// which the test does not know.
const QString kMultiSendPrefix = QStringLiteral("/_matrix/client/r0/rooms/send/");

// Keeps the order of the list, so a test can compare positions as well as membership.
QStringList pickerRoomIds(const QList<RoomPtr>& rooms) {
    QStringList ids;
    for (const RoomPtr& room : rooms)
        ids << room->id();
    return ids;
}

} // namespace

class RoomPickerStand : public RoomAdminStand {
protected:
    // sendMessage gives an id alone, while the picker takes whole events, so the event is read
    // back from the stand. A failed read marks the test as failed and yields an empty Event.
    Event fetchedEvent(const QString& eventId, const QString& room) {
        auto* repo = ServiceRegistry::instance().find<MessengerRepository>();
        const LoadResult<Event> result = runSync(repo->fetchEventById(eventId, room));
        EXPECT_TRUE(result.isSuccess());
        return result.data.value_or(Event());
    }
};

TEST_F(RoomPickerStand, TwoMessagesToThreeRoomsGoOutOldestFirstEachToAllThree) {
    const QString second = createRoom("Второй");
    const QString third = createRoom("Третий");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString older = sendMessage(roomId, "раньше", now.addSecs(-60));
    const QString newer = sendMessage(roomId, "позже", now.addSecs(-30));
    MessengerState& state = connectRoot();
    RoomSelectionItems items;
    // Listed newest first: finding the older text in sends[0] below therefore proves that the
    // picker reorders by time and does not keep the order it was given.
    items.messages = {fetchedEvent(newer, roomId), fetchedEvent(older, roomId)};
    RoomSelectionPageState picker(state, items);
    ASSERT_TRUE(picker.isForwardMode());
    ASSERT_TRUE(picker.isMultipleMessages());
    for (const QString& id : {roomId, second, third})
        picker.toggleRoom(state.getRoomById(id));
    ASSERT_EQ(picker.selectedIds().size(), 3);

    runSync(picker.forwardMessages());
    const auto sends = requestsTo(kMultiSendPrefix, "PUT");
    // One request per message, not per room: two messages to three rooms make 2 requests with 3
    // entries in "rooms", not 6.
    ASSERT_EQ(sends.size(), 2u);
    for (const auto& send : sends) {
        const boost::json::object body = bodyOf(send);
        EXPECT_EQ(body.at("msgtype").as_string(), "m.forward_message");
        EXPECT_EQ(body.at("rooms").as_array().size(), 3u);
    }
    EXPECT_TRUE(QString::fromStdString(std::string(bodyOf(sends[0]).at("body").as_string())).contains("раньше"));
    EXPECT_TRUE(picker.selectedRooms().isEmpty());
    EXPECT_FALSE(picker.hasNetworkError());
}

TEST_F(RoomPickerStand, AForwardThatReachesFewerRoomsFailsWithTheFixedTextAndEmptiesTheChoice) {
    const QString second = createRoom("Второй");
    const QString third = createRoom("Третий");
    const QString sent = sendMessage(roomId, "сообщение");
    MessengerState& state = connectRoot();
    RoomSelectionItems items;
    items.messages = {fetchedEvent(sent, roomId)};
    RoomSelectionPageState picker(state, items);
    for (const QString& id : {roomId, second, third})
        picker.toggleRoom(state.getRoomById(id));
    testsupport::StandScript partial;
    partial.method = "PUT";
    partial.path = QStringLiteral("/_matrix/client/r0/rooms/send/{eventType}/{txnId}");
    // Two event ids for three chosen rooms: the shortfall in the answer is what makes the forward
    // fail.
    partial.json = R"({"event_ids": ["$a", "$b"]})";
    stand.script(partial);
    runSync(picker.forwardMessages());
    EXPECT_EQ(picker.error(), "Не удалось переслать все сообщений");
    // The choice is emptied after a failure just as after a success, so a second try starts from
    // choosing the rooms again.
    EXPECT_TRUE(picker.selectedRooms().isEmpty());
    EXPECT_FALSE(picker.isLoading());
}

TEST_F(RoomPickerStand, RoomsAreSearchedByTitleNewestFirstAndATapTogglesTheChoice) {
    const QString second = createRoom("Вторая комната");
    const QString other = createRoom("Прочее");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    sendMessage(roomId, "a", now.addSecs(-300));
    sendMessage(other, "b", now.addSecs(-200));
    sendMessage(second, "c", now.addSecs(-100));
    MessengerState& state = connectRoot();
    RoomSelectionPageState picker(state, {});
    EXPECT_FALSE(picker.isForwardMode());
    const QStringList all = pickerRoomIds(picker.rooms());
    // The last messages are 100, 200 and 300 seconds old, which gives the order second, other,
    // roomId.
    EXPECT_LT(all.indexOf(second), all.indexOf(other));
    EXPECT_LT(all.indexOf(other), all.indexOf(roomId));

    // The match ignores case: "КОМНАТА" finds "Вторая комната" and the fixture's own room, still
    // newest first, and drops "Прочее".
    picker.onSearch(QStringLiteral("КОМНАТА"));
    EXPECT_EQ(pickerRoomIds(picker.rooms()), (QStringList{second, roomId}));
    // A term of nothing but blanks counts as no search, so the whole list returns in its old
    // order.
    picker.onSearch(QStringLiteral("   "));
    EXPECT_EQ(pickerRoomIds(picker.rooms()), all);
    // The term is not trimmed for the match: a leading blank must be in the title.
    picker.onSearch(QStringLiteral(" комната"));
    EXPECT_EQ(pickerRoomIds(picker.rooms()), QStringList{second});

    // The second room is tapped twice and drops out again; the other is tapped once and is the one
    // left.
    picker.toggleRoom(state.getRoomById(second));
    picker.toggleRoom(state.getRoomById(other));
    picker.toggleRoom(state.getRoomById(second));
    EXPECT_EQ(picker.selectedIds(), QStringList{other});

    // Nothing to share: no request and no error.
    runSync(picker.sendMessages());
    EXPECT_TRUE(requestsTo(kMultiSendPrefix, "PUT").empty());
    EXPECT_FALSE(picker.hasNetworkError());
}

TEST_F(RoomPickerStand, AnEventSharedToTwoRoomsGoesAsItsJsonAndNothingGoesWithoutAChoice) {
    const QString second = createRoom("Обед");
    MessengerState& state = connectRoot();
    RoomSelectionItems items;
    items.activity = BaseCmsActivity::fromJson(boost::json::object{
        {"id", 2002}, {"title", "Турнир по волейболу"}, {"type", "events"}, {"section", "Корпоративный спорт"}});
    RoomSelectionPageState picker(state, items);

    // There is an activity to share but no room yet: the call ends quietly, without a request.
    runSync(picker.sendMessages());
    EXPECT_TRUE(requestsTo(kMultiSendPrefix, "PUT").empty()) << "no chat chosen: nothing is sent";

    picker.toggleRoom(state.getRoomById(roomId));
    picker.toggleRoom(state.getRoomById(second));
    runSync(picker.sendMessages());
    const auto sends = requestsTo(kMultiSendPrefix, "PUT");
    // One shared item is one request, and both rooms travel in its "rooms" array.
    ASSERT_EQ(sends.size(), 1u);
    const boost::json::object body = bodyOf(sends[0]);
    EXPECT_EQ(body.at("msgtype").as_string(), "m.activity_message");
    EXPECT_EQ(body.at("rooms").as_array().size(), 2u);
    // The body is JSON written as a string inside the outer JSON, hence the second parse.
    const boost::json::value shared = boost::json::parse(body.at("body").as_string());
    EXPECT_EQ(shared.at("id").as_int64(), 2002);
    EXPECT_EQ(shared.at("title").as_string(), "Турнир по волейболу");
    EXPECT_FALSE(picker.hasNetworkError());
}
