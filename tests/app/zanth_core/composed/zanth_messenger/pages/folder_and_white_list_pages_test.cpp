// The folder pages, the white list page and the folder deletion against the stand: the editor's
// taken-name dialog and its save, a failed edit that reads the folders back, the white list's
// confirmation before a removal.

#include "app/zanth_messenger/stores/rooms_fixture.h"

#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/components/zanth_input_field.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/outlined_field.h"
#include "zanth_messenger/pages/folders/create_or_edit_folder_page.h"
#include "zanth_messenger/pages/white_list/white_list_page.h"
#include "zanth_messenger/stores/messenger_white_list_state.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"

#include <QLineEdit>
#include <QTest>
#include <QVariantAnimation>

using namespace messenger_stand;
using namespace testsupport;

namespace {

// Runs the folder editor, the folder deletion dialog and the white list page inside one window
// whose animations advance when a test says so. A test prepares folders or contacts through the
// stores, clears the recorded requests, taps widgets, and then compares the texts on screen, the
// store's state and the requests the stand saw. Clearing comes after the preparation, since the
// tests read an empty or exact request list as proof of what the tap itself sent.
const QString kFoldersPath = QStringLiteral("/_matrix/client/api/v1/folders");
const QString kFolderRoomsPath = QStringLiteral("/_matrix/client/api/v1/folders/rooms");
// The read goes to another branch of the API than the writes, yet its path contains "/folders" as
// well, which is what folderRequests() filters by.
const QString kFoldersReadPath = QStringLiteral("/_matrix/client/v2/folders");

} // namespace

class HomePagesStand : public RoomsStand {
protected:
    void SetUp() override {
        RoomsStand::SetUp();
        // An animation started after all others stopped would jump to its end: one idle one runs.
        idle.setDuration(1'000'000'000);
        idle.setStartValue(0.0);
        idle.setEndValue(1.0);
        idle.start();
        window.resize(1000, 700);
        // The modals keep working on this host, so it is made first, and TearDown drops the modals
        // while window and host still exist.
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        window.show();
    }
    void TearDown() override {
        // Page first, then modals, then the base fixture: the editor was given raw pointers to the
        // modals, the folders and the root store.
        page.reset();
        modals.reset();
        RoomsStand::TearDown();
    }
    // One step moves the animations on by 400 ms and then lets the window settle. Call it after a
    // tap that opens or closes something, otherwise the check looks at a transition that has not
    // moved.
    void run() {
        animations.advanceBy(std::chrono::milliseconds(400));
        testsupport::settle();
    }
    bool showing(const QString& text) { return !textsShowing(&window, text).isEmpty(); }

    // Builds the editor at phone width and replaces the previous page, so an earlier returned
    // reference is dead after a second call. An empty name opens a blank form; a name together
    // with the edit mode opens that folder.
    CreateOrEditFolderPage& openEditor(CreateFolderMode mode, const QString& name) {
        CreateOrEditFolderPageContext c;
        c.kit = &kit;
        c.root = root.get();
        c.folders = folders.get();
        c.modals = modals.get();
        c.mode = mode;
        c.folderName = name;
        // Leaving the page is just counted, which lets a test tell "saved and left" (1) from
        // "stayed after a failure" (0).
        c.popUntilFirstRoute = [this] { ++poppedToFirst; };
        auto* editor = new CreateOrEditFolderPage(c, &window);
        page.reset(editor);
        editor->resize(360, 700);
        editor->show();
        run();
        return *editor;
    }
    // Searches under the short common prefix because the folder endpoints sit under both api/v1
    // and v2, then keeps the paths that mention folders, in the order received.
    std::vector<testsupport::RecordedRequest> folderRequests() {
        std::vector<testsupport::RecordedRequest> out;
        for (auto& request : stand.requests("/_matrix/client/")) {
            if (request.path.contains("/folders"))
                out.push_back(std::move(request));
        }
        return out;
    }

    ManualAnimationDriver animations;
    // Its duration of 1,000,000,000 ms is more than eleven days, so it cannot finish during a
    // test.
    QVariantAnimation idle;
    KitContext kit;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
    // The page is also handed the window as its parent, so it has to be deleted before the window.
    // TearDown does so, and the order of these members would as well.
    std::unique_ptr<QWidget> page;
    int poppedToFirst = 0;
};

TEST_F(HomePagesStand, ATakenNameAsksFirstTheFieldStopsAtFiftyAndAFreeNameIsCreated) {
    connectRoot();
    runSync(folders->createFolder("Работа", {roomId}));
    ASSERT_TRUE(folders->error().isNull()) << folders->error().toStdString();
    // Drops the request that created the folder above, so the later check for no folder requests
    // speaks about the editor alone.
    stand.clearRequests();

    // A recommended name that one of the folders has: that folder's rooms are picked already.
    CreateOrEditFolderPage& editor = openEditor(CreateFolderMode::create, QStringLiteral("Работа"));
    CreateOrEditFolderLocalState& state = editor.state();
    // The picked rooms arrive after the page opens; tapping earlier would meet a form without
    // rooms.
    ASSERT_TRUE(spinUntil([&] { return state.selectedRoomsIds() == QStringList{roomId}; }));
    EXPECT_EQ(state.folderName(), "Работа");
    EXPECT_EQ(editor.selectedRows().size(), 1);
    EXPECT_EQ(editor.doneButton()->label()->text(), "Создать");
    EXPECT_TRUE(editor.doneButton()->isEnabled());

    tap(editor.doneButton());
    run();
    EXPECT_TRUE(showing(QStringLiteral("Внимание!")));
    EXPECT_TRUE(showing(QStringLiteral("У вас уже есть папка с таким названием. Пожалуйста, придумайте новое.")));
    EXPECT_TRUE(folderRequests().empty()) << "nothing is sent for a taken name";
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    run();
    EXPECT_FALSE(showing(QStringLiteral("Внимание!")));

    QLineEdit* field = editor.nameField()->lineEdit();
    ASSERT_TRUE(field);
    field->selectAll();
    // Typing replaces the selected text, so the count starts from zero: 50 letters are taken and
    // the last keystroke changes nothing. Real key events are used so that the field's own limit
    // is exercised.
    QTest::keyClicks(field, QString(51, QLatin1Char('a')));
    EXPECT_EQ(state.folderName(), QString(50, QLatin1Char('a'))) << "a 51st character is refused";
    EXPECT_EQ(editor.nameField()->field()->counterText(), QString()) << "the name field shows no counter";

    field->selectAll();
    // QLineEdit's insert replaces the selection, so the fifty letters disappear and the new name
    // stands alone.
    field->insert(QStringLiteral("Проекты"));
    EXPECT_EQ(state.folderName(), "Проекты");
    tap(editor.doneButton());
    ASSERT_TRUE(spinUntil([&] { return poppedToFirst == 1; }));
    EXPECT_EQ(folders->folderNames(), (QStringList{"Все чаты", "Работа", "Проекты"}));
    ASSERT_NE(folders->folderWithName("Проекты"), nullptr);
    // The room was picked because of the first name, "Работа". It stays picked while the name
    // changes, so the new folder receives it.
    EXPECT_EQ(folders->folderWithName("Проекты")->roomIds(), QStringList{roomId});
}

TEST_F(HomePagesStand, TheEditorKeepsSaveDisabledUntilANameAndARoomAndItsPickerAddsRooms) {
    connectRoot();
    CreateOrEditFolderPage& editor = openEditor(CreateFolderMode::create, QString());
    CreateOrEditFolderLocalState& state = editor.state();
    EXPECT_FALSE(editor.doneButton()->isEnabled());
    state.nameController().setText(QStringLiteral("   "));
    run();
    EXPECT_FALSE(editor.doneButton()->isEnabled()) << "blanks are no name";

    tap(editor.addRoomsRow());
    run();
    ASSERT_TRUE(editor.showsPicker());
    // One button serves both views: "Готово" leads from the picker back to the form, "Создать" in
    // the form saves the folder.
    EXPECT_EQ(editor.doneButton()->label()->text(), "Готово");
    ASSERT_FALSE(editor.pickerRows().isEmpty());
    tap(editor.pickerRows().first());
    run();
    EXPECT_EQ(state.selectedRoomsIds().size(), 1);
    // One room is picked but the name is still three blanks, so one of the two conditions fails
    // and the button stays disabled in the picker too.
    EXPECT_FALSE(editor.doneButton()->isEnabled()) << "still no name: the picker cannot go back";

    state.nameController().setText(QStringLiteral("Своё"));
    run();
    ASSERT_TRUE(editor.doneButton()->isEnabled());
    tap(editor.doneButton());
    run();
    EXPECT_FALSE(editor.showsPicker());
    EXPECT_EQ(editor.doneButton()->label()->text(), "Создать");
    EXPECT_TRUE(folderRequests().empty()) << "going back to the form saves nothing";

    // A search for nothing says so; clearing brings every room back.
    tap(editor.addRoomsRow());
    state.searchController().setText(QStringLiteral("нет такой"));
    // The search is run directly and awaited, so the check does not depend on when typing alone
    // would start it.
    runSync(state.search());
    run();
    EXPECT_TRUE(showing(QStringLiteral("По вашему запросу ничего не найдено")));
    runSync(state.onClearSearchPress());
    run();
    EXPECT_EQ(editor.pickerRows().size(), root->rooms().size());
}

TEST_F(HomePagesStand, AFailedEditReadsTheFoldersBackAndShowsTheRequestId) {
    connectRoot();
    const QString second = createRoom("Вторая");
    // The second room was created after the store had connected, so another sync is needed before
    // the store can offer it.
    runSync(root->syncState().doSync());
    runSync(folders->createFolder("Работа", {roomId}));
    ASSERT_TRUE(folders->error().isNull());

    CreateOrEditFolderPage& editor = openEditor(CreateFolderMode::edit, QStringLiteral("Работа"));
    CreateOrEditFolderLocalState& state = editor.state();
    // Wait for the folder's rooms before toggling. A toggle on a selection that is not loaded yet
    // would add the first room instead of removing it.
    ASSERT_TRUE(spinUntil([&] { return state.selectedRoomsIds() == QStringList{roomId}; }));
    // The call toggles: the first room was selected and drops out, the second was not and comes
    // in, so the selection goes from {roomId} to {second}. That makes the save send both a removal
    // and an addition.
    state.addOrDeleteRoomInFolder(roomId);
    state.addOrDeleteRoomInFolder(second);
    run();
    testsupport::StandScript refused;
    // The script is bound to POST, so the DELETE on the same path still succeeds and the edit
    // fails halfway.
    refused.method = "POST";
    refused.path = kFolderRoomsPath;
    refused.status = 500;
    refused.json = R"({"errcode": "M_UNKNOWN", "error": "broken"})";
    stand.script(refused);
    stand.clearRequests();

    tap(editor.doneButton());
    ASSERT_TRUE(spinUntil([&] { return showing(QStringLiteral("Произошла ошибка")); }));
    EXPECT_EQ(poppedToFirst, 0) << "the page stays for another try";
    // Each request becomes a string such as "DELETE /_matrix/client/api/v1/folders/rooms", so one
    // comparison covers method, path and order.
    QStringList steps;
    for (const auto& request : folderRequests())
        steps << request.method + " " + request.path;
    EXPECT_EQ(steps, (QStringList{"DELETE " + kFolderRoomsPath, "POST " + kFolderRoomsPath, "GET " + kFoldersReadPath}))
        << "removals, then additions, then the folders read back";
    // After the half-done edit the folder holds neither room: the first was removed, the second
    // was refused. The store has to show this server state, not the selection that the editor
    // still had.
    ASSERT_NE(folders->folderWithName("Работа"), nullptr);
    EXPECT_FALSE(folders->folderWithName("Работа")->roomIds().contains(roomId))
        << "the removal the server made shows";
    EXPECT_FALSE(folders->folderWithName("Работа")->roomIds().contains(second));
    // The id is looked for on screen when the failed call left one; an empty id would make the
    // text search meaningless.
    if (!folders->requestId().isEmpty()) {
        EXPECT_TRUE(showing(folders->requestId())) << "the failed call's request id to copy";
    }
}

TEST_F(HomePagesStand, DeletingAFolderAsksFirstThenTellsWhatWasDeleted) {
    connectRoot();
    runSync(folders->createFolder("Работа", {roomId}));
    stand.clearRequests();
    MessengerDialogsContext context;
    context.kit = &kit;
    context.modals = modals.get();
    context.folders = folders.get();
    // The deletion stays pending until the dialog is answered, so it is tracked rather than
    // awaited; waiting for it here would block the taps that answer it.
    auto asked = trackVoid(MessengerDialogs::deleteFolder(context, QStringLiteral("Работа")));
    run();
    EXPECT_TRUE(showing(QStringLiteral("Вы уверены что хотите удалить папку Работа")));
    tap(labelled(&window, QStringLiteral("@idCancelBtn")));
    run();
    // Cancelling also finishes the call, so a caller that awaits it is not left hanging.
    EXPECT_TRUE(asked->done);
    EXPECT_TRUE(folderRequests().empty());

    asked = trackVoid(MessengerDialogs::deleteFolder(context, QStringLiteral("Работа")));
    run();
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    // Animations are advanced within the wait, because the closing dialog and the server's answer
    // both have to make progress before the call is done.
    ASSERT_TRUE(spinUntil([&] {
        run();
        return asked->done;
    }));
    EXPECT_EQ(folderRequests().size(), 1u);
    EXPECT_EQ(folders->folderWithName("Работа"), nullptr);
    EXPECT_TRUE(showing(QStringLiteral("Вы удалили папку Работа")));
}

TEST_F(HomePagesStand, UntickingAWhiteListContactAsksBeforeAnythingChanges) {
    MessengerState& state = connectRoot();
    MessengerWhiteListState& whiteList = state.whiteListState();
    const MatrixProfile anna{QStringLiteral("@anna.sokolova_go.lumo.test:lumo.test"), QStringLiteral("Анна"),
                             std::nullopt};
    runSync(whiteList.addContacts({anna}));
    ASSERT_FALSE(whiteList.isContactListEmpty());
    stand.clearRequests();

    MessengerDialogsContext dialogs;
    dialogs.kit = &kit;
    dialogs.modals = modals.get();
    dialogs.root = &state;
    int asked = 0;
    WhiteListPageContext c;
    c.kit = &kit;
    c.whiteList = &whiteList;
    // The page delegates the removal to this callback. Counting the calls shows that a tap asks
    // once, apart from whether the dialog has appeared yet.
    c.removeContact = [&](const MatrixProfile& profile) {
        ++asked;
        MessengerDialogs::deleteContactFromWhiteList(dialogs, profile);
    };
    auto* list = new WhiteListPage(c, &window);
    page.reset(list);
    list->resize(360, 700);
    list->show();
    run();
    ASSERT_EQ(list->contactRows().size(), 1);
    EXPECT_EQ(list->emptyView(), nullptr);

    // Advances the animations on each poll before testing the condition, for changes that depend
    // on both a transition and a server answer.
    const auto until = [this](const std::function<bool()>& condition) {
        return spinUntil([&] {
            run();
            return condition();
        });
    };
    tap(labelled(list, QStringLiteral("@idCheckBoxContact")));
    ASSERT_EQ(asked, 1);
    const QString question = QStringLiteral("Вы действительно хотите исключить пользователя из Белого списка");
    ASSERT_TRUE(until([&] { return showing(question); }));
    EXPECT_TRUE(stand.requests("/_matrix/client/api/v1/whitelist").empty()) << "nothing changes before the answer";
    EXPECT_EQ(list->contactRows().size(), 1);
    tap(labelled(&window, QStringLiteral("@idCancelBtn")));
    ASSERT_TRUE(until([&] { return !showing(question); }));
    // After a cancel the contact is still in the store, and the second tap below has to ask again
    // from the same state.
    EXPECT_EQ(whiteList.contacts().size(), 1);
    EXPECT_TRUE(stand.requests("/_matrix/client/api/v1/whitelist").empty());

    tap(labelled(list, QStringLiteral("@idCheckBoxContact")));
    ASSERT_TRUE(until([&] { return labelled(&window, QStringLiteral("@idConfirmBtn")) != nullptr; }));
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    // The store empties first and the page follows, so the empty text is awaited separately.
    ASSERT_TRUE(until([&] { return whiteList.isContactListEmpty(); }));
    EXPECT_TRUE(until([&] { return showing(QStringLiteral("Белый список пуст")); }));
}
