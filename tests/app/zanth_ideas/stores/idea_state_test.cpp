/*
 * Checks which bottom action, page title, edit right and answers section an IdeaState derives from
 * an idea, the voting it was opened from and the viewer. Each table row goes through ideaFor and
 * votingFor, which build an idea and an optional vote around the shared id 42, and a fresh state
 * is made from the two. The fixture pins the clock, so an age in days gives the same result on
 * each run. A second test covers a state that knows an id but has no idea yet.
 */
#include "zanth_common/utils/clock.h"
#include "zanth_ideas/stores/idea_state.h"

#include <gtest/gtest.h>

namespace zanth::ideas {
namespace {

const IdeaViewer kDetailViewer{QStringLiteral("ivan.petrov@go.lumo.test"), {}};
const QDateTime kDetailToday(QDate(2026, 3, 12), QTime(10, 0));

// The rows below fill this by position, so a field moved or inserted here changes what the values
// after it mean.
struct OpenedIdea {
    const char* what;
    bool mine;
    IdeaStatus raw;
    std::optional<IdeaGroupedStatus> step; // the last step of its history
    // Counted back from the pinned day: 3 gives 9 March 2026 and 10 gives 2 March. It has no
    // effect when step is empty, because ideaFor then adds no history entry to carry the date.
    int finishedDaysAgo;
    std::optional<std::int64_t> rating;
    std::optional<VoteStatus> voting; // opened from a voting of this status
    bool voted;
    const char* action;
    const char* title;
};

IdeaPtr ideaFor(const OpenedIdea& c) {
    auto idea = std::make_shared<Idea>();
    idea->id = 42;
    idea->rawStatus = c.raw;
    ZanthUser author;
    author.upn = c.mine ? kDetailViewer.upn : QStringLiteral("olga.smirnova@go.lumo.test");
    idea->author = author;
    if (c.step)
        idea->progress = {IdeaProgress{kDetailToday.addDays(-c.finishedDaysAgo), *c.step, std::nullopt}};
    idea->estimateRating = c.rating;
    return idea;
}

// Null means the idea was opened outside a voting, the only case in the table where its author is
// offered to rate it.
VotePtr votingFor(const OpenedIdea& c) {
    if (!c.voting)
        return nullptr;
    auto vote = std::make_shared<Vote>();
    vote->id = 5;
    vote->status = *c.voting;
    VoteIdea entry;
    entry.id = 42;
    entry.summary = std::make_shared<VoteIdeaSummary>();
    entry.summary->setIsLiked(c.voted);
    vote->setIdeas({entry});
    return vote;
}

class IdeaStateRules : public ::testing::Test {
protected:
    // The replaced clock is not tied to this object, so TearDown has to clear it or later tests
    // would go on reading the pinned day.
    void SetUp() override { clock::setNow([] { return kDetailToday; }); }
    void TearDown() override { clock::setNow(nullptr); }
};

TEST_F(IdeaStateRules, TheBottomActionAndTitleFollowHowTheIdeaWasOpenedAndWhose) {
    using S = IdeaStatus;
    using G = IdeaGroupedStatus;
    // Neighbouring rows differ in one condition. An own, unrated idea finished 3 days ago offers
    // the rating, while 10 days, a rating of 5 or a voting around it each take the offer away. An
    // empty action expects no button text.
    const std::vector<OpenedIdea> cases{
        {"an active voting not yet voted", false, S::voting, G::inWork, 0, {}, VoteStatus::active, false, "Проголосовать за идею", "Идея №42"},
        {"an active voting voted", false, S::voting, G::inWork, 0, {}, VoteStatus::active, true, "", "Идея №42"},
        {"a completed voting", false, S::voting, G::inWork, 0, {}, VoteStatus::completed, false, "", "Идея №42"},
        {"a paused voting", false, S::voting, G::inWork, 0, {}, VoteStatus::paused, false, "", "Идея №42"},
        {"own finished idea from a voting", true, S::completed, G::completed, 3, {}, VoteStatus::completed, false, "", "Моя идея №42"},
        {"own completed, unrated, 3 days ago", true, S::completed, G::completed, 3, {}, {}, false, "Оценить реализацию", "Моя идея №42"},
        {"own rejected, unrated, 3 days ago", true, S::rejected, G::rejected, 3, {}, {}, false, "Оценить реализацию", "Моя идея №42"},
        {"own completed, rated", true, S::completed, G::completed, 3, 5, {}, false, "", "Моя идея №42"},
        {"own completed, 10 days ago", true, S::completed, G::completed, 10, {}, {}, false, "", "Моя идея №42"},
        {"another's completed", false, S::completed, G::completed, 3, {}, {}, false, "", "Идея №42"},
        {"own draft", true, S::draft, {}, 0, {}, {}, false, "Редактировать черновик", "Черновик"},
        {"own failed check", true, S::verificationFailed, G::verificationFailed, 0, {}, {}, false, "Редактировать", "Моя идея №42"},
        {"another's failed check", false, S::verificationFailed, G::verificationFailed, 0, {}, {}, false, "", "Идея №42"},
        {"another's draft", false, S::draft, {}, 0, {}, {}, false, "", "Черновик"},
        {"own in review", true, S::review, G::review, 0, {}, {}, false, "", "Моя идея №42"},
    };
    for (const OpenedIdea& c : cases) {
        IdeaState state({{}, {}, [] { return kDetailViewer; }}, ideaFor(c), 42, votingFor(c));
        EXPECT_EQ(state.bottomActionText().toStdString(), c.action) << c.what;
        EXPECT_EQ(state.pageTitle().toStdString(), c.title) << c.what;
        if (!c.mine) {
            EXPECT_FALSE(state.canEdit()) << c.what << ": no bin, no edit";
        }
    }
}

TEST_F(IdeaStateRules, AnIdeaOpenedByIdAloneLoadsUnderPlaceholdersAndAnswersNeedEitherKind) {
    IdeaState state({{}, {}, [] { return kDetailViewer; }}, nullptr, 42, nullptr);
    state.setLoading(true);
    EXPECT_TRUE(state.isSkeletonLoading());
    EXPECT_EQ(state.pageTitle().toStdString(), "Загрузка...");
    EXPECT_EQ(state.bottomAction(), IdeaBottomAction::none);
    EXPECT_FALSE(state.showAnswersSection());

    const auto withAnswers = [](std::optional<QString> finalDecision, int preliminary) {
        auto idea = std::make_shared<Idea>();
        idea->id = 42;
        idea->finalDecision = std::move(finalDecision);
        for (int i = 0; i < preliminary; ++i)
            idea->preliminaryAnswers.append(IdeaPreliminaryAnswer{});
        return IdeaState({{}, {}, [] { return kDetailViewer; }}, idea, 42, nullptr).showAnswersSection();
    };
    EXPECT_TRUE(withAnswers(QStringLiteral("Внедрено"), 0));
    // QString() gives an optional that holds an empty string, which is not the same as nullopt.
    // Both count as no final answer, so here the two preliminary ones alone bring the section up.
    EXPECT_TRUE(withAnswers(QString(), 2)) << "a blank final answer, preliminary ones";
    EXPECT_FALSE(withAnswers(QString(), 0));
    EXPECT_FALSE(withAnswers(std::nullopt, 0));
}

} // namespace
} // namespace zanth::ideas
