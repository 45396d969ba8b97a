/*
 * Drives ClaimsState through a real ClaimsRepository against the stand and checks what it keeps:
 * types and subtypes, a context for each tab, the claims by id and the current claim. Most tests
 * open an entry with openEntry, which sets the filter, initializes, refreshes and waits for the
 * all tab to load. They then page, switch tabs, hand claims in or delete them, and compare the
 * state with the requests the stand recorded. Scripted replies add delays and server errors, so
 * that late pages and failures can be seen as well.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_claims/services/claims_repository.h"
#include "zanth_claims/stores/claims_state.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>

namespace zanth::claims {
namespace {

using testing_support::runSync;

const QString kList = QStringLiteral("/lumo-requests/api/v1/request/list");
const QString kTypes = QStringLiteral("/lumo-requests/api/v1/request/types");

// The state is given two functions, one that returns the repository and one that counts the moves
// to the workspace, so tests can see that navigation without any screens.
class ClaimsStateStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<ClaimsRepository>(api(), userErrors());
        state = std::make_unique<ClaimsState>(ClaimsState::Collaborators{
            [this] { return repository.get(); }, [this] { ++wentToWorkspace; }});
    }
    // Goes in the reverse order of SetUp: the state reaches the repository through its function,
    // and the repository was built on the base fixture's api().
    void TearDown() override {
        state.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    void offer(const char* typesJson) {
        stand.control("PUT", QStringLiteral("/_stand/claims/offered/ivan.petrov@go.lumo.test"),
                      QByteArray("{\"types\": ") + typesJson + "}");
    }
    // Runs the event loop a few times so that work queued behind a finished coroutine, such as the
    // move to the workspace, is done before the checks.
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    void openEntry(ClaimsEntryType entry) {
        state->changeFilter({false, entry, std::nullopt, ClaimFilterType::all});
        runSync(state->initialize());
        runSync(state->refresh());
        // The list may still be loading when refresh returns, so events are processed in slices of
        // up to 20 ms until the tab is free.
        while (state->filterContext(ClaimFilterType::all)->isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Gives the pageInfo of each list request in the order recorded, serialized again so that the
    // spacing of the original body doesn't matter.
    std::vector<std::string> askedPages() {
        std::vector<std::string> pages;
        for (const auto& r : stand.requests(kList))
            pages.push_back(boost::json::serialize(boost::json::parse(r.body.toStdString()).at("pageInfo")));
        return pages;
    }

    std::unique_ptr<ClaimsRepository> repository;
    std::unique_ptr<ClaimsState> state;
    int wentToWorkspace = 0;
};

TEST_F(ClaimsStateStand, TwoInitialisationsAskOnceAndTheOfferedTypesChooseTheSubtypes) {
    offer(R"(["WORKPLACE", "PAYING_CARD", "NOT_A_TYPE"])");
    auto both = [this]() -> QCoro::Task<void> {
        // Both calls are started before either is awaited, so the second one meets an
        // initialization still in progress. Had it asked again, the queries below would appear
        // twice.
        auto first = state->initialize();
        auto second = state->initialize();
        co_await std::move(first);
        co_await std::move(second);
    };
    runSync(both());
    EXPECT_TRUE(state->isInitialized());
    std::vector<QString> asked;
    for (const auto& r : stand.requests(kTypes))
        asked.push_back(r.query);
    // The type lists are asked for side by side: the stand may see them in any order.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<QString>{"type=CLAIM_TYPES", "type=CURRENCY_TYPE", "type=PAYING_CARD_TYPE",
                                           "type=PAYING_SYSTEM_TYPE", "type=WORKPLACE_TYPE"}));
    // The unknown code is skipped; the others keep the server's order.
    ASSERT_EQ(state->types().size(), 2);
    EXPECT_EQ(state->types()[0].type, ClaimType::workplace8888);
    EXPECT_EQ(state->subtypes().value(ClaimSubtype::workplace8888).size(), 4);
    EXPECT_EQ(state->subtypeTitleByCode(QStringLiteral("EURO")), "Евро");
}

TEST_F(ClaimsStateStand, EntriesHaveTheirTabsAndPageByTen) {
    openEntry(ClaimsEntryType::supplyRequests);
    EXPECT_TRUE(state->filterContext(ClaimFilterType::inWork));
    // A tab that the entry doesn't have yields a null context. Supply requests have no draft or
    // check tab.
    EXPECT_FALSE(state->filterContext(ClaimFilterType::draft));
    EXPECT_FALSE(state->filterContext(ClaimFilterType::check));

    // Forgets the list requests of the entry opened above, so that askedPages() below covers this
    // entry only.
    stand.clearRequests();
    openEntry(ClaimsEntryType::request8888);
    for (ClaimFilterType tab : allClaimFilterTypes())
        EXPECT_TRUE(state->filterContext(tab));
    EXPECT_EQ(state->claimsOf(ClaimFilterType::all).size(), 10);
    EXPECT_EQ(state->filterContext(ClaimFilterType::all)->total(), 11);
    // Claims of the all tab already fill the status tabs.
    EXPECT_FALSE(state->claimsOf(ClaimFilterType::inWork).isEmpty());
    EXPECT_TRUE(state->canLoadMore(ClaimFilterType::all));
    // The first page gave 10 of 11 claims; this one adds the last, and canLoadMore turns false.
    runSync(state->loadMore(ClaimFilterType::all));
    EXPECT_EQ(state->claimsOf(ClaimFilterType::all).size(), 11);
    EXPECT_FALSE(state->canLoadMore(ClaimFilterType::all));
    // With everything loaded, another call sends nothing: the stand has still seen only pages 0
    // and 1.
    runSync(state->loadMore(ClaimFilterType::all));
    EXPECT_EQ(askedPages(), (std::vector<std::string>{R"({"page":0,"size":10})", R"({"page":1,"size":10})"}));
    EXPECT_EQ(state->claimsFilter(ClaimFilterType::all)->rowCount(), 11);
}

TEST_F(ClaimsStateStand, APageThatArrivesAfterATabChangeIsDroppedAndFreesItsTab) {
    openEntry(ClaimsEntryType::request8888);
    state->changeFilter({false, ClaimsEntryType::request8888, std::nullopt, ClaimFilterType::completed});
    stand.script({.method = "POST", .path = kList.toStdString().c_str(), .status = 200,
                  .json = R"({"success": true, "total": 1, "data": [{"id": 999, "status": "COMPLETED", "claimType": "VDI"}]})",
                  .delayMs = 200});
    // Left unawaited so that the tab can be changed during the 200 ms before the reply arrives.
    auto late = state->fetchList();
    EXPECT_TRUE(state->filterContext(ClaimFilterType::completed)->isLoading());
    state->changeFilter({false, ClaimsEntryType::request8888, std::nullopt, ClaimFilterType::inWork});
    runSync(std::move(late));
    // The late claim is thrown away, yet the tab it was meant for stops loading and still counts
    // as never loaded.
    EXPECT_FALSE(state->claims().contains(999));
    EXPECT_FALSE(state->filterContext(ClaimFilterType::completed)->isLoading());
    EXPECT_FALSE(state->filterContext(ClaimFilterType::completed)->isFirstLoaded());
}

TEST_F(ClaimsStateStand, WithoutTypesAnEntryGoesBackToTheWorkspaceButFeedbackStays) {
    stand.script({.method = "GET", .path = kTypes.toStdString().c_str(), .status = 500, .json = R"({"success": false})"});
    state->changeFilter({false, ClaimsEntryType::recruitment, std::nullopt, ClaimFilterType::all});
    runSync(state->refresh());
    // The move to the workspace may come only after refresh has returned, so the events are run
    // before the counter is read.
    settle();
    EXPECT_FALSE(state->error().isEmpty());
    EXPECT_EQ(wentToWorkspace, 1);

    state->changeFilter({false, ClaimsEntryType::feedbackRequests, std::nullopt, ClaimFilterType::all});
    runSync(state->refresh());
    settle();
    // The count stays at the 1 from the recruitment entry: feedback doesn't send the user away.
    EXPECT_EQ(wentToWorkspace, 1);
}

TEST_F(ClaimsStateStand, TheEndOfTheSessionForgetsTheUsersClaimsAndTypes) {
    openEntry(ClaimsEntryType::materialAid);
    runSync(state->loadClaimById(124));
    ASSERT_TRUE(state->currentClaim());
    // A new service-desk claim does not join the material-aid list; a known one is replaced.
    auto desk = std::const_pointer_cast<Claim>(Claim::fromJson(boost::json::parse(
        R"({"id": 7777, "status": "NEW", "claimType": "VDI"})").as_object()));
    state->handleClaim(desk);
    EXPECT_FALSE(state->claims().contains(7777));
    const ClaimPtr known = state->claimsOf(ClaimFilterType::all).front();
    // The copy has the same id and a new status, so it takes the place of the claim already held.
    state->handleClaim(known->copyWith(ClaimStatus::closed));
    EXPECT_EQ(state->claims().value(known->id)->status, ClaimStatus::closed);

    // Besides the data, the mark that initialization has started is cleared as well.
    state->clearSession();
    EXPECT_TRUE(state->types().isEmpty());
    EXPECT_TRUE(state->subtypes().isEmpty());
    EXPECT_FALSE(state->currentClaim());
    EXPECT_TRUE(state->claims().isEmpty());
    EXPECT_FALSE(state->stateInitStarted());
}

TEST_F(ClaimsStateStand, AFailedDeleteKeepsTheClaim) {
    openEntry(ClaimsEntryType::request8888);
    const qint64 id = state->claimsOf(ClaimFilterType::all).front()->id;
    // The path is given as a pattern with {id}, so the script doesn't depend on which claim comes
    // first in the list.
    stand.script({.method = "DELETE", .path = "/lumo-requests/api/v1/request/delete/{id}", .status = 500,
                  .json = R"({"success": false})"});
    runSync(state->deleteClaim(id));
    // The claim may leave the state only once the server has agreed, so after a 500 it is still
    // there and the error is set.
    EXPECT_TRUE(state->claims().contains(id));
    EXPECT_FALSE(state->error().isEmpty());
}

} // namespace
} // namespace zanth::claims
