/*
 * Runs the story viewer against scripted replies and a clock the tests move by hand, checking how
 * slides advance, pause, close and report visits. For the ordinary viewer a test fills the shared
 * store with hold(), creates ManualTimers and then calls open(), so the slide timers start under
 * the manual clock. The fixture replaces closing and marketing calls with a counter and a list,
 * which the tests read afterwards. Positions are zero-based pairs of story and slide. The update
 * test builds its viewer by hand, with a private store and a callback that continues the start-up.
 */
#include "app/zanth_news/composed/news_stand.h"

#include "common/manual_timers.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_close_circle_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_stories/pages/stories_page.h"
#include "zanth_stories/pages/story_haptic_content.h"
#include "zanth_stories/pages/story_paged_view.h"
#include "zanth_stories/repository/cms_stories_repository.h"

#include <gtest/gtest.h>

#include <QTest>

namespace zanth::stories {
namespace {

using news::testing::page;
using testing_support::runSync;
namespace bj = boost::json;
using namespace std::chrono_literals;

bj::object slide(const std::string& id, const std::string& title = "Слайд") {
    return bj::object{{"id", id}, {"title", title}};
}

// The title is derived from the id, so id 2 gives "История 2", the text the visit check later
// expects in the marketing body. The summary carries the same id as a string.
bj::object storyJson(std::int64_t id, bj::array items) {
    return bj::object{{"id", id},
                      {"title", "История " + std::to_string(id)},
                      {"type", "stories"},
                      {"status", "PUBLISH"},
                      {"additionalAttributes", bj::object{{"category", "news"}, {"items", std::move(items)}}},
                      {"summary", bj::object{{"objId", std::to_string(id)}, {"objType", "stories"}}}};
}

struct Sent {
    QString operation;
    QJsonObject body;
};

class StoriesViewer : public news::testing::NewsStand {
protected:
    // The viewer holds pointers to the store and the kit, so it is destroyed first, and the events
    // its destruction posts are run while the base fixture is still up.
    void TearDown() override {
        viewer.reset();
        QCoreApplication::processEvents();
        NewsStand::TearDown();
    }

    // Three stories held under the all-stories filter: two slides, then one and one.
    void hold(std::int64_t total = 3) {
        // The doubled backslash puts a literal backslash and the letter n into the title, not a
        // line break; the overlay test checks that the viewer converts it.
        bj::array list{storyJson(1, {slide("a", "Первый\\nслайд"), slide("b")}), storyJson(2, {slide("c")}),
                       storyJson(3, {slide("d")})};
        scriptSearch(page(list, total));
        runSync(stories().setCurrentFilter(cmsStoriesFilter()));
        ASSERT_EQ(stories().filteredStories().size(), 3);
    }

    void open(std::int64_t id) {
        StoriesPageServices s;
        s.kit = &kit;
        s.state.stories = &stories();
        s.state.isAppUpdateStoryView = [] { return false; };
        // Reads the member at call time, so a test can switch sending off before it opens the
        // viewer.
        s.state.isSendEnabled = [this] { return sendEnabled; };
        s.state.sendMarketing = [this](const QString& operation, const QJsonObject& body) {
            sent.push_back({operation, body});
        };
        // Only counts. The viewer stays alive after asking to close, which lets a test keep
        // clicking and check that it does not ask again.
        s.close = [this] { ++closed; };
        viewer = std::make_unique<StoriesPage>(std::move(s), id, cmsStoriesFilter());
        viewer->resize(640, 480);
        viewer->show();
        // Waits until the slide timer is running, so a later advance() is counted in full from the
        // first slide.
        ASSERT_TRUE(waitUntil([this] { return viewer->pagedView() && viewer->pagedView()->isRunning(); }));
    }

    StoryPagedView& view() { return *viewer->pagedView(); }
    // xShare is a share of the width: 0.25 lands in the left half and steps back, 0.75 in the
    // right half and steps forward. The wait lets the page turn finish, so at() is read on a
    // settled position.
    void click(double xShare, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(&view(), button, {}, QPoint(int(view().width() * xShare), view().height() / 2));
        waitUntil([this] { return !view().isTurning(); });
    }
    std::pair<int, int> at() { return {view().currentPage(), view().currentSlide()}; }

    KitContext kit;
    std::unique_ptr<StoriesPage> viewer;
    std::vector<Sent> sent;
    bool sendEnabled = true;
    int closed = 0;
};

TEST_F(StoriesViewer, SlidesRunSevenSecondsAndTheHalvesStepThroughThem) {
    hold();
    testing_support::ManualTimers timers;
    open(1);
    EXPECT_EQ(searchBodies().size(), 1u) << "the tapped story was held: nothing is fetched";
    EXPECT_EQ(at(), std::make_pair(0, 0));
    // 6950 of 7000 ms fills about 0.99 of the bar without turning the slide; the 50 ms added below
    // complete the seven seconds.
    timers.advance(6950ms);
    EXPECT_EQ(at(), std::make_pair(0, 0));
    EXPECT_GT(view().barFill(0), 0.9);
    EXPECT_EQ(view().barFill(1), 0);
    timers.advance(50ms);
    EXPECT_EQ(at(), std::make_pair(0, 1)) << "the second bar starts after 7 s";
    EXPECT_EQ(view().barFill(0), 1);
    EXPECT_EQ(view().barFill(1), 0);

    click(0.25);
    EXPECT_EQ(at(), std::make_pair(0, 0));
    click(0.25);
    EXPECT_EQ(at(), std::make_pair(0, 0)) << "the first slide of the first story stays";
    // From (0, 0) the first click shows the second slide (0, 1), and the next one leaves the story
    // for (1, 0).
    click(0.75);
    click(0.75);
    EXPECT_EQ(at(), std::make_pair(1, 0)) << "a right-half click skips to the next story";
    EXPECT_EQ(stories().activeStoryId(), 2);
    click(0.25);
    EXPECT_EQ(at(), std::make_pair(0, 1)) << "back onto the previous story's last slide";
    click(0.75);
    EXPECT_EQ(at(), std::make_pair(1, 0));
    // Story 1, opened directly, adds no entry, and neither does the second arrival at story 2.
    ASSERT_EQ(sent.size(), 1u) << "one visit for the story reached, none for back and forth";
    EXPECT_EQ(sent[0].operation, QStringLiteral("MpLumoStoryVisitEvent"));
    EXPECT_EQ(sent[0].body, (QJsonObject{{"customerAction", QJsonObject{{"customFields", QJsonObject{{"title", "История 2"}}}}}}));
    EXPECT_EQ(closed, 0);
}

TEST_F(StoriesViewer, AHoldAndThePauseCommandStopTheTimer) {
    hold();
    testing_support::ManualTimers timers;
    open(2);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(int(button));
        const auto start = at();
        // The press is at three quarters of the width, where a short click would step forward.
        // Story 2 has a single slide, so a skip would show at once as page 2. Twenty seconds are
        // nearly three slide periods.
        QTest::mousePress(&view(), button, {}, QPoint(view().width() * 3 / 4, 100));
        timers.advance(20s);
        EXPECT_EQ(at(), start);
        EXPECT_FALSE(view().isRunning());
        QTest::mouseRelease(&view(), button, {}, QPoint(view().width() * 3 / 4, 100));
        EXPECT_EQ(at(), start) << "ending a hold does not skip";
        EXPECT_TRUE(view().isRunning());
    }
    stories().setIndicator(IndicatorCommand::pause);
    // The command travels through the store; events are processed before the clock moves so that
    // the view has taken it in.
    QCoreApplication::processEvents();
    timers.advance(20s);
    EXPECT_EQ(at(), std::make_pair(1, 0));
    stories().setIndicator(IndicatorCommand::resume);
    QCoreApplication::processEvents();
    // No time passed while the timer was running, so the slide still needs its full seven seconds
    // before story 3 appears.
    timers.advance(7s);
    waitUntil([this] { return !view().isTurning(); });
    EXPECT_EQ(at(), std::make_pair(2, 0));
}

// Story 3 has one slide, so a single period ends the whole list. The click and the further seven
// seconds afterwards must leave the counter at 1.
TEST_F(StoriesViewer, TheLastSlideOfTheLastStoryClosesTheViewerOnce) {
    hold();
    testing_support::ManualTimers timers;
    sendEnabled = false;
    open(3);
    timers.advance(7s);
    EXPECT_EQ(closed, 1);
    click(0.75);
    timers.advance(7s);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(sent.empty());
}

TEST_F(StoriesViewer, ASlidePictureHoldsOnlyItsOwnTimer) {
    hold();
    testing_support::ManualTimers timers;
    open(1);
    // The arguments are story, slide and loading state. This marks the first slide of story 2
    // while story 1 is showing, so the current timer must run on.
    view().setSlideLoading(1, 0, true);
    timers.advance(7s);
    EXPECT_EQ(at(), std::make_pair(0, 1)) << "another slide's picture holds nothing here";
    view().setSlideLoading(0, 1, true);
    // Now the visible slide itself is loading: even twenty seconds do not turn it, and once the
    // mark is cleared a period of seven seconds moves on to the next story.
    timers.advance(20s);
    EXPECT_EQ(at(), std::make_pair(0, 1));
    view().setSlideLoading(0, 1, false);
    timers.advance(7s);
    EXPECT_EQ(at().first, 1);
}

TEST_F(StoriesViewer, TheOverlayNamesItsControlsAndItsClicksStayOnIt) {
    hold();
    testing_support::ManualTimers timers;
    open(1);
    StoryHapticContent* content = viewer->content();
    ASSERT_TRUE(content);
    ASSERT_TRUE(content->title());
    EXPECT_EQ(content->title()->text(), QStringLiteral("Первый\nслайд"));
    ASSERT_TRUE(viewer->closeButton());
    // The click has to go to the button's inner surface when there is one, because QTest sends it
    // to exactly the widget named.
    QWidget* cross = viewer->closeButton()->surface() ? static_cast<QWidget*>(viewer->closeButton()->surface())
                                                      : viewer->closeButton();
    QTest::mouseClick(cross, Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(at(), std::make_pair(0, 0)) << "the close button moved no slide";
}

// After an update: a private store with only the stand's story about the version, which stays on
// its last slide, hands the start-up on when closed (or when there is none) and clears the flag.
TEST_F(StoriesViewer, TheUpdateStoryStaysOnItsLastSlideAndClosingHandsTheStartUpOn) {
    // The round with the story must come first, because the second round deletes it from the
    // stand.
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "no story" : "the stand's story");
        if (empty)
            stand.control("DELETE", "/_stand/content/app-update-stories", {});
        testing_support::ManualTimers timers;
        int handedOn = 0;
        int flagCleared = 0;
        StoriesPageServices s;
        s.kit = &kit;
        s.state.stories = &stories();
        s.state.isAppUpdateStoryView = [] { return true; };
        // Builds a separate store over the same repository, so the update story can be loaded
        // without appearing in the shared one.
        s.state.makePrivateStories = [] {
            return std::make_unique<StoriesState>([] { return &registry().get<CmsStoriesRepository>(); },
                                                  [] { return nullptr; });
        };
        s.state.clearAppUpdateFlag = [&] { ++flagCleared; };
        s.close = [this] { ++closed; };
        // Neither a story id nor a filter is passed. The last argument is what closing calls in
        // this mode, so s.close must stay uncalled.
        viewer = std::make_unique<StoriesPage>(std::move(s), std::nullopt, std::nullopt, [&] { ++handedOn; });
        viewer->resize(640, 480);
        viewer->show();
        if (empty) {
            EXPECT_TRUE(waitUntil([&] { return handedOn > 0; })) << "an empty reply goes straight on";
        } else {
            ASSERT_TRUE(waitUntil([this] { return viewer->pagedView() && viewer->pagedView()->isRunning(); }));
            EXPECT_EQ(view().pageCount(), 1);
            EXPECT_EQ(viewer->state().storiesState()->filteredStories().first().id, 2099);
            EXPECT_TRUE(stories().filteredStories().isEmpty()) << "the app's own store holds nothing of it";
            // Each step turns at most one slide, so two steps reach the end of a story of up to
            // three slides: 0, 1, 2. Comparing with slideCount() - 1 avoids fixing the number.
            timers.advance(7s);
            timers.advance(7s);
            EXPECT_EQ(at(), std::make_pair(0, view().slideCount(0) - 1)) << "the last slide stays";
            EXPECT_EQ(handedOn, 0);
            QWidget* cross = viewer->closeButton()->surface()
                                 ? static_cast<QWidget*>(viewer->closeButton()->surface())
                                 : viewer->closeButton();
            QTest::mouseClick(cross, Qt::LeftButton);
        }
        EXPECT_EQ(handedOn, 1);
        EXPECT_EQ(closed, 0) << "the viewer pops nothing of the start-up";
        EXPECT_EQ(flagCleared, 0);
        // The callbacks capture this round's counters by reference, so the viewer must go before
        // they leave scope. The flag is cleared only after its destruction and one pass of events,
        // which is why it was still 0 just above.
        viewer.reset();
        QCoreApplication::processEvents();
        EXPECT_EQ(flagCleared, 1) << "the story shows once an update";
    }
}

TEST(StoryHapticContentText, LabelsLinesAndLinks) {
    // Each literal backslash-n pair becomes a real line break, including the one at the end of the
    // text.
    EXPECT_EQ(StoryHapticContent::withLineBreaks(QStringLiteral("а\\nб\\n")), QStringLiteral("а\nб\n"));
    CmsStoryItem item;
    EXPECT_EQ(StoryHapticContent::buttonLabel(item), QStringLiteral("Перейти"));
    item.storyItemActionText = QStringLiteral("Узнать");
    EXPECT_EQ(StoryHapticContent::buttonLabel(item), QStringLiteral("Узнать"));
    const std::pair<const char*, bool> links[] = {
        {"https://portal.example/a", true}, {"HTTP://portal.example", true},  {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},      {"mailto:a@b.c", false},          {"", false},
        {"https://", false},
    };
    for (const auto& [link, opens] : links)
        EXPECT_EQ(StoriesPage::isOpenableLink(QString::fromUtf8(link)), opens) << link;
}

} // namespace
} // namespace zanth::stories
