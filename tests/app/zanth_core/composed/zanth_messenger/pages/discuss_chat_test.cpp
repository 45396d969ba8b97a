// "Обсудить в чате" against the stand: a member goes straight to the room, also by the route form
// of its id; anyone else joins first and is taken to the room a moment later, or is told why not.

#include "app/zanth_messenger/stores/rooms_fixture.h"

#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_messenger/stores/messenger_actions_state.h"
#include "zanth_messenger/ui/discuss_in_chat/zanth_discuss_chat.h"

using namespace messenger_stand;
using namespace testsupport;

// Each test connects the root store, builds one ZanthDiscussChat through element(), taps its
// content and compares two records: what the element passed to its callbacks, kept in opened and
// dialogs, and which requests the stand received. A member's tap is checked at once, while a join
// is followed through its network state and then a delay that passes when the test advances the
// timers.
class DiscussChatStand : public RoomsStand {
protected:
    // Both callbacks just record, so a tap neither navigates nor shows a real dialog. The returned
    // reference is valid until the next call or TearDown, because chat owns the element and is
    // replaced here.
    ZanthDiscussChat& element(const QString& id) {
        ZanthDiscussChat::Settings s;
        s.roomId = id;
        s.openRoom = [this](const QString& room) { opened << room; };
        s.dialog = [this](ZanthAlertDialog::Settings dialog) { dialogs.push_back(std::move(dialog)); };
        chat = std::make_unique<ZanthDiscussChat>(kit, root.get(), s);
        chat->show();
        return *chat;
    }
    std::size_t joinRequests() {
        std::size_t count = 0;
        for (const auto& request : stand.requests("/_matrix/client/v3/"))
            if (request.method == "POST" && request.path.endsWith("/join"))
                ++count;
        return count;
    }
    void TearDown() override {
        // The element was built on the raw root pointer, so it goes before the base fixture is
        // torn down.
        chat.reset();
        RoomsStand::TearDown();
    }

    KitContext kit;
    std::unique_ptr<ZanthDiscussChat> chat;
    QStringList opened;
    std::vector<ZanthAlertDialog::Settings> dialogs;
};

TEST_F(DiscussChatStand, AMemberIsTakenStraightToTheRoomAlsoByTheRouteFormOfItsId) {
    connectRoot();
    ASSERT_TRUE(root->joinedRoomIds().contains(roomId));
    QString routeForm = roomId;
    // An id such as !abc:lumo.test becomes !abc--lumo.test, while the expected result stays the id
    // with the colon.
    routeForm.replace(QLatin1Char(':'), QStringLiteral("--"));
    for (const QString& id : {roomId, routeForm}) {
        opened.clear();
        ZanthDiscussChat& discuss = element(id);
        tap(discuss.content());
        // There is no waiting between the tap and this check: for a member the room has to open
        // synchronously.
        EXPECT_EQ(opened, QStringList{roomId}) << id.toStdString();
    }
    EXPECT_EQ(joinRequests(), 0u) << "no join for a member";
}

TEST_F(DiscussChatStand, AnyoneElseJoinsByTheRealIdAndIsTakenToTheRoomAfterAMoment) {
    connectRoot();
    const QString open = createRoomOfAnna("Обсуждение");
    QString routeForm = open;
    routeForm.replace(QLatin1Char(':'), QStringLiteral("--"));
    ZanthDiscussChat& discuss = element(routeForm);
    tap(discuss.content());
    ASSERT_TRUE(spinUntil([&] { return joinRequests() == 1u; }));
    NetworkState* joining = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        joining = root->actionsState().roomJoiningState().value(open);
        return joining && !joining->isLoading();
    }));
    EXPECT_TRUE(opened.isEmpty()) << "the room is opened a moment after the join";
    // The delay runs on the test's timers, so without this step the wait below would have nothing
    // to wait for.
    timers.advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(spinUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{open});
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(DiscussChatStand, AFailedJoinIsToldAndNothingOpens) {
    connectRoot();
    const QString open = createRoomOfAnna("Закрытая");
    testsupport::StandScript refused;
    refused.method = "POST";
    refused.path = QStringLiteral("/_matrix/client/v3/rooms/") + open + "/join";
    refused.status = 403;
    refused.json = R"({"errcode": "M_FORBIDDEN", "error": "Вход закрыт"})";
    refused.times = 0;
    stand.script(refused);
    ZanthDiscussChat& discuss = element(open);
    tap(discuss.content());
    ASSERT_TRUE(spinUntil([&] { return !dialogs.empty(); }));
    EXPECT_EQ(dialogs[0].title, "Произошла ошибка");
    NetworkState* joining = root->actionsState().roomJoiningState().value(open);
    ASSERT_NE(joining, nullptr);
    EXPECT_FALSE(joining->error().isEmpty());
    // The text is compared with the error kept in the joining state, not with a literal, so dialog
    // and store must agree.
    EXPECT_EQ(dialogs[0].description, std::optional<QString>(joining->error())) << "the join's own error";
    EXPECT_EQ(dialogs[0].confirmText, "Понятно");
    // Moves past the moment after which a successful join opens its room, so that a late opening
    // would be caught too.
    timers.advance(std::chrono::milliseconds(500));
    EXPECT_TRUE(opened.isEmpty());
}
