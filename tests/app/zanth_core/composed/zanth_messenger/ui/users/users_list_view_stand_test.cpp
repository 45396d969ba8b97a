// The member list over a room of the stand: the remove button of a lower member, its ring while the
// room's store has the member chosen for an action, and the removal handed to the page.

#include "app/zanth_messenger/stores/rooms_fixture.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_circular_button_with_progress.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/stores/room_membership_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/users/users_list_view.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::messenger;
using namespace messenger_stand;
using namespace testsupport;

namespace {

// Shows a UsersListView for a real room of the stand and follows one remove button through the
// states set by the room's membership store. Choosing a user for an action there puts a ring on
// the button and makes it deaf to taps; clearing the choice brings it back, and a tap then calls
// onRemove. The test therefore has to change the store, wait for the view to follow, and only then
// tap.
class UsersListViewStand : public RoomsStand {
protected:
    ZanthCircularButtonWithProgress* removeButton(const UsersListView& list) {
        const auto buttons = list.findChildren<ZanthCircularButtonWithProgress*>(QStringLiteral("UsersListView__remove"));
        for (ZanthCircularButtonWithProgress* button : buttons)
            if (button->isVisible())
                return button;
        return nullptr;
    }
    KitContext kit;
};

} // namespace

TEST_F(UsersListViewStand, TheLowerMembersButtonTurnsWhileTheStoreHasThemChosenAndHandsTheRemovalOver) {
    // The power levels are what make the button appear: the current user gets 100 and Pavel 0, so
    // the first may remove the second.
    const QByteArray body = R"({"creator": ")" + kLogin.toUtf8() +
                            R"(", "name": "Отдел", "members": ["pavel.kuznetsov@rf.lumo.test"],)"
                            R"( "power_level_content_override": {"users": {")" +
                            kMe.toUtf8() + R"(": 100, ")" + kPavel.toUtf8() + R"(": 0}}})";
    const QString roomId = QString::fromStdString(std::string(
        boost::json::parse(stand.control("POST", "/_stand/homeserver/rooms", body).toStdString())
            .at("room_id")
            .as_string()));
    MessengerState& state = connectRoot();
    RoomState* opened = state.getRoomState(roomId);
    runSync(opened->initialize(std::nullopt, std::nullopt, true));
    RoomPtr room;
    // The members and the right to kick may arrive at different moments, so both are awaited. The
    // condition also fills room, which the rest of the test uses.
    ASSERT_TRUE(spinUntil([&] {
        room = state.getRoomById(roomId);
        if (!room)
            return false;
        const QList<User> members = room->participants();
        return std::any_of(members.cbegin(), members.cend(),
                           [](const User& user) { return user.stateKey() == kPavel; }) &&
               room->canKick();
    }));

    // Declared before the list, so it outlives the view whose callback writes to it by reference.
    QList<User> removed;
    UsersListView::Settings settings;
    settings.users = room->participants();
    settings.room = room;
    settings.onRemove = [&](const User& user) { removed << user; };
    UsersListView list(kit, &state, settings);
    list.resize(400, 600);
    list.show();
    settle();
    ZanthCircularButtonWithProgress* button = removeButton(list);
    ASSERT_NE(button, nullptr) << "the lower member alone carries it";
    // This count takes hidden buttons in as well, so the user's own row has none at all, not just
    // an invisible one.
    EXPECT_EQ(list.findChildren<ZanthCircularButtonWithProgress*>(QStringLiteral("UsersListView__remove")).size(), 1);
    EXPECT_EQ(button->spinner(), nullptr);

    RoomState* roomState = state.getRoomState(roomId);
    roomState->membership().setUserForAction(kPavel);
    ASSERT_TRUE(spinUntil([&] {
        settle();
        // The button is looked up afresh on each round, as the view may replace its rows when the
        // store changes.
        button = removeButton(list);
        return button && button->spinner();
    })) << "the ring turns while the member is chosen";
    tap(button->circle());
    EXPECT_TRUE(removed.isEmpty()) << "a tap while the ring turns does nothing";

    roomState->membership().setUserForAction(std::nullopt);
    ASSERT_TRUE(spinUntil([&] {
        settle();
        button = removeButton(list);
        return button && !button->spinner();
    }));
    tap(button->circle());
    // Exactly one removal also shows that the tap made under the ring was not kept and delivered
    // later.
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.first().stateKey(), kPavel);
}
