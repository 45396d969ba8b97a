// The folders against the stand: "Все чаты" first and never sent, the two requests of an edit, the
// selection after a deletion, failures that keep the list; and the headless page controller's move.

#include "app/zanth_messenger/stores/rooms_fixture.h"

#include "support/ui/manual_animation_driver.h"

#include <QVariantAnimation>

using namespace messenger_stand;

namespace {

// Creates, edits, deletes and loads folders through the store, then checks the local list against
// the requests sent. Those are flattened to strings of method and body, so one list comparison
// covers their order, number and content. The selection has two halves that the tests move
// together: the name by changeFolder and the page index by changeFolderIndex. The page controller
// is also tested without a server, on an animation clock moved by hand.
QStringList folderNamesSent(const std::vector<testsupport::RecordedRequest>& requests) {
    QStringList bodies;
    for (const auto& request : requests)
        bodies << request.method + " " + QString::fromUtf8(request.body);
    return bodies;
}

} // namespace

class FoldersStand : public RoomsStand {
protected:
    // Searches under the common client prefix because the folder endpoints sit under different
    // versions, such as v2/folders and api/v1/folders/rooms.
    std::vector<testsupport::RecordedRequest> folderRequests() {
        std::vector<testsupport::RecordedRequest> out;
        for (auto& request : stand.requests("/_matrix/client/")) {
            if (request.path.contains("/folders"))
                out.push_back(std::move(request));
        }
        return out;
    }
};

TEST_F(FoldersStand, AllChatsComesFirstHoldsTheJoinedRoomsAndIsNeverSent) {
    MessengerState& state = connectRoot();
    // The empty answer of a user without folders: no tabs at all.
    EXPECT_TRUE(folders->folders().isEmpty());
    EXPECT_TRUE(folders->folderNames().isEmpty());
    EXPECT_FALSE(state.showFolders());

    // The first folder of the user's own also brings up "Все чаты", so the list goes from none to
    // two.
    runSync(folders->createFolder("Работа", {roomId}));
    EXPECT_TRUE(folders->error().isNull()) << folders->error().toStdString();
    EXPECT_EQ(folders->folderNames(), (QStringList{"Все чаты", "Работа"}));
    EXPECT_EQ(folders->selectedFolderName(), "Все чаты");
    EXPECT_TRUE(state.showFolders());
    const FolderPtr all = folders->folders().first();
    EXPECT_TRUE(all->isUnmodifiable());
    EXPECT_EQ(all->roomIds(), state.joinedRoomIds());
    // The lookup by name finds only the user's own folders; "Все чаты" is reached through the
    // list.
    EXPECT_EQ(folders->folderWithName("Все чаты"), nullptr);

    // A new joined room joins "Все чаты" at once.
    const QString added = createRoom("Ещё комната");
    runSync(state.syncState().doSync());
    // The pointer was taken before the sync, so this also shows that the folder is updated in
    // place and not replaced.
    EXPECT_TRUE(all->roomIds().contains(added));

    // A reload and a deletion are added so that the check below covers more kinds of requests than
    // the creation.
    runSync(folders->refresh());
    runSync(folders->deleteFolder("Работа"));
    for (const QString& sent : folderNamesSent(folderRequests()))
        EXPECT_FALSE(sent.contains("Все чаты")) << sent.toStdString();
    EXPECT_FALSE(state.showFolders());
}

// The removal goes first and alone; the post always names the new name and holds "rooms" only when
// rooms were added.
TEST_F(FoldersStand, AnEditSendsTheRemovedRoomsThenTheAddedOnesWithTheNewName) {
    struct Case {
        const char* name;
        QStringList before, after;
        std::optional<QString> newName;
        QStringList bodies;
        QString localName;
    };
    // In the first case r1 is only in the old list and is removed, a and b are only in the new one
    // and are added, and r2 is in both and is not sent. In the last case the empty name does go to
    // the server, but the local folder keeps its old one.
    const Case cases[] = {
        {"remove r1, add a and b",
         {"!r1:t", "!r2:t"},
         {"!r2:t", "!a:t", "!b:t"},
         QString("Новое"),
         {R"(DELETE {"Папка":["!r1:t"]})", R"(POST {"Папка":{"rooms":["!a:t","!b:t"],"new_name":"Новое"}})"},
         "Новое"},
        {"only grows",
         {"!r1:t"},
         {"!r1:t", "!a:t"},
         QString("Папка"),
         {R"(POST {"Папка":{"rooms":["!a:t"],"new_name":"Папка"}})"},
         "Папка"},
        {"only shrinks",
         {"!r1:t", "!r2:t"},
         {"!r2:t"},
         QString("Папка"),
         {R"(DELETE {"Папка":["!r1:t"]})", R"(POST {"Папка":{"new_name":"Папка"}})"},
         "Папка"},
        {"an empty new name",
         {"!r1:t"},
         {"!r1:t"},
         QString(""),
         {R"(POST {"Папка":{"new_name":""}})"},
         "Папка"},
    };
    connectRoot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runSync(folders->createFolder("Папка", c.before));
        ASSERT_TRUE(folders->error().isNull()) << folders->error().toStdString();
        // Drops the creation's own request, so that the bodies compared are those of the edit.
        stand.clearRequests();
        runSync(folders->editFolder(c.after, "Папка", c.newName));
        EXPECT_TRUE(folders->error().isNull()) << folders->error().toStdString();
        EXPECT_EQ(folderNamesSent(folderRequests()), c.bodies);
        const FolderPtr edited = folders->folderWithName(c.localName);
        ASSERT_NE(edited, nullptr);
        // The local folder takes the new list as given, order included.
        EXPECT_EQ(edited->roomIds(), c.after);
        EXPECT_EQ(folders->folderNames().last(), c.localName);
        // Each case starts by creating the same folder, so the edited one is removed under the
        // name it ended with.
        runSync(folders->deleteFolder(c.localName));
    }
}

TEST_F(FoldersStand, AFailedRemovalEndsTheEditAndKeepsTheLocalFolder) {
    connectRoot();
    runSync(folders->createFolder("Папка", {"!r1:t"}));
    testsupport::StandScript refused;
    refused.method = "DELETE";
    refused.path = "/_matrix/client/api/v1/folders/rooms";
    refused.status = 403;
    refused.json = R"({"errcode": "M_FORBIDDEN", "error": "no"})";
    stand.script(refused);
    stand.clearRequests();
    // The edit asks for a removal, an addition and a new name at once, so any part applied in
    // spite of the failure would show.
    runSync(folders->editFolder({"!a:t"}, "Папка", QString("Другое")));
    EXPECT_TRUE(folders->error().endsWith("Не удалось удалить чаты из папки"))
        << folders->error().toStdString();
    // The refused DELETE is the only request: the POST with the added room and the new name must
    // not follow it.
    EXPECT_EQ(folderRequests().size(), 1u);
    ASSERT_NE(folders->folderWithName("Папка"), nullptr);
    EXPECT_EQ(folders->folderWithName("Папка")->roomIds(), QStringList{"!r1:t"});
}

TEST_F(FoldersStand, DeletingTheSelectedFolderSelectsTheOneToItsLeft) {
    connectRoot();
    runSync(folders->createFolder("A", {roomId}));
    runSync(folders->createFolder("B", {roomId}));
    folders->changeFolder("B");
    // The pages are "Все чаты" at 0, A at 1 and B at 2; name and index are set to the same folder.
    runSync(folders->changeFolderIndex(2));

    runSync(folders->deleteFolder("B"));
    EXPECT_EQ(folders->selectedFolderName(), "A");
    // Deleting page 2 moves the index to 1, in step with the selected name.
    EXPECT_EQ(folders->folderIndex(), 1);
    EXPECT_EQ(folders->folderNames(), (QStringList{"Все чаты", "A"}));

    folders->changeFolder("Все чаты");
    runSync(folders->changeFolderIndex(0));
    // Now the deleted folder lies to the right of the selected one, so the selection stays at 0
    // and keeps its name even though the list becomes empty.
    runSync(folders->deleteFolder("A"));
    EXPECT_EQ(folders->selectedFolderName(), "Все чаты");
    EXPECT_EQ(folders->folderIndex(), 0);
    // The last folder gone: no tabs.
    EXPECT_TRUE(folders->folders().isEmpty());
}

TEST_F(FoldersStand, AnOfflineLoadPostsTheEventWhoseRetryLoadsAndKeepsTheFolders) {
    connectRoot();
    runSync(folders->createFolder("Папка", {roomId}));
    listenForNoConnection();
    const std::int64_t drop = dropAll("GET", "/_matrix/client/v2/folders");
    runSync(folders->loadUserFolders());
    stand.removeScript(drop);
    ASSERT_TRUE(spinUntil([&] { return !noConnectionEvents.isEmpty(); }));
    EXPECT_TRUE(folders->error().isNull());
    EXPECT_FALSE(folders->isLoading());
    // The failed load must not be taken for an empty answer, which would clear the tabs.
    EXPECT_EQ(folders->folderNames(), (QStringList{"Все чаты", "Папка"}));

    stand.clearRequests();
    noConnectionEvents.first().callback();
    // The request is awaited first: isLoading is already false before the retry begins, so that
    // condition alone could pass too early.
    ASSERT_TRUE(spinUntil([&] { return !stand.requests("/_matrix/client/v2/folders").empty(); }));
    ASSERT_TRUE(spinUntil([&] { return !folders->isLoading(); }));
    EXPECT_EQ(folders->folderNames(), (QStringList{"Все чаты", "Папка"}));
}

TEST(FolderPageController, ChangingTheFolderIndexMovesThePagesIn300msDecelerating) {
    testsupport::ManualAnimationDriver clock;
    // An animation started after all others stopped would jump to its end: one idle one runs.
    QVariantAnimation idle;
    idle.setDuration(-1);
    idle.setStartValue(0.0);
    idle.setEndValue(1.0);
    idle.start();

    MessengerFoldersState state({});
    FolderPageController& pages = state.pageController();
    pages.attach();
    EXPECT_TRUE(pages.hasClients());
    // The task is kept and not run to its end, so the state can be looked at in the middle of the
    // move. The index is already the target while the pages are still on their way.
    auto changing = state.changeFolderIndex(2);
    EXPECT_TRUE(state.isPageChanging());
    EXPECT_EQ(state.folderIndex(), 2);
    EXPECT_EQ(pages.animation().duration(), 300);
    EXPECT_EQ(pages.animation().easingCurve().type(), QEasingCurve::OutCubic);

    clock.advanceBy(std::chrono::milliseconds(150));
    // Half the time, seven eighths of the way.
    EXPECT_NEAR(pages.position(), 2 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(0.5), 0.15);
    // The curve gives 1 - 0.5³ = 0.875 at half time, which is 1.75 of 2 pages. A linear move would
    // be at 1.0 and fail here.
    EXPECT_GT(pages.position(), 1.5);
    EXPECT_TRUE(state.isPageChanging());

    // 150 + 200 = 350 ms, past the 300 ms of the move, so it must rest exactly on the target.
    clock.advanceBy(std::chrono::milliseconds(200));
    EXPECT_DOUBLE_EQ(pages.position(), 2.0);
    EXPECT_EQ(pages.page(), 2);
    runSync(std::move(changing));
    EXPECT_FALSE(state.isPageChanging());

    // A move overtaken by a jump ends where the jump put it.
    auto overtaken = state.changeFolderIndex(0);
    clock.advanceBy(std::chrono::milliseconds(50));
    pages.jumpTo(1.0);
    // The overtaken task still has to finish, or the state would go on reporting a page change.
    // The position stays at the jump's 1.0, not at the 0 it was heading for.
    runSync(std::move(overtaken));
    EXPECT_FALSE(state.isPageChanging());
    EXPECT_DOUBLE_EQ(pages.position(), 1.0);
}

// A pull-down of the messenger page reloads the folders and the archive beside the cold sync, and
// an attached page view goes back to "Все чаты".
TEST_F(FoldersStand, TheRootStoresRefreshReloadsTheFoldersAndTheArchiveAndShowsTheFirstPage) {
    MessengerState& state = connectRoot();
    runSync(folders->createFolder("Работа", {roomId}));
    // With the pages attached and moved to folder 1, the return to page 0 is a real change and not
    // the starting state.
    folders->pageController().attach();
    folders->changeFolder("Работа");
    runSync(folders->changeFolderIndex(1));
    stand.clearRequests();

    runSync(state.refresh());
    // The reload and the page move may outlast the refresh itself, so all their conditions are
    // awaited together.
    ASSERT_TRUE(spinUntil([&] {
        return !stand.requests("/_matrix/client/v2/folders").empty() && !folders->isLoading() &&
               folders->folderIndex() == 0 && !folders->isPageChanging();
    }));
    EXPECT_EQ(folders->selectedFolderName(), "Все чаты");
    EXPECT_EQ(folders->pageController().page(), 0);
    EXPECT_EQ(folders->folderNames(), (QStringList{"Все чаты", "Работа"}));
    // The archive asked for the left rooms: a sync with a filter of its own, not the cold one.
    ASSERT_TRUE(spinUntil([&] { return syncRequests().size() >= 2 && !state.archivedState().isLoading(); }));
    // The sync requests are told apart by their filter: whatever differs from the full sync's
    // filter is counted as the archive's, and exactly one is expected.
    int archiveAsks = 0;
    for (const auto& request : syncRequests())
        archiveAsks += queryValue(request, "filter") != MessengerSyncState::kFullSyncFilter ? 1 : 0;
    EXPECT_EQ(archiveAsks, 1);
}
