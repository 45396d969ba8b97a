/*
 * Checks the notice model and the page that lists the notices. The page is opened on a real state
 * and repository, shows skeleton cards while the delayed load runs and then one card for each
 * notice. Viewed marks live in the shared state under the page, so a tap is judged by what all the
 * cards report afterwards. Closing the page or refreshing it drops those marks, and a load still
 * running at closing must leave the state empty.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/screen_hooks.h"
#include "zanth_ideas/pages/your_idea_notifications_page.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/your_ideas_state.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QTest>

#include <memory>

namespace zanth::ideas {
namespace {

// Triggers the widget itself when it is an InkSurface, otherwise the first InkSurface among its
// descendants. Null, or a widget without a surface, gives false, so a missing control fails the
// caller's assertion instead of crashing.
bool pressNoticeControl(QWidget* widget) {
    if (!widget)
        return false;
    if (auto* surface = qobject_cast<InkSurface*>(widget))
        return surface->trigger();
    auto* inner = widget->findChild<InkSurface*>();
    return inner && inner->trigger();
}

TEST(IdeaNotificationModel, TheTitleFollowsTheStatusAndTheFixedListIsTheSameEachTime) {
    // The number appears in three of the four titles: a rejected notice leaves it out, so 243 is
    // set there too but must not show.
    const std::vector<std::pair<IdeaStatus, const char*>> cases{
        {IdeaStatus::registered, "💡 Новая идея №243"},
        {IdeaStatus::rejected, "🚫 Идея не прошла модерацию"},
        {IdeaStatus::inWork, "Идея №243"},
        {IdeaStatus::completed, "Идея №243"},
    };
    for (const auto& [status, title] : cases) {
        IdeaNotification n;
        n.number = QStringLiteral("243");
        n.ideaStatus = status;
        EXPECT_EQ(n.title().toStdString(), title);
    }
    const auto& list = mockIdeaNotifications();
    ASSERT_EQ(list.size(), 4);
    // The addresses are compared, not the contents: both calls must hand out the same list object.
    EXPECT_EQ(&list, &mockIdeaNotifications());
    QStringList titles;
    for (const IdeaNotification& n : list) {
        titles << n.title();
        EXPECT_EQ(n.dateTime, QDateTime(QDate(2021, 12, 25), QTime(12, 34)));
        EXPECT_FALSE(n.isViewed);
    }
    // The page tests index cards by this order. Positions 1 and 3 matter most: both are notices of
    // idea 243, though the rejected title does not say so.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Идея №99"), QStringLiteral("💡 Новая идея №243"),
                                   QStringLiteral("Идея №782346"), QStringLiteral("🚫 Идея не прошла модерацию")}));
    EXPECT_TRUE(list[0].isCommentExist());
    EXPECT_TRUE(list[0].description.contains(QChar(0x00A0)));
    EXPECT_FALSE(list[1].isCommentExist());
}

// Builds the repository, then the state that reads it; the page is left to open(), so a test can
// close and reopen it over one state.
class IdeaNotificationsPage : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<IdeasRepository>(api(), userErrors());
        // Keeps the load pending long enough for a test to see the placeholders, yet short against
        // the waits below.
        repository->setNotificationsDelayMs(50);
        state = std::make_unique<YourIdeasState>(
            YourIdeasState::Collaborators{[this] { return repository.get(); }, [] { return IdeaViewer{}; }});
        // Records the title and finishes at once, so no real dialog opens. The hook captures this
        // fixture, which is why TearDown clears it.
        helpers::screenHooks().showAlertDialog = [this](helpers::AlertDialogRequest request) -> QCoro::Task<void> {
            shownDialogs << request.title;
            co_return;
        };
    }
    void TearDown() override {
        helpers::screenHooks().showAlertDialog = nullptr;
        // The page holds a plain pointer to the state, and the state reaches the repository
        // through a lambda, so they are destroyed in that order.
        page.reset();
        state.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    void open() {
        YourIdeasPagesContext c;
        c.kit = &kit;
        c.state = state.get();
        page = std::make_unique<YourIdeaNotificationsPage>(std::move(c));
        page->resize(700, 1200);
        page->show();
    }
    void waitUntil(const std::function<bool()>& done) {
        // Runs the event loop in 10 ms steps for up to 5 seconds. Running out of time is not
        // reported here; the caller has to check the result itself.
        QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired())
            QTest::qWait(10);
    }
    bool placeholders() { return page->findChild<ZanthSkeletonCards*>() != nullptr; }
    void waitForCards() {
        // A fatal assertion leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        waitUntil([this] { return page->cards().size() == 4; });
        ASSERT_EQ(page->cards().size(), 4);
    }
    // An index out of range gives null, not a crash.
    YourIdeasNotificationCard* card(int i) { return page->cards().value(i); }

    KitContext kit;
    std::unique_ptr<IdeasRepository> repository;
    std::unique_ptr<YourIdeasState> state;
    std::unique_ptr<YourIdeaNotificationsPage> page;
    QStringList shownDialogs;
};

TEST_F(IdeaNotificationsPage, PlaceholdersThenFourCardsAndOneTapMarksBothOfTheSameNumber) {
    open();
    EXPECT_TRUE(placeholders());
    ASSERT_NO_FATAL_FAILURE(waitForCards());
    EXPECT_FALSE(placeholders());
    QStringList titles;
    for (YourIdeasNotificationCard* c : page->cards()) {
        titles << c->accessibleName();
        EXPECT_FALSE(c->isViewed());
        EXPECT_NE(c->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(titles.first().toStdString(), "Идея №99");
    ASSERT_TRUE(pressNoticeControl(card(1)));
    // Lets queued updates run before the cards are read again; card() looks the card up anew each
    // time, so no old pointer is kept.
    QTest::qWait(20);
    ASSERT_EQ(page->cards().size(), 4);
    EXPECT_FALSE(card(0)->isViewed());
    EXPECT_TRUE(card(1)->isViewed());
    EXPECT_FALSE(card(2)->isViewed());
    EXPECT_TRUE(card(3)->isViewed()) << "the other notice of 243";

    // Its edit button shows the notice of a section to come and marks nothing.
    ASSERT_TRUE(card(0)->editButton());
    EXPECT_FALSE(card(1)->editButton()) << "not the user's own idea";
    ASSERT_TRUE(pressNoticeControl(card(0)->editButton()));
    QTest::qWait(20);
    EXPECT_EQ(shownDialogs, QStringList{helpers::underConstructionDialog().title});
    EXPECT_FALSE(card(0)->isViewed());

    // The arrow folds the comment, without marking the card.
    EXPECT_TRUE(card(0)->isCommentDisplayed());
    ASSERT_TRUE(card(0)->arrow());
    EXPECT_FALSE(card(1)->arrow());
    ASSERT_TRUE(pressNoticeControl(card(0)->arrow()));
    QTest::qWait(20);
    EXPECT_FALSE(card(0)->isCommentDisplayed());
    // findChild also finds hidden widgets, so folding has to take the comment out of the tree, not
    // just hide it.
    EXPECT_FALSE(card(0)->findChild<TextView*>(QStringLiteral("YourIdeasNotificationCard__comment")));
    EXPECT_FALSE(card(0)->isViewed());

    // A refresh forgets the marks and shows the placeholders until the list is back.
    ASSERT_TRUE(page->pull());
    ASSERT_TRUE(page->pull()->refresh());
    waitUntil([this] { return placeholders(); });
    EXPECT_TRUE(placeholders());
    ASSERT_NO_FATAL_FAILURE(waitForCards());
    for (YourIdeasNotificationCard* c : page->cards())
        EXPECT_FALSE(c->isViewed());
}

TEST_F(IdeaNotificationsPage, ClosingForgetsTheListAndTheMarksAndALoadOnItsWayIsDropped) {
    open();
    ASSERT_NO_FATAL_FAILURE(waitForCards());
    // The mark is set straight on the state, so the checks after closing have both a list and a
    // mark to see disappear.
    state->notificationsState().setViewed(mockIdeaNotifications()[0]);
    page.reset();
    EXPECT_TRUE(state->notificationsState().notifications().isEmpty());
    EXPECT_TRUE(state->notificationsState().viewedIds().isEmpty());

    // Closed while loading: the late answer fills nothing.
    open();
    EXPECT_TRUE(state->notificationsState().isLoading());
    page.reset();
    // Three times the 50 ms load delay, so the answer has had time to arrive before the state is
    // checked.
    QTest::qWait(150);
    EXPECT_TRUE(state->notificationsState().notifications().isEmpty());
    EXPECT_FALSE(state->notificationsState().isLoading());

    open();
    ASSERT_NO_FATAL_FAILURE(waitForCards());
    for (YourIdeasNotificationCard* c : page->cards())
        EXPECT_FALSE(c->isViewed());
}

} // namespace
} // namespace zanth::ideas
