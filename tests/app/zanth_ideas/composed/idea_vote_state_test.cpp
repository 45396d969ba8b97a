/*
 * Checks how votes are ranked, cast and paged, over a stand that records requests and can be given
 * scripted replies. The voting page's store, the top votes, the list of all votings and the idea
 * details share voting objects, so many checks compare pointers or read a count through another
 * holder. Casting a vote must send one request and raise the shared counts once, while a failure
 * must leave them as they were. The paged list is driven through its first load, further pages,
 * errors, refresh and disposal.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/idea_state.h"
#include "zanth_ideas/stores/your_ideas_state.h"
#include "zanth_ideas/stores/your_ideas_vote_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <boost/json.hpp>

namespace zanth::ideas {
namespace {

using testing_support::runSync;
namespace bj = boost::json;

// No likes means no summary at all, which is a different case from a summary with 0 likes.
VoteIdea ideaWith(std::int64_t id, std::optional<std::int64_t> likes) {
    VoteIdea idea;
    idea.id = id;
    if (likes) {
        idea.summary = std::make_shared<VoteIdeaSummary>();
        idea.summary->setLikesCount(*likes);
    }
    return idea;
}

TEST(VotePlaces, DenseRanksByVotesAndPrizePlacesStopAfterThePrizes) {
    struct Case {
        const char* what;
        std::vector<std::optional<std::int64_t>> likes; // in the order given, before the sort
        bool prize;
        std::vector<int> places;                        // in the sorted order
    };
    // Places are dense: 3, 10, 8, 1, 8, 5 sorts to 10, 8, 8, 5, 3, 1 and gives 1, 2, 2, 3, 4, 5.
    // With 3 prize places everything after place 3 shares place 4, so the last two both get 4. A
    // missing summary sorts as 0 but takes the place before it. In the last case the 0 is compared
    // with 5, not with the gap, and so moves on to 2; that row also needs ties to keep their given
    // order.
    const std::vector<Case> cases{
        {"all ideas", {3, 10, 8, 1, 8, 5}, false, {1, 2, 2, 3, 4, 5}},
        {"winners of 3 prize places", {3, 10, 8, 1, 8, 5}, true, {1, 2, 2, 3, 4, 4}},
        {"all equal", {4, 4, 4}, false, {1, 1, 1}},
        {"one", {0}, false, {1}},
        {"a missing summary counts 0 and keeps the place", {5, std::nullopt, 7}, false, {1, 2, 2}},
        {"after a missing summary the last that had one decides", {5, 5, std::nullopt, 0}, false, {1, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        QList<VoteIdea> list;
        // Ids start at 1 and differ within a case, because the places are looked up by idea id.
        for (size_t i = 0; i < c.likes.size(); ++i)
            list << ideaWith(std::int64_t(i + 1), c.likes[i]);
        // The call sorts the list in place as well as returning the places, so the loops below
        // walk the sorted order.
        const auto places = YourIdeasVoteState::listByPlaces(list, 3, c.prize);
        std::vector<int> got;
        // An id without a place would read as 0, which no case expects.
        for (const VoteIdea& idea : list)
            got.push_back(places.value(idea.id));
        EXPECT_EQ(got, c.places) << c.what;
        for (qsizetype i = 1; i < list.size(); ++i)
            EXPECT_GE(list[i - 1].summary ? list[i - 1].summary->likesCount() : 0,
                      list[i].summary ? list[i].summary->likesCount() : 0)
                << c.what << ": most votes first";
    }
    QList<VoteIdea> empty;
    EXPECT_TRUE(YourIdeasVoteState::listByPlaces(empty, 3, true).isEmpty());
}

// Sets up the voting store beside the state whose top votes and list of all votings it must keep
// in step. Both are reached through lambdas, so the store goes first in TearDown.
class VoteStoreOverStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<IdeasRepository>(api(), userErrors());
        ideas = std::make_unique<YourIdeasState>(
            YourIdeasState::Collaborators{[this] { return repository.get(); }, [] { return IdeaViewer{}; }});
        store = std::make_unique<YourIdeasVoteState>([this] { return repository.get(); }, [this] { return ideas.get(); });
    }
    void TearDown() override {
        store.reset();
        ideas.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    // Picks the vote requests out of everything the stand recorded, since loading the votings
    // sends requests too.
    std::vector<testsupport::RecordedRequest> saves() {
        std::vector<testsupport::RecordedRequest> found;
        for (const auto& r : stand.requests())
            if (r.method == QStringLiteral("PUT") && r.path.endsWith(QStringLiteral("/events/save")))
                found.push_back(r);
        return found;
    }
    // The first idea of the voting that the user has not voted for.
    std::optional<VoteIdea> unvoted() {
        // The returned copy still shares its summary with the voting, so a test can read the new
        // counts through it after a vote.
        for (const VoteIdea& idea : store->vote()->ideas())
            if (idea.summary && !idea.summary->isLiked())
                return idea;
        return std::nullopt;
    }

    std::unique_ptr<IdeasRepository> repository;
    std::unique_ptr<YourIdeasState> ideas;
    std::unique_ptr<YourIdeasVoteState> store;
};

TEST_F(VoteStoreOverStand, TwoQuickTapsSendOneVoteAndEveryHolderSeesTheNewCounts) {
    // The top votes are loaded first: they supply the id, and they must already hold an object of
    // that voting for the replacement to be seen.
    runSync(ideas->topVotesState().initialize());
    ASSERT_FALSE(ideas->topVotesState().activeVotes().isEmpty());
    const std::int64_t id = ideas->topVotesState().activeVotes().first()->id;
    runSync(store->initialize(id));
    ASSERT_TRUE(store->vote());
    // The loaded voting stands in the top votes in place of the one held there.
    VotePtr held;
    for (const VotePtr& v : ideas->topVotesState().votes())
        if (v->id == id)
            held = v;
    ASSERT_EQ(held, store->vote());
    // The list of all votings holds an older object of the same voting.
    auto older = std::make_shared<Vote>();
    older->id = id;
    // Only the id matches, so the last check on this list can pass only if voting swaps the object
    // for the store's own.
    ideas->allVotingsState().bindableVotes().setValue(QList<VotePtr>{older});

    const auto idea = unvoted();
    ASSERT_TRUE(idea);
    const std::int64_t likes = idea->summary->likesCount();
    const std::int64_t total = store->vote()->totalLikes();
    int totalChanges = 0;
    // The notifier is called on later changes only, so the count starts from 0, and it has to stay
    // in scope because destroying it ends the subscription.
    const QPropertyNotifier watch = store->vote()->bindableTotalLikes().addNotifier([&totalChanges] { ++totalChanges; });
    // Both calls are made before either is awaited, so the second meets the first still in
    // progress. Awaiting the second first shows that it finishes by itself and does not hang.
    auto first = store->voteForIdea(*idea);
    auto second = store->voteForIdea(*idea);
    runSync(std::move(second));
    runSync(std::move(first));
    EXPECT_EQ(saves().size(), 1u);
    EXPECT_EQ(bj::parse(saves()[0].body.toStdString()).at("systemCode"), "lumo-bi");
    EXPECT_EQ(idea->summary->likesCount(), likes + 1);
    EXPECT_TRUE(idea->summary->isLiked());
    EXPECT_EQ(store->vote()->totalLikes(), total + 1);
    // One notification means the total moved straight to its new value, with no second step when
    // the reply came in.
    EXPECT_EQ(totalChanges, 1);
    EXPECT_EQ(ideas->allVotingsState().votes().first(), store->vote()) << "the list holds the voting object itself";

    // The stand kept it: a fresh load reads the same counts.
    YourIdeasVoteState again([this] { return repository.get(); }, [this] { return ideas.get(); });
    runSync(again.initialize(id));
    ASSERT_TRUE(again.vote());
    EXPECT_EQ(again.vote()->totalLikes(), total + 1);
}

TEST_F(VoteStoreOverStand, AFailedVotePutsTheCountsAndTheHeartBackAndSaysWhy) {
    runSync(ideas->topVotesState().initialize());
    const std::int64_t id = ideas->topVotesState().activeVotes().first()->id;
    runSync(store->initialize(id));
    const auto idea = unvoted();
    ASSERT_TRUE(idea);
    const std::int64_t likes = idea->summary->likesCount();
    const std::int64_t total = store->vote()->totalLikes();
    // Two ways to fail: an error status with a readable envelope, and a 200 whose body cannot be
    // read as one. The second shows that the status alone does not count as success.
    for (const auto& [status, body] : std::vector<std::pair<int, QString>>{
             {500, QStringLiteral(R"({"success": false, "errors": [{"code": "X", "message": "Сбой"}]})")},
             {200, QStringLiteral("<html>not an envelope</html>")}}) {
        stand.script({.method = QStringLiteral("PUT"), .path = QStringLiteral("/lumo-history-comments-backend/api/v1/events/save"),
                      .status = status, .body = body});
        runSync(store->voteForIdea(*idea));
        // The summary is the one inside the voting, so this reads the shared count and not a
        // private copy.
        EXPECT_EQ(idea->summary->likesCount(), likes) << body.toStdString();
        EXPECT_FALSE(idea->summary->isLiked());
        EXPECT_EQ(store->vote()->totalLikes(), total);
        EXPECT_TRUE(store->hasNetworkError());
        EXPECT_FALSE(store->isLoading());
        // Without this the second round could pass hasNetworkError() on the error left by the
        // first.
        store->clearError();
    }
}

TEST_F(VoteStoreOverStand, AVotingTheTopVotesLackJoinsThemAndRefreshWaitsForALoad) {
    store->refresh();
    // Gives a request that was merely queued the chance to go out before the stand is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(stand.requests().empty()) << "nothing loaded yet, nothing asked";
    runSync(store->initialize(4));
    ASSERT_TRUE(store->vote());
    // The top votes were not loaded in this test, so the single entry can only have come from the
    // store's own load.
    ASSERT_EQ(ideas->topVotesState().votes().size(), 1);
    EXPECT_EQ(ideas->topVotesState().votes().first(), store->vote());
    runSync(store->initialize(9999));
    EXPECT_TRUE(store->hasNetworkError());
    EXPECT_EQ(store->vote()->id, 4) << "a failed load keeps the voting";
}

} // namespace
} // namespace zanth::ideas

namespace zanth::ideas {
namespace {

// Covers the paged list of all votings; the stand's replies are scripted, so page sizes and totals
// are known exactly.
class AllVotingsOverStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<IdeasRepository>(api(), userErrors());
        ideas = std::make_unique<YourIdeasState>(
            YourIdeasState::Collaborators{[this] { return repository.get(); }, [] { return IdeaViewer{}; }});
    }
    void TearDown() override {
        ideas.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    YourIdeasAllVotingsState& all() { return ideas->allVotingsState(); }
    // A reply of the votings from..to (ids), with the total when given.
    void scriptPage(int from, int to, std::optional<int> total) {
        // Ids are offset by 100, so scriptPage(1, 10, 23) yields votings 101 to 110. When from is
        // greater than to the loop adds nothing and the reply holds an empty list. The reply names
        // page 0 whatever it carries, so the page numbers seen in later requests cannot come from
        // it.
        bj::array data;
        for (int id = from; id <= to; ++id)
            data.push_back(bj::object{{"id", 100 + id}, {"name", "Голосование " + std::to_string(id)}, {"status", "COMPLETED"},
                                      {"type", "AWARD"}, {"prizePlaces", 3}, {"totalLikes", id}});
        bj::object reply{{"success", true}, {"page", 0}, {"limit", 10}, {"data", data}};
        // Without a total the key is left out entirely, and the list has to judge the end by the
        // size of the page.
        if (total)
            reply["total"] = *total;
        stand.script({.method = QStringLiteral("POST"), .path = QStringLiteral("/idea-kvarzel/api/v1/vote/list"),
                      .json = bj::serialize(reply)});
    }
    // Reads the page number from each request body in the order sent, so a repeated, skipped or
    // extra request shows up.
    std::vector<std::int64_t> pagesAsked() {
        std::vector<std::int64_t> pages;
        for (const auto& r : stand.requests())
            if (r.path.endsWith(QStringLiteral("/vote/list")))
                pages.push_back(bj::parse(r.body.toStdString()).at("pagination").at("page").to_number<std::int64_t>());
        return pages;
    }
    void waitIdle() {
        // initialize() is not awaited, so tests wait here for its load. After 5 seconds this
        // returns without a failure, and the checks that follow have to catch it.
        QDeadlineTimer deadline(5000);
        while (all().isLoading() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    std::unique_ptr<IdeasRepository> repository;
    std::unique_ptr<YourIdeasState> ideas;
};

TEST_F(AllVotingsOverStand, TwentyThreeVotingsComeInThreePagesAndEachJoinsTheTopVotes) {
    // Replies are used up in the order they are scripted, one for each request.
    scriptPage(1, 10, 23);
    scriptPage(11, 20, 23);
    scriptPage(21, 23, 23);
    all().initialize(VoteStatus::completed);
    EXPECT_TRUE(all().isFirstLoaded());
    EXPECT_EQ(all().renderItemCount(), 5) << "placeholders while the first page loads";
    // A second call while one runs asks nothing more.
    runSync(all().loadMore());
    waitIdle();
    ASSERT_EQ(all().votes().size(), 10);
    // While more can be loaded, one extra row follows the votings: 10 + 1 here and 20 + 1 after
    // the next page. With all 23 loaded the extra row is gone.
    EXPECT_EQ(all().renderItemCount(), 11);
    runSync(all().loadMore());
    EXPECT_EQ(all().renderItemCount(), 21);
    runSync(all().loadMore());
    EXPECT_EQ(all().votes().size(), 23);
    EXPECT_FALSE(all().canLoadMore());
    EXPECT_EQ(all().renderItemCount(), 23);
    // With everything loaded this call must send nothing, which the list of pages asked confirms.
    runSync(all().loadMore());
    EXPECT_EQ(pagesAsked(), (std::vector<std::int64_t>{0, 1, 2}));
    // The top votes were never loaded themselves; their 23 entries come from the three pages.
    EXPECT_EQ(ideas->topVotesState().votes().size(), 23);
    EXPECT_EQ(ideas->topVotesState().votes().last(), all().votes().last()) << "the same objects";
    // Opening again, for another status, starts from the first page.
    all().dispose();
    EXPECT_FALSE(all().isFirstLoaded());
    EXPECT_TRUE(all().votes().isEmpty());
}

TEST_F(AllVotingsOverStand, WithoutATotalAShortPageIsTheLastAndAFullOneAsksOn) {
    // Ten votings fill a page, so more may follow; the four of the next page fall short of ten and
    // end the list.
    scriptPage(1, 10, std::nullopt);
    scriptPage(11, 14, std::nullopt);
    all().initialize(VoteStatus::completed);
    waitIdle();
    ASSERT_EQ(all().votes().size(), 10);
    EXPECT_TRUE(all().canLoadMore()) << "a full page may have more behind it";
    runSync(all().loadMore());
    EXPECT_EQ(all().votes().size(), 14);
    EXPECT_FALSE(all().canLoadMore());
    runSync(all().loadMore());
    EXPECT_EQ(pagesAsked().size(), 2u);
    // A refresh starts the pages over.
    scriptPage(1, 3, std::nullopt);
    runSync(all().refresh());
    // The count is 3 and not 17: the refreshed page replaces the 14 votings instead of being added
    // to them.
    EXPECT_EQ(all().votes().size(), 3);
    EXPECT_FALSE(all().canLoadMore());
}

TEST_F(AllVotingsOverStand, AFailedFirstPageIsOneErrorRowAndAnEmptyReplyOneEmptyRow) {
    // The envelope brings no error entries, yet the list must still end up with a text to show.
    stand.script({.method = QStringLiteral("POST"), .path = QStringLiteral("/idea-kvarzel/api/v1/vote/list"), .status = 500,
                  .json = R"({"success": false, "errors": []})"});
    all().initialize(VoteStatus::completed);
    waitIdle();
    EXPECT_TRUE(all().isFirstLoadingError());
    // An error and an empty list both take one row, so the count cannot tell them apart; the flags
    // do.
    EXPECT_EQ(all().renderItemCount(), 1);
    EXPECT_FALSE(all().error().isEmpty());
    // From 1 to 0 makes an empty page, with a total of 0.
    scriptPage(1, 0, 0);
    // The refresh also has to clear the earlier error, or the row would still stand for a failure.
    runSync(all().refresh());
    EXPECT_FALSE(all().hasNetworkError());
    EXPECT_TRUE(all().isEmptyState());
    EXPECT_EQ(all().renderItemCount(), 1);
    EXPECT_FALSE(all().canLoadMore());
}

} // namespace
} // namespace zanth::ideas

namespace zanth::ideas {
namespace {

TEST_F(VoteStoreOverStand, TheDetailsVoteGoesOutOnceAndRaisesTheSharedCountsAFailureNone) {
    runSync(ideas->topVotesState().initialize());
    const std::int64_t votingId = ideas->topVotesState().activeVotes().first()->id;
    runSync(store->initialize(votingId));
    const auto entry = unvoted();
    ASSERT_TRUE(entry);
    // Carries just the id and name, so the likes checked below are read from the voting's entry
    // and not from this object.
    auto provisional = std::make_shared<Idea>();
    provisional->id = entry->id;
    provisional->name = entry->name;
    IdeaState::Collaborators c{[this] { return repository.get(); }, [this] { return ideas.get(); }, [] { return IdeaViewer{}; }};
    // The details get the voting object itself, so a vote cast here has to show on the voting page
    // without a reload.
    IdeaState detail(c, provisional, entry->id, store->vote());
    ASSERT_TRUE(detail.canVote());
    const std::int64_t likes = entry->summary->likesCount();
    const std::int64_t total = store->vote()->totalLikes();

    // A scripted failure first: nothing moves.
    stand.script({.method = QStringLiteral("PUT"), .path = QStringLiteral("/lumo-history-comments-backend/api/v1/events/save"),
                  .status = 500, .json = R"({"success": false, "errors": []})"});
    runSync(detail.supportIdea());
    EXPECT_EQ(entry->summary->likesCount(), likes);
    EXPECT_FALSE(entry->summary->isLiked());
    EXPECT_EQ(store->vote()->totalLikes(), total);
    EXPECT_FALSE(detail.hasJustSuccessfullyCompleted());
    EXPECT_TRUE(detail.hasNetworkError());
    detail.clearError();
    // Drops the failed attempt from the record; otherwise saves() would count it too and find 2
    // requests instead of 1.
    stand.clearRequests();

    // As with the voting page, both calls overlap, and just one of them may reach the stand.
    auto first = detail.supportIdea();
    auto second = detail.supportIdea();
    runSync(std::move(second));
    runSync(std::move(first));
    EXPECT_EQ(saves().size(), 1u);
    EXPECT_EQ(entry->summary->likesCount(), likes + 1);
    EXPECT_TRUE(entry->summary->isLiked());
    EXPECT_EQ(store->vote()->totalLikes(), total + 1) << "the voting page's own object";
    EXPECT_TRUE(detail.hasJustSuccessfullyCompleted());
    EXPECT_FALSE(detail.canVote());
    // A cast vote also takes the action away from the details, so it cannot be offered again.
    EXPECT_EQ(detail.bottomAction(), IdeaBottomAction::none);
}

TEST_F(VoteStoreOverStand, AFailedLoadKeepsTheProvisionalIdeaAndSaysWhy) {
    auto provisional = std::make_shared<Idea>();
    provisional->id = 987654;
    provisional->name = QStringLiteral("Из голосования");
    IdeaState::Collaborators c{[this] { return repository.get(); }, [this] { return ideas.get(); }, [] { return IdeaViewer{}; }};
    // There is no voting behind these details, and the load for this id fails on the stand.
    IdeaState detail(c, provisional, 987654, nullptr);
    runSync(detail.loadIdeaById());
    // Compares pointers: after the failure the details still show the very object they were given,
    // not an empty replacement.
    EXPECT_EQ(detail.idea(), provisional);
    EXPECT_TRUE(detail.hasNetworkError());
    // Both loading flags must fall after a failure too, or the page would go on showing its
    // loading state over the kept idea.
    EXPECT_FALSE(detail.isLoading());
    EXPECT_FALSE(detail.isSkeletonLoading());
}

} // namespace
} // namespace zanth::ideas
