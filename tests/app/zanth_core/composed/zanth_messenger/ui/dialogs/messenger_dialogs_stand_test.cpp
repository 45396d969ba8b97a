// The messenger's dialogs that act through the stores, against the stand: leaving a room (its texts,
// the failure with the request id, the way back, and nothing once the user went elsewhere), a
// refused decline of an invitation, and
// deleting a folder (the failure before the confirmation closes, the snack bar after a success).

#include "app/zanth_messenger/stores/rooms_fixture.h"

#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_snack_bar.h"
#include "zanth_messenger/stores/messenger_folders_state.h"
#include "zanth_messenger/stores/messenger_white_list_state.h"
#include "zanth_messenger/ui/actions/messenger_actions.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"

#include <QApplication>
#include <QTest>

using namespace messenger_stand;
using namespace testsupport;

// Opens the messenger's dialogs in a real window over stores connected to the stand, taps their
// buttons and compares what the window shows with what the stores kept. Animations move only when
// run() advances them, so waits for something on screen call run() inside their condition. The
// workspace observer holds the routes a dialog takes for the user's current page, and wentBack
// counts the returns to the first route. Most failures are scripted once: the test then repeats
// the same action and expects it to succeed.
class MessengerDialogsStand : public RoomsStand {
protected:
    void SetUp() override {
        RoomsStand::SetUp();
        window.resize(1000, 700);
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        window.show();
    }
    void TearDown() override {
        // The modals hold the host and are used by the dialogs, so they go before the base stand
        // takes its stores down.
        modals.reset();
        RoomsStand::TearDown();
    }
    // Hands out raw pointers to what the fixture and its base own, so a dialog opened with it must
    // be finished with before TearDown. The way back is only counted, no page is really popped.
    MessengerDialogsContext context(MessengerState& state) {
        MessengerDialogsContext c;
        c.kit = &kit;
        c.modals = modals.get();
        c.root = &state;
        c.workspace = &workspace;
        c.folders = folders.get();
        c.popUntilFirstRoute = [this] { ++wentBack; };
        return c;
    }
    // Lets the dialogs' animations end and their awaited results resume.
    void run() {
        // The manual driver moves the animations by 400 ms in one step, then settle lets the code
        // waiting for a closed dialog go on. Without this call a dialog would stay in the middle
        // of its opening or closing.
        animations.advanceBy(std::chrono::milliseconds(400));
        settle();
    }
    bool showing(const QString& text) { return !textsShowing(&window, text).isEmpty(); }
    // Finds the failure by its title among the visible alert dialogs, so a confirmation that is
    // open at the same time is not taken for it. Gives null when there is none, which lets a test
    // use it both for waiting and for checking absence.
    ZanthAlertDialog* failureShown() {
        for (ZanthAlertDialog* dialog : window.findChildren<ZanthAlertDialog*>())
            if (dialog->isVisible() && dialog->settings().title == QStringLiteral("Произошла ошибка"))
                return dialog;
        return nullptr;
    }
    // The failure dialog's copy line shows the request id, or nothing without one.
    void expectRequestIdLine(const QString& requestId) {
        CopyToClipboardButton* line = nullptr;
        // The loop does not stop at the first hit, so with several visible buttons the last one
        // found is checked.
        for (auto* button : window.findChildren<CopyToClipboardButton*>()) {
            if (button->isVisibleTo(&window))
                line = button;
        }
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->showsValue(), !requestId.isEmpty());
        if (line->showsValue()) {
            EXPECT_EQ(line->caption()->text(), requestId);
        }
    }
    // Refuses a leave with 403 through the stand. A decline of an invitation ends in the same
    // request, so the decline test uses it too. One call covers one attempt: the leave test
    // repeats the action without scripting anything and gets a success.
    void refuseLeave() {
        testsupport::StandScript refused;
        refused.method = "POST";
        refused.path = "/_matrix/client/v3/rooms/{roomId}/leave";
        refused.status = 403;
        refused.json = R"({"errcode": "M_FORBIDDEN", "error": "no"})";
        stand.script(refused);
    }

    // Declared before the kit, the window and the modals, so it is built before them and destroyed
    // after them.
    ManualAnimationDriver animations;
    KitContext kit;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
    DispatchingObserver workspace;
    int wentBack = 0;
};

TEST_F(MessengerDialogsStand, AFailedLeaveShowsTheErrorWithItsRequestIdAndASuccessfulOneGoesBack) {
    MessengerState& state = connectRoot();
    const RoomPtr room = state.getRoomById(roomId);
    ASSERT_NE(room, nullptr);
    // The room page has to be on top when the dialog opens: the failure and the way back depend on
    // the user still being there when the leave ends.
    workspace.didPush(QStringLiteral("messenger_page"));
    workspace.didPush(QStringLiteral("room_page"));

    refuseLeave();
    stand.clearRequests();
    MessengerDialogs::showLeaveRoomDialog(context(state), room);
    run();
    EXPECT_TRUE(showing("Покинуть группу"));
    EXPECT_TRUE(showing("Вы уверены что хотите покинуть группу?"));
    EXPECT_TRUE(showing("Отмена"));
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    // The condition drives the animations itself, because the confirmation has to close before the
    // failure can open.
    ASSERT_TRUE(spinUntil([&] {
        run();
        return showing("Произошла ошибка");
    }));
    // The request-id line carries what the leaving state kept of the failed call.
    expectRequestIdLine(state.actionsState().roomLeavingState().value(roomId)->requestId());
    run();
    EXPECT_FALSE(showing("Покинуть группу")) << "the confirmation closes before the failure shows";
    // A refused leave keeps the user on the room page.
    EXPECT_EQ(wentBack, 0);
    // The error is cleared as soon as it shows, so the user may try again.
    EXPECT_FALSE(state.actionsState().roomLeavingState().value(roomId)->hasNetworkError());
    // Neither a tap outside nor Escape puts the failure away: only its button does.
    ZanthAlertDialog* failure = nullptr;
    for (ZanthAlertDialog* dialog : window.findChildren<ZanthAlertDialog*>())
        if (dialog->settings().title == QStringLiteral("Произошла ошибка"))
            failure = dialog;
    ASSERT_NE(failure, nullptr);
    // The point (5, 5) lies in the corner of the widget behind the dialog, away from the dialog
    // itself.
    QTest::mouseClick(failure->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    // The key goes to whatever has the focus, as a real key press would, and to the window when
    // nothing has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
    run();
    EXPECT_TRUE(showing("Произошла ошибка"));
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    run();
    ASSERT_FALSE(showing("Произошла ошибка"));

    // The second attempt meets no scripted refusal. It also shows that the failed one left nothing
    // behind that blocks a new leave.
    MessengerDialogs::showLeaveRoomDialog(context(state), room);
    run();
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    // The counter was still 0 after the failure, so 1 comes from this leave alone.
    ASSERT_TRUE(spinUntil([&] {
        run();
        return wentBack == 1;
    }));
    EXPECT_FALSE(showing("Произошла ошибка"));
    EXPECT_FALSE(showing("Покинуть группу"));
}

TEST_F(MessengerDialogsStand, ALeaveThatEndsAfterTheUserWentElsewhereShowsNothingAndStays) {
    MessengerState& state = connectRoot();
    const RoomPtr room = state.getRoomById(roomId);
    ASSERT_NE(room, nullptr);
    workspace.didPush(QStringLiteral("messenger_page"));
    workspace.didPush(QStringLiteral("room_page"));

    // The user opens another page while the refused leave is on its way.
    refuseLeave();
    stand.clearRequests();
    MessengerDialogs::showLeaveRoomDialog(context(state), room);
    run();
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    // The leave must already be running when the next page is pushed. Pushed earlier, the page
    // would be the one the leave started from, and the test would no longer cover a user who moved
    // on.
    ASSERT_TRUE(spinUntil([&] { return state.actionsState().isUserLeavingFrom(roomId); }));
    workspace.didPush(QStringLiteral("room_details_page"));
    // Waits for both the end of the request and the closing of the confirmation. Checking for a
    // missing failure dialog any earlier would pass merely because the answer had not come yet.
    ASSERT_TRUE(spinUntil([&] {
        run();
        return !state.actionsState().isUserLeavingFrom(roomId) && !showing("Покинуть группу");
    }));
    // One more round gives a late failure dialog the chance to appear before its absence is
    // checked.
    run();
    EXPECT_FALSE(showing("Произошла ошибка"));
    EXPECT_EQ(wentBack, 0);
}

TEST_F(MessengerDialogsStand, ARefusedDeclineShowsTheStoresTextWithItsRequestIdUntilItsButtonIsPressed) {
    MessengerState& state = connectRoot();
    const RoomPtr room = state.getRoomById(roomId);
    ASSERT_NE(room, nullptr);
    workspace.didPush(QStringLiteral("messenger_page"));
    workspace.didPush(QStringLiteral("room_invitations_page"));
    refuseLeave();
    // The route is compared by address only; the last one pushed to the workspace is the page the
    // user is on.
    const auto topRoute = [this]() -> const void* { return workspace.lastRoute().get(); };
    // The task is kept in a local, since it stays suspended while the failure dialog is open.
    auto declining = trackVoid(rejectRoomInvitation(&state, modals.get(), room, topRoute, false));
    ASSERT_TRUE(spinUntil([&] {
        run();
        return failureShown() != nullptr;
    }));
    // Looked up again after the wait, which only tells that the dialog exists.
    ZanthAlertDialog* failure = failureShown();
    // The store's words for the refusal, with the server's reason first.
    EXPECT_EQ(failure->settings().description, QStringLiteral("Доступ запрещен.\nНе удалось покинуть чат"));
    NetworkState* leaving = state.actionsState().roomLeavingState().value(roomId);
    ASSERT_NE(leaving, nullptr);
    // The request id is still in the leaving state although the error itself is already cleared,
    // as the next check shows.
    expectRequestIdLine(leaving->requestId());
    EXPECT_FALSE(leaving->hasNetworkError()) << "the error goes as the dialog opens, for a second try";
    // A click beside it or Escape leaves it standing: only "Хорошо" puts it away.
    QTest::mouseClick(failure->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
    run();
    // This one is an ASSERT because the tap that follows needs the dialog's button.
    ASSERT_NE(failureShown(), nullptr);
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    run();
    EXPECT_EQ(failureShown(), nullptr);
}

TEST_F(MessengerDialogsStand, AFolderThatCouldNotBeDeletedShowsTheFailureBeforeTheConfirmationCloses) {
    connectRoot();
    // The folder is made through the store before the refusal is scripted, so both the stand and
    // the store know it when the deletion starts.
    runSync(folders->createFolder("Работа", {roomId}));
    ASSERT_TRUE(folders->error().isNull());

    testsupport::StandScript refused;
    refused.method = "DELETE";
    refused.path = "/_matrix/client/api/v1/folders";
    refused.status = 500;
    refused.json = R"({"errcode": "M_UNKNOWN", "error": "сбой"})";
    stand.script(refused);
    // Drops the requests of the creation, so the single request counted below is the refused
    // deletion.
    stand.clearRequests();
    auto deleting = trackVoid(MessengerDialogs::deleteFolder(context(*root), QStringLiteral("Работа")));
    run();
    EXPECT_TRUE(showing("Удалить папку"));
    EXPECT_TRUE(showing("Вы уверены что хотите удалить папку Работа"));
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    ASSERT_TRUE(spinUntil([&] {
        run();
        return showing("Произошла ошибка");
    }));
    // The confirmation stays under the failure until the failure is closed.
    EXPECT_TRUE(showing("Вы уверены что хотите удалить папку Работа"));
    // The deletion's task is still waiting on the failure dialog, which is why the confirmation is
    // open too. The leave dialog does it the other way round and closes its confirmation first.
    EXPECT_FALSE(deleting->done);
    EXPECT_EQ(stand.requests("/_matrix/client/api/v1/folders").size(), 1u);
    // The folders store keeps its error while the dialog shows it, unlike the leaving state, which
    // is cleared as the dialog opens.
    EXPECT_TRUE(showing(folders->error()));
    expectRequestIdLine(folders->requestId());
    tap(textsShowing(&window, QStringLiteral("Хорошо")).value(0));
    ASSERT_TRUE(spinUntil([&] {
        run();
        return deleting->done;
    }));
    EXPECT_FALSE(showing("Вы уверены что хотите удалить папку Работа"));
    // Closing the failure clears the store's error, so the next attempt starts without it.
    EXPECT_TRUE(folders->error().isNull());
    // The refused deletion changes nothing in the list: the folder stands where it was, after the
    // common one.
    EXPECT_EQ(folders->folderNames(), (QStringList{"Все чаты", "Работа"}));

    deleting = trackVoid(MessengerDialogs::deleteFolder(context(*root), QStringLiteral("Работа")));
    run();
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    ASSERT_TRUE(spinUntil([&] {
        run();
        return deleting->done;
    }));
    ASSERT_NE(modals->currentSnackBar(), nullptr);
    EXPECT_TRUE(showing("Вы удалили папку Работа"));
    EXPECT_FALSE(showing("Произошла ошибка"));
    // With the last folder of the user gone the list is empty altogether: "Все чаты" is not kept
    // on its own.
    EXPECT_TRUE(folders->folderNames().isEmpty());
}

TEST_F(MessengerDialogsStand, TheWhiteListAndTheChannelConfirmOnlyASuccessInASnackBar) {
    MessengerState& state = connectRoot();
    const QString anna = QStringLiteral("@anna.sokolova_go.lumo.test:lumo.test");
    MessengerWhiteListState& whiteList = state.whiteListState();
    // The contact is added through the store first, so there is something to exclude, and the
    // check after it keeps the later empty list meaningful.
    runSync(whiteList.addContacts({MatrixProfile{anna, QStringLiteral("Анна Соколова"), std::nullopt}}));
    ASSERT_FALSE(whiteList.isContactListEmpty());

    MessengerDialogs::deleteContactFromWhiteList(context(state),
                                                 MatrixProfile{anna, QStringLiteral("Анна Соколова"), std::nullopt});
    run();
    EXPECT_TRUE(showing("Вы действительно хотите исключить пользователя из Белого списка"));
    // The refusing button closes the dialog and leaves the contact in the list, so the same
    // contact serves for the confirmed run below.
    tap(textsShowing(&window, QStringLiteral("Нет")).value(0));
    run();
    EXPECT_FALSE(showing("Вы действительно хотите исключить пользователя из Белого списка"));
    EXPECT_FALSE(whiteList.isContactListEmpty());

    MessengerDialogs::deleteContactFromWhiteList(context(state),
                                                 MatrixProfile{anna, QStringLiteral("Анна Соколова"), std::nullopt});
    run();
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    // The snack bar names the contact by the display name from the profile passed in, not by the
    // Matrix id.
    ASSERT_TRUE(spinUntil([&] {
        run();
        return showing("Анна Соколова успешно исключен из Белого списка");
    }));
    EXPECT_TRUE(whiteList.isContactListEmpty());

    // A refused deletion stays with the store: no snack bar, no way back.
    modals->removeCurrentSnackBar();
    const RoomPtr room = state.getRoomById(roomId);
    ASSERT_NE(room, nullptr);
    testsupport::StandScript refused;
    refused.path = "/_matrix/client/api/v1/rooms/{roomId}/delete";
    // This script sets no status: the refusal is in the body, "success": false, and the store has
    // to turn it into an error itself.
    refused.json = R"({"success": false, "errors": [{"code": "E1", "message": "Нельзя"}]})";
    stand.script(refused);
    MessengerDialogs::showDeleteChannelDialog(context(state), room);
    run();
    EXPECT_TRUE(showing("Удалить канал"));
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    ASSERT_TRUE(spinUntil([&] {
        run();
        // The map gives null until the store has a state for the room, so the pointer is tested
        // before use.
        const NetworkState* deleting = state.actionsState().roomDeletingNetworkStateMap().value(roomId);
        return deleting && deleting->hasNetworkError();
    }));
    run();
    EXPECT_EQ(modals->currentSnackBar(), nullptr);
    EXPECT_EQ(wentBack, 0);

    // The refusal is used up by now, so this deletion goes through, and wentBack rises from 0 to
    // 1.
    MessengerDialogs::showDeleteChannelDialog(context(state), room);
    run();
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    ASSERT_TRUE(spinUntil([&] {
        run();
        return wentBack == 1;
    }));
    EXPECT_TRUE(showing("Канал был успешно удален"));
    // The success reaches the store as well: the room is no longer among the joined ones.
    EXPECT_FALSE(state.joinedRoomIds().contains(roomId));
}
