// The members page over the stand: "Да" closes the question at once, the member's ring turns
// while the removal runs, and the stand sees the level taken away, then the kick.

#include "app/zanth_core/composed/zanth_messenger/pages/modal_pages_fixture.h"

#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_circular_button_with_progress.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_messenger/pages/members/room_members_page.h"
#include "zanth_messenger/stores/room_membership_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/users/users_list_view.h"

#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace messenger_stand;
using namespace testsupport;

namespace {

// Opens the members page for a group in which the user has level 100 and one other member has
// level 0, then removes that member through the page's own button and question. The fixture
// supplies the window and finds the visible remove button; the test slows the kick down, watches
// the spinner appear and go, and finally reads the order of the writes from the stand. The room
// has to be fully loaded before the page is built, and the request log cleared before the tap.
const QString kKickedPavel = QStringLiteral("@pavel.kuznetsov_rf.lumo.test:lumo.test");

class MembersPageStand : public ModalPagesStand {
protected:
    QSize windowSize() const override { return QSize(900, 700); }
    // The test adds the page through window.layout(), which would be null without this layout.
    void prepareWindow() override { new QVBoxLayout(&window); }
    void TearDown() override {
        // Adding the page to the layout puts it under the window while the unique_ptr still owns
        // it, so it is deleted here, ahead of the window.
        page.reset();
        ModalPagesStand::TearDown();
    }
    // Returns the first visible remove button, or null when no row has one. Callers fetch it again
    // on each poll, since a pointer kept from before could outlive its row once the member is
    // gone.
    ZanthCircularButtonWithProgress* removeButton() const {
        for (auto* button : window.findChildren<ZanthCircularButtonWithProgress*>(QStringLiteral("UsersListView__remove")))
            if (button->isVisible())
                return button;
        return nullptr;
    }
    bool showing(const QString& text) const { return !textsShowing(&window, text).isEmpty(); }

    std::unique_ptr<RoomMembersPage> page;
};

} // namespace

TEST_F(MembersPageStand, YesClosesTheQuestionAndTheRingTurnsUntilTheRemovalIsDone) {
    const QString group = makeRoom(kLogin, R"("name": "Отдел", "preset": "private_chat", "members": )"
                                           R"(["pavel.kuznetsov@rf.lumo.test"], "power_level_content_override": )"
                                           R"({"users": {")" + kMe.toUtf8() + R"(": 100, ")" + kKickedPavel.toUtf8() +
                                               R"(": 0}})");
    connectRoot();
    RoomState& state = *root->getRoomState(group);
    runSync(state.initialize());
    // Waits for the right to kick and for both members, the user and the one to be removed; before
    // that the page might offer no button.
    ASSERT_TRUE(spinUntil([&] { return state.room() && state.room()->canKick() && state.membership().allMembers().size() == 2; }));

    // The kick takes its time on the server, so that the ring can be seen turning.
    testsupport::StandScript slow;
    slow.method = "POST";
    slow.path = QStringLiteral("/_matrix/client/v3/rooms/{roomId}/kick");
    slow.json = "{}";
    slow.delayMs = 1500;
    stand.script(slow);

    RoomMembersPageContext context;
    context.kit = &kit;
    context.root = root.get();
    context.modals = modals.get();
    page = std::make_unique<RoomMembersPage>(context, group, RoomMembersShowMode::all);
    window.layout()->addWidget(page.get());
    ASSERT_TRUE(spinUntil([&] { return removeButton() != nullptr; }));
    // The user's own row is not offered for removal: the list holds one id although the room has
    // two members.
    EXPECT_EQ(page->removableUserIds(), QStringList{kKickedPavel});
    stand.clearRequests();

    tap(removeButton()->circle());
    run();
    ASSERT_TRUE(spinUntil([&] { return showing("Вы действительно хотите исключить пользователя?"); }));
    tapText(&window, QStringLiteral("Да"));
    run();
    // Checked right after one animation step, while the kick still has most of its 1500 ms to go,
    // so the dialog cannot have waited for the server.
    EXPECT_FALSE(showing("Вы действительно хотите исключить пользователя?")) << "closed at once";
    ASSERT_TRUE(spinUntil([&] {
        ZanthCircularButtonWithProgress* button = removeButton();
        return button && button->spinner();
    })) << "the ring turns while the removal runs";
    ASSERT_TRUE(spinUntil([&] { return !stand.requests(QStringLiteral("/_matrix/client/v3/rooms/")).empty(); }));
    ASSERT_TRUE(spinUntil([&] {
        ZanthCircularButtonWithProgress* button = removeButton();
        // Either outcome counts as done: the row and its button are gone, or the button is back
        // without a spinner.
        return !button || !button->spinner();
    })) << "and stops once it is done";

    // The level went first, then the kick.
    QStringList order;
    // Reads are skipped, since refreshes may fall between the writes. A write that is neither kick
    // nor levels keeps its full path, so a mismatch names it.
    for (const auto& request : stand.requests(QStringLiteral("/_matrix/client/v3/rooms/")))
        if (request.method != "GET")
            order << (request.path.contains("/kick") ? QStringLiteral("kick")
                      : request.path.contains("m.room.power_levels") ? QStringLiteral("levels")
                                                                     : request.path);
    ASSERT_GE(order.size(), 2);
    // Just the first two writes are fixed; later ones do not fail the test.
    EXPECT_EQ(order.mid(0, 2), (QStringList{"levels", "kick"}));
}
