// The quiz pages offscreen over the stand, driven by their own controls: the pictures a question
// brings, the cross-fade from one question to the next, the list's keyboard stops, and replies
// the pages must survive.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "common/manual_timers.h"
#include "support/ui/surface_taps.h"
#include "support/ui/tab_walk.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/ui/components/content/zanth_chips_filter.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/floating_header.h"
#include "zanth_common/ui/kit/zanth_paged_list.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/utils/completer.h"
#include "zanth_quiz_v2/pages/quiz_v2_page.h"
#include "zanth_quiz_v2/pages/quiz_v2_results_page.h"
#include "zanth_quiz_v2/pages/quizzes_v2_page.h"
#include "zanth_quiz_v2/services/quiz_v2_repository.h"
#include "zanth_quiz_v2/stores/quiz_v2_page_state_local.h"
#include "zanth_quiz_v2/stores/quizzes_v2_page_state_local.h"
#include "zanth_quiz_v2/ui/quiz_transition_wrapper.h"
#include "zanth_quiz_v2/ui/quizzes_v2_tile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGraphicsEffect>
#include <QTest>

#include <memory>

namespace zanth::quiz {
namespace {

// Requests are looked up by this prefix and scripted replies get their full path from it, so it
// has to match the path the repository calls.
const QString kPagesService = QStringLiteral("/lumo-quiz/api/v1");

// Runs real page widgets against the stand while the pages' timers follow a manual clock. show()
// takes ownership of one page at a time, loaded() lets network time and manual time pass in turns
// until the page is ready, and answerAndGoOn() then works the question page through its own
// controls. The wait helpers give up silently at their deadline, so a test has to assert the
// condition after them. Tests set the context's callbacks before they make the page that is to use
// them.
class QuizPages : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so this one has to
        // stop by itself before it uses api().
        if (HasFatalFailure())
            return;
        repository = std::make_unique<QuizV2Repository>(api(), userErrors());
        // The stand dates its quizzes from today.
        timers = std::make_unique<testing_support::ManualTimers>(QDateTime::currentDateTime());
        context.kit = &kit;
        // The lookup reads the pointer when it is called, so once the repository is reset it gives
        // null instead of the address of a deleted object.
        context.repository = [this] { return repository.get(); };
        // Picture addresses are built on this base: stored file 9705 is expected at this base plus
        // "/getFile/9705".
        context.storageBase = api().backendUrl() + QStringLiteral("/storage/api/v1");
    }
    void TearDown() override {
        // The page goes first because it reaches the repository through the context. The
        // repository goes before the base tears down, since it was made with the base's api().
        page.reset();
        repository.reset();
        timers.reset();
        SignedInStand::TearDown();
    }
    // The condition is tested before any event is handled, so one that already holds returns at
    // once.
    static void runUntil(const std::function<bool()>& done, int ms = 5000) {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Passes real time only; the manual clock stays where it is. It serves where there is no
    // condition to wait for, such as giving something that must not happen the time to happen.
    static void wait(int ms) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The new page is already constructed when reset() deletes the old one, so a test that needs
    // the old page gone first resets it before calling this. The fixed size keeps layout and pixel
    // checks independent of the platform's default window size.
    void show(QWidget* made) {
        page.reset(made);
        page->resize(900, 1400);
        page->show();
    }
    // The stand's reply in, and the 600 ms of the loads past.
    void loaded(const std::function<bool()>& done) {
        // An earlier request under the prefix satisfies this wait too. A test that loads a second
        // page clears the log first or relies on the rounds below.
        runUntil([this] { return !stand.requests(kPagesService).empty(); });
        // Real and manual time take turns because the moment the reply arrives is not known: a
        // delay that starts after one advance runs out in the next. The rounds add up to at most
        // about 1 s of real time and 12 s on the manual clock.
        for (int i = 0; i < 20 && !done(); ++i) {
            wait(50);
            timers->advance(std::chrono::milliseconds(600));
        }
        runUntil(done);
    }
    // The cast is unchecked, so this may be called only while the page on show is a QuizV2Page,
    // not the list or the results.
    QuizV2Page* questions() const { return static_cast<QuizV2Page*>(page.get()); }
    // Several children can bear one name, for instance in the question left and in the new one, so
    // hidden ones are passed over. isVisibleTo() asks about the widgets up to the page and not
    // about the page's own window. Null means nothing of that name shows, which the tests use to
    // check absence.
    template <typename T> T* shown(const QString& name) const {
        for (T* w : page->findChildren<T*>(name))
            if (w->isVisibleTo(page.get()))
                return w;
        return nullptr;
    }
    void openQuestions(std::int64_t attempt) {
        show(new QuizV2Page(context, attempt, false, std::nullopt, std::nullopt));
        // The wrapper is waited for as well as the data, since the tests use questionWrapper()
        // straight after this call.
        loaded([this] { return !questions()->state().isLoading() && questions()->questionWrapper(); });
        ASSERT_TRUE(questions()->state().currentQuestion());
    }
    // Picks the answer of that text and presses the bottom button, as the user does.
    void answerAndGoOn(const QString& text) {
        QWidget* answer = nullptr;
        // A new question's widgets show a turn after they are made.
        runUntil([&] {
            // The text must match the accessible name in full, and hidden surfaces are skipped so
            // that a question no longer shown cannot take the tap. If two visible answers had the
            // same text, the last one found would be pressed.
            for (InkSurface* s : page->findChildren<InkSurface*>(QStringLiteral("QuizV2AnswerSurface")))
                if (s->accessibleName() == text && s->isVisibleTo(page.get()))
                    answer = s;
            return answer != nullptr;
        });
        ASSERT_TRUE(answer) << text.toStdString();
        testsupport::tap(answer);
        runUntil([this] { return questions()->button() && questions()->button()->isEnabled(); });
        ASSERT_TRUE(questions()->button()->isEnabled()) << text.toStdString();
        // The index is read before the press, because a change from it is the sign that the page
        // has moved on.
        const int before = questions()->state().currentIndex();
        // On the last question the button ends the quiz and no further question comes to wait for.
        // The caller waits for whatever follows, such as the results being opened.
        if (questions()->state().isLastQuestion()) {
            testsupport::tap(questions()->button());
            return;
        }
        testsupport::tap(questions()->button());
        runUntil([this, before] {
            // The index is only required to differ, not to grow by one, since an answer's
            // transition may jump over questions.
            return questions()->questionWrapper() && questions()->questionWrapper()->index() != before;
        });
        ASSERT_NE(questions()->questionWrapper()->index(), before) << "still at " << before;
        // The new wrapper has to be visible before the caller looks for its pictures, because
        // shown() ignores hidden widgets.
        runUntil([this] { return questions()->questionWrapper()->isVisibleTo(page.get()); });
    }
    // An empty string means either that no picture shows or that the one shown has no source; both
    // count as a question without a picture.
    QString pictureSource() const {
        auto* picture = shown<UIImageView>(QStringLiteral("QuizV2PageQuestionPicture"));
        return picture ? picture->settings().source.value_or(QString()) : QString();
    }

    // Members are destroyed in reverse order, so the page, declared last, goes before the timers,
    // repository, context and kit even if TearDown did not run to its end.
    KitContext kit;
    QuizPagesContext context;
    std::unique_ptr<QuizV2Repository> repository;
    std::unique_ptr<testing_support::ManualTimers> timers;
    std::unique_ptr<QWidget> page;
};

TEST_F(QuizPages, AQuestionShowsItsStoredPictureAndAMatrixWithoutOneTheDefault) {
    openQuestions(101);
    // 1 single with a picture, 2 single without, 3 multiple with one, 4 a matrix without, 5 a matrix with.
    EXPECT_TRUE(pictureSource().endsWith(QStringLiteral("/storage/api/v1/getFile/9705")))
        << pictureSource().toStdString();
    answerAndGoOn(QStringLiteral("Меньше года"));
    EXPECT_TRUE(pictureSource().isEmpty()) << "a single answer without a picture shows none";
    // The default picture is for a matrix only, so its absence is checked here on a single-answer
    // question that has no picture either.
    EXPECT_FALSE(shown<UIImageView>(QStringLiteral("QuizV2PageDefaultPicture")));
    // This answer leads to the third question. The other option of the second question jumps to
    // the sixth and would miss the pictures checked next.
    answerAndGoOn(QStringLiteral("Да"));
    // Only the tail is compared, as the part before it holds the stand's own address.
    EXPECT_TRUE(pictureSource().endsWith(QStringLiteral("/getFile/9700"))) << pictureSource().toStdString();
    answerAndGoOn(QStringLiteral("Спартакиада"));
    EXPECT_TRUE(pictureSource().isEmpty());
    ASSERT_TRUE(shown<UIImageView>(QStringLiteral("QuizV2PageDefaultPicture")));
    // The default is an asset shipped with the application and not a stored file, so its source
    // has no address in it and can be compared whole.
    EXPECT_EQ(shown<UIImageView>(QStringLiteral("QuizV2PageDefaultPicture"))->settings().source,
              QStringLiteral("packages/zanth_common/assets/images/quiz/quiz_default_img.png"));
}

// The old question's picture fades out while the new one fades in; at the end the live question
// is drawn again.
TEST_F(QuizPages, MovingOnCrossFadesTheQuestionsAndEndsOnTheLiveOne) {
    openQuestions(101);
    QuizTransitionWrapper* first = questions()->questionWrapper();
    EXPECT_FALSE(first->isFading()) << "the first question shows at once";

    answerAndGoOn(QStringLiteral("Меньше года"));
    // Moving on puts up another wrapper, so the pointer is fetched again after a move and the
    // earlier one is not used any more.
    QuizTransitionWrapper* wrapper = questions()->questionWrapper();
    ASSERT_TRUE(wrapper->isFading());
    // While the fade runs, the wrapper paints both pictures itself. The effect on the child keeps
    // the live widgets from being painted over them, and it must be gone at the end or the
    // question would stay blank.
    ASSERT_TRUE(wrapper->child()->graphicsEffect()) << "the live question draws nothing while it fades";
    // Progress runs from 0 to 1, so this ends the fade at once instead of waiting for the
    // animation.
    wrapper->jumpTo(1);
    // Taken with the fade over, this is the second question at rest. It serves below as the old
    // side of the next fade.
    const QImage after = wrapper->snapshot().toImage();
    ASSERT_FALSE(wrapper->isFading());
    EXPECT_FALSE(wrapper->child()->graphicsEffect());

    // Half way, a pixel where the two questions differ is drawn from both.
    answerAndGoOn(QStringLiteral("Да"));
    wrapper = questions()->questionWrapper();
    ASSERT_TRUE(wrapper->isFading());
    wrapper->jumpTo(0.5);
    const QImage old = after;
    // This is the mixed frame and has to be grabbed before the jump to 1 ends the fade.
    const QImage now = wrapper->grab().toImage();
    wrapper->jumpTo(1);
    const QImage next = wrapper->snapshot().toImage();
    int checked = 0;
    // Questions can differ in height, so the walk keeps to the area that all three images have; a
    // coordinate inside it is valid in each of them.
    const QSize area = old.size().boundedTo(next.size()).boundedTo(now.size());
    // One pixel in seven is looked at in both directions, and twenty differing ones are enough,
    // which keeps the walk over a page-sized image short.
    for (int y = 0; y < area.height() && checked < 20; y += 7)
        for (int x = 0; x < area.width() && checked < 20; x += 7) {
            const QColor a = old.pixelColor(x, y);
            const QColor b = next.pixelColor(x, y);
            // Only pixels opaque in both questions, with reds at least 80 apart, are used. A gap
            // of 80 less the two margins of 10 still leaves a band in which a mix can be told from
            // either side.
            if (a.alpha() < 255 || b.alpha() < 255 || std::abs(a.red() - b.red()) < 80)
                continue;
            const int mixed = now.pixelColor(x, y).red();
            // With reds of 40 and 200 the mixed value has to lie from 51 to 189. A frame that
            // showed just one of the questions would give 40 or 200 and fail.
            EXPECT_GT(mixed, std::min(a.red(), b.red()) + 10) << x << "," << y;
            EXPECT_LT(mixed, std::max(a.red(), b.red()) - 10) << x << "," << y;
            ++checked;
        }
    // Without this the test would pass with nothing compared if the loop had skipped all the
    // pixels.
    EXPECT_GT(checked, 0) << "no pixel where the two questions differ";

    // Back a question fades as well, from the one left.
    questions()->state().previousQuestion();
    // The step back was asked of the state and not of a button; the page follows by putting up
    // another wrapper, and that is what this waits for.
    runUntil([this, wrapper] { return questions()->questionWrapper() != wrapper; });
    EXPECT_TRUE(questions()->questionWrapper()->isFading());
}

// A test's results close the quiz behind them; left elsewhere while the results show, the quiz is
// gone and the page the user went to is not closed in its place.
TEST_F(QuizPages, ResultsLeftElsewhereCloseNoOtherPage) {
    for (const bool quizStays : {true, false}) {
        SCOPED_TRACE(quizStays ? "the results closed" : "the quiz left while its results show");
        // The first round finishes attempt 111, so the user's quiz data on the stand is dropped
        // before each round and the second can answer it afresh.
        stand.control("DELETE", QStringLiteral("/_stand/quiz/ivan.petrov"));
        Completer resultsClosed;
        int closes = 0;
        bool resultsOpened = false;
        // Stands in for an open results page: the task stays suspended until resultsClosed is
        // completed. The captures are used only before the co_await, since a coroutine lambda
        // reads them through the lambda object, which need not be there any more when it resumes.
        context.openResults = [&resultsClosed, &resultsOpened](std::int64_t) -> QCoro::Task<QVariant> {
            resultsOpened = true;
            auto waiting = resultsClosed.wait();
            co_await std::move(waiting);
            co_return QVariant();
        };
        // Plays a user who asks for the results at once: onResults() runs before the task returns.
        context.showPassed = [](QString, std::function<void()> onResults) -> QCoro::Task<bool> {
            onResults();
            co_return true;
        };
        context.close = [&closes](QVariant) { ++closes; };
        openQuestions(111);
        // The tap falls on the last question, so the helper returns right after it and the opening
        // of the results is waited for here.
        answerAndGoOn(QStringLiteral("Да"));
        runUntil([&resultsOpened] { return resultsOpened; });
        ASSERT_TRUE(resultsOpened);
        // Here the quiz is deleted while openResults is still suspended, so what follows it
        // resumes with no page behind it.
        if (!quizStays)
            page.reset();
        resultsClosed.complete();
        // The continuation needs turns of the event loop. Counting at once would let the round
        // that expects no close pass before anything had a chance to close.
        wait(50);
        EXPECT_EQ(closes, quizStays ? 1 : 0);
        // The page goes while this round's locals still exist, because the context's callbacks
        // hold references to them.
        page.reset();
    }
}

// A page left while its attempt loads is gone when the load returns: nothing of it is touched.
TEST_F(QuizPages, APageLeftWhileItLoadsIsLeftAlone) {
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        // The log is emptied so that the wait below sees the request of this round's page and not
        // one from the round before.
        stand.clearRequests();
        if (which == 0)
            show(new QuizV2ResultsPage(context, 107, std::nullopt, false));
        else if (which == 1)
            show(new QuizV2Page(context, 101, false, std::nullopt, std::nullopt));
        else
            show(new QuizzesV2Page(context, QuizzesFilter::all));
        runUntil([this] { return !stand.requests(kPagesService).empty(); });
        // The reply gets time to arrive while the manual clock stands still, so the page is
        // deleted with the 600 ms of its load still to run. The advance afterwards fires what is
        // left with the page gone. There is nothing to compare: the test passes by getting through
        // this without a crash.
        wait(100);
        page.reset();
        timers->advance(std::chrono::milliseconds(600));
        wait(100);
    }
}

// The list: every tile one Tab stop, named by what it shows, after the chips.
TEST_F(QuizPages, EveryTileOfTheListIsOneTabStopNamedByItsText) {
    show(new QuizzesV2Page(context, QuizzesFilter::all));
    auto* list = static_cast<QuizzesV2Page*>(page.get());
    loaded([list] { return !list->state().isLoading() && !list->state().quizzes().isEmpty(); });
    page->activateWindow();
    // Keyboard focus needs an active window, and offscreen nobody activates one, so the page is
    // made active by hand.
    QApplication::setActiveWindow(page.get());
    InkSurface* firstChip = shown<InkSurface>(QStringLiteral("ZanthChoiceChipSurface"));
    ASSERT_TRUE(firstChip);
    firstChip->setFocus(Qt::TabFocusReason);
    runUntil([] { return QApplication::focusWidget() != nullptr; });
    // The walk starts on the focused chip. Index 0 is therefore the first chip, chips.size() the
    // first tile, and chips.size() plus 20 the stop after the last tile.
    const QStringList stops = testsupport::tabStops(80);
    const QString walk = stops.join(QStringLiteral(" | "));
    // The chips by their labels, then every tile in the list's order, each once.
    const QList<QuizV2ItemShort> quizzes = list->state().quizzes();
    ASSERT_EQ(quizzes.size(), 20) << "the first page";
    QStringList chips;
    for (QuizzesFilter f : QuizzesV2PageStateLocal::filters())
        chips << quizzesFilterLabel(f);
    EXPECT_EQ(stops.mid(0, chips.size()), chips) << walk.toStdString();
    // value() gives an empty string past the end, so a walk that is too short fails with its text
    // printed instead of reading outside the list. Only the start is compared, as a tile's name
    // goes on after the status and the title.
    for (int i = 0; i < quizzes.size(); ++i)
        EXPECT_TRUE(stops.value(chips.size() + i)
                        .startsWith(QuizzesV2Tile::statusText(quizzes[i].status) + QStringLiteral(", ") +
                                    quizzes[i].name))
            << i << ": " << walk.toStdString();
    // Past the last tile loaded, Tab leaves the list.
    EXPECT_EQ(stops.value(chips.size() + quizzes.size()), QStringLiteral("Назад")) << walk.toStdString();
    // The walk writes a stop that has no name with a leading "<".
    for (const QString& stop : stops)
        EXPECT_FALSE(stop.startsWith(QLatin1Char('<'))) << "an unnamed stop: " << stop.toStdString();
    // Enter on a tile's stop opens it as a tap does.
    std::optional<std::int64_t> opened;
    // Set before the second page is made, and the task ends at once, so the page does not wait on
    // a quiz that never closes.
    context.openRouting = [&opened](std::int64_t id) -> QCoro::Task<QVariant> {
        opened = id;
        co_return QVariant();
    };
    // The first page is deleted before the next is built, so the two never stand side by side.
    page.reset();
    show(new QuizzesV2Page(context, QuizzesFilter::all));
    list = static_cast<QuizzesV2Page*>(page.get());
    loaded([list] { return !list->state().isLoading() && !list->state().quizzes().isEmpty(); });
    runUntil([this] { return shown<InkSurface>(QStringLiteral("QuizzesV2TileSurface")) != nullptr; });
    InkSurface* tile = shown<InkSurface>(QStringLiteral("QuizzesV2TileSurface"));
    ASSERT_TRUE(tile);
    // The tile is focused directly, as the order of stops is already checked; from here on only
    // the key matters.
    tile->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(tile, Qt::Key_Return);
    runUntil([&opened] { return opened.has_value(); });
    EXPECT_TRUE(opened.has_value()) << "Enter opened nothing";
}

} // namespace
} // namespace zanth::quiz

namespace zanth::quiz {
namespace {

// Builds from the inside out: the innermost target has id 9999, and each turn wraps it in a
// question with one option that points at it. Depth 2 gives question 9001, whose target is 9000,
// whose target is 9999. One turn adds three levels of JSON, an object, an array and an object, so
// depth 40 comes to 121 levels with the innermost object.
std::string nestedTargets(int depth) {
    std::string text = R"({"id": 9999})";
    for (int i = 0; i < depth; ++i)
        text = R"({"id": )" + std::to_string(9000 + i) + R"(, "answerOptions": [{"id": 1, "nextQuestion": )" +
               text + "}]}";
    return text;
}

// The argument is put in as it stands and has to be a JSON value of its own; the closing braces
// end the quiz, the data and the reply. A value of the wrong kind still gives valid JSON, which is
// how the reply with a number for a question is made.
std::string attemptWith(const std::string& questions) {
    return R"({"success": true, "data": {"id": 101, "status": "ACTIVE", "quiz": {"id": 11, "name": "Опрос", "questions": )" +
           questions + "}}}";
}

// Questions are numbered from 1 and their options from 100000, so two questions give ids 1 and 2
// with options 100000 and 100001, and the two ranges stay apart for the counts used here. The text
// is not escaped and must hold no quotes or backslashes.
std::string manyQuestions(int count, const std::string& text) {
    std::string list = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            list += ",";
        list += R"({"id": )" + std::to_string(i + 1) + R"(, "number": )" + std::to_string(i + 1) +
                R"(, "text": ")" + text + R"(", "answerOptions": [{"id": )" + std::to_string(100000 + i) +
                R"(, "text": "Да"}]})";
    }
    return list + "]";
}

// Replies the question flow must survive: big ones load, broken ones end in the failure view,
// and neither leaves the placeholders up.
TEST_F(QuizPages, TheQuestionFlowSurvivesHugeAndBrokenReplies) {
    // The count of questions is compared only for replies that load; for the others it is left at
    // 0.
    struct Case {
        const char* name;
        std::string reply;
        bool loads;
        int questions;
        // Sent as a text: the stand's script reads its JSON at the parser's default depth.
        bool asText = false;
    };
    // The megabyte is 1 << 20, or 1,048,576 letters, in the text of a single question.
    const Case cases[] = {
        {"a thousand questions", attemptWith(manyQuestions(1000, "Вопрос")), true, 1000},
        {"a question of a megabyte", attemptWith(manyQuestions(1, std::string(1 << 20, 'a'))), true, 1},
        {"types nobody knows",
         attemptWith(
             R"([{"id": 1, "type": "ESSAY", "answerOptions": [{"id": 2, "text": "Да", "type": "VIDEO"}]}])"),
         true, 1},
        // Valid JSON is read whatever its depth; a reader's walk stays within the parser's limit.
        {"targets nested past the parser's old depth", attemptWith("[" + nestedTargets(40) + "]"), true, 1,
         true},
        {"\"data\" a list", R"({"success": true, "data": [1, 2]})", false, 0},
        {"a question that is no object", attemptWith(R"([1])"), false, 0},
        {"a body cut short", R"({"success": true, "data": {"id": 101, "quiz": {"questions": [)", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::StandScript script;
        script.method = QStringLiteral("GET");
        script.path = kPagesService + QStringLiteral("/quiz-item/101");
        // The broken ones go as a text: the stand's script would refuse them as JSON.
        if (c.loads && !c.asText)
            script.json = c.reply;
        else
            script.body = QString::fromStdString(c.reply);
        // The script has to be in place before the page is made, or the page would get the stand's
        // usual reply to its request.
        stand.script(script);
        stand.clearRequests();
        show(new QuizV2Page(context, 101, false, std::nullopt, std::nullopt));
        // openQuestions() does not fit here, as it waits for a question's wrapper and a failed
        // load brings none. The end of loading is the one condition both outcomes share.
        loaded([this] { return !questions()->state().isLoading(); });
        ASSERT_FALSE(questions()->state().isLoading());
        runUntil([this] { return !shown<QWidget>(QStringLiteral("QuizV2Page__skeleton")); });
        EXPECT_FALSE(shown<QWidget>(QStringLiteral("QuizV2Page__skeleton"))) << "placeholders left up";
        if (c.loads) {
            // This stops the case before the count is read if the reply gave no item.
            ASSERT_TRUE(questions()->state().loader().quizItem());
            EXPECT_EQ(questions()->state().questionCount(), c.questions);
            runUntil([this] { return shown<InkSurface>(QStringLiteral("QuizV2AnswerSurface")) != nullptr; });
            EXPECT_TRUE(shown<InkSurface>(QStringLiteral("QuizV2AnswerSurface")))
                << "the first question's answer";
        } else {
            runUntil([this] { return shown<QWidget>(QStringLiteral("QuizV2PageError")) != nullptr; });
            EXPECT_TRUE(shown<QWidget>(QStringLiteral("QuizV2PageError")));
            // Only the opening of the message is fixed, so more text after it is allowed.
            EXPECT_TRUE(questions()->state().loader().networkState().error().startsWith(
                QStringLiteral("Произошла ошибка при получении опроса")))
                << questions()->state().loader().networkState().error().toStdString();
            EXPECT_FALSE(questions()->button()) << "no button over a failure";
        }
        page.reset();
    }
}

// The list over a reply whose "data" is an object, that is no JSON, or a server error: the error
// block with its reason and "Повторить" under the chips, neither placeholders nor "Опросов не
// найдено"; with the stand answering again one press shows the quizzes.
TEST_F(QuizPages, AFailedListSaysWhyUnderItsChipsAndItsRetryLoadsIt) {
    struct Case {
        const char* what;
        int status;
        std::string reply;
    };
    const Case cases[] = {
        {"data an object", 200, R"({"success": true, "data": {"id": 1}})"},
        {"no JSON", 200, "<html>"},
        {"a server error", 500, R"({"success": false})"},
    };
    const QString listPath = kPagesService + QStringLiteral("/quiz-item/list");
    // Counts requests to exactly this path, so others under the same prefix do not add to it.
    const auto asked = [&] {
        std::size_t n = 0;
        for (const auto& r : stand.requests(listPath))
            n += r.path == listPath ? 1 : 0;
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::StandScript script;
        script.method = QStringLiteral("POST");
        script.path = listPath;
        script.status = c.status;
        script.body = QString::fromStdString(c.reply);
        // The script is spent on the page's first request. The retry below therefore reaches the
        // stand's own list without the script being removed.
        stand.script(script);
        stand.clearRequests();
        show(new QuizzesV2Page(context, QuizzesFilter::all));
        auto* list = static_cast<QuizzesV2Page*>(page.get());
        loaded([list] { return !list->state().isLoading(); });
        ASSERT_FALSE(list->state().isLoading());
        const QString error = list->state().networkState().error();
        EXPECT_FALSE(error.trimmed().isEmpty());
        // The wording is fixed for replies that came with status 200 but could not be read; for
        // the server error it is enough that some reason is given.
        if (c.status == 200) {
            EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось загрузить список опросов"))) << error.toStdString();
        }
        EXPECT_TRUE(list->state().quizzes().isEmpty());
        // The state stops loading before the list is known to have changed its face, so the face
        // is waited for separately.
        runUntil([list] { return list->paged()->face() == ZanthPagedList::Face::error; });
        ASSERT_EQ(list->paged()->face(), ZanthPagedList::Face::error);
        EXPECT_FALSE(shown<QWidget>(QStringLiteral("QuizzesV2PagePlaceholders")));
        EXPECT_FALSE(shown<QWidget>(QStringLiteral("QuizzesV2PageEmpty")));
        ZanthRetryView* block = list->paged()->errorBlock();
        ASSERT_TRUE(block);
        EXPECT_EQ(block->errorView()->text(), error);
        auto* header = page->findChild<FloatingHeader*>(QStringLiteral("QuizzesV2PageHeader"));
        ASSERT_TRUE(header);
        EXPECT_TRUE(list->chips()->isVisibleTo(page.get()));
        // The header is at its full height only when it is not folded away, which is what keeps
        // the chips in view.
        EXPECT_EQ(header->extent(), header->fullHeight()) << "the chips slid away over a failure";

        auto* retry = qobject_cast<ZanthActionButton*>(block->retryButton());
        ASSERT_TRUE(retry);
        EXPECT_EQ(retry->settings().text, QStringLiteral("Повторить"));
        runUntil([retry] { return retry->isVisible(); });
        // From here on the count holds only what the retry sends.
        stand.clearRequests();
        QTest::mouseClick(retry->surface(), Qt::LeftButton);
        // Not loading is already true before the press takes effect, so the wait asks for quizzes
        // as well.
        loaded([list] { return !list->state().isLoading() && !list->state().quizzes().isEmpty(); });
        EXPECT_FALSE(list->state().quizzes().isEmpty());
        // One press may send one request; a second would mean that the page and the error block
        // had both reloaded.
        EXPECT_EQ(asked(), 1u);
        runUntil([list] { return list->paged()->face() == ZanthPagedList::Face::rows; });
        EXPECT_EQ(list->paged()->face(), ZanthPagedList::Face::rows);
        page.reset();
    }
}

} // namespace
// The list lost its connection and the user left its page before the connection came back: the
// retry the no-connection page kept never runs into the gone page and asks for nothing.
TEST_F(QuizPages, TheRetryOfALeftListNeverRuns) {
    ConnectionRetry retry;
    // The subscription lasts as long as this variable. Its handler writes to retry by reference,
    // so retry is declared first and outlives it.
    auto listening = EventBus::instance().subscribe<NoInternetConnectionException>(
        nullptr, [&](const NoInternetConnectionException& e) { retry = e.callback; });
    testsupport::StandScript drop;
    drop.path = kPagesService + QStringLiteral("/quiz-item/list");
    drop.fault = testsupport::StandFault::Drop;
    // Zero keeps the fault on for further requests until the script is removed, which is why its
    // id is kept.
    drop.times = 0;
    const std::int64_t dropping = stand.script(drop);
    show(new QuizzesV2Page(context, QuizzesFilter::all));
    runUntil([this] { return !stand.requests(kPagesService).empty(); });
    timers->advance(std::chrono::milliseconds(600));
    runUntil([&] { return bool(retry); }, 10000);
    ASSERT_TRUE(retry);
    EXPECT_TRUE(retry.alive()) << "the page still stands";
    // With the fault gone, a retry that still ran would find a working connection, as it does when
    // the network comes back.
    stand.removeScript(dropping);
    page.reset();
    // Cleared after the page is gone, so any request found later could come only from the kept
    // retry.
    stand.clearRequests();
    EXPECT_FALSE(retry.alive());
    // The handle can still be called without its page: it reports false and does nothing.
    EXPECT_FALSE(retry());
    timers->advance(std::chrono::milliseconds(600));
    // A stray request gets real time to reach the stand before the log is checked to be empty.
    wait(100);
    EXPECT_TRUE(stand.requests(kPagesService).empty());
}

} // namespace zanth::quiz
