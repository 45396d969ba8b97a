// The white list: load, add and remove against the homeserver, one of each at a time, with their
// errors kept apart.

#include "app/zanth_messenger/stores/sync_fixture.h"

#include "zanth_messenger/stores/messenger_white_list_state.h"

using namespace messenger_stand;

namespace {

// Runs the white list's state object against the stand's homeserver and compares the contacts it
// holds with the requests the stand recorded. Adds and removals change the held list without a new
// load, while a load replaces it with what the server returns. Loading, adding and removing each
// have their own network state, which is why they can overlap and fail separately. Several tests
// start an operation and run it to its end later, so the order of starting and finishing is part
// of what they check.
const QString kWhiteListAnna = QStringLiteral("@anna.sokolova_go.lumo.test:lumo.test");
const QString kWhiteListPavel = QStringLiteral("@pavel.kuznetsov_rf.lumo.test:lumo.test");
const QString kWhiteListGhost = QStringLiteral("@ghost_go.lumo.test:lumo.test");
const QString kWhiteListPath = QStringLiteral("/_matrix/client/api/v1/whitelist");

MatrixProfile whiteListProfile(const QString& userId, const QString& name) {
    return MatrixProfile{userId, name, std::nullopt};
}

// Keeps order and duplicates, so comparing the result checks the position of each contact and that
// none is listed twice.
QStringList whiteListIdsOf(const QList<MatrixProfile>& profiles) {
    QStringList ids;
    for (const MatrixProfile& profile : profiles)
        ids << profile.userId;
    return ids;
}

} // namespace

class WhiteListStand : public SyncStand {
protected:
    // Each call starts with a fresh state object and ends the life of the one before, along with
    // references to it.
    MessengerWhiteListState& makeWhiteList() {
        whiteList = std::make_unique<MessengerWhiteListState>(
            [] { return ServiceRegistry::instance().find<MessengerRepository>(); });
        return *whiteList;
    }
    // Returns copies of what has been recorded so far, so counts grow over a test unless the
    // stand's requests are cleared.
    std::vector<testsupport::RecordedRequest> whiteListRequests(const QString& method) {
        std::vector<testsupport::RecordedRequest> found;
        for (const auto& request : stand.requests(kWhiteListPath))
            if (request.method == method)
                found.push_back(request);
        return found;
    }
    std::unique_ptr<MessengerWhiteListState> whiteList;
};

TEST_F(WhiteListStand, AddedUsersAreListedOnceRemovedOnesGoAndALoadFollowsTheServer) {
    // The homeserver knows Pavel once he is in a room.
    stand.control("POST", "/_stand/homeserver/rooms",
                  QByteArray(R"({"creator": ")") + kLogin.toUtf8() +
                      R"(", "name": "С Павлом", "members": ["pavel.kuznetsov@rf.lumo.test"]})");
    MessengerWhiteListState& state = makeWhiteList();
    runSync(state.initialize());
    EXPECT_TRUE(state.isContactListEmpty());
    EXPECT_FALSE(state.hasNetworkError());

    runSync(state.addContacts(
        {whiteListProfile(kWhiteListAnna, "Анна"), whiteListProfile(kWhiteListPavel, "Павел")}));
    // Both users travel in one request, and only their ids are sent; the names given to
    // addContacts stay on this side.
    ASSERT_EQ(whiteListRequests("PUT").size(), 1u);
    EXPECT_TRUE(testsupport::jsonEquals(R"({"users": [")" + kWhiteListAnna.toStdString() + R"(", ")" +
                                            kWhiteListPavel.toStdString() + R"("]})",
                                        whiteListRequests("PUT")[0].body));
    // The same user again replaces the entry in place.
    runSync(state.addContacts({whiteListProfile(kWhiteListAnna, "Анна С.")}));
    // Anna was added last but keeps the first place, and there are still two entries, not three.
    EXPECT_EQ(whiteListIdsOf(state.contacts()), (QStringList{kWhiteListAnna, kWhiteListPavel}));
    EXPECT_EQ(state.contacts().first().displayName, "Анна С.");

    // A load takes the server's list with the profiles the server knows; a user without one is
    // left out without an error.
    runSync(state.addContacts({whiteListProfile(kWhiteListGhost, "Никто")}));
    // An add lists the profile it was given without asking the server for one, so the ghost shows
    // up until the next load.
    EXPECT_EQ(whiteListIdsOf(state.contacts()),
              (QStringList{kWhiteListAnna, kWhiteListPavel, kWhiteListGhost}));
    runSync(state.fetchContacts());
    EXPECT_EQ(whiteListIdsOf(state.contacts()), (QStringList{kWhiteListAnna, kWhiteListPavel}));
    // The name given locally lasts only until a load, which brings the server's own.
    EXPECT_NE(state.contacts().first().displayName, "Анна С.");
    EXPECT_FALSE(state.hasNetworkError());

    runSync(state.removeContactById(kWhiteListAnna));
    ASSERT_EQ(whiteListRequests("DELETE").size(), 1u);
    EXPECT_TRUE(testsupport::jsonEquals(R"({"user_id": ")" + kWhiteListAnna.toStdString() + R"("})",
                                        whiteListRequests("DELETE")[0].body));
    EXPECT_EQ(whiteListIdsOf(state.contacts()), QStringList{kWhiteListPavel});
    runSync(state.removeContactById(kWhiteListPavel));
    EXPECT_TRUE(state.isContactListEmpty());
}

TEST_F(WhiteListStand, ASecondRunOfTheSameOperationIsIgnoredWhileOnlyAddAndRemoveCoverThePage) {
    MessengerWhiteListState& state = makeWhiteList();
    stand.clearRequests();
    // The add is already under way when the call returns, before runSync, so the second one finds
    // it running and sends nothing. Pavel is therefore not queued for later: one PUT is recorded
    // for the two calls.
    auto firstAdd = state.addContacts({whiteListProfile(kWhiteListAnna, "Анна")});
    auto secondAdd = state.addContacts({whiteListProfile(kWhiteListPavel, "Павел")});
    EXPECT_TRUE(state.displayCircularLoading());
    runSync(std::move(firstAdd));
    runSync(std::move(secondAdd));
    // Loads apart from the add: a load that an add overtakes asks again (below).
    auto firstLoad = state.fetchContacts();
    auto secondLoad = state.fetchContacts();
    runSync(std::move(firstLoad));
    runSync(std::move(secondLoad));
    EXPECT_EQ(whiteListRequests("PUT").size(), 1u);
    EXPECT_EQ(whiteListRequests("GET").size(), 1u);
    EXPECT_FALSE(state.displayCircularLoading());

    // A load marks its own state as loading but does not cover the page, unlike the add above.
    auto loading = state.fetchContacts();
    EXPECT_TRUE(state.fetchingNetworkState().isLoading());
    EXPECT_FALSE(state.displayCircularLoading());
    runSync(std::move(loading));
}

TEST_F(WhiteListStand, AListThatLeftBeforeAnAddCameBackDoesNotHideTheAddedContact) {
    MessengerWhiteListState& state = makeWhiteList();
    stand.clearRequests();
    // The list as it stood before the add, held back until the add has been answered.
    testsupport::StandScript before;
    before.method = QStringLiteral("GET");
    before.path = kWhiteListPath;
    before.json = R"({"users": []})";
    // Must be longer than the add takes; otherwise the empty list would arrive first and the
    // overtaking would not be tested.
    before.delayMs = 2500;
    stand.script(before);
    auto loading = state.fetchContacts();
    // The load has to reach the stand before the add starts, so that it takes the scripted empty
    // list and is the older of the two.
    ASSERT_TRUE(spinUntil([&] { return whiteListRequests("GET").size() == 1u; }));
    runSync(state.addContacts({whiteListProfile(kWhiteListAnna, "Анна")}));
    ASSERT_EQ(whiteListIdsOf(state.contacts()), QStringList{kWhiteListAnna});
    runSync(std::move(loading));
    // The state drops the list an add has overtaken and asks again, hence two GETs: the first
    // reply is empty, the second holds Anna.
    ASSERT_TRUE(spinUntil([&] { return !state.fetchingNetworkState().isLoading() && whiteListRequests("GET").size() == 2u; }));
    EXPECT_EQ(whiteListIdsOf(state.contacts()), QStringList{kWhiteListAnna}) << "the older list hid the added contact";
    EXPECT_FALSE(state.hasNetworkError());
}

TEST_F(WhiteListStand, ErrorsStayInTheirOwnStateAndTheFirstInLoadAddRemoveOrderIsShown) {
    MessengerWhiteListState& state = makeWhiteList();
    runSync(state.addContacts({whiteListProfile(kWhiteListAnna, "Анна")}));
    // Scripted only after the first add has succeeded, so that there is a contact whose removal
    // can be refused.
    for (const char* method : {"PUT", "DELETE"}) {
        testsupport::StandScript refused;
        refused.method = method;
        refused.path = kWhiteListPath;
        refused.status = 403;
        refused.json = R"({"errcode": "M_FORBIDDEN", "error": "no"})";
        stand.script(refused);
    }
    runSync(state.removeContactById(kWhiteListAnna));
    EXPECT_TRUE(
        state.errorMessage().endsWith("Не удалось удалить пользователя из white-листа текущего пользователя"))
        << state.errorMessage().toStdString();
    // The removal's error is still held, yet the add's message is now the one shown, because add
    // comes before remove whichever failed last.
    runSync(state.addContacts({whiteListProfile(kWhiteListPavel, "Павел")}));
    EXPECT_TRUE(state.errorMessage().endsWith("Не удалось добавить пользователей в белый список"))
        << state.errorMessage().toStdString();
    EXPECT_TRUE(state.removingNetworkState().hasNetworkError());
    // Failures leave the list as it was.
    EXPECT_EQ(whiteListIdsOf(state.contacts()), QStringList{kWhiteListAnna});

    // Both the add's and the removal's errors are held at this point, and one call clears them.
    state.clearErrors();
    EXPECT_FALSE(state.hasNetworkError());
    EXPECT_TRUE(state.errorMessage().isNull());
}

TEST_F(WhiteListStand, WithoutAConnectionTheNoConnectionPageRetriesAndNoErrorIsKept) {
    MessengerWhiteListState& state = makeWhiteList();
    std::function<void()> retry;
    QObject context;
    auto subscription = EventBus::instance().subscribe<NoInternetConnectionException>(
        &context, [&](const NoInternetConnectionException& e) { retry = e.callback; });
    testsupport::StandScript dropped;
    dropped.path = kWhiteListPath;
    dropped.fault = testsupport::StandFault::Drop;
    dropped.times = 0;
    const std::int64_t id = stand.script(dropped);
    runSync(state.addContacts({whiteListProfile(kWhiteListAnna, "Анна")}));
    // The fault has to go before the retry, or the repeated add would be dropped too.
    stand.removeScript(id);
    // Stops the test if no event came, since calling an empty std::function throws.
    ASSERT_TRUE(retry);
    // A lost connection is told through the event bus and not kept as an error of the state, and
    // the contact is not listed before the server has taken it.
    EXPECT_FALSE(state.hasNetworkError());
    EXPECT_TRUE(state.isContactListEmpty());

    // The callback repeats the add with the same contact but returns nothing to run to its end, so
    // the list itself is watched.
    retry();
    ASSERT_TRUE(spinUntil([&] { return !state.contacts().isEmpty(); }));
    EXPECT_EQ(whiteListIdsOf(state.contacts()), QStringList{kWhiteListAnna});
}
