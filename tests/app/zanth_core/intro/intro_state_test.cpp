// The tour store over a synthetic tour of plain widgets, its animations stepped by hand: which
// steps a stored version sets up, the way through a run with a missing element and a range, the
// hole's way, and the record of a finished tour at the stand.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/settings/user_service_settings_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_core/intro/intro_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QVBoxLayout>

#include <boost/json/serialize.hpp>

#include <memory>

namespace zanth::intro {
namespace {

using namespace std::chrono_literals;
using testing_support::runSync;

// A background of named blocks stacked 40 high: the element of a step is the block of its key.
QWidget* blocks(const QStringList& names) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("substrate"));
    auto* column = new QVBoxLayout(page);
    // With no margins or spacing the box of the nth block starts at exactly 40 * n, which the hole
    // test relies on: "a" at 0, "b" at 40.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const QString& name : names) {
        auto* block = new QWidget;
        block->setObjectName(name);
        block->setFixedHeight(40);
        column->addWidget(block);
    }
    // The stretch takes up the rest of the window's 600. Without it the layout would spread the
    // spare height around the six fixed blocks and shift their boxes.
    column->addStretch(1);
    return page;
}

// Builds a step whose picture is the same six blocks for any key, so a key outside "a" to "f",
// such as "missing", gives a step without an element. The key is captured by value, since the
// builders run long after this call.
IntroStepPtr step(const QString& key) {
    auto s = std::make_shared<IntroStep>();
    s->targetKey = key;
    s->substrateBuilder = [](IntroState&) { return blocks({"a", "b", "c", "d", "e", "f"}); };
    s->focusBuilder = [key](IntroState& state) { return IntroRRect{state.boxOf(key), 8}; };
    s->mainLayerBuilder = [key](IntroState&) {
        auto* bubble = new QWidget;
        bubble->setObjectName(QStringLiteral("bubble-") + key);
        return bubble;
    };
    return s;
}

// Puts the store between the stand, which supplies the settings and the recorded requests, and an
// 800 by 600 window. Animations advance by `clock`, but network answers need the Qt event loop, so
// a test that waits for a request has to process events as well.
class IntroStateTest : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        // A fatal failure in the base SetUp leaves just that function, so it has to be asked for
        // here before the window and the store are built on its results.
        if (HasFatalFailure())
            return;
        window.resize(800, 600);
        // Set before show(): the window then counts as visible and is laid out without appearing
        // on the screen, and both the boxes and the isVisible() checks depend on that.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        host = new ZanthOverlayHost(ServiceRegistry::instance().get<KitContext>(), &window);
        window.show();
        makeStore();
    }
    void TearDown() override {
        // The store goes first because it holds a raw pointer to the settings of the base fixture.
        store.reset();
        SignedInStand::TearDown();
    }
    // Three versions: "a", "b"; "missing", "c"; "d", "e", "f"; under the messenger's key.
    void makeStore(IntroVersions versions = {{step("a"), step("b")}, {step("missing"), step("c")},
                                             {step("d"), step("e"), step("f")}}) {
        // Destroys the old store before the new one is built; the assignment below alone would
        // keep both alive for a while.
        store.reset();
        IntroState::Collaborators c;
        c.settings = settings.get();
        c.userServiceSettings = [] { return ServiceRegistry::instance().find<UserServiceSettingsState>(); };
        // The versions are captured by value because the store calls this after makeStore has
        // returned. Another module gets an empty tour.
        c.versions = [versions](IntroModule module) {
            return module == IntroModule::messenger ? versions : IntroVersions{};
        };
        // A bare overlay: it shows the background over the window, so that its elements have a box.
        c.overlayView = [](IntroState& state) {
            auto* view = new QWidget;
            view->setObjectName(QStringLiteral("ZanthIntro"));
            auto* layout = new QVBoxLayout(view);
            layout->setContentsMargins(0, 0, 0, 0);
            // The background is null once a tour has ended, while the view may still be there,
            // hence the check before it is added to the layout.
            bind(view, state.bindableSubstrateLayer(), [layout](QWidget* substrate) {
                if (substrate)
                    layout->addWidget(substrate);
            });
            return view;
        };
        store = std::make_unique<IntroState>(c);
        runSync(store->initialize(IntroModule::messenger));
    }
    // The text must be a JSON object, or as_object() throws. checkStartIntro answers by the new
    // map at once; for the steps the tests call initialize again.
    void stored(const char* json) { settings->setIntrosCompleted(boost::json::parse(json).as_object()); }
    QStringList keys() const {
        QStringList out;
        for (const IntroStepPtr& s : store->steps())
            out << s->targetKey;
        return out;
    }
    // The step shown once its animations ended.
    QString shown() {
        // A second outlasts the change between two steps. As this moves the clock, a test that
        // looks at a moment midway has to advance it by hand instead.
        clock.advanceBy(1000ms);
        const IntroStepPtr s = store->currentStep();
        return store->isRunning() && s ? s->targetKey : QStringLiteral("finished");
    }
    // Looks for a visible view, since a hidden one that is not deleted yet would still be found
    // under the same name.
    QWidget* overlay() const {
        for (QWidget* w : window.findChildren<QWidget*>(QStringLiteral("ZanthIntro")))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    // Runs the steps of [from, to), or up to the last one without `to`, and counts in `finished`
    // how often the tour reports its end.
    void start(int from = 0, std::optional<int> to = std::nullopt) {
        store->start(&window, [this] { ++finished; }, from, to);
    }

    // Declared before the window and the store, so it is destroyed after them.
    testsupport::ManualAnimationDriver clock;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<IntroState> store;
    int finished = 0;
};

// Two separate questions are asked of each stored number. The steps are those of the versions
// after it: 1 drops "a" and "b", 3 or more leaves nothing. The check compares the number with the
// module's current one, 5 for the messenger, and is false on equality alone, so 3 and 7 both give
// true although no steps are left.
TEST_F(IntroStateTest, TheStoredVersionDecidesWhichStepsAreSetUp) {
    struct Case {
        const char* map;
        bool showAll;
        QStringList steps;
        bool check;
    };
    const QStringList all{"a", "b", "missing", "c", "d", "e", "f"};
    // A number may be stored as text, so "2" works like 2. Values that are no whole number, such
    // as "x" or 2.5, count as 0 and set up the full tour. Showing all brings back the steps but
    // leaves the check as it was.
    const Case cases[] = {
        {"{}", false, all, true},
        {R"({"MESSENGER_INTRO": 1})", false, {"missing", "c", "d", "e", "f"}, true},
        {R"({"MESSENGER_INTRO": "2"})", false, {"d", "e", "f"}, true},
        {R"({"MESSENGER_INTRO": 3})", false, {}, true},
        {R"({"MESSENGER_INTRO": 5})", false, {}, false},
        {R"({"MESSENGER_INTRO": 7})", false, {}, true},
        {R"({"MESSENGER_INTRO": 5})", true, all, false},
        {R"({"MESSENGER_INTRO": "x"})", false, all, true},
        {R"({"MESSENGER_INTRO": "abc", "CALENDAR_INTRO": 1})", false, all, true},
        {R"({"MESSENGER_INTRO": 2.5})", false, all, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.map) + (c.showAll ? " all" : ""));
        stored(c.map);
        runSync(store->initialize(IntroModule::messenger, c.showAll));
        EXPECT_EQ(keys(), c.steps);
        EXPECT_EQ(store->checkStartIntro(IntroModule::messenger), c.check);
    }
    // The check needs no initialize for the module asked about. The calendar's current number is
    // 1, so a stored 1 gives false, and with the map gone it gives true.
    stored(R"({"CALENDAR_INTRO": 1, "SCORES_INTRO": "x"})");
    EXPECT_FALSE(store->checkStartIntro(IntroModule::calendar));
    EXPECT_TRUE(store->checkStartIntro(IntroModule::scoreMotivation)) << "a text that is no number counts as 0";
    settings->setIntrosCompleted(std::nullopt);
    EXPECT_TRUE(store->checkStartIntro(IntroModule::calendar));

    // Nothing set up: a start shows nothing and keeps no callback.
    stored(R"({"MESSENGER_INTRO": 5})");
    runSync(store->initialize(IntroModule::messenger));
    start();
    EXPECT_FALSE(store->isRunning());
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(IntroStateTest, AMissingElementIsPassedOverBothWaysAndARangeEndsTheRun) {
    start();
    ASSERT_TRUE(store->isRunning());
    ASSERT_TRUE(overlay());
    EXPECT_EQ(shown(), "a");
    EXPECT_EQ(store->mainLayer()->objectName(), "bubble-a");
    store->next();
    EXPECT_EQ(shown(), "b");
    store->next();
    EXPECT_EQ(shown(), "c") << "the step whose element is missing is passed over";
    // Going back from "c" at index 3 meets the missing step at 2 and goes on to "b" at 1.
    store->prev();
    EXPECT_EQ(shown(), "b") << "and passed over going back";
    store->prev();
    // Called with no time in between, so this second step back arrives while the first is still
    // being animated.
    store->prev();
    EXPECT_EQ(shown(), "finished") << "back from the first step ends the tour";
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(store->currentStepIndex(), 0);
    EXPECT_FALSE(store->startStepIndex());
    EXPECT_FALSE(store->endStepIndex());
    EXPECT_TRUE(store->steps().isEmpty());
    EXPECT_TRUE(store->rRectFocus().isZero());
    EXPECT_EQ(store->substrateLayer(), nullptr);
    clock.advanceBy(100ms);
    EXPECT_EQ(overlay(), nullptr);

    // [4, 7): "d", "e", "f"; on past the last and back before the first, each finishes.
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward);
        // Ending a tour empties the steps, so each run needs a new initialize. Showing all keeps
        // the indices the same whether or not the earlier run has been recorded by now.
        runSync(store->initialize(IntroModule::messenger, true));
        start(4, 7);
        EXPECT_EQ(shown(), "d");
        store->next();
        EXPECT_EQ(shown(), "e");
        if (forward) {
            store->next();
            EXPECT_EQ(shown(), "f");
            store->next();
        } else {
            store->prev();
            EXPECT_EQ(shown(), "d");
            store->prev();
        }
        EXPECT_EQ(shown(), "finished");
    }
    // [2, 4) starts on the missing step and goes on to "c", its last.
    runSync(store->initialize(IntroModule::messenger, true));
    start(2, 4);
    EXPECT_EQ(shown(), "c");
    store->next();
    EXPECT_EQ(shown(), "finished");
    // One end from the first run, two from the loop and one from the short range.
    EXPECT_EQ(finished, 4);
}

TEST_F(IntroStateTest, TheHoleMovesFromTheLastFocusToTheNewOneAndAnEqualOneStandsStill) {
    start();
    clock.advanceBy(1000ms);
    const IntroRRect a = store->rRectFocus();
    const double width = overlay()->width();
    EXPECT_EQ(a.rect, QRectF(0, 0, width, 40));
    // From here the target is "b", but the hole keeps the old focus until the bubble has faded.
    store->next();
    // The old bubble fades out while the hole stays.
    clock.advanceBy(16ms);
    EXPECT_EQ(store->holeNow(), a);
    // Somewhere on its way the hole is that share of the way from a to b.
    for (int frame = 0; frame < 60 && !(store->focusProgress() > 0.2 && store->focusProgress() < 0.8); ++frame)
        clock.advanceBy(16ms);
    const IntroRRect b = store->rRectFocus();
    EXPECT_EQ(b.rect, QRectF(0, 40, width, 40));
    // The search above gives up after 60 frames, about a second, so a hole that does not move
    // fails here rather than hanging the test.
    ASSERT_GT(store->focusProgress(), 0.2);
    ASSERT_LT(store->focusProgress(), 0.8);
    EXPECT_EQ(store->holeNow(), IntroRRect::lerp(a, b, store->focusProgress()));
    clock.advanceBy(1000ms);
    EXPECT_EQ(store->holeNow(), b);
    EXPECT_DOUBLE_EQ(store->fadeProgress(), 1);

    EXPECT_EQ(IntroRRect::lerp(a, a, 0.5), a);
    // Each part is interpolated by itself; at one half, left is (0 + 10) / 2 = 5, width is (10 +
    // 30) / 2 = 20 and the radius is (0 + 8) / 2 = 4.
    EXPECT_EQ(IntroRRect::lerp(IntroRRect{QRectF(0, 0, 10, 10), 0}, IntroRRect{QRectF(10, 20, 30, 50), 8}, 0.5),
              (IntroRRect{QRectF(5, 10, 20, 30), 4}));
}

TEST_F(IntroStateTest, AFinishedFirstRunIsRecordedOnTheServerThenLocallyAndAReplayIsNot) {
    const QString save = QStringLiteral("/lumo-user-params/api/v1/save");
    start();
    EXPECT_EQ(shown(), "a");
    // Ending at the first step is enough for a record; the later steps need not have been shown.
    store->finish();
    // Waits in real time for both the request and the local entry, which follows the server's
    // answer. The result covers the request; the local entry is compared below.
    ASSERT_TRUE([&] {
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() && (stand.requests(save).empty() || !store->introsComplete().contains("MESSENGER_INTRO")))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return !stand.requests(save).empty();
    }());
    const auto sent = stand.requests(save);
    ASSERT_EQ(sent.size(), 1u);
    const boost::json::value body = boost::json::parse(sent.front().body.toStdString());
    EXPECT_EQ(body.at("paramGroup"), "INTRO");
    // The server gets the number as text, while the local map keeps it as a number.
    EXPECT_EQ(body.at("params").at("MESSENGER_INTRO"), "5");
    EXPECT_EQ(boost::json::serialize(store->introsComplete()), R"({"MESSENGER_INTRO":5})");

    // The replay of the recorded tour records nothing.
    stand.clearRequests();
    // With 5 now stored, a plain initialize would set up no steps, so the replay has to ask for
    // all of them.
    runSync(store->initialize(IntroModule::messenger, true));
    start();
    EXPECT_EQ(shown(), "a");
    store->finish();
    clock.advanceBy(300ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_TRUE(stand.requests(save).empty());
}

TEST_F(IntroStateTest, ASecondStartAndALogoutMidwayLeaveNoStrayOverlayAndNoRecord) {
    const QString save = QStringLiteral("/lumo-user-params/api/v1/save");
    start();
    clock.advanceBy(100ms);
    // A start during a running tour replaces its overlay. The replaced run does not report an end,
    // as `finished` is still 0 below.
    start();
    clock.advanceBy(50ms);
    int overlays = 0;
    for (QWidget* w : window.findChildren<QWidget*>(QStringLiteral("ZanthIntro")))
        overlays += w->isVisible() ? 1 : 0;
    EXPECT_EQ(overlays, 1);

    store->next();
    clock.advanceBy(200ms);
    runSync(store->dispose());
    EXPECT_FALSE(store->isRunning());
    EXPECT_TRUE(store->steps().isEmpty());
    // Lets animations that were under way at the logout run out, to show that none of them brings
    // the overlay back.
    clock.advanceBy(1000ms);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(finished, 0);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_TRUE(stand.requests(save).empty());
    EXPECT_TRUE(store->introsComplete().empty());
}

// A tour finished just before the logout: the server's answer comes after the user's local data
// was cleared, and must not write the leaving user's record back.
TEST_F(IntroStateTest, ALogoutBeforeTheRecordsAnswerLeavesTheStoredMapEmpty) {
    const QString save = QStringLiteral("/lumo-user-params/api/v1/save");
    start();
    store->finish();
    runSync(store->dispose());
    settings->setIntrosCompleted(std::nullopt); // what the logout's clearing of user data does
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired() && stand.requests(save).empty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(stand.requests(save).empty());
    // The request has reached the stand, but its answer may still be on the way. Without this wait
    // the map would be compared before the answer could have changed it.
    QDeadlineTimer settle(300);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(boost::json::serialize(store->introsComplete()), "{}");
}

} // namespace
} // namespace zanth::intro
