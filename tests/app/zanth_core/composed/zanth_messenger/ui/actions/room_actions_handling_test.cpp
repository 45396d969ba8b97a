// Joining from a screen against the stand: one join for two taps, the failure's dialog only on the
// screen that asked, its "Хорошо" leaving that screen too, and both joining errors cleared first.

#include "app/zanth_messenger/stores/rooms_fixture.h"

#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_messenger/stores/messenger_actions_state.h"
#include "zanth_messenger/stores/room_membership_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/actions/room_actions_handling.h"

using namespace messenger_stand;
using namespace testsupport;

// Runs handleRoomJoin against a stand that refuses the join, with a real overlay window, so one
// test can look at the requests, the room's state and the dialog together. A test first calls
// roomToJoin, which connects and puts an unjoined room in the store, then refuseJoins, and then
// passes context() to the handler. Navigation is replaced by members: screens supplies the answers
// to topRoute, asked counts the reads and wentBack counts the calls of goBack.
class RoomJoinHandling : public RoomsStand {
protected:
    void SetUp() override {
        RoomsStand::SetUp();
        window.resize(1000, 700);
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        window.show();
    }
    void TearDown() override {
        // The modals refer to the host and go first, while the window and the base stand are still
        // up.
        modals.reset();
        RoomsStand::TearDown();
    }

    // A public room of Anna's, known as the directory shows it, not joined yet.
    RoomState& roomToJoin() {
        connectRoot();
        room = createRoomOfAnna("Открытая");
        Room::Init known{room};
        known.membership = Membership::leave;
        known.name = QStringLiteral("Открытая");
        root->syncState().handleRoomList({std::make_shared<Room>(known)});
        RoomState& state = *root->getRoomState(room);
        state.refreshRoom();
        return state;
    }
    void refuseJoins() {
        testsupport::StandScript refused;
        refused.method = "POST";
        refused.path = QStringLiteral("/_matrix/client/v3/rooms/") + room + "/join";
        refused.status = 403;
        refused.json = R"({"errcode": "M_FORBIDDEN", "error": "Вход закрыт"})";
        // The delay keeps the first join on its way long enough for the test to see isJoining and
        // tap again.
        refused.delayMs = 200;
        refused.times = 0;
        stand.script(refused);
        // Requests made while the room was being created are dropped, so joinRequests counts only
        // what the tested taps send.
        stand.clearRequests();
    }
    RoomJoinContext context() {
        RoomJoinContext c;
        c.kit = &kit;
        c.modals = modals.get();
        c.actions = &root->actionsState();
        // Reads past the end repeat the last entry: with {&first, &second} reads 0, 1 and 2 give
        // first, second, second. The counter belongs to the fixture, so two contexts in one test
        // share it.
        c.topRoute = [this]() -> const void* { return screens.at(std::min<int>(asked++, int(screens.size()) - 1)); };
        c.goBack = [this] { ++wentBack; };
        return c;
    }
    std::size_t joinRequests() {
        std::size_t count = 0;
        for (const auto& request : stand.requests("/_matrix/client/v3/rooms/"))
            if (request.method == "POST" && request.path.endsWith("/join"))
                ++count;
        return count;
    }
    bool showing(const QString& text) { return !textsShowing(&window, text).isEmpty(); }

    KitContext kit;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
    QString room;
    // Only the addresses of these two are used, as identities of two screens.
    int first = 0;
    int second = 0;
    // The top route at each read: the same screen unless a test makes the user move on.
    std::vector<const void*> screens{&first};
    int asked = 0;
    int wentBack = 0;
};

TEST_F(RoomJoinHandling, TwoTapsSendOneJoinAndItsFailureClearsBothErrorsAndHorosheoLeavesTheScreen) {
    RoomState& state = roomToJoin();
    refuseJoins();
    auto joining = trackVoid(handleRoomJoin(state, context()));
    ASSERT_TRUE(spinUntil([&] { return state.membership().isJoining(); }));
    auto again = trackVoid(handleRoomJoin(state, context()));
    // Checked with no spinning in between, so the second call must have finished without waiting
    // for the server.
    EXPECT_TRUE(again->done) << "a second tap while joining does nothing";

    ASSERT_TRUE(spinUntil([&] { return showing(QStringLiteral("Произошла ошибка")); }));
    EXPECT_EQ(joinRequests(), 1u);
    EXPECT_TRUE(state.joiningNetworkState().error().isEmpty()) << "a new attempt starts clean";
    // The map gives null for a room it has no entry for, which counts as no error too.
    NetworkState* perRoom = root->actionsState().roomJoiningState().value(room);
    EXPECT_TRUE(!perRoom || perRoom->error().isEmpty());

    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    ASSERT_TRUE(spinUntil([&] { return joining->done; }));
    EXPECT_EQ(wentBack, 1) << "the screen that asked is left as well";
}

TEST_F(RoomJoinHandling, AUserWhoMovedOnSeesNoDialog) {
    RoomState& state = roomToJoin();
    refuseJoins();
    // The first read names the screen that asked, every later one another screen, as if the user
    // had moved on during the request.
    screens = {&first, &second};
    auto joining = trackVoid(handleRoomJoin(state, context()));
    // No button is tapped here, so the task has to end by itself, without waiting on a dialog.
    ASSERT_TRUE(spinUntil([&] { return joining->done; }));
    EXPECT_EQ(joinRequests(), 1u);
    EXPECT_FALSE(showing(QStringLiteral("Произошла ошибка")));
    EXPECT_EQ(wentBack, 0);
}
