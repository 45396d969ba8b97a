// The details page's store: the title switch and the sticky tab bar from the scroll geometry, and
// what the header offers, read live from the room.

#include "room_admin_fixture.h"

#include "zanth_messenger/stores/room_details_state.h"

using namespace messenger_stand;

// Checks the details page's store without any widgets: the tests hand it heights and scroll
// offsets by its setters and read back the title, the tab bar and the permitted actions. The room
// is looked up in the root store, so most tests wait until room() is set before they go on. Rights
// are changed on the stand by setOwnLevel and reach the store only through a sync.
class RoomDetailsStand : public RoomAdminStand {
protected:
    // The user's own power level in a room Anna made with the user in it.
    void setOwnLevel(const QString& room, int level) {
        // A power-levels event replaces the one before it as a whole, so Anna's 100 is sent again
        // each time along with the user's new level.
        stand.control("POST", "/_stand/homeserver/send",
                      QByteArray(R"({"sender": "anna.sokolova@go.lumo.test", "roomId": ")") + room.toUtf8() +
                          R"(", "type": "m.room.power_levels", "stateKey": "", "content": {"users": {")" +
                          "@anna.sokolova_go.lumo.test:lumo.test\": 100, \"" + kMe.toUtf8() + "\": " +
                          QByteArray::number(level) + R"(}}})");
    }
};

TEST_F(RoomDetailsStand, TheTitleHidesOnePixelPastItsBlockAndTheTabBarSticksAtTheHeader) {
    MessengerState& state = connectRoot();
    RoomDetailsState details(roomId, state);
    ASSERT_TRUE(spinUntil([&] { return details.room() != nullptr; }));
    runSync(details.initialize());
    // Not measured yet: the tab bar already counts as stuck.
    EXPECT_TRUE(details.isTabbarSticky());
    // With a header of 300 and an offset of 0 the bar has room to scroll, so it no longer counts
    // as stuck.
    details.setHeaderHeight(300);
    details.setTitleHeight(40);
    EXPECT_FALSE(details.isTabbarSticky());
    EXPECT_EQ(details.appbarTitle(), "Информация");

    // With a title 40 high, 168 is the last offset at which the title still shows; at 169 it is
    // hidden and the app bar takes over the room's name.
    details.setTopOffset(168);
    EXPECT_FALSE(details.isTitleHidden());
    EXPECT_EQ(details.appbarTitle(), "Информация");
    details.setTopOffset(169);
    EXPECT_TRUE(details.isTitleHidden());
    EXPECT_EQ(details.appbarTitle(), "Комната");

    // Pinning before the scroll view exists changes nothing; with it, it jumps to the header.
    details.pinTabbar();
    EXPECT_EQ(details.topOffset(), 169);
    double position = 0;
    // The two callbacks stand in for a scroll view: one reads the position, the other sets it.
    // Both refer to the local variable, and dispose drops the controller while that variable still
    // exists.
    details.scrollController()->attach({[&] { return position; }, [&](double to) { position = to; }});
    // Jumps from 169 to the header height of 300 and records that offset too, so the bar is stuck
    // as soon as the offset equals the header height.
    details.pinTabbar();
    EXPECT_EQ(position, 300);
    EXPECT_EQ(details.topOffset(), 300);
    EXPECT_TRUE(details.isTabbarSticky());
    runSync(details.dispose());
    EXPECT_EQ(details.scrollController(), nullptr);
}

TEST_F(RoomDetailsStand, TheSavedMessagesRoomHasNoHeaderAndItsTabBarIsStuckFromTheStart) {
    MessengerState& state = connectRoot();
    // The user's saved-messages room, under the id the root store expects of it.
    const QString favorites = makeRoom(kLogin, R"("preset": "private_chat", "name": "Избранное", "x_room_id": ")" +
                                                   state.favoriteRoomId().toUtf8() + "\"");
    syncRoot();
    // Had the stand given the room another id, the checks below would be looking at an ordinary
    // room.
    ASSERT_EQ(favorites, state.favoriteRoomId());
    ASSERT_TRUE(state.getRoomById(favorites));
    RoomDetailsState details(favorites, state);
    ASSERT_TRUE(spinUntil([&] { return details.room() != nullptr; }));
    runSync(details.initialize());
    EXPECT_FALSE(details.showHeader());
    // No height was set here: the header counts as 0 high, so the bar is stuck at offset 0.
    EXPECT_EQ(details.headerHeight(), 0);
    EXPECT_TRUE(details.isTabbarSticky());
    EXPECT_EQ(details.appbarTitle(), details.roomTitle());
    EXPECT_FALSE(details.canEdit());
}

TEST_F(RoomDetailsStand, WithoutARoomTheHeaderFallsBackToItsPlaceholders) {
    MessengerState& state = connectRoot();
    // No wait for room() here, as no such room will come. The texts fall back to a fixed title,
    // while the optional fields stay unset rather than turning into empty strings.
    RoomDetailsState details(QStringLiteral("!nowhere:lumo.test"), state);
    EXPECT_EQ(details.roomTitle(), "Информация");
    EXPECT_EQ(details.appbarTitle(), "Информация");
    EXPECT_FALSE(details.canEdit());
    EXPECT_FALSE(details.canGenerateLink());
    EXPECT_FALSE(details.description().has_value());
    EXPECT_FALSE(details.rules().has_value());
    EXPECT_FALSE(details.avatarLink().has_value());
    EXPECT_TRUE(details.allMembers().isEmpty());
}

TEST_F(RoomDetailsStand, EveryChannelMayHaveALinkButAGroupOnlyAtLevelHundredOrFifty) {
    const QByteArray me = kLogin.toUtf8();
    // The two rooms differ in preset and visibility, and the user is a plain member of both, so a
    // difference in the results comes from the kind of room.
    const QString channel = makeRoom("anna.sokolova@go.lumo.test",
                                     R"("name": "Канал", "preset": "public_chat", "visibility": "public", "members": [")" +
                                         me + R"("])");
    const QString group =
        makeRoom("anna.sokolova@go.lumo.test", R"("name": "Группа", "preset": "private_chat", "members": [")" + me + R"("])");
    MessengerState& state = connectRoot();
    RoomDetailsState ofChannel(channel, state);
    RoomDetailsState ofGroup(group, state);
    ASSERT_TRUE(spinUntil([&] { return ofChannel.room() && ofGroup.room(); }));

    struct Case {
        int level;
        bool groupMayLink;
    };
    // 75 is the telling case: it lies above 50 and still gives no right, so the group's levels are
    // matched exactly and not as a minimum.
    for (const Case& c : {Case{0, false}, Case{50, true}, Case{75, false}, Case{100, true}}) {
        SCOPED_TRACE(c.level);
        setOwnLevel(channel, c.level);
        setOwnLevel(group, c.level);
        syncRoot();
        // Waiting on the group alone is enough, since the channel's answer is expected to be the
        // same at all four levels.
        ASSERT_TRUE(spinUntil([&] { return ofGroup.room()->ownPowerLevel() == c.level; }));
        EXPECT_TRUE(ofChannel.canGenerateLink());
        EXPECT_EQ(ofGroup.canGenerateLink(), c.groupMayLink);
        // In a group, editing follows the same levels as the link: refused at 0 and 75, allowed at
        // 50 and 100.
        EXPECT_EQ(ofGroup.canEdit(), c.groupMayLink);
    }
}
