// The quiz client, the loader and the list's store over the stand's quiz service: the bodies and
// paths it sends, the 600 ms a load keeps its placeholder, the pages of the list and a chip changed
// while a page is still on its way.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "common/manual_timers.h"
#include "zanth_quiz_v2/services/quiz_v2_repository.h"
#include "zanth_quiz_v2/stores/quiz_item_loader_state.h"
#include "zanth_quiz_v2/stores/quiz_v2_page_state_local.h"
#include "zanth_quiz_v2/stores/quizzes_v2_page_state_local.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <boost/json.hpp>

namespace zanth::quiz {
namespace {

using testing_support::runSync;
namespace bj = boost::json;

// Request lookups and scripted paths add their tail to this prefix.
const QString kBase = QStringLiteral("/lumo-quiz/api/v1");

// Gives the tests a repository on the signed-in stand and, where they make one, a manual clock. A
// store test starts a load, waits until the stand has logged the request, lets real time bring the
// reply in, and then moves the manual clock over the 600 ms. The stores are locals of the tests,
// so they are gone before TearDown takes away the repository that their lookup points to.
class QuizStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        // The base SetUp can fail fatally and still return here, and without a working stand there
        // is no api() to build on.
        if (HasFatalFailure())
            return;
        repository = std::make_unique<QuizV2Repository>(api(), userErrors());
    }
    void TearDown() override {
        // The repository was made with the base's api(), so it goes before the base tears down.
        repository.reset();
        timers.reset();
        SignedInStand::TearDown();
    }
    // The pointer is read at the moment of the call, so a store gets null after the repository is
    // reset. The function holds the fixture itself and must not outlive the test.
    QuizRepositoryLookup lookup() {
        return [this] { return repository.get(); };
    }
    // A timeout is not reported, so the tests assert the awaited condition afterwards.
    static void runUntil(const std::function<bool()>& done, int ms = 5000) {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Real time passes for the network while the manual clock stands still.
    static void wait(int ms) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The count runs from the start of the test or the last clearRequests(), which is why one test
    // waits for 1, 2, 3 and then 4 requests to the same path.
    std::size_t sent(const QString& tail) { return stand.requests(kBase + tail).size(); }
    // With nothing sent this is a JSON null, so a comparison with an expected body fails instead
    // of reading an empty list.
    bj::value lastBody(const QString& tail) {
        const auto list = stand.requests(kBase + tail);
        return list.empty() ? bj::value() : bj::parse(list.back().body.toStdString());
    }

    std::unique_ptr<QuizV2Repository> repository;
    // Stays null in the tests that call the repository directly. Tests of a loader or a store make
    // it before they start a load, so that the 600 ms run on the manual clock.
    std::unique_ptr<testing_support::ManualTimers> timers;
};

// Calls the repository without a store, so no placeholder time is involved. Bodies are compared as
// whole strings, which also fixes the order of the keys and shows that a type not given is sent as
// null and not left out.
TEST_F(QuizStand, TheCallsSendTheirBodiesAndPaths) {
    const auto page = runSync(repository->fetchQuizzesItemsList(0, QList<Sort>{Sort{QStringLiteral("DESC"), QStringLiteral("id")}},
                                                                QuizV2ItemStatus::active, std::nullopt));
    ASSERT_TRUE(page.isSuccess()) << page.errorMessage().toStdString();
    EXPECT_EQ(bj::serialize(lastBody(QStringLiteral("/quiz-item/list"))),
              R"({"quizType":null,"status":"ACTIVE","pageInfo":{"page":0,"size":20,"sort":[{"direction":"DESC","field":"id"}]}})");
    // The items may be read here because the assertion above has stopped the test if the call
    // failed.
    for (const QuizV2ItemShort& item : *page.items)
        EXPECT_EQ(item.status, QuizV2ItemStatus::active) << item.name.toStdString();

    const auto attempt = runSync(repository->fetchQuizItem(false, 102));
    ASSERT_TRUE(attempt.isSuccess()) << attempt.errorMessage().toStdString();
    EXPECT_EQ(stand.requests(kBase + QStringLiteral("/quiz-item/102")).size(), 1u);
    ASSERT_TRUE(attempt.data->quiz);
    for (const QuestionPtr& q : attempt.data->quiz->questions)
        for (const AnswerOptionPtr& o : *q->answerOptions)
            EXPECT_FALSE(o->isCorrect) << "the right answers stay out of an open test";
    // The flag chooses what the number means: with true, 12 is a quiz and the path is
    // "/quiz/12/quiz-item"; with false, 102 is the attempt itself. Both lead to attempt 102.
    const auto byQuiz = runSync(repository->fetchQuizItem(true, 12));
    ASSERT_TRUE(byQuiz.isSuccess());
    EXPECT_EQ(byQuiz.data->id, 102);
    EXPECT_EQ(stand.requests(kBase + QStringLiteral("/quiz/12/quiz-item")).size(), 1u);

    // Only a link id in its usual form goes into a path.
    stand.clearRequests();
    // The second string starts with a well-formed id, so a check of the start alone would let it
    // through; the whole text has to match. The empty string would otherwise make a path with no
    // id in it.
    for (const char* odd : {"../x", "7a1d5e90-2c3b-4f18-b6a4-0e9c8d7f6b22/../../1", ""}) {
        const auto refused = runSync(repository->fetchQuizItemByUuid(QString::fromUtf8(odd)));
        EXPECT_FALSE(refused.isSuccess()) << odd;
        EXPECT_EQ(refused.errorMessage(), QStringLiteral("Произошла ошибка при получении опроса")) << odd;
    }
    // The ids are refused before anything is sent, and not by the stand's reply.
    EXPECT_TRUE(stand.requests(kBase).empty());
    const auto linked = runSync(repository->fetchQuizItemByUuid(QStringLiteral("7a1d5e90-2c3b-4f18-b6a4-0e9c8d7f6b22")));
    ASSERT_TRUE(linked.isSuccess());
    EXPECT_EQ(linked.data->id, 102);
}

// Saves the same attempt twice and then another one, and reads both what was sent and what the
// stand made of it.
TEST_F(QuizStand, TheStandScoresASaveOnceAndATrialRunIsSavedAsNotCompleted) {
    // Three of the test's four right, the first answer's "correct" sent as true all the same.
    const auto answer = [](std::int64_t question, std::initializer_list<std::int64_t> options, bool claim = false) {
        AnswerItemShort a;
        a.questionId = question;
        for (std::int64_t id : options)
            a.answerOptions << AnswerOptionSelected{id, QString(), claim};
        return a;
    };
    // The third question takes two options, the others one each.
    const QList<AnswerItemShort> answers{answer(1201, {120101}), answer(1202, {120201}, true),
                                         answer(1203, {120301, 120303}), answer(1204, {120401})};
    const auto saved = runSync(repository->saveQuiz(answers, true, 102));
    ASSERT_TRUE(saved.isSuccess()) << saved.errorMessage().toStdString();
    const bj::value body = lastBody(QStringLiteral("/quiz-item/save"));
    // The flag travels as the text "true" and not as a JSON boolean; serializing the value keeps
    // its quotes, so the two can be told apart.
    EXPECT_EQ(bj::serialize(body.at("completed")), R"("true")");
    EXPECT_EQ(body.at("id").as_int64(), 102);
    EXPECT_EQ(bj::serialize(body.at("answerItems").at(0)), R"({"questionId":1201,"answerOptions":[{"id":120101,"text":"","correct":false}]})");
    ASSERT_TRUE(saved.data->summary);
    // Only one of the four answers claims to be correct, yet three are counted, so the score comes
    // from the options picked and not from the claim.
    EXPECT_EQ(saved.data->summary->correctAnswers, 3);
    EXPECT_EQ(saved.data->summary->totalAnswers, 4);
    EXPECT_TRUE(saved.data->summary->success) << "minPoints 3";
    EXPECT_TRUE(saved.data->completed);

    // The second save picks another option for the first question and leaves out the rest, so a
    // fresh score could not come to 3 again.
    const auto again = runSync(repository->saveQuiz({answer(1201, {120102})}, true, 102));
    ASSERT_TRUE(again.isSuccess());
    EXPECT_EQ(again.data->summary->correctAnswers, 3) << "the first result stays";

    // Here the second argument is false, which is sent as the text "false".
    const auto trial = runSync(repository->saveQuiz({answer(1301, {130101})}, false, 103));
    ASSERT_TRUE(trial.isSuccess());
    EXPECT_EQ(bj::serialize(lastBody(QStringLiteral("/quiz-item/save")).at("completed")), R"("false")");
    EXPECT_TRUE(trial.data->test);
}

TEST_F(QuizStand, ALoadKeepsItsPlaceholderForAtLeast600Ms) {
    // The clock is made before the load starts, or the 600 ms would run on real time and could not
    // be stopped at 599.
    timers = std::make_unique<testing_support::ManualTimers>();
    QuizItemLoaderState loader(lookup());
    auto loading = loader.loadQuizItemById(101, false);
    // No event has been handled yet, so the loader has to count as loading from the call itself.
    EXPECT_TRUE(loader.isLoading());
    runUntil([this] { return sent(QStringLiteral("/quiz-item/101")) == 1; });
    // Real time lets the reply arrive while the manual clock stands, so from here on only the
    // placeholder time holds the loader back.
    wait(150);
    // One millisecond short of the limit; the single one added below makes exactly 600 and ends
    // the load.
    timers->advance(std::chrono::milliseconds(599));
    wait(20);
    EXPECT_TRUE(loader.isLoading()) << "the reply is in, the 600 ms are not over";
    timers->advance(std::chrono::milliseconds(1));
    runUntil([&loader] { return !loader.isLoading(); });
    EXPECT_FALSE(loader.isLoading());
    ASSERT_TRUE(loader.quizItem());
    EXPECT_EQ(loader.name(), QStringLiteral("Корпоративные мероприятия 2026"));
    EXPECT_EQ(loader.itemType(), QuizV2Type::questionaire);

    // A failed second load keeps the first item.
    auto failing = loader.loadQuizItemById(999, false);
    runUntil([this] { return sent(QStringLiteral("/quiz-item/999")) == 1; });
    wait(100);
    timers->advance(std::chrono::milliseconds(600));
    runUntil([&loader] { return !loader.isLoading(); });
    EXPECT_TRUE(loader.networkState().hasNetworkError());
    // The failure is kept beside the item and does not replace it, so the page still has attempt
    // 101 to show.
    ASSERT_TRUE(loader.quizItem());
    EXPECT_EQ(loader.quizItem()->id, 101);
}

TEST_F(QuizStand, TheListPagesByTwentyAndDropsTheReplyOfAChipLeft) {
    timers = std::make_unique<testing_support::ManualTimers>();
    QuizzesV2PageStateLocal list(lookup());
    EXPECT_TRUE(list.isLoading()) << "loading from its creation";
    list.initialize(QuizzesFilter::all);
    runUntil([this] { return sent(QStringLiteral("/quiz-item/list")) == 1; });
    wait(100);
    timers->advance(std::chrono::milliseconds(600));
    runUntil([&list] { return !list.isLoading(); });
    ASSERT_EQ(list.quizzes().size(), 20);
    // A total from 21 to 40 means two pages of twenty hold everything. The checks after the second
    // load, a full list and nothing more to load, depend on that.
    EXPECT_GT(list.totalQuizzesCount(), 20);
    EXPECT_LE(list.totalQuizzesCount(), 40);
    EXPECT_TRUE(list.isCanLoadMore());
    auto more = list.loadQuizzes();
    runUntil([this] { return sent(QStringLiteral("/quiz-item/list")) == 2; });
    // Pages are counted from zero, so the second one is asked for as 1.
    EXPECT_EQ(lastBody(QStringLiteral("/quiz-item/list")).at("pageInfo").at("page").as_int64(), 1);
    wait(100);
    timers->advance(std::chrono::milliseconds(600));
    runUntil([&list] { return !list.isLoading(); });
    EXPECT_EQ(list.quizzes().size(), list.totalQuizzesCount());
    EXPECT_FALSE(list.isCanLoadMore());

    // "Все" again, its page slow; "Тестирования" meanwhile.
    stand.control("PUT", QStringLiteral("/_stand/quiz/delay"), R"({"ms": 1500, "quizType": null})");
    // The third request asks for all types and is held for 1500 ms. The fourth names a type, so
    // the delay does not touch it and its reply overtakes the third.
    auto refreshing = list.refresh();
    runUntil([this] { return sent(QStringLiteral("/quiz-item/list")) == 3; });
    // Changing the chip empties the list at once and starts a load of its own while the refresh is
    // still waiting for its reply.
    list.setFilter(QuizzesFilter::tests);
    EXPECT_TRUE(list.quizzes().isEmpty());
    runUntil([this] { return sent(QStringLiteral("/quiz-item/list")) == 4; });
    wait(100);
    timers->advance(std::chrono::milliseconds(599));
    wait(20);
    EXPECT_TRUE(list.isLoading()) << "the tests' load owns the placeholders";
    timers->advance(std::chrono::milliseconds(1));
    runUntil([&list] { return !list.isLoading(); });
    // An empty list gives false as well, so a list that was merely cleared does not pass for one
    // that holds tests only.
    const auto testsOnly = [&list] {
        for (const QuizV2ItemShort& item : list.quizzes())
            if (item.quizType != QuizV2Type::test)
                return false;
        return !list.quizzes().isEmpty();
    };
    EXPECT_TRUE(testsOnly());
    // Longer than the 1500 ms delay, so the late reply has come in by now. The advance after it
    // runs out any placeholder time that load still had, and only then can the list show whether
    // it took the page.
    wait(1600);
    timers->advance(std::chrono::milliseconds(600));
    wait(50);
    EXPECT_TRUE(testsOnly()) << "the late page of every quiz is dropped";
    EXPECT_FALSE(list.isLoading());
    // With no filter given the store falls back to all, and the call returns the filter it settled
    // on.
    EXPECT_EQ(list.setFilter(std::nullopt), QuizzesFilter::all);
    // The delay belongs to the stand and not to the store, so it is set back by hand.
    stand.control("PUT", QStringLiteral("/_stand/quiz/delay"), R"({"ms": 0, "quizType": null})");
}

TEST_F(QuizStand, AnEmptyListOrABrokenReplyEndsWithNoEntries) {
    timers = std::make_unique<testing_support::ManualTimers>();
    // Replaces the user's quizzes with none, so the stand sends a valid reply with an empty list.
    stand.control("PUT", QStringLiteral("/_stand/quiz/items/ivan.petrov"), R"({"items": []})");
    QuizzesV2PageStateLocal list(lookup());
    list.initialize(QuizzesFilter::all);
    runUntil([this] { return sent(QStringLiteral("/quiz-item/list")) == 1; });
    wait(100);
    EXPECT_TRUE(list.isLoading()) << "an empty reply still keeps 600 ms";
    timers->advance(std::chrono::milliseconds(600));
    runUntil([&list] { return !list.isLoading(); });
    EXPECT_TRUE(list.quizzes().isEmpty());
    // No quizzes is a result and not a failure; the page tells the two apart by this flag.
    EXPECT_FALSE(list.networkState().hasNetworkError());

    // A total written as 5.0 fails the list with its reason.
    testsupport::StandScript script;
    script.method = QStringLiteral("POST");
    script.path = kBase + QStringLiteral("/quiz-item/list");
    // The reply is well formed and its data is a proper empty list; only the total is off, since
    // 5.0 is read as a floating-point number and not as an integer.
    script.json = R"({"success": true, "data": [], "total": 5.0})";
    stand.script(script);
    auto loading = list.refresh();
    runUntil([this] { return sent(QStringLiteral("/quiz-item/list")) == 2; });
    wait(100);
    timers->advance(std::chrono::milliseconds(600));
    runUntil([&list] { return !list.isLoading(); });
    // The message is compared whole: a reply that cannot be read gets this fixed text with nothing
    // added.
    EXPECT_EQ(list.networkState().error(), QStringLiteral("Не удалось загрузить список опросов"));
}

} // namespace
} // namespace zanth::quiz

namespace zanth::quiz {
namespace {

// The stand's branching survey, loaded into a flow whose picks the test makes by hand.
class QuizFlowStand : public QuizStand {
protected:
    void SetUp() override {
        QuizStand::SetUp();
        // The check is needed at this level too, because the return in the class above leaves only
        // its own SetUp.
        if (HasFatalFailure())
            return;
        // The stand dates its quizzes from today.
        timers = std::make_unique<testing_support::ManualTimers>(QDateTime::currentDateTime());
    }
    // Runs initialize() to its end and checks what the page would be told to do. The call is
    // wrapped in a coroutine so that this function stays free to handle events and move the manual
    // clock; a plain blocking wait would leave the 600 ms standing.
    void start(QuizV2PageStateLocal& flow, QuizV2PageStateLocal::Start expected = QuizV2PageStateLocal::Start::answer) {
        std::optional<QuizV2PageStateLocal::Start> start;
        auto body = [&]() -> QCoro::Task<void> {
            auto starting = flow.initialize();
            start = co_await std::move(starting);
        };
        auto running = body();
        // Any request under the prefix ends this wait, so a test that starts a second flow clears
        // the log first.
        runUntil([this] { return !stand.requests(kBase).empty(); });
        wait(100);
        timers->advance(std::chrono::milliseconds(600));
        runUntil([&] { return start.has_value(); });
        // An optional still empty after the wait equals no expected value, so a start that never
        // finished fails here.
        ASSERT_EQ(start, expected);
    }
    // Options are picked by position, counted from 0, and not by id.
    static void choose(QuizV2PageStateLocal& flow, int option) {
        const QuestionPtr q = flow.currentQuestion();
        ASSERT_TRUE(q && q->answerOptions && option < q->answerOptions->size());
        q->selectAnswer(q->answerOptions->at(option).get());
    }
};

TEST_F(QuizFlowStand, TransitionsJumpAheadAndBackReturnsTheWayItCame) {
    QuizV2PageStateLocal flow(lookup(), std::nullopt, false, 101);
    start(flow);
    EXPECT_EQ(flow.title(), QStringLiteral("Опрос"));
    choose(flow, 0);
    // The first question's pick has no jump, so this is a plain step from 1 to 2.
    flow.nextQuestion();
    EXPECT_EQ(flow.numberCurrentQuestion(), QStringLiteral("2"));
    choose(flow, 1); // "Нет": to the sixth question
    flow.nextQuestion();
    EXPECT_EQ(flow.numberCurrentQuestion(), QStringLiteral("6"));
    // The numbers are positions counted from zero: 2, 3 and 4 are the third, fourth and fifth
    // questions that the jump passed over.
    EXPECT_EQ(flow.skipped(), (QList<int>{2, 3, 4}));
    // The step back goes to the question the jump started from, not to the fifth, and what was
    // skipped on the way is forgotten.
    flow.previousQuestion();
    EXPECT_EQ(flow.numberCurrentQuestion(), QStringLiteral("2"));
    EXPECT_TRUE(flow.skipped().isEmpty());

    // Branch A: the third to the fifth, whose transition leads to the last.
    choose(flow, 0);
    flow.nextQuestion();
    EXPECT_EQ(flow.numberCurrentQuestion(), QStringLiteral("3"));
    // A free text picked but empty is no answer.
    const AnswerOptionPtr own = flow.currentQuestion()->answerOptions->at(3);
    // The fourth option is the one with a free text; picking it without typing anything leaves the
    // question unanswered.
    flow.currentQuestion()->selectAnswer(own.get());
    EXPECT_FALSE(flow.currentQuestion()->hasAnsweredOption());
    choose(flow, 1);
    flow.nextQuestion();
    choose(flow, 4);
    flow.nextQuestion();
    // By now the flow is on the fifth question, whose third option leads to 7 and leaves the sixth
    // out.
    choose(flow, 2);
    flow.nextQuestion();
    EXPECT_EQ(flow.numberCurrentQuestion(), QStringLiteral("7"));
    EXPECT_TRUE(flow.isLastQuestion());
    EXPECT_EQ(flow.textBottomAction(), QStringLiteral("Завершить опрос"));
    flow.nextQuestion();
    EXPECT_EQ(flow.numberCurrentQuestion(), QStringLiteral("7")) << "the last question stays";

    // Back to the second and down branch B: only its way sends picks.
    // 7 → 5 in one step (the sixth was jumped over), then 4, 3, 2.
    for (int i = 0; i < 4; ++i)
        flow.previousQuestion();
    EXPECT_EQ(flow.numberCurrentQuestion(), QStringLiteral("2"));
    // Picks the other option of the second question, which replaces the earlier one, so the way is
    // now 1, 2, 6, 7.
    choose(flow, 1);
    flow.nextQuestion();
    choose(flow, 0);
    flow.nextQuestion();
    EXPECT_EQ(flow.numberCurrentQuestion(), QStringLiteral("7"));
    choose(flow, 0);
    const QList<AnswerItemShort> answers = flow.answerItemsShort();
    // There is an entry for each of the seven questions, also for those off the way.
    ASSERT_EQ(answers.size(), 7);
    // The third to fifth questions were answered on branch A, but the final way jumps over them,
    // so their entries go out with no options.
    const QList<int> sent{1, 1, 0, 0, 0, 1, 1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(answers[i].answerOptions.size(), sent[i]) << "question " << i + 1;
    EXPECT_EQ(answers[1].answerOptions[0].id, 110202);
}

// Changes the loaded questions by hand to try targets the stand's survey does not have.
TEST_F(QuizFlowStand, TargetsBehindOrUnknownStepByOneAndTheQuestionItselfStays) {
    QuizV2PageStateLocal flow(lookup(), std::nullopt, false, 101);
    start(flow);
    // The list holds shared pointers to the questions the flow itself works with, so the changes
    // made below take effect in the flow.
    const QList<QuestionPtr>& questions = flow.loader().quizItem()->quiz->questions;
    // The second question's options made to point behind, nowhere, at itself; transitions off.
    const QuestionPtr second = questions[1];
    // A target needs no more than an id here; the flow has to find the real question among its own
    // by that number.
    const auto target = [](std::int64_t id) {
        auto q = std::make_shared<Question>();
        q->id = id;
        return q;
    };
    struct Case {
        const char* what;
        bool transitions;
        std::int64_t to;
        QString lands;
    };
    // The survey's ids run 1101, 1102 and so on, and the flow stands on 1102. A target of 1101
    // lies behind it and 9999 is not there, so both give a step to the third; 1102 keeps it in
    // place; 1106 is ahead but not followed when transitions are off.
    const Case cases[] = {{"behind", true, 1101, QStringLiteral("3")},
                          {"unknown", true, 9999, QStringLiteral("3")},
                          {"itself", true, 1102, QStringLiteral("2")},
                          {"transitions off", false, 1106, QStringLiteral("3")}};
    for (const Case& c : cases) {
        // The case before leaves the flow on the second or third question, so it is taken back to
        // the first to arrive at the second in the same way.
        while (!flow.isFirstQuestion())
            flow.previousQuestion();
        choose(flow, 0);
        flow.nextQuestion();
        // Set after the flow has reached the question and before nextQuestion() chooses where to
        // go, so the choice is made from these values.
        second->transitions = c.transitions;
        second->answerOptions->at(0)->nextQuestion = target(c.to);
        second->selectAnswer(second->answerOptions->at(0).get());
        flow.nextQuestion();
        EXPECT_EQ(flow.numberCurrentQuestion(), c.lands) << c.what;
    }
}

// Three attempts that cannot be answered, each in a flow of its own: 107 goes to its results,
// while 108 and 105 end with closeFinished.
TEST_F(QuizFlowStand, ACompletedAttemptOpensItsResultsAndAnOutdatedOneCloses) {
    QuizV2PageStateLocal done(lookup(), std::nullopt, false, 107);
    start(done, QuizV2PageStateLocal::Start::showResults);
    stand.clearRequests();
    QuizV2PageStateLocal outdated(lookup(), std::nullopt, false, 108);
    start(outdated, QuizV2PageStateLocal::Start::closeFinished);
    stand.clearRequests();
    QuizV2PageStateLocal past(lookup(), std::nullopt, false, 105);
    start(past, QuizV2PageStateLocal::Start::closeFinished);
}

TEST_F(QuizFlowStand, TheCompletionLinesAndOneSave) {
    QuizV2PageStateLocal trial(lookup(), std::nullopt, false, 103);
    start(trial);
    // This attempt has a single question, so it is the first and the last at once and the button
    // already offers to finish.
    EXPECT_TRUE(trial.isFirstQuestion());
    EXPECT_TRUE(trial.isLastQuestion());
    EXPECT_EQ(trial.textBottomAction(), QStringLiteral("Завершить опрос"));
    choose(trial, 0);
    // The save ends without the manual clock being moved, so unlike a load it does not keep 600
    // ms.
    const std::optional<QuizV2Item> saved = runSync(trial.saveQuiz());
    ASSERT_TRUE(saved);
    EXPECT_EQ(bj::serialize(lastBody(QStringLiteral("/quiz-item/save")).at("completed")), R"("false")");
    // Both lines begin with their own line break, so they can be joined to each other or put
    // straight after a sentence, as the last check does.
    EXPECT_EQ(QuizV2PageStateLocal::pointsLine(*saved) + QuizV2PageStateLocal::badgeLine(*saved),
              QStringLiteral(" \n Заработано \"...\" плюшек \n Заработан бейдж \"...\""));
    EXPECT_FALSE(runSync(trial.saveQuiz())) << "a saved flow sends nothing again";
    // The log still holds one save, so the second call was turned down by the flow before it
    // reached the network.
    EXPECT_EQ(stand.requests(kBase + QStringLiteral("/quiz-item/save")).size(), 1u);

    QuizV2PageStateLocal survey(lookup(), std::nullopt, false, 101);
    // Without this the requests of the first flow would end the wait in start() before the new one
    // has sent its own.
    stand.clearRequests();
    start(survey);
    const QuizV2Item item = *survey.loader().quizItem();
    EXPECT_EQ(QStringLiteral("Ваш голос очень важен для нас!") + QuizV2PageStateLocal::pointsLine(item) +
                  QuizV2PageStateLocal::badgeLine(item),
              QStringLiteral("Ваш голос очень важен для нас! \n Заработано 50 плюшек \n Заработан бейдж \"Знаток\""));
}

} // namespace
} // namespace zanth::quiz
