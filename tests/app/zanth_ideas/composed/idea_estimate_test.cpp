/*
 * Checks rating an idea at three levels: the request body alone, the page's store talking to the
 * stand, and the page worked through its stars, dialogs and buttons. The two fixtures build on
 * each other; the first supplies the repository, the ideas state and a filter over the stand's
 * recorded requests, the second adds a window and the page. An idea is always fetched from the
 * stand before it is opened. Most steps need the event loop, so store calls go through runSync
 * while page tests poll with waitUntil and then settle.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "app/zanth_media/media_test_files.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/kit/rating.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_snack_bar.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_ideas/pages/idea_estimate_page.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/idea_estimate_page_state.h"
#include "zanth_ideas/stores/your_ideas_state.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <QDeadlineTimer>

namespace zanth::ideas {
namespace {

using testing_support::runSync;
namespace bj = boost::json;

// Compares serialized text, which works because a Boost.JSON object keeps its keys in the order
// they were inserted. A note that is absent or only blanks leaves out its key altogether, while "
// Долго  \n" is sent as "Долго".
TEST(IdeaEstimateBody, TheNoteGoesTrimmedAndOnlyWhenItSaysSomething) {
    EXPECT_EQ(bj::serialize(estimateRequest(3, 5, std::nullopt)), R"({"ideaId":3,"answerPointsByAuthor":5})");
    EXPECT_EQ(bj::serialize(estimateRequest(3, 4, QStringLiteral("   "))), R"({"ideaId":3,"answerPointsByAuthor":4})");
    EXPECT_EQ(bj::serialize(estimateRequest(3, 2, QStringLiteral("  Долго  \n"))),
              R"({"ideaId":3,"answerPointsByAuthor":2,"answerPointsByAuthorNote":"Долго"})");
}

// Holds the store with the services it reaches through lambdas. Those lambdas capture the fixture,
// so the members have to be released in the order TearDown uses.
class EstimateOverStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<IdeasRepository>(api(), userErrors());
        ideas = std::make_unique<YourIdeasState>(
            YourIdeasState::Collaborators{[this] { return repository.get(); }, [] { return IdeaViewer{}; }});
    }
    void TearDown() override {
        // dispose() is asynchronous and is run to its end while the ideas state and the repository
        // still exist. The store is null when a test never called open(), as in the page tests
        // below.
        if (store)
            runSync(store->dispose());
        store.reset();
        ideas.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    // An ASSERT inside a helper leaves only the helper, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE; otherwise a failed fetch would let them go on with a null store.
    void open(std::int64_t id) {
        auto loaded = runSync(repository->fetchIdeaById(id));
        ASSERT_TRUE(loaded.isSuccess()) << loaded.errorMessage().toStdString();
        store = std::make_unique<IdeaEstimatePageState>([this] { return repository.get(); }, [this] { return ideas.get(); },
                                                        *loaded.data);
        runSync(store->initialize());
    }
    // Picks the rating requests out of everything the stand recorded. Refused ones count too, so
    // the size tells how often a rating was sent, not how often it was accepted.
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
        // Blanks do not count as a comment, so one, two and three stars stay invalid with them.
        store->commentState().setControllerText(QStringLiteral("   "));
        EXPECT_FALSE(store->isValidated()) << stars;
    }
    // The blank comment from the loop above is still in the field, which shows that it does not
    // hold back four or five stars.
    for (int stars : {4, 5}) {
        store->setRating(stars);
        EXPECT_FALSE(store->isCommentRequired());
        EXPECT_TRUE(store->isValidated()) << stars;
    }
    store->setRating(2);
    store->commentState().setControllerText(QStringLiteral("  Не везде работает  "));
    ASSERT_TRUE(store->isValidated());
    // The second call is made before the first has been waited for, as with a double tap. Only one
    // request may reach the stand.
    auto first = store->estimate();
    auto second = store->estimate();
    runSync(std::move(second));
    runSync(std::move(first));
    ASSERT_EQ(estimates().size(), 1u);
    EXPECT_EQ(bj::parse(estimates()[0].body.toStdString()).at("answerPointsByAuthorNote"), "Не везде работает");
    EXPECT_TRUE(store->isAccepted());
    // The accepted rating is also written to the idea the store holds, without fetching it again.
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
    // Five stars need no comment, so the store lets this through and the refusal comes from the
    // service.
    store->setRating(5);
    runSync(store->estimate());
    EXPECT_TRUE(store->hasNetworkError());
    EXPECT_FALSE(store->isAccepted());
    // Below the store's own check: 2 stars and no note, straight to the service.
    auto refused = runSync(repository->estimateIdea(store->idea(), 2, std::nullopt));
    EXPECT_FALSE(refused.isSuccess());
    // Nine lies beyond the five stars the page offers, so it can only be tried through the
    // repository.
    auto ofNine = runSync(repository->estimateIdea(store->idea(), 9, std::nullopt));
    EXPECT_FALSE(ofNine.isSuccess());
}


// The page as the author meets it: stars, the comment's hint, the button, the question and the
// thanks, all through the page's own controls.
class EstimatePageOverStand : public EstimateOverStand {
protected:
    void SetUp() override {
        EstimateOverStand::SetUp();
        window = std::make_unique<testsupport::MediaWindow>(QSize(800, 1000));
    }
    void TearDown() override {
        // The page is a child of the window and also points to its kit and modals, so it is
        // deleted first. If a parent has already destroyed it, the QPointer is null and delete
        // does nothing.
        delete page.data();
        window.reset();
        EstimateOverStand::TearDown();
    }
    // Builds the page on an idea fetched from the stand and leaves the base fixture's store unset;
    // these tests use the page's own state instead.
    void openPage(std::int64_t id) {
        auto loaded = runSync(repository->fetchIdeaById(id));
        ASSERT_TRUE(loaded.isSuccess()) << loaded.errorMessage().toStdString();
        IdeaEstimateContext c;
        c.kit = &window->kit;
        c.modals = window->modals.get();
        c.repository = [this] { return repository.get(); };
        c.ideasState = [this] { return ideas.get(); };
        c.firstName = [] { return QStringLiteral("Иван"); };
        c.closePage = [this] { ++closed; };
        c.popToIdeas = [this] { ++poppedToIdeas; };
        // The window becomes the page's parent and owner; the QPointer member only watches it.
        page = new IdeaEstimatePage(std::move(c), *loaded.data, &window->window);
        page->resize(800, 1000);
        page->show();
        settle();
    }
    // Like a plain wait with a ten-second limit, it reports nothing when time runs out, so an
    // expectation has to follow. Each round also runs the window, which the dialogs depend on.
    void waitUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired()) {
            window->run();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        settle();
    }
    void settle() {
        for (int i = 0; i < 5; ++i) {
            window->run();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    // Accepts either the tappable surface itself or a widget that contains one, and then takes the
    // first found. A null control or one without a surface gives false, so a missing button fails
    // the caller's assertion without a crash.
    static bool press(QWidget* control) {
        InkSurface* surface = control ? qobject_cast<InkSurface*>(control) : nullptr;
        if (control && !surface)
            surface = control->findChild<InkSurface*>();
        return surface && surface->trigger();
    }
    // Stars are counted from one and the list from zero: star(3) presses the item at index 2.
    void star(int stars) {
        ASSERT_TRUE(page->rating());
        ASSERT_TRUE(press(page->rating()->stars().at(stars - 1))) << stars;
        settle();
    }
    // Sets the text through the state, not by key events, and settles so that the hint and the
    // button can follow.
    void type(const QString& text) {
        page->state().commentState().setControllerText(text);
        settle();
    }
    bool sendEnabled() { return page->sendButton() && page->sendButton()->showsEnabled(); }
    QString hint() { return page->commentField()->textEdit()->placeholderText(); }
    // A closed dialog may remain among the window's children for a while, so only a visible one
    // counts.
    ZanthAlertDialog* dialog() {
        const auto shown = window->window.findChildren<ZanthAlertDialog*>();
        for (ZanthAlertDialog* d : shown)
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Gives an empty list while no dialog is up, which lets a wait poll it from the start.
    QStringList dialogTexts() {
        QStringList texts;
        if (ZanthAlertDialog* d = dialog())
            for (TextView* view : d->findChildren<TextView*>())
                texts << view->text();
        return texts;
    }
    // The name may sit on the surface or on its direct parent, so both are compared. False means
    // no dialog, no such button, or a press that was not taken.
    bool pressInDialog(const char* semantic) {
        ZanthAlertDialog* d = dialog();
        if (!d)
            return false;
        for (InkSurface* surface : d->findChildren<InkSurface*>())
            if (surface->accessibleName() == QLatin1String(semantic) ||
                (surface->parentWidget() && surface->parentWidget()->accessibleName() == QLatin1String(semantic)))
                return surface->trigger();
        return false;
    }
    // The send button, the question's "Да", and the answer back.
    void sendAndConfirm() {
        ASSERT_TRUE(press(page->sendButton()));
        waitUntil([this] { return dialogTexts().contains(QStringLiteral("Хотите отправить оценку реализации?")); });
        ASSERT_TRUE(dialogTexts().contains(QStringLiteral("Оценка реализации"))) << dialogTexts().join('|').toStdString();
        // Counted just before confirming, so the wait below looks for one more request than before
        // and works even if earlier ratings were sent.
        const std::size_t before = estimates().size();
        ASSERT_TRUE(pressInDialog("@idConfirmBtn"));
        // Waits for the end of loading as well: the request is recorded before its answer has been
        // handled by the page.
        waitUntil([this, before] { return estimates().size() > before && !page->state().isLoading(); });
    }

    std::unique_ptr<testsupport::MediaWindow> window;
    // Turns null by itself when the page is destroyed through its parent, which the last test
    // checks.
    QPointer<IdeaEstimatePage> page;
    int closed = 0;
    int poppedToIdeas = 0;
};

TEST_F(EstimatePageOverStand, LowStarsAskForACommentAndTheThanksLeadBackToTheIdeas) {
    ASSERT_NO_FATAL_FAILURE(openPage(3));
    EXPECT_FALSE(sendEnabled()) << "no stars yet";
    EXPECT_EQ(hint(), QStringLiteral("Опишите ваши впечатления"));
    ASSERT_NO_FATAL_FAILURE(star(5));
    EXPECT_EQ(page->rating()->filledCount(), 5);
    EXPECT_TRUE(sendEnabled()) << "five stars need no comment";
    // Lowered to three: the comment becomes required, and blanks are no comment.
    ASSERT_NO_FATAL_FAILURE(star(3));
    EXPECT_EQ(hint(), QStringLiteral("Опишите ваши впечатления (обязательно)"));
    EXPECT_FALSE(sendEnabled());
    type(QStringLiteral("   "));
    EXPECT_FALSE(sendEnabled());
    // Blanks around the words do not matter to the button, and the request further down must carry
    // the note without them.
    type(QStringLiteral("  Не везде работает \n"));
    EXPECT_TRUE(sendEnabled());

    ASSERT_NO_FATAL_FAILURE(sendAndConfirm());
    ASSERT_EQ(estimates().size(), 1u);
    const auto body = bj::parse(estimates()[0].body.toStdString()).as_object();
    EXPECT_EQ(body.at("answerPointsByAuthor"), 3);
    EXPECT_EQ(body.at("answerPointsByAuthorNote"), "Не везде работает");
    waitUntil([this] { return dialogTexts().contains(QStringLiteral("Спасибо за оценку, Иван!")); });
    ASSERT_TRUE(dialogTexts().contains(QStringLiteral("Всё читаем и составляем бэклог."))) << dialogTexts().join('|').toStdString();
    EXPECT_EQ(closed, 0) << "the page waits for the thanks to close";
    ASSERT_TRUE(pressInDialog("@idModalBtn"));
    // The ideas are returned to only after the thanks are closed. By then the page must have
    // closed as well, and the two counters show that each happened once.
    waitUntil([this] { return poppedToIdeas > 0; });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(poppedToIdeas, 1);
}

TEST_F(EstimatePageOverStand, ARefusalIsToldInASnackBarAndWhatWasEnteredStays) {
    ASSERT_NO_FATAL_FAILURE(openPage(6)); // still in work: the service refuses
    // Four stars pass the page's own rule, so the send button works and the refusal has to come
    // from the service.
    ASSERT_NO_FATAL_FAILURE(star(4));
    type(QStringLiteral("Хорошо"));
    ASSERT_NO_FATAL_FAILURE(sendAndConfirm());
    EXPECT_EQ(estimates().size(), 1u);
    ZanthSnackBar* snack = window->modals->currentSnackBar();
    ASSERT_TRUE(snack);
    EXPECT_FALSE(snack->settings().text.isEmpty());
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(page->state().rating(), 4);
    EXPECT_EQ(page->state().commentState().text(), QStringLiteral("Хорошо"));
    EXPECT_TRUE(sendEnabled()) << "the author may try again";

    // "Нет" sends nothing.
    ASSERT_TRUE(press(page->sendButton()));
    waitUntil([this] { return dialog() != nullptr; });
    ASSERT_TRUE(pressInDialog("@idCancelBtn"));
    settle();
    // Still the one request from the refused attempt above.
    EXPECT_EQ(estimates().size(), 1u);

    // The bar's arrow closes this page, whatever route stands beneath it.
    ASSERT_TRUE(press(page->findChild<QWidget*>(QStringLiteral("@idBackBtn"))));
    EXPECT_EQ(closed, 1);
}

TEST_F(EstimatePageOverStand, APageRatedAndClosedWithWhatHoldsItGoesQuietly) {
    // The window's layer takes the page down with it; the store's farewell must not rebuild it.
    auto* holder = new QWidget(&window->window);
    ASSERT_NO_FATAL_FAILURE(openPage(3));
    // Moves the page from the window to a widget in between, so that deleting this widget takes
    // the page with it, as a closing layer would.
    page->setParent(holder);
    ASSERT_NO_FATAL_FAILURE(star(2));
    // The page is destroyed here as a child, with a rating set but not sent. TearDown then finds a
    // null pointer and has nothing left to delete.
    delete holder;
    EXPECT_TRUE(page.isNull());
}

} // namespace
} // namespace zanth::ideas
