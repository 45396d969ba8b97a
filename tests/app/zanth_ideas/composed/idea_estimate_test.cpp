#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/idea_estimate_page_state.h"
#include "zanth_ideas/stores/your_ideas_state.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace zanth::ideas {
namespace {

using testing_support::runSync;
namespace bj = boost::json;

TEST(IdeaEstimateBody, TheNoteGoesTrimmedAndOnlyWhenItSaysSomething) {
    EXPECT_EQ(bj::serialize(estimateRequest(3, 5, std::nullopt)), R"({"ideaId":3,"answerPointsByAuthor":5})");
    EXPECT_EQ(bj::serialize(estimateRequest(3, 4, QStringLiteral("   "))), R"({"ideaId":3,"answerPointsByAuthor":4})");
    EXPECT_EQ(bj::serialize(estimateRequest(3, 2, QStringLiteral("  Долго  \n"))),
              R"({"ideaId":3,"answerPointsByAuthor":2,"answerPointsByAuthorNote":"Долго"})");
}

class EstimateOverStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<IdeasRepository>(api(), userErrors());
        ideas = std::make_unique<YourIdeasState>(
            YourIdeasState::Collaborators{[this] { return repository.get(); }, [] { return IdeaViewer{}; }});
    }
    void TearDown() override {
        if (store)
            runSync(store->dispose());
        store.reset();
        ideas.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    void open(std::int64_t id) {
        auto loaded = runSync(repository->fetchIdeaById(id));
        ASSERT_TRUE(loaded.isSuccess()) << loaded.errorMessage().toStdString();
        store = std::make_unique<IdeaEstimatePageState>([this] { return repository.get(); }, [this] { return ideas.get(); },
                                                        *loaded.data);
        runSync(store->initialize());
    }
    std::vector<testsupport::RecordedRequest> estimates() {
        std::vector<testsupport::RecordedRequest> found;
        for (const auto& r : stand.requests())
            if (r.path.endsWith(QStringLiteral("/idea/estimate")))
                found.push_back(r);
        return found;
    }

    std::unique_ptr<IdeasRepository> repository;
    std::unique_ptr<YourIdeasState> ideas;
    std::unique_ptr<IdeaEstimatePageState> store;
};

TEST_F(EstimateOverStand, LowStarsWaitForARealCommentAndTheRatingGoesOutOnce) {
    ASSERT_NO_FATAL_FAILURE(open(3)); // his completed idea, three days ago
    EXPECT_FALSE(store->isValidated()) << "no stars yet";
    for (int stars : {1, 2, 3}) {
        store->setRating(stars);
        EXPECT_TRUE(store->isCommentRequired());
        store->commentState().setControllerText(QStringLiteral("   "));
        EXPECT_FALSE(store->isValidated()) << stars;
    }
    for (int stars : {4, 5}) {
        store->setRating(stars);
        EXPECT_FALSE(store->isCommentRequired());
        EXPECT_TRUE(store->isValidated()) << stars;
    }
    store->setRating(2);
    store->commentState().setControllerText(QStringLiteral("  Не везде работает  "));
    ASSERT_TRUE(store->isValidated());
    auto first = store->estimate();
    auto second = store->estimate();
    runSync(std::move(second));
    runSync(std::move(first));
    ASSERT_EQ(estimates().size(), 1u);
    EXPECT_EQ(bj::parse(estimates()[0].body.toStdString()).at("answerPointsByAuthorNote"), "Не везде работает");
    EXPECT_TRUE(store->isAccepted());
    EXPECT_EQ(store->idea()->estimateRating, 2);

    // Once rated, the service refuses another; the text comes back for the snack bar.
    store->setRating(5);
    runSync(store->estimate());
    EXPECT_FALSE(store->isAccepted());
    EXPECT_TRUE(store->hasNetworkError());
    EXPECT_FALSE(store->error().isEmpty());
}

TEST_F(EstimateOverStand, TheServiceRefusesAnUnfinishedIdeaLowStarsWithoutANoteAndNineStars) {
    ASSERT_NO_FATAL_FAILURE(open(6)); // his idea still in work
    store->setRating(5);
    runSync(store->estimate());
    EXPECT_TRUE(store->hasNetworkError());
    EXPECT_FALSE(store->isAccepted());
    // Below the store's own check: 2 stars and no note, straight to the service.
    auto refused = runSync(repository->estimateIdea(store->idea(), 2, std::nullopt));
    EXPECT_FALSE(refused.isSuccess());
    auto ofNine = runSync(repository->estimateIdea(store->idea(), 9, std::nullopt));
    EXPECT_FALSE(ofNine.isSuccess());
}

} // namespace
} // namespace zanth::ideas
