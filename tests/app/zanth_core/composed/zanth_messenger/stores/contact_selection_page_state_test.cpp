// The people picker: when the directory is asked and with what, which reply counts, and how the
// selection follows taps and the select-all toggle.

#include "room_admin_fixture.h"

#include "zanth_messenger/stores/contact_selection_page_state.h"

using namespace messenger_stand;

namespace {

// Drives the picker's store in its two modes: searching the server's directory, or filtering a
// fixed list of people given as its scope. makePicker builds and initializes a store, text goes in
// through its search controller, and a search then starts either when the debounce timer fires or
// by a direct call to search(). The fixture's timers move only when a test advances them, while
// requests and replies take real time. The tests therefore advance the first and poll or await the
// second, then compare the recorded requests with the lists the store shows.
const QString kUserDirectoryPath = QStringLiteral("/_matrix/client/v3/user_directory/search");

MatrixProfile pickerProfile(const QString& userId, std::optional<QString> name) {
    return MatrixProfile{userId, std::move(name), std::nullopt};
}

// Keeps order and duplicates, so a comparison with the result checks both.
QStringList pickerIds(const QList<MatrixProfile>& profiles) {
    QStringList ids;
    for (const MatrixProfile& profile : profiles)
        ids << profile.userId;
    return ids;
}

} // namespace

class ContactSelectionStand : public RoomAdminStand {
protected:
    std::unique_ptr<ContactSelectionPageState> makePicker(QStringList excluded = {},
                                                          QList<MatrixProfile> scope = {}) {
        // The repository is passed as a function, so it is looked up in the registry when the
        // picker calls it and not when the picker is built.
        auto picker = std::make_unique<ContactSelectionPageState>(
            false, std::move(excluded), std::move(scope), true, ContactSelectionMode::multi,
            [] { return ServiceRegistry::instance().find<MessengerRepository>(); });
        // Initializing without a scope sends no directory request, which lets the tests count
        // requests from zero without clearing the record.
        runSync(picker->initialize());
        return picker;
    }
    std::vector<testsupport::RecordedRequest> directoryRequests() {
        return requestsTo(kUserDirectoryPath, "POST");
    }
    // Advances the timers by exactly the debounce delay, so a search waiting for the pause becomes
    // due. It does not wait for a request or a reply; the caller has to.
    void type(ContactSelectionPageState& picker, const QString& text) {
        picker.searchController().setText(text);
        timers.advance(SearchActions::kDebounceDelay);
    }
};

TEST_F(ContactSelectionStand, ShortTermsWaitForEnterAndLongerOnesGoOutAfterThePause) {
    connectRoot();
    auto picker = makePicker();
    type(*picker, QStringLiteral("Со"));
    // Real time has to pass as well: a request wrongly sent for two letters would need a moment to
    // reach the stand.
    wait(200ms);
    EXPECT_TRUE(directoryRequests().empty());
    // A direct search stands for the Enter key and skips the minimum length. The term goes out in
    // lower case.
    runSync(picker->search());
    ASSERT_EQ(directoryRequests().size(), 1u);
    EXPECT_EQ(ordered(bodyOf(directoryRequests()[0])), orderedJson(R"({"limit": 100, "search_term": "со"})"));

    // The spaces and the capital test the clean-up: the term sent and the term kept are both
    // "сокол".
    picker->searchController().setText(QStringLiteral("  Сокол "));
    // Half the delay must send nothing. The full delay that follows brings the total to one and a
    // half, past the moment when the search is due.
    timers.advance(SearchActions::kDebounceDelay / 2);
    EXPECT_EQ(directoryRequests().size(), 1u);
    timers.advance(SearchActions::kDebounceDelay);
    // The stand records a request before its reply is applied, so the wait also needs loading to
    // end before the list is read.
    ASSERT_TRUE(spinUntil([&] { return directoryRequests().size() == 2 && !picker->isLoading(); }));
    EXPECT_EQ(bodyOf(directoryRequests()[1]).at("search_term").as_string(), "сокол");
    EXPECT_EQ(picker->searchTerm(), "сокол");
    EXPECT_EQ(pickerIds(picker->profiles()), QStringList{"@anna.sokolova_go.lumo.test:lumo.test"});
    EXPECT_FALSE(picker->nothingFound());
}

TEST_F(ContactSelectionStand, PickingADepartmentEmptiesTheFieldAndSearchesTheDepartmentAlone) {
    connectRoot();
    auto picker = makePicker();
    picker->searchController().setText(QStringLiteral("Павел"));
    runSync(picker->search());
    runSync(picker->setDepartment(QStringLiteral("Отдел разработки")));
    EXPECT_TRUE(picker->searchController().text().isEmpty());
    const auto requests = directoryRequests();
    // The first request is the name search, the second the department's. The second has an empty
    // term because choosing the department cleared the field, and its department name is in lower
    // case.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(ordered(bodyOf(requests[1])),
              orderedJson(R"({"limit": 100, "search_term": "", "filter": {"usual_unit": "отдел разработки"}})"));
    EXPECT_TRUE(picker->isFiltered());
    // Copied so that the list can be compared after the filter is gone.
    const QList<MatrixProfile> found = picker->profiles();
    EXPECT_FALSE(found.isEmpty());

    // Taking the filter away with an empty field asks nothing and keeps the lists.
    runSync(picker->setDepartment(std::nullopt));
    EXPECT_EQ(directoryRequests().size(), 2u);
    EXPECT_EQ(picker->profiles(), found);
}

TEST_F(ContactSelectionStand, OnlyTheReplyOfTheNewestSearchIsApplied) {
    connectRoot();
    auto picker = makePicker();
    testsupport::StandScript late;
    late.method = "POST";
    late.path = kUserDirectoryPath;
    // Holding the first reply for 600 ms lets the second search overtake it.
    late.delayMs = 600;
    late.json = R"({"limited": false, "results": [{"user_id": "@late:lumo.test", "display_name": "Поздний"}]})";
    stand.script(late);

    picker->searchController().setText(QStringLiteral("поздний"));
    // The search is started here but not awaited; the task is kept so that it can be finished
    // after the newer one.
    QCoro::Task<void> first = picker->search();
    // The late reply is the first request's that reaches the stand: the second search starts once
    // the first one's is there, or a loaded machine may let the second arrive first and be late.
    ASSERT_TRUE(spinUntil([&] { return directoryRequests().size() == 1; }));
    EXPECT_EQ(bodyOf(directoryRequests()[0]).at("search_term").as_string(), "поздний");
    picker->searchController().setText(QStringLiteral("соколова"));
    runSync(picker->search());
    // The older search has to run to its end before the checks. Otherwise its late reply could
    // still be on the way, and the test would pass without having seen it dropped.
    runSync(std::move(first));
    EXPECT_EQ(directoryRequests().size(), 2u);
    EXPECT_EQ(pickerIds(picker->profiles()), QStringList{"@anna.sokolova_go.lumo.test:lumo.test"});
    EXPECT_FALSE(picker->isLoading());
}

TEST_F(ContactSelectionStand, ExcludedPeopleAreNeverListedAndAFailureShowsAsNothingFound) {
    connectRoot();
    auto picker = makePicker({kMe});
    picker->searchController().setText(QStringLiteral("петров"));
    runSync(picker->search());
    EXPECT_TRUE(picker->profiles().isEmpty());
    // An empty list and nothingFound are separate answers: leaving out the excluded person empties
    // the list but does not set the flag.
    EXPECT_FALSE(picker->nothingFound());

    testsupport::StandScript failing;
    failing.method = "POST";
    failing.path = kUserDirectoryPath;
    failing.status = 500;
    failing.json = R"({"errcode": "M_UNKNOWN", "error": "сбой"})";
    stand.script(failing);
    // The text has not changed since the last search, yet a direct call asks the server again and
    // meets the scripted failure.
    runSync(picker->search());
    EXPECT_TRUE(picker->nothingFound());
    EXPECT_TRUE(picker->hasNetworkError());
    EXPECT_FALSE(picker->isLoading());
}

TEST_F(ContactSelectionStand, AScopeSearchFiltersByNameWithoutAskingTheServer) {
    connectRoot();
    // Of the four people, @c:x is excluded by id and @b:x is left out for having no name, so @a:x
    // and @d:x remain.
    auto picker = makePicker({QStringLiteral("@c:x")}, {pickerProfile("@a:x", QStringLiteral("Анна")),
                                                       pickerProfile("@b:x", std::nullopt),
                                                       pickerProfile("@c:x", QStringLiteral("Анатолий")),
                                                       pickerProfile("@d:x", QStringLiteral("Борис"))});
    EXPECT_EQ(pickerIds(picker->profiles()), (QStringList{"@a:x", "@d:x"}));
    // The capitals show that case is ignored. The excluded @c:x has a matching name too, so the
    // single result also proves that exclusion holds during a search.
    picker->searchController().setText(QStringLiteral("АН"));
    runSync(picker->search());
    EXPECT_EQ(pickerIds(picker->profiles()), QStringList{"@a:x"});
    EXPECT_TRUE(directoryRequests().empty());
}

TEST_F(ContactSelectionStand, SelectAllComparesPeopleNotCounts) {
    connectRoot();
    auto picker = makePicker({}, {pickerProfile("@a:x", QStringLiteral("Анна")),
                                  pickerProfile("@b:x", QStringLiteral("Борис")),
                                  pickerProfile("@c:x", QStringLiteral("Вера")),
                                  pickerProfile("@d:x", QStringLiteral("Анатолий"))});
    // The two selected people do not match the "ан" typed below, so they leave the visible list
    // but stay selected.
    picker->handleProfileSelect(pickerProfile("@b:x", QStringLiteral("Борис")));
    picker->handleProfileSelect(pickerProfile("@c:x", QStringLiteral("Вера")));
    picker->searchController().setText(QStringLiteral("ан"));
    runSync(picker->search());
    // Two listed, two selected, but not the same two.
    ASSERT_EQ(picker->profiles().size(), 2);
    EXPECT_FALSE(picker->areAllProfilesSelected());
    // Since not all listed people are selected, the toggle replaces the selection with the listed
    // ones: @b:x and @c:x go, @a:x and @d:x come in. The next toggle finds them all selected and
    // empties the selection.
    picker->toggleSelectProfiles();
    EXPECT_EQ(pickerIds(picker->selectedProfiles()), (QStringList{"@a:x", "@d:x"}));
    EXPECT_TRUE(picker->areAllProfilesSelected());
    picker->toggleSelectProfiles();
    EXPECT_TRUE(picker->selectedProfiles().isEmpty());

    // A second tap on a selected person takes every entry of that user out.
    picker->handleProfileSelect(pickerProfile("@a:x", QStringLiteral("Анна")));
    EXPECT_TRUE(picker->displaySelectedChips());
    picker->handleProfileSelect(pickerProfile("@a:x", QStringLiteral("Анна")));
    EXPECT_FALSE(picker->hasSelected());
}

TEST_F(ContactSelectionStand, DisposingDropsAReplyStillOnItsWay) {
    connectRoot();
    auto picker = makePicker();
    testsupport::StandScript late;
    late.method = "POST";
    late.path = kUserDirectoryPath;
    late.delayMs = 300;
    late.json = R"({"limited": false, "results": [{"user_id": "@late:lumo.test"}]})";
    stand.script(late);
    picker->searchController().setText(QStringLiteral("поздний"));
    QCoro::Task<void> searching = picker->search();
    // Disposal comes while the reply is still held back for 300 ms. The search is then run to its
    // end, so that the reply has had its chance to be applied before the lists are checked.
    runSync(picker->dispose());
    runSync(std::move(searching));
    EXPECT_TRUE(picker->fetchedProfiles().isEmpty());
    EXPECT_FALSE(picker->searchTransactionId().has_value());
}
