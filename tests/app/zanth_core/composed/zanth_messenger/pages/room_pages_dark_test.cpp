// The details' round actions and the members' remove crosses in the dark theme: glyphs in the
// theme's icon colour, which a change of theme repaints.

#include "app/zanth_core/composed/zanth_messenger/stores/room_admin_fixture.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_circular_button_with_progress.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_messenger/pages/details/room_details_page.h"
#include "zanth_messenger/pages/members/room_members_page.h"
#include "zanth_messenger/stores/room_membership_state.h"
#include "zanth_messenger/stores/room_state.h"

using namespace messenger_stand;

// Checks the icon colour of the round buttons on the details and the members pages, and that a
// change of theme repaints them. Both pages share the fixture's kit, so one change of its
// brightness reaches them together. The group must have synced with its members first, because the
// buttons depend on the user's level and on who else is there.
class RoomPagesDarkStand : public RoomAdminStand {
protected:
    // A group of the user's own (level 100) with Anna in it.
    RoomState& ownGroup() {
        const QString group =
            makeRoom(kLogin, R"("name": "Тёмная группа", "preset": "private_chat", "members": ["anna.sokolova@go.lumo.test"])");
        connectRoot();
        RoomState& state = *root->getRoomState(group);
        runSync(state.initialize());
        // Two members are the owner and the one invited, who gives the list its one remove button.
        EXPECT_TRUE(spinUntil([&] { return state.room() && state.membership().allMembers().size() == 2; }));
        return state;
    }
    // The glyph colours of the round buttons under the widget.
    static QList<QColor> inks(const QWidget& under) {
        // Read from the icons themselves at the time of the call, so it must be called again after
        // a change of theme.
        QList<QColor> found;
        for (auto* button : under.findChildren<ZanthCircularButtonWithProgress*>())
            found << button->icon()->colour();
        return found;
    }
    KitContext kit{Brightness::dark};
};

TEST_F(RoomPagesDarkStand, TheDetailsActionsAndTheRemoveCrossesTakeTheThemesIconColour) {
    RoomState& state = ownGroup();
    const QString room = state.room()->id();
    RoomDetailsPageContext details;
    details.kit = &kit;
    details.root = root.get();
    RoomDetailsPage page(details, room);
    page.resize(800, 900);
    ASSERT_TRUE(spinUntil([&] { return page.actionLabels().size() >= 3; }));
    RoomMembersPageContext members;
    members.kit = &kit;
    members.root = root.get();
    RoomMembersPage list(members, room, RoomMembersShowMode::all);
    ASSERT_TRUE(spinUntil([&] { return list.removableUserIds().size() == 1; }));

    // Dark comes first, as the pages were built. The light turn then works on the same buttons, so
    // it passes only if they were repainted.
    for (const Brightness brightness : {Brightness::dark, Brightness::light}) {
        SCOPED_TRACE(brightness == Brightness::dark ? "dark" : "light");
        kit.setBrightness(brightness);
        const QColor ink = qcolor(kit.theme().colors().icon);
        const QList<QColor> actions = inks(page);
        // Without this, a page with no buttons would pass the loop below.
        ASSERT_GE(actions.size(), 3);
        for (const QColor& colour : actions)
            EXPECT_EQ(colour, ink) << colour.name().toStdString();
        EXPECT_EQ(inks(list), QList<QColor>{ink});
    }
    // If both themes had the same colour, the loop could not tell a repaint from none.
    EXPECT_NE(qcolor(ZanthTheme::dark().colors().icon), qcolor(ZanthTheme::light().colors().icon));
}
