// What the user does to messages and members of an open room, against the stand: the root store
// connected and cold-synced, a manual clock, the chat view as a fake with fixed row heights.

#include "app/zanth_messenger/stores/fake_timeline_viewport.h"
#include "app/zanth_messenger/stores/rooms_fixture.h"

#include "zanth_common/utils/screen_hooks.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/services/matrix_paths.h"
#include "zanth_messenger/services/repository_room_backend.h"
#include "zanth_messenger/stores/messenger_medias_state.h"
#include "zanth_messenger/stores/reactions_state.h"
#include "zanth_messenger/stores/room_membership_state.h"
#include "zanth_messenger/stores/room_pins_state.h"
#include "zanth_messenger/stores/room_poll_actions.h"
#include "zanth_messenger/stores/room_selection_state.h"
#include "zanth_messenger/stores/room_state.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

namespace messenger_stand {

namespace room_actions {

// The tests work from two sides. Other users act through the stand's control requests, which take
// logins, while event content, power levels and the store's calls name people by Matrix id, so the
// two forms of one user are not interchangeable.
const QString kPavelLogin = QStringLiteral("pavel.kuznetsov@rf.lumo.test");
const QString kPavel = QStringLiteral("@pavel.kuznetsov_rf.lumo.test:lumo.test");
const QString kAnnaLogin = QStringLiteral("anna.sokolova@go.lumo.test");
const QString kAnna = QStringLiteral("@anna.sokolova_go.lumo.test:lumo.test");

// Throws on text that is not JSON or not an object, so a malformed body ends the test there. The
// object is returned by value because the parsed value is a temporary.
boost::json::object jsonOf(const QByteArray& body) {
    return boost::json::parse(body.toStdString()).as_object();
}

// A test connects the root, fills a room through the stand, opens it, acts, and then compares the
// shown state with the recorded requests. Two kinds of time are kept apart: timers moves only when
// a test advances it and drives the delays and the sync, while spinUntil and settle let replies
// arrive.
class OpenRoomActionsStand : public RoomsStand {
protected:
    void SetUp() override {
        RoomsStand::SetUp();
        // Both arguments are lambdas, so the repository and the storage are looked up when the
        // backend asks for them and not when it is built, before the test has connected the root.
        backend = std::make_unique<RepositoryRoomBackend>(
            [] { return ServiceRegistry::instance().find<MessengerRepository>(); },
            [this] { return storage.get(); });
        backend->install();
        // The screen hooks are process-wide, so they get coroutines that finish at once: no
        // notification is listed, and cancelling one does nothing.
        helpers::screenHooks().activeNotificationIds = []() -> QCoro::Task<QList<int>> { co_return QList<int>(); };
        helpers::screenHooks().cancelNotification = [](int) -> QCoro::Task<void> { co_return; };
    }
    void TearDown() override {
        // Empties the shared hooks so that the next test does not inherit these lambdas.
        helpers::screenHooks().activeNotificationIds = {};
        helpers::screenHooks().cancelNotification = {};
        // A test may stop before it has connected a root. When there is one, it is disposed while
        // the viewports its rooms point to and the backend are still alive; the backend goes last,
        // after the base fixture.
        if (root)
            runSync(root->dispose());
        viewports.clear();
        RoomsStand::TearDown();
        backend.reset();
    }

    // A room made by the creator with the members in it; extra createRoom fields as JSON members.
    QString roomBy(const QString& creator, const QStringList& members, const QByteArray& extra = {}) {
        // The body is pasted together as text without escaping, so logins must hold no quotes or
        // backslashes. Two members a and b become "a", "b" between the brackets.
        QByteArray list;
        for (const QString& m : members)
            list += (list.isEmpty() ? "\"" : ", \"") + m.toUtf8() + "\"";
        // The extra fields come without braces of their own, and the comma before them is added
        // only when there are some, as a trailing comma would break the JSON.
        const QByteArray body = R"({"creator": ")" + creator.toUtf8() + R"(", "name": "Комната", "members": [)" + list +
                                "]" + (extra.isEmpty() ? QByteArray() : ", " + extra) + "}";
        return QString::fromStdString(
            std::string(jsonOf(stand.control("POST", "/_stand/homeserver/rooms", body)).at("room_id").as_string()));
    }
    // Sends an event as another user or as our own and returns its id. The content is pasted in as
    // it stands, so it must be a complete JSON object. Tests that depend on the order of messages
    // pass ts; without it the date is left out of the request.
    QString sendAs(const QString& login, const QString& room, const QByteArray& type, const QByteArray& content,
                   std::optional<qint64> ts = std::nullopt) {
        const QByteArray date = ts ? ", \"originServerTs\": " + QByteArray::number(*ts) : QByteArray();
        const QByteArray sent =
            stand.control("POST", "/_stand/homeserver/send",
                          R"({"sender": ")" + login.toUtf8() + R"(", "roomId": ")" + room.toUtf8() + R"(", "type": ")" +
                              type + R"(", "content": )" + content + date + "}");
        return QString::fromStdString(std::string(jsonOf(sent).at("event_id").as_string()));
    }
    // The text goes into the JSON unescaped, so a quote or a backslash in it would break the
    // request.
    QString text(const QString& login, const QString& room, const QString& body, std::optional<qint64> ts = {}) {
        return sendAs(login, room, "m.room.message", R"({"msgtype": "m.text", "body": ")" + body.toUtf8() + R"("})", ts);
    }
    // The answers are fixed, with the ids sea and hills, which the voting tests use. Unless told
    // otherwise the poll takes one answer, so a vote for both is one too many.
    QString poll(const QString& login, const QString& room, int maxSelections = 1) {
        return sendAs(login, room, "m.poll.start",
                      R"({"text": "Куда?", "poll.start": {"question": {"body": "Куда?", "msgtype": "m.text", "text": "Куда?"},
                          "kind": "poll.disclosed", "max_selections": )" +
                          QByteArray::number(maxSelections) +
                          R"(, "answers": [{"id": "sea", "text": "Море"}, {"id": "hills", "text": "Горы"}]}})");
    }

    // Brings a room to the point where messages can be acted on: loaded, with at least one known
    // event, and with its trailing requests given time to finish, so that a later clearRequests
    // starts from a quiet log. The wait's result is not asserted.
    RoomState& open(const QString& room) {
        RoomState* state = root->getRoomState(room);
        runSync(state->initialize(std::nullopt, std::nullopt, true));
        spinUntil([&] { return state->historyState() && !state->historyState()->sortedKnownEvents().isEmpty(); });
        settle();
        return *state;
    }
    // Needs a room that open() has already loaded, since it dereferences the history.
    // attachViewport takes a plain pointer, so the vector keeps the object until TearDown; moving
    // the unique_ptr, or the vector growing, does not change the viewport's address.
    FakeTimelineViewport& draw(RoomState& state, double height = 800) {
        auto viewport = std::make_unique<FakeTimelineViewport>(*state.historyState(), height);
        FakeTimelineViewport& drawn = *viewport;
        viewports.push_back(std::move(viewport));
        state.historyState()->attachViewport(&drawn);
        return drawn;
    }
    // The encoded form, for looking things up in the request log; scripts need scriptPath instead.
    static QString roomPrefix(const QString& room) {
        return QStringLiteral("/_matrix/client/v3/rooms/") + zanth::pathSegment(room);
    }
    // Scripts match the decoded path.
    static QString scriptPath(const QString& room, const QString& rest) {
        // The rest brings its own leading slash. A part such as {txnId} stands for a segment the
        // test cannot know beforehand.
        return QStringLiteral("/_matrix/client/v3/rooms/") + room + rest;
    }
    // Leaves the manual clock where it is, so pending timers do not come closer. It matters most
    // before a check that nothing was sent, which would otherwise pass merely because it looked
    // too early.
    void settle() { wait(300ms); }
    // Moves the clock and then waits out a sync this may have started, so the caller reads the
    // rooms as they are after it.
    void step(std::chrono::milliseconds by) {
        timers.advance(by);
        spinUntil([this] { return !root->syncState().isSyncing(); });
    }
    // Reads the message from the history anew on each call. An Event taken before an action does
    // not follow later changes, so tests call this again after acting. An unknown id gives a
    // default Event, not a failure.
    static Event shown(RoomState& state, const QString& id) {
        return state.historyState()->getEventById(id).value_or(Event());
    }
    // "key count[*]" for each group, * marking our own.
    static QStringList reactionsOf(const Event& event) {
        QStringList out;
        // The groups' order is kept, so the expected lists check the sorting as well as the
        // counts.
        for (const auto& group : event.reactions())
            out << group->key + " " + QString::number(group->count) + (group->my ? "*" : "");
        return out;
    }
    // By default spoils one matching request, after which the server answers again; a second
    // failure needs a second call. A delay holds the reply back long enough for a test to see the
    // state in between.
    std::int64_t failWith(const QString& method, const QString& path, int status = 500, int delayMs = 0,
                          int times = 1) {
        testsupport::StandScript script;
        script.method = method;
        script.path = path;
        script.status = status;
        script.json = R"({"errcode": "M_UNKNOWN", "error": "отказ"})";
        script.delayMs = delayMs;
        script.times = times;
        return stand.script(script);
    }

    // Reset by hand at the end of TearDown, because it has to outlive the root that uses it.
    std::unique_ptr<RepositoryRoomBackend> backend;
    std::vector<std::unique_ptr<FakeTimelineViewport>> viewports;
};

// Selection and search.

TEST_F(OpenRoomActionsStand, SelectionHoldsEightTogglesAndEndsASearch) {
    connectRoot();
    const QString room = roomBy(kLogin, {kPavelLogin});
    QStringList ids;
    // Nine messages, one more than a selection holds, dated a second apart so that their order is
    // fixed.
    for (int i = 0; i < 9; ++i)
        ids << text(kPavelLogin, room, "сообщение " + QString::number(i), 1700000000000 + i * 1000);
    const QString pollId = poll(kPavelLogin, room);
    RoomState& state = open(room);
    RoomSelectionState& selection = state.selection();

    // A deleted message only switches the mode on.
    const Event deleted = Event::fromMatrixEvent(
        boost::json::parse(R"({"type": "m.room.message", "event_id": "$gone", "sender": "@x:lumo.test",
                               "origin_server_ts": 1700000000000, "content": {},
                               "unsigned": {"redacted_because": {"type": "m.room.redaction"}}})")
            .as_object(),
        room);
    selection.onSelectMessage(deleted);
    EXPECT_TRUE(state.selectMode());
    EXPECT_TRUE(state.selectedEvents().isEmpty());
    EXPECT_FALSE(selection.canForwardSelectedEvents());

    for (const QString& id : ids)
        selection.onSelectMessage(shown(state, id));
    // The ninth message was turned away: the list ends at ids[7], and the earlier ones were not
    // pushed out.
    EXPECT_EQ(selection.selectedEventsIds(), ids.mid(0, 8));
    EXPECT_TRUE(selection.canForwardSelectedEvents());
    // Selecting a message again takes it out: 8 become 7, and the newer copy below makes it 6.
    selection.onSelectMessage(shown(state, ids[3]));
    EXPECT_EQ(state.selectedEvents().size(), 7);
    EXPECT_FALSE(selection.selectedEventsIds().contains(ids[3]));
    // The row toggling a message may hold a newer copy of it than the selection (here a receipt
    // the sync added since): the message still leaves the selection.
    boost::json::object later = shown(state, ids[4]).toJson();
    later["unsigned"] = boost::json::object{{"m.read_by", boost::json::array{"@pavel:lumo.test"}}};
    selection.onSelectMessage(Event::fromJson(later));
    EXPECT_EQ(state.selectedEvents().size(), 6);
    EXPECT_FALSE(selection.selectedEventsIds().contains(ids[4]));
    // The remaining messages alone could be forwarded; one poll among them bars the whole
    // selection.
    selection.onSelectMessage(shown(state, pollId));
    EXPECT_FALSE(selection.canForwardSelectedEvents());
    EXPECT_FALSE(selection.canEnterSearchingMode());
    selection.cancelSelection();
    EXPECT_FALSE(state.selectMode());

    selection.toggleSearchingMode();
    EXPECT_TRUE(state.isSearchingMode());
    // The two modes exclude each other from this side too: a selected message ends the search and
    // drops its matches.
    selection.onSelectMessage(shown(state, ids[0]));
    EXPECT_FALSE(state.isSearchingMode());
    EXPECT_TRUE(state.foundEvents().isEmpty());
}

TEST_F(OpenRoomActionsStand, SearchWaitsForThreeLettersAndAQuietSecondThenStepsAround) {
    connectRoot();
    const QString room = roomBy(kLogin, {kPavelLogin});
    QStringList matches;
    for (int i = 0; i < 3; ++i)
        matches << text(kPavelLogin, room, "отпуск номер " + QString::number(i), 1700000000000 + i * 1000);
    text(kPavelLogin, room, "другое", 1700000009000);
    RoomState& state = open(room);
    draw(state);
    RoomSelectionState& selection = state.selection();
    selection.toggleSearchingMode();
    ASSERT_TRUE(state.isSearchingMode());
    stand.clearRequests();

    // Two letters are too few, so even two seconds of quiet send nothing.
    selection.searchController().setText("от");
    timers.advance(2s);
    settle();
    EXPECT_TRUE(requestsTo("/_matrix/client/v3/search", "POST").empty());

    selection.searchController().setText("  ОТП");
    timers.advance(900ms);
    // The edit restarts the quiet second. 1.8 s have passed since the first text but 0.9 s since
    // this one, so the request waits for the 100 ms advanced below.
    selection.searchController().setText("  ОТПУ");
    timers.advance(900ms);
    settle();
    EXPECT_TRUE(requestsTo("/_matrix/client/v3/search", "POST").empty());
    timers.advance(100ms);
    ASSERT_TRUE(spinUntil([&] { return !state.foundEvents().isEmpty() && !state.isSearchingMessages(); }));
    const auto searches = requestsTo("/_matrix/client/v3/search", "POST");
    ASSERT_EQ(searches.size(), 1u);
    const auto body = jsonOf(searches[0].body).at("search_categories").at("room_events").as_object();
    // The term is the trimmed, lower-case text: "  ОТПУ" is sent as "отпу". The shorter text typed
    // before it was not sent at all.
    EXPECT_EQ(body.at("search_term").as_string(), "отпу");
    EXPECT_EQ(body.at("filter").at("limit").as_int64(), 1000);
    EXPECT_EQ(body.at("filter").at("rooms").as_array(), boost::json::array{room.toStdString()});
    EXPECT_EQ(selection.term(), "отпу");
    selection.searchController().setText("отпу");
    EXPECT_EQ(selection.term(), "отпу");

    ASSERT_EQ(state.foundEvents().size(), 3);
    EXPECT_EQ(state.searchingModeIndex(), 0);
    // Stepping back from the first match reaches the last one; forward from there the first.
    runSync(selection.onSearchNavigate(SearchNavigationNodeAction::previous));
    // With three matches, one step back from index 0 wraps to 2.
    EXPECT_EQ(state.searchingModeIndex(), 2);
    runSync(selection.onSearchNavigate(SearchNavigationNodeAction::next));
    EXPECT_EQ(state.searchingModeIndex(), 0);
    runSync(selection.onSearchNavigate(SearchNavigationNodeAction::next));
    EXPECT_EQ(state.searchingModeIndex(), 1);

    // Emptying the field searches nothing and keeps the matches until the clear button.
    stand.clearRequests();
    // Going below three letters starts no search, and it does not count as a search that found
    // nothing either, so the three matches stay.
    selection.searchController().setText("");
    timers.advance(1s);
    settle();
    EXPECT_TRUE(requestsTo("/_matrix/client/v3/search", "POST").empty());
    EXPECT_EQ(state.foundEvents().size(), 3);
    selection.cancelSearching();
    EXPECT_TRUE(state.foundEvents().isEmpty());
    EXPECT_FALSE(state.isSearchingMode());
}

TEST_F(OpenRoomActionsStand, ASearchReplyWithoutResultsOrAFailureKeepsTheMatches) {
    connectRoot();
    const QString room = roomBy(kLogin, {kPavelLogin});
    text(kPavelLogin, room, "отпуск");
    RoomState& state = open(room);
    RoomSelectionState& selection = state.selection();
    selection.searchController().setText("отпуск");
    // Called directly, so the quiet second does not apply.
    runSync(selection.search());
    ASSERT_EQ(state.foundEvents().size(), 1);

    testsupport::StandScript empty;
    empty.method = "POST";
    empty.path = "/_matrix/client/v3/search";
    // A successful reply that has a count but no results list. It is read as nothing found: the
    // earlier match goes and no error is set.
    empty.json = R"({"search_categories": {"room_events": {"count": 0}}})";
    stand.script(empty);
    selection.searchController().setText("ничего");
    runSync(selection.search());
    EXPECT_TRUE(state.foundEvents().isEmpty());
    EXPECT_EQ(state.error(), QString());

    // Finds the message again first, as the failed search that follows needs a match to keep.
    selection.searchController().setText("отпуск");
    runSync(selection.search());
    failWith("POST", "/_matrix/client/v3/search");
    selection.searchController().setText("отпускные");
    runSync(selection.search());
    EXPECT_EQ(state.foundEvents().size(), 1);
    // Compares the ending only, because the error may carry other text in front.
    EXPECT_TRUE(state.error().endsWith("Не удалось найти сообщения")) << state.error().toStdString();
    EXPECT_FALSE(state.isSearchingMessages());
    // No matches: stepping does nothing.
    selection.cancelSearching();
    runSync(selection.onSearchNavigate(SearchNavigationNodeAction::next));
    EXPECT_EQ(state.searchingModeIndex(), 0);
}

// Membership.

TEST_F(OpenRoomActionsStand, AJoinHoldsTwoSecondsThenLoadsTheRoom) {
    connectRoot();
    const QString room = createRoomOfAnna("Открытая");
    // The room as the public channels list shows it, before a join.
    Room::Init known{room};
    known.membership = Membership::leave;
    known.name = QStringLiteral("Открытая");
    root->syncState().handleRoomList({std::make_shared<Room>(known)});
    RoomState& state = *root->getRoomState(room);
    // The room is not opened through open() here; refreshRoom takes it from the list handed over
    // above, still as one the user has left.
    state.refreshRoom();
    ASSERT_TRUE(state.isRoomInitialized());
    ASSERT_FALSE(state.isJoined());
    // The task is started and kept, not awaited: the join waits on the manual clock, which nobody
    // would move while runSync was blocking.
    auto joining = state.membership().join();
    ASSERT_TRUE(spinUntil([&] { return !requestsTo(roomPrefix(room) + "/join", "POST").empty(); }));
    // The request is already out, so what keeps the room in the joining state after this pause is
    // the hold and not a slow server.
    settle();
    EXPECT_TRUE(state.membership().isJoining());
    // A second tap while the first runs starts nothing.
    const auto before = stand.requests("/_matrix/client/v3").size();
    // This second call comes back without the clock moving, and the total of requests stays the
    // same, so it neither joins again nor loads anything.
    runSync(state.membership().join());
    EXPECT_EQ(stand.requests("/_matrix/client/v3").size(), before);
    // 1.9 s of the two: still joining, and the history has not been made. The last 100 ms release
    // both.
    timers.advance(1900ms);
    settle();
    EXPECT_TRUE(state.membership().isJoining());
    EXPECT_EQ(state.historyState(), nullptr);
    timers.advance(100ms);
    ASSERT_TRUE(spinUntil([&] { return !state.membership().isJoining(); }));
    ASSERT_TRUE(spinUntil([&] { return state.historyState() != nullptr; }));
    EXPECT_TRUE(state.joiningNetworkState().error().isEmpty());
    // Runs the first task to its end, so that it is not left over at teardown.
    runSync(std::move(joining));
}

TEST_F(OpenRoomActionsStand, InvitesReportTheFirstFailureOnly) {
    connectRoot();
    const QString room = roomBy(kLogin, {kPavelLogin});
    RoomState& state = open(room);
    // Pavel and the user are in the room already: the second and the third invitation fail.
    stand.clearRequests();
    // The one invitation that can succeed comes first, so the two failures follow one another.
    auto inviting = state.membership().inviteToRoom({{kAnna, "Анна", {}}, {kPavel, "Павел", {}}, {kMe, "Я", {}}});
    ASSERT_TRUE(spinUntil([&] { return state.roomMembersChanging(); }));
    runSync(std::move(inviting));
    EXPECT_FALSE(state.roomMembersChanging());
    // Three requests show that a failed invitation does not stop the ones after it.
    EXPECT_EQ(requestsTo(roomPrefix(room) + "/invite", "POST").size(), 3u);
    // One failure's text, not the two joined.
    EXPECT_EQ(state.error().count("Не удалось отправить приглашение"), 1) << state.error().toStdString();
    EXPECT_TRUE(state.error().endsWith("Не удалось отправить приглашение"));
}

TEST_F(OpenRoomActionsStand, AKickDemotesFirstAndGivesTheRoleBackWhenTheKickFails) {
    connectRoot();
    // The user stands at 100 and the other two at 50. Those two need a level above 0, or there
    // would be no role to take away before the kick and to give back afterwards.
    const QString room = roomBy(kLogin, {kPavelLogin, kAnnaLogin},
                                R"("power_level_content_override": {"users": {")" + kMe.toUtf8() + R"(": 100, ")" +
                                    kPavel.toUtf8() + R"(": 50, ")" + kAnna.toUtf8() + R"(": 50}})");
    RoomState& state = open(room);
    const std::shared_ptr<Room> model = state.room();
    ASSERT_TRUE(model->canChangePowerLevels());
    ASSERT_EQ(model->getPowerLevelByUserId(kPavel), 50);
    const QString levels = roomPrefix(room) + "/state/m.room.power_levels";
    const QString kick = roomPrefix(room) + "/kick";
    stand.clearRequests();

    // The demotion is refused: no kick is asked for, and the level stays.
    failWith("PUT", scriptPath(room, "/state/m.room.power_levels/"), 403);
    runSync(state.membership().kickFromRoom(kPavel));
    EXPECT_TRUE(requestsTo(kick, "POST").empty());
    EXPECT_EQ(model->getPowerLevelByUserId(kPavel), 50);
    // The entry for the user stays in the map after a failure, with its loading ended, so that the
    // view can still read the error.
    ASSERT_TRUE(state.kickingUsersNetworkState().contains(kPavel));
    EXPECT_FALSE(state.kickingUsersNetworkState().value(kPavel)->isLoading());

    // The kick is refused after the demotion: the level is written back.
    stand.clearRequests();
    failWith("POST", scriptPath(room, "/kick"), 403);
    runSync(state.membership().kickFromRoom(kPavel));
    const auto writes = requestsTo(levels, "PUT");
    // The two writes are the demotion to 0 and the return to 50. Without the second, a member who
    // was never removed would have lost the role.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(jsonOf(writes[0].body).at("users").at(kPavel.toStdString()).as_int64(), 0);
    EXPECT_EQ(jsonOf(writes[1].body).at("users").at(kPavel.toStdString()).as_int64(), 50);
    EXPECT_EQ(requestsTo(kick, "POST").size(), 1u);
    EXPECT_EQ(model->getPowerLevelByUserId(kPavel), 50);
    EXPECT_TRUE(state.kickingUsersNetworkState().value(kPavel)->error().endsWith(
        "Не удалось исключить пользователя из чата"));

    // Offline: the no-connection form, whose button repeats the same removal.
    listenForNoConnection();
    stand.clearRequests();
    const auto drop = dropAll("POST", scriptPath(room, "/kick"));
    runSync(state.membership().kickFromRoom(kAnna));
    ASSERT_TRUE(spinUntil([&] { return !noConnectionEvents.isEmpty(); }));
    // The drop has to go before the callback runs, or the repeated kick would be lost as well.
    stand.removeScript(drop);
    stand.clearRequests();
    noConnectionEvents.first().callback();
    // Waits for the request first: the loading flag is also off before the repeat begins, so on
    // its own it could end the wait too soon.
    ASSERT_TRUE(spinUntil([&] { return !requestsTo(kick, "POST").empty(); }));
    ASSERT_TRUE(spinUntil([&] { return !state.kickingUsersNetworkState().value(kAnna)->isLoading(); }));
    const auto kicked = requestsTo(kick, "POST");
    ASSERT_EQ(kicked.size(), 1u);
    EXPECT_EQ(jsonOf(kicked[0].body).at("user_id").as_string(), kAnna.toStdString());
    // The log was cleared before the callback, so this write belongs to the repeat: it demotes
    // again before it kicks.
    EXPECT_EQ(jsonOf(requestsTo(levels, "PUT").at(0).body).at("users").at(kAnna.toStdString()).as_int64(), 0);
}

TEST_F(OpenRoomActionsStand, RoleChangesFailWithTheirOwnShownTexts) {
    connectRoot();
    const QString room = roomBy(kLogin, {kPavelLogin});
    RoomState& state = open(room);
    // These failures are published on the event bus, so the test gathers them there in the order
    // they arrive.
    QList<AppException> shownErrors;
    const Subscription listening = EventBus::instance().subscribe<AppException>(
        nullptr, [&](const AppException& e) { shownErrors << e; });
    // The reply is held for 200 ms, and the check of the selected user comes before the task is
    // awaited. After the failure that user must be cleared again.
    failWith("PUT", scriptPath(room, "/state/m.room.power_levels/"), 403, 200);
    auto changing = state.membership().changeRoleForUser({kPavel, "Павел Кузнецов", {}});
    EXPECT_EQ(state.selectedUserForAction(), kPavel);
    runSync(std::move(changing));
    EXPECT_EQ(state.selectedUserForAction(), std::nullopt);
    failWith("PUT", scriptPath(room, "/state/m.room.power_levels/"), 403);
    // The call for a list has a general text even when the list holds one user; the call for a
    // single user names the person.
    runSync(state.membership().changeRoleForUsers({{kPavel, "Павел Кузнецов", {}}}));
    ASSERT_TRUE(spinUntil([&] { return shownErrors.size() == 2; }));
    EXPECT_TRUE(shownErrors[0].show);
    EXPECT_TRUE(shownErrors[0].toString().endsWith("Не удалось изменить роль для Павел Кузнецов"))
        << shownErrors[0].toString().toStdString();
    EXPECT_TRUE(shownErrors[1].toString().endsWith("Не удалось изменить роли для указанных пользователей"));
}

// Pins, deletion and saving.

TEST_F(OpenRoomActionsStand, PinsShowAtOnceAndAFailedWriteIsUndone) {
    connectRoot();
    const QString room = roomBy(kLogin, {kPavelLogin});
    // The explicit dates make the message pinned second the older of the two, so pin order and
    // date order differ.
    const QString older = text(kPavelLogin, room, "раньше", 1700000000000);
    const QString newer = text(kPavelLogin, room, "позже", 1700000100000);
    RoomState& state = open(room);
    RoomPinsState& pins = state.pins();
    EXPECT_FALSE(pins.hasPinnedMessage());
    const QString pinned = roomPrefix(room) + "/state/m.room.pinned_events";
    stand.clearRequests();

    runSync(pins.pinEvent(shown(state, newer)));
    runSync(pins.pinEvent(shown(state, older)));
    // Pinning a message again still writes to the server, hence three requests, but the list must
    // not hold its id twice.
    runSync(pins.pinEvent(shown(state, older)));
    auto writes = requestsTo(pinned, "PUT");
    ASSERT_EQ(writes.size(), 3u);
    const boost::json::array both{newer.toStdString(), older.toStdString()};
    EXPECT_EQ(jsonOf(writes[2].body).at("pinned").as_array(), both);
    EXPECT_EQ(pins.pinnedEventIds(), QStringList({newer, older}));

    failWith("PUT", scriptPath(room, "/state/m.room.pinned_events/"));
    runSync(pins.unpinEvent(shown(state, newer)));
    // The undo puts the id back at the end and not in its former place: newer, older becomes
    // older, and then older, newer.
    EXPECT_EQ(pins.pinnedEventIds(), QStringList({older, newer}));
    QStringList sorted;
    for (const Event& e : pins.sortedPinnedEvent())
        sorted << e.eventId();
    EXPECT_EQ(sorted, QStringList({older, newer}));
}

TEST_F(OpenRoomActionsStand, AMembersPinSendsNothingAndAnEmptyListAsksNothing) {
    connectRoot();
    // Another user creates the room, so ours is a plain member. The assertion below guards this,
    // as a moderator's pin would be sent.
    const QString room = roomBy(kAnnaLogin, {kLogin});
    const QString id = text(kAnnaLogin, room, "важное");
    RoomState& state = open(room);
    ASSERT_FALSE(state.isAdminOrModerator());
    stand.clearRequests();
    runSync(state.pins().pinEvent(shown(state, id)));
    // With no pinned ids there is nothing to load, so neither the state nor a single event is
    // requested.
    runSync(state.pins().fetchPinnedEvents());
    EXPECT_FALSE(state.pins().hasPinnedMessage());
    EXPECT_TRUE(stand.requests(roomPrefix(room) + "/state").empty());
    EXPECT_TRUE(stand.requests(roomPrefix(room) + "/event").empty());
}

TEST_F(OpenRoomActionsStand, DeletingASelectionRemovesOnlyWhatTheServerLetGo) {
    connectRoot();
    const QString room = roomBy(kLogin, {kPavelLogin});
    QStringList ids;
    for (int i = 0; i < 3; ++i)
        ids << text(kLogin, room, "моё " + QString::number(i), 1700000000000 + i * 1000);
    RoomState& state = open(room);
    for (const QString& id : ids)
        state.selection().onSelectMessage(shown(state, id));
    ASSERT_TRUE(state.pins().canDeleteSelectedEvents());
    // Refuses the redaction of the middle message alone. The ones around it must still go, which
    // shows that the failure neither stops the rest nor restores them.
    failWith("PUT", scriptPath(room, "/redact/" + ids[1] + "/{txnId}"), 403);
    runSync(state.pins().deleteSelectedMessages());
    EXPECT_FALSE(state.historyState()->knowAboutEvent(ids[0]));
    EXPECT_TRUE(state.historyState()->knowAboutEvent(ids[1]));
    EXPECT_FALSE(state.historyState()->knowAboutEvent(ids[2]));
    EXPECT_TRUE(state.error().contains("Не удалось удалить сообщение " + ids[1])) << state.error().toStdString();
    EXPECT_FALSE(state.isLoading());
    // The selection closes although one message stayed, so deleting that one again means selecting
    // it again.
    EXPECT_FALSE(state.selectMode());
    EXPECT_TRUE(state.selectedEvents().isEmpty());
    EXPECT_FALSE(state.pins().canDeleteSelectedEvents());
}

TEST_F(OpenRoomActionsStand, OfflineDeletionRetriesTheMessagesThatStayed) {
    connectRoot();
    const QString room = roomBy(kLogin, {kPavelLogin});
    const QString kept = text(kLogin, room, "моё");
    RoomState& state = open(room);
    state.selection().onSelectMessage(shown(state, kept));
    listenForNoConnection();
    // Both segments are placeholders, so the redaction is dropped whatever its ids are.
    const auto drop = dropAll("PUT", scriptPath(room, "/redact/{eventId}/{txnId}"));
    runSync(state.pins().deleteSelectedMessages());
    ASSERT_TRUE(spinUntil([&] { return !noConnectionEvents.isEmpty(); }));
    EXPECT_TRUE(state.historyState()->knowAboutEvent(kept));
    // A lost connection is reported through the event with its callback, and no error text is set
    // in the room.
    EXPECT_TRUE(state.error().isEmpty());
    stand.removeScript(drop);
    // Repeats the deletion without the message being selected again by the test.
    noConnectionEvents.first().callback();
    ASSERT_TRUE(spinUntil([&] { return !state.historyState()->knowAboutEvent(kept); }));
}

TEST_F(OpenRoomActionsStand, SavingCopiesTheContentIntoTheSavedMessagesRoom) {
    connectRoot();
    const QString room = roomBy(kLogin, {kPavelLogin});
    const QString id = text(kPavelLogin, room, "сохрани меня");
    RoomState& state = open(room);
    stand.clearRequests();
    runSync(state.pins().saveToFavorites(shown(state, id)));
    const QString favourites = root->favoriteRoomId();
    // The copy is an ordinary message sent to the saved messages room, so it is looked for under
    // that room's path and not the opened one's.
    const auto sends = requestsTo(roomPrefix(favourites) + "/send/m.room.message", "PUT");
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(jsonOf(sends[0].body).at("body").as_string(), "сохрани меня");
    EXPECT_FALSE(state.isLoading());
}

TEST_F(OpenRoomActionsStand, DeletingAVoiceMessageStopsItsPlayer) {
    connectRoot();
    const QString room = roomBy(kLogin, {kPavelLogin});
    const QString voice = sendAs(kLogin, room, "m.room.message",
                                 R"({"msgtype": "m.audio", "body": "voice.ogg", "url": "mxc://lumo.test/voice"})");
    RoomState& state = open(room);
    // Called for its effect: it makes the media store hold a state for this voice message, and the
    // result is dropped.
    root->mediasState().getMediaState(PlayableMedia::voice(VoiceMessage::fromEvent(shown(state, voice))));
    // Looks through the store's states by event id on each call, so it can be asked before and
    // after the deletion. Asking getMediaState instead could make the very state being checked
    // for.
    const auto held = [&] {
        const auto states = root->mediasState().states();
        return std::any_of(states.cbegin(), states.cend(), [&](const MediaMessageState* s) { return s->media().eventId() == voice; });
    };
    ASSERT_TRUE(held());
    runSync(state.pins().deleteEvent(shown(state, voice)));
    EXPECT_FALSE(held());
    EXPECT_FALSE(state.historyState()->knowAboutEvent(voice));
}

// Reactions.

TEST_F(OpenRoomActionsStand, AReactionMovesAtOnceAndTheServerGetsTheSwap) {
    connectRoot();
    const QString room = roomBy(kLogin, {kPavelLogin, kAnnaLogin, "olga.ivanova@go.lumo.test"});
    const QString id = text(kPavelLogin, room, "ура");
    const QByteArray thumbs = R"({"m.relates_to": {"rel_type": "m.annotation", "event_id": ")" + id.toUtf8() + R"(", "key": "👍"}})";
    const QByteArray heart = R"({"m.relates_to": {"rel_type": "m.annotation", "event_id": ")" + id.toUtf8() + R"(", "key": "❤"}})";
    // The id of our own reaction is kept, because the swap has to redact exactly this event.
    const QString mine = sendAs(kLogin, room, "m.reaction", thumbs);
    sendAs(kPavelLogin, room, "m.reaction", thumbs);
    sendAs(kAnnaLogin, room, "m.reaction", thumbs);
    sendAs("olga.ivanova@go.lumo.test", room, "m.reaction", heart);
    RoomState& state = open(room);
    ASSERT_EQ(reactionsOf(shown(state, id)), QStringList({"👍 3*", "❤ 1"}));
    stand.clearRequests();
    auto toggling = state.reactionsState().handleToggleReaction(shown(state, id), "❤");
    // Checked before the task is awaited: 👍 goes from 3 to 2, ❤ from 1 to 2 with our mark, and at
    // equal counts ❤ now stands first.
    EXPECT_EQ(reactionsOf(shown(state, id)), QStringList({"❤ 2*", "👍 2"}));
    runSync(std::move(toggling));
    const auto redactions = requestsTo(roomPrefix(room) + "/redact/" + zanth::pathSegment(mine), "PUT");
    EXPECT_EQ(redactions.size(), 1u);
    // The reaction is sent under the r0 prefix while the redaction goes under v3, so roomPrefix
    // would not find it.
    const auto sends = requestsTo("/_matrix/client/r0/rooms/" + zanth::pathSegment(room) + "/send/m.reaction", "PUT");
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(jsonOf(sends[0].body).at("m.relates_to").at("key").as_string(), "❤");
    // Read again once the server has answered: the counts must not move a second time when its
    // data replaces the early change.
    const QStringList after = reactionsOf(shown(state, id));
    EXPECT_EQ(after, QStringList({"❤ 2*", "👍 2"}));
    const NetworkState* entry = state.reactionsState().eventNetworkState(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->error().isEmpty());
}

TEST_F(OpenRoomActionsStand, OnlyTheLatestOfTwoQuickTogglesIsApplied) {
    connectRoot();
    const QString room = roomBy(kLogin, {kPavelLogin});
    const QString id = text(kPavelLogin, room, "ура");
    RoomState& state = open(room);
    // The first toggle's read of the message answers late, with what the server then holds.
    testsupport::StandScript slow;
    // Catches the read of this one message. The reply holds seven 🔥, which no one in the test
    // sends, so a late reply that was applied would show at once.
    slow.method = "GET";
    slow.path = scriptPath(room, "/event/" + id);
    slow.json = boost::json::serialize(boost::json::object{
        {"type", "m.room.message"}, {"event_id", id.toStdString()}, {"room_id", room.toStdString()},
        {"sender", kPavel.toStdString()}, {"origin_server_ts", 1700000000000LL},
        {"content", {{"msgtype", "m.text"}, {"body", "ура"}}},
        {"unsigned", {{"m.relations", {{"m.annotation", {{"chunk", boost::json::array{boost::json::object{
                                                                       {"type", "m.reaction"}, {"key", "🔥"}, {"count", 7}}}}}}}}}}});
    slow.delayMs = 1500;
    stand.script(slow);
    auto first = state.reactionsState().handleToggleReaction(shown(state, id), "👍");
    // Gives the first toggle time to reach its slow read, so that the second really overtakes it.
    settle();
    auto second = state.reactionsState().handleToggleReaction(shown(state, id), "❤");
    runSync(std::move(second));
    // The second toggle is finished while the first still waits; the 👍 shown by the first is gone,
    // since a user has one reaction at a time here.
    EXPECT_EQ(reactionsOf(shown(state, id)), QStringList({"❤ 1*"}));
    // The first toggle ends last, and its outdated answer must change nothing.
    runSync(std::move(first));
    EXPECT_EQ(reactionsOf(shown(state, id)), QStringList({"❤ 1*"}));
}

TEST_F(OpenRoomActionsStand, AnArchivedRoomSendsNoReaction) {
    connectRoot();
    const QString room = roomBy(kLogin, {kPavelLogin});
    const QString id = text(kPavelLogin, room, "прощай");
    RoomState& state = open(room);
    // The message is kept from before the room is left, so the toggle below does not depend on
    // what the history holds afterwards.
    const Event message = shown(state, id);
    runSync(root->actionsState().leaveRoom(state.room()));
    // Leaving reaches this state through several stores, so each round moves the sync, reloads the
    // archive and then lets the room read its new standing.
    ASSERT_TRUE(spinUntil([&] {
        step(1s);
        runSync(root->archivedState().refresh());
        state.refreshRoom();
        return state.isArchiveRoom();
    }));
    ASSERT_FALSE(state.reactionsState().canSendReactions());
    stand.clearRequests();
    runSync(state.reactionsState().handleToggleReaction(message, "👍"));
    EXPECT_TRUE(stand.requests(roomPrefix(room)).empty());
    // No entry for the message at all: the toggle is refused before any loading state is made.
    EXPECT_EQ(state.reactionsState().eventNetworkState(id), nullptr);
}

// Polls.

TEST_F(OpenRoomActionsStand, AVoteShowsAtOnceAndAFailedOneIsTakenBack) {
    connectRoot();
    const QString room = roomBy(kLogin, {kPavelLogin});
    const QString pollId = poll(kPavelLogin, room);
    const QString other = poll(kPavelLogin, room);
    RoomState& state = open(room);
    const auto countOf = [&](const QString& id, const QString& answer) {
        for (const auto& a : shown(state, id).asPoll().answers) {
            if (a.id == answer)
                return a.count;
        }
        // -1 tells an answer that is missing from one that has no votes.
        return std::int64_t(-1);
    };
    stand.clearRequests();

    auto voting = state.polls().handlePollAnswersSelect({"sea"}, shown(state, pollId));
    // The vote is counted before the server answers.
    EXPECT_EQ(countOf(pollId, "sea"), 1);
    EXPECT_TRUE(state.pollVotingNetworkState().value(pollId)->isLoading());
    runSync(std::move(voting));
    const auto sends = requestsTo(roomPrefix(room) + "/send/poll.response", "PUT");
    ASSERT_EQ(sends.size(), 1u);
    const auto content = jsonOf(sends[0].body);
    EXPECT_EQ(content.at("m.relates_to").at("rel_type").as_string(), "m.vote");
    EXPECT_EQ(content.at("m.relates_to").at("event_id").as_string(), pollId.toStdString());
    EXPECT_EQ(content.at("poll.response").at("answers").as_array(), boost::json::array{"sea"});
    // Still 1 after the reply: the early count and the confirmed vote must not add up to 2.
    EXPECT_EQ(countOf(pollId, "sea"), 1);
    EXPECT_TRUE(shown(state, pollId).asPoll().alreadyVoted());

    // A vote of more answers than the poll allows, or of an answer it lacks, is not sent.
    stand.clearRequests();
    // This poll allows one answer. Both calls are refused before sending, so the failure scripted
    // below is left for the valid vote.
    runSync(state.polls().handlePollAnswersSelect({"sea", "hills"}, shown(state, other)));
    runSync(state.polls().handlePollAnswersSelect({"moon"}, shown(state, other)));
    EXPECT_TRUE(requestsTo(roomPrefix(room) + "/send/poll.response", "PUT").empty());

    failWith("PUT", scriptPath(room, "/send/poll.response/{txnId}"), 403);
    runSync(state.polls().handlePollAnswersSelect({"hills"}, shown(state, other)));
    // Taken back to 0, and not -1: the answer is still there, only the vote is gone.
    EXPECT_EQ(countOf(other, "hills"), 0);
    EXPECT_FALSE(shown(state, other).asPoll().alreadyVoted());
    EXPECT_TRUE(state.pollVotingNetworkState().value(other)->error().endsWith("Не удалось проголосовать на опросе"));
}

TEST_F(OpenRoomActionsStand, OnlyModeratorsEndPolls) {
    connectRoot();
    const QString room = roomBy(kAnnaLogin, {kLogin});
    const QString pollId = poll(kAnnaLogin, room);
    RoomState& state = open(room);
    stand.clearRequests();
    runSync(state.polls().stopPoll(shown(state, pollId)));
    // The refusal is made on the client, so the text matches in full and no request goes out.
    EXPECT_EQ(state.pollStopingNetworkState().value(pollId)->error(), "Нету прав завершить этот опрос");
    EXPECT_TRUE(requestsTo(roomPrefix(room) + "/send/poll.end", "PUT").empty());

    // A state event replaces the whole content, so the creator's own 100 has to be repeated beside
    // the new 50.
    sendAs(kAnnaLogin, room, "m.room.power_levels",
           R"({"users": {")" + kAnna.toUtf8() + R"(": 100, ")" + kMe.toUtf8() + R"(": 50}})");
    // The new level arrives with a sync, so the clock is moved until the room shows it; an earlier
    // stopPoll would be refused like the first.
    ASSERT_TRUE(spinUntil([&] {
        step(1s);
        return state.room() && state.room()->ownPowerLevel() == 50;
    }));
    runSync(state.polls().stopPoll(shown(state, pollId)));
    const auto ends = requestsTo(roomPrefix(room) + "/send/poll.end", "PUT");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(jsonOf(ends[0].body).at("m.relates_to").at("event_id").as_string(), pollId.toStdString());
    EXPECT_TRUE(state.pollStopingNetworkState().value(pollId)->error().isEmpty());
    EXPECT_TRUE(shown(state, pollId).asPoll().completed);
}

TEST_F(OpenRoomActionsStand, APartlyFailedRetractionShowsTheVoteAgainWithItsText) {
    connectRoot();
    const QString room = roomBy(kLogin, {kPavelLogin});
    const QString pollId = poll(kPavelLogin, room, 2);
    RoomState& state = open(room);
    runSync(state.polls().handlePollAnswersSelect({"sea", "hills"}, shown(state, pollId)));
    ASSERT_TRUE(shown(state, pollId).asPoll().alreadyVoted());
    // The poll itself names our vote's event, which the failure below needs in its path. The
    // assertion above makes sure there is one to read.
    const QString voteId = *shown(state, pollId).asPoll().answers.first().my;
    // The 300 ms delay leaves time to see the vote hidden before the refusal brings it back.
    failWith("PUT", scriptPath(room, "/redact/" + voteId + "/{txnId}"), 500, 300);
    auto retracting = state.polls().retractPollVote(shown(state, pollId));
    EXPECT_FALSE(shown(state, pollId).asPoll().alreadyVoted());
    runSync(std::move(retracting));
    EXPECT_TRUE(shown(state, pollId).asPoll().alreadyVoted());
    EXPECT_TRUE(state.pollRetractingNetworkState().value(pollId)->error().endsWith(
        "Не удалось отменить голос по голосованию"));

    // The scripted failure is used up, so this attempt succeeds, and it must also clear the text
    // left by the first.
    runSync(state.polls().retractPollVote(shown(state, pollId)));
    EXPECT_FALSE(shown(state, pollId).asPoll().alreadyVoted());
    EXPECT_TRUE(state.pollRetractingNetworkState().value(pollId)->error().isEmpty());
}

} // namespace room_actions

} // namespace messenger_stand
