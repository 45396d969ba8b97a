// The tour lists and their replays: the rows each list shows and the step range each row gives,
// and a replay over a stand-in screen whose tour is a synthetic messenger tour of 0, 7, 5, 9 and 3
// steps, its animations stepped by hand and its back keys sent to the page.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/settings/user_service_settings_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/overlay_layer.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_core/intro/intro_pages.h"
#include "zanth_core/intro/intro_replay.h"
#include "zanth_core/intro/intro_state.h"
#include "zanth_core/intro/intro_tours.h"
#include "zanth_core/intro/zanth_intro.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <boost/json/parse.hpp>

#include <memory>

namespace zanth::intro {
namespace {

using namespace std::chrono_literals;
using testing_support::runSync;

// A step over a background holding only its own 40-high block.
IntroStepPtr listedStep(const QString& key) {
    auto s = std::make_shared<IntroStep>();
    s->targetKey = key;
    // The builders run long after this function has returned, so each holds its own copy of the
    // key.
    s->substrateBuilder = [key](IntroState&) {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        auto* block = new QWidget;
        // The object name ties the block to its step: focusBuilder below asks for the box by the
        // same key.
        block->setObjectName(key);
        block->setFixedHeight(40);
        column->addWidget(block);
        column->addStretch(1);
        return page;
    };
    s->focusBuilder = [key](IntroState& state) { return IntroRRect{state.boxOf(key), 8}; };
    // An empty widget will do, as the tests with these steps look at keys and never at a bubble.
    s->mainLayerBuilder = [](IntroState&) { return new QWidget; };
    return s;
}

// Versions of 0, 7, 5, 9 and 3 steps, named s0 .. s23 in order.
IntroVersions messengerLike() {
    IntroVersions versions;
    // The counter runs on across versions: version 1 holds s0 to s6, version 2 s7 to s11, version
    // 3 s12 to s20 and version 4 s21 to s23. A step's key therefore shows its index in the whole
    // tour.
    int n = 0;
    for (int size : {0, 7, 5, 9, 3}) {
        QList<IntroStepPtr> version;
        for (int i = 0; i < size; ++i)
            version << listedStep(QStringLiteral("s%1").arg(n++));
        versions << version;
    }
    return versions;
}

TEST(IntroLists, TheStepsOfVersionsAddUpByTheirPositions) {
    const IntroVersions versions = messengerLike();
    // Positions are indexes into the list of versions, so 1 and 2 give 7 + 5 = 12. Position 0 is
    // the empty version, and positions outside the list, such as 9 and -1, add nothing.
    const std::pair<QList<int>, int> cases[] = {
        {{}, 0}, {{1}, 7}, {{1, 2}, 12}, {{1, 2, 3}, 21}, {{1, 2, 3, 4}, 24}, {{0}, 0}, {{9, -1}, 0},
    };
    for (const auto& [positions, total] : cases)
        EXPECT_EQ(getTotalStepsLength(versions, positions), total) << QList<int>(positions).size();
    EXPECT_EQ(getTotalStepsLength({}, {1, 2}), 0);
}

// A row without a value view gives an empty string, so the result keeps one entry per row and a
// comparison fails at the right place.
QStringList titles(const QList<ZanthListTile*>& rows) {
    QStringList out;
    for (ZanthListTile* row : rows)
        out << (row->valueView() ? row->valueView()->text() : QString());
    return out;
}

TEST(IntroLists, TheListShowsTheCalendarByFlavourAndTheScoreWhileThereIsOneThisQuarter) {
    KitContext kit;
    struct Case {
        bool calendar;
        bool score;
        QStringList rows;
    };
    const Case cases[] = {
        {true, true, {"Мессенджер", "Календарь", "Балльная мотивация"}},
        {false, true, {"Мессенджер", "Балльная мотивация"}},
        {true, false, {"Мессенджер", "Календарь"}},
        {false, false, {"Мессенджер"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.join(", ").toStdString());
        QStringList log;
        IntrosPagesContext context;
        context.kit = &kit;
        // The case is captured by value, so the page's callbacks don't depend on the loop
        // variable.
        context.offersCalendar = [c] { return c.calendar; };
        context.haveScoreCurrentQuarter = [c] { return c.score; };
        context.openMessengerList = [&log] { log << "messenger list"; };
        // Writes a replay as module, start and end; -1 in the log means that no end was given.
        context.replay = [&log](IntroModule module, int start, std::optional<int> end) {
            log << QStringLiteral("%1 %2 %3").arg(introModuleKey(module)).arg(start).arg(end ? *end : -1);
        };
        IntrosPage page(context);
        EXPECT_EQ(titles(page.rows()), c.rows);
        // Each row has to be reachable by keyboard and carry its title as accessible name. The tap
        // goes straight to the row's handler, without a mouse event.
        for (ZanthListTile* row : page.rows()) {
            EXPECT_EQ(row->focusPolicy(), Qt::StrongFocus);
            EXPECT_EQ(row->accessibleName(), row->valueView()->text());
            row->settings().onTap();
        }
        // The log must follow the order of the rows. The messenger row opens a further list, while
        // the other two replay their whole tour from 0 without an end.
        QStringList expected{"messenger list"};
        if (c.calendar)
            expected << "CALENDAR_INTRO 0 -1";
        if (c.score)
            expected << "SCORES_INTRO 0 -1";
        EXPECT_EQ(log, expected);
    }
}

TEST(IntroLists, TheMessengerListGivesEachPartTheRangeOfItsVersion) {
    KitContext kit;
    QStringList log;
    IntrosPagesContext context;
    context.kit = &kit;
    context.replay = [&log](IntroModule module, int start, std::optional<int> end) {
        log << QStringLiteral("%1 %2 %3").arg(introModuleKey(module)).arg(start).arg(end ? *end : -1);
    };
    // The ranges are running sums of the version sizes: 7 + 5 = 12, 12 + 9 = 21, 21 + 3 = 24. The
    // first row has no end and so covers the whole tour.
    IntrosMessengerPage page(context, messengerLike());
    EXPECT_EQ(titles(page.rows()), (QStringList{"Общее", "Добавление в канал, группу",
                                                "Быстрый доступ  и действия с контентом", "Избранное для диалогов"}));
    for (ZanthListTile* row : page.rows())
        row->settings().onTap();
    EXPECT_EQ(log, (QStringList{"MESSENGER_INTRO 0 -1", "MESSENGER_INTRO 7 12", "MESSENGER_INTRO 12 21",
                                "MESSENGER_INTRO 21 24"}));
    // Without the tour's versions the parts are empty ranges at 0.
    const auto empty = IntrosMessengerPage::rowsFor({});
    // Stops the test before the indexing below if there are fewer rows.
    ASSERT_EQ(empty.size(), 4);
    EXPECT_EQ(empty[1].start, 0);
    EXPECT_EQ(empty[1].end, 0);
}

// Opens replays of the synthetic tour in an off-screen window, signed in against the stand, which
// keeps the requests sent to it. Helpers open a replay, tell which step is shown and tell whether
// the page is gone.
class IntroReplayTest : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // looked at here before the registry is used.
        if (HasFatalFailure())
            return;
        window.resize(800, 600);
        window.setAttribute(Qt::WA_DontShowOnScreen);
        host = new ZanthOverlayHost(ServiceRegistry::instance().get<KitContext>(), &window);
        window.show();
        IntroState::Collaborators c;
        c.settings = settings.get();
        c.userServiceSettings = [] { return ServiceRegistry::instance().find<UserServiceSettingsState>(); };
        // Only the messenger has steps; any other module gets an empty list of versions.
        c.versions = [](IntroModule module) { return module == IntroModule::messenger ? messengerLike() : IntroVersions{}; };
        c.overlayView = [](IntroState& state) {
            auto* view = new QWidget;
            view->setObjectName(QStringLiteral("ZanthIntro"));
            auto* layout = new QVBoxLayout(view);
            layout->setContentsMargins(0, 0, 0, 0);
            // Stands in for the tour's overlay: each new background is put into the layout, so
            // that its blocks get real geometry. The pointer can be null when there is no
            // background.
            bind(view, state.bindableSubstrateLayer(), [layout](QWidget* substrate) {
                if (substrate)
                    layout->addWidget(substrate);
            });
            return view;
        };
        store = std::make_unique<IntroState>(c);
    }
    void TearDown() override {
        // The page is null here if the test has already closed it. One still open is deleted
        // before the store, to which the replay holds a raw pointer.
        if (page)
            delete page.data();
        store.reset();
        SignedInStand::TearDown();
    }
    // Opens the replay over a screen that gets ready after its first frame, or never.
    IntroReplayPage* replay(int start, std::optional<int> end, bool screenGetsReady = true) {
        IntroReplayContext c;
        c.state = store.get();
        c.module = IntroModule::messenger;
        c.start = start;
        c.end = end;
        c.screen = [screenGetsReady](std::function<void()> ready) {
            auto* screen = new QWidget;
            screen->setObjectName(QStringLiteral("realScreen"));
            // The screen is the timer's context object, so a screen deleted before the event loop
            // turns never reports itself ready.
            if (screenGetsReady)
                QTimer::singleShot(0, screen, ready);
            return screen;
        };
        // The replay hands over its own Escape handler, and the overlay route gets it, so Escape
        // steps back in the tour like the other ways back.
        c.open = [this](QWidget* shown, std::function<void()> onEscape) {
            OverlayRoute::Options options;
            options.kind = OverlayRoute::Kind::free;
            options.onEscape = std::move(onEscape);
            return host->show(shown, options);
        };
        IntroReplayPage* opened = runSync(replayIntro(c));
        // A refused replay gives null and leaves the member pointing at the page that is already
        // open.
        if (opened)
            page = opened;
        return opened;
    }
    // Gives the key of the current step after letting animations and posted events run. A tour
    // that never started reads as finished too, so a test must have seen a step first to know that
    // it ended.
    QString shown() {
        clock.advanceBy(1000ms);
        QCoreApplication::processEvents();
        const IntroStepPtr s = store->currentStep();
        return store->isRunning() && s ? s->targetKey : QStringLiteral("finished");
    }
    // Gives the closing time to end, then carries out deleteLater calls by hand, since
    // processEvents alone need not deliver them. The QPointer turns null once the page is really
    // destroyed.
    bool pageClosed() {
        clock.advanceBy(500ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !page;
    }

    testsupport::ManualAnimationDriver clock;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<IntroState> store;
    // A QPointer, because the page goes by itself when the tour ends, on the last step back or at
    // a logout.
    QPointer<IntroReplayPage> page;
};

TEST_F(IntroReplayTest, APartShowsExactlyItsStepsAndItsEndClosesThePageRecordingTheTour) {
    ASSERT_TRUE(replay(7, 12));
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("realScreen")));
    QStringList seen;
    // Five calls of next for the range 7 to 12, whose end is left out: the fifth ends the tour
    // instead of showing s12.
    for (int i = 0; i < 5; ++i) {
        seen << shown();
        store->next();
    }
    EXPECT_EQ(seen, (QStringList{"s7", "s8", "s9", "s10", "s11"}));
    EXPECT_EQ(shown(), "finished");
    EXPECT_TRUE(pageClosed());
    // Never recorded before, the tour is recorded at its current version.
    const QString save = QStringLiteral("/lumo-user-params/api/v1/save");
    QDeadlineTimer deadline(5000);
    // The save travels through the real event loop, which the manual clock doesn't drive, so it is
    // waited for up to five seconds.
    while (!deadline.hasExpired() && stand.requests(save).empty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Checked as fatal, since front() below needs at least one request.
    ASSERT_EQ(stand.requests(save).size(), 1u);
    const auto body = boost::json::parse(stand.requests(save).front().body.toStdString());
    // Replaying one part is enough to record the whole tour, and the number is sent as a string.
    EXPECT_EQ(body.at("params").at("MESSENGER_INTRO"), "5");
}

TEST_F(IntroReplayTest, EveryWayBackStepsTheTourBackAndOnlyTheFirstStepsClosesThePage) {
    using Send = std::function<void(QWidget*)>;
    // The events go straight to the page, so no window focus is needed.
    const std::pair<const char*, Send> ways[] = {
        {"Alt+Left",
         [](QWidget* to) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier);
             QCoreApplication::sendEvent(to, &press);
         }},
        {"the mouse's back button",
         [](QWidget* to) {
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), to->mapToGlobal(QPointF(5, 5)), Qt::BackButton,
                               Qt::BackButton, Qt::NoModifier);
             QCoreApplication::sendEvent(to, &press);
         }},
        {"Escape", [](QWidget* to) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(to, &press);
         }},
    };
    for (const auto& [name, send] : ways) {
        SCOPED_TRACE(name);
        // Each way gets a replay of its own, which opens only because the one before it has
        // closed.
        ASSERT_TRUE(replay(7, 12));
        EXPECT_EQ(shown(), "s7");
        store->next();
        EXPECT_EQ(shown(), "s8");
        send(page);
        EXPECT_EQ(shown(), "s7");
        EXPECT_TRUE(page) << "back never leaves the page directly";
        // The part begins at s7, so a step back from there ends the replay; it doesn't go on to
        // s6, although the tour has it.
        send(page);
        EXPECT_EQ(shown(), "finished");
        EXPECT_TRUE(pageClosed());
    }
}

TEST_F(IntroReplayTest, AScreenThatNeverGetsReadyIsLeftByBackASecondReplayWaitsForTheFirstAndALogoutClosesIt) {
    // Here the screen never calls ready, so the page is open while the tour hasn't begun.
    ASSERT_TRUE(replay(0, std::nullopt, false));
    EXPECT_EQ(shown(), "finished") << "no tour without a ready screen";
    EXPECT_EQ(replay(0, std::nullopt), nullptr) << "one replay at a time";
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier);
    // With no tour running, back has no step to return to and closes the page itself.
    QCoreApplication::sendEvent(page, &press);
    EXPECT_TRUE(pageClosed());
    // The way is free again.
    ASSERT_TRUE(replay(21, 24));
    EXPECT_EQ(shown(), "s21");
    // Finishing on the first of three steps closes the page just as reaching the end does.
    store->finish();
    EXPECT_TRUE(pageClosed());
    // A logout midway takes the page with the tour.
    ASSERT_TRUE(replay(0, std::nullopt));
    EXPECT_EQ(shown(), "s0");
    // Disposing of the store is the logout here: it ends the running tour and the page follows.
    runSync(store->dispose());
    EXPECT_TRUE(pageClosed());
    EXPECT_EQ(shown(), "finished");
}

// The messenger's own tour over its pictures, drawn by the real overlay.
class RealMessengerReplayTest : public IntroReplayTest {
protected:
    // Replaces the synthetic store of the base with one that is given no versions, so the
    // messenger's own steps are used, and whose overlay is ZanthIntro.
    void SetUp() override {
        IntroReplayTest::SetUp();
        if (HasFatalFailure())
            return;
        store.reset();
        IntroState::Collaborators c;
        c.settings = settings.get();
        c.userServiceSettings = [] { return ServiceRegistry::instance().find<UserServiceSettingsState>(); };
        c.overlayView = [](IntroState& state) -> QWidget* {
            return new ZanthIntro(ServiceRegistry::instance().get<KitContext>(), state);
        };
        store = std::make_unique<IntroState>(c);
    }
    // The keys of one version in the order shown, read from the program's own list so that the
    // expectations follow a change of its steps.
    QStringList keysOf(int version) const {
        QStringList keys;
        for (const IntroStepPtr& s : programIntroVersions(IntroModule::messenger).at(version))
            keys << s->targetKey;
        return keys;
    }
    // The row's range, taken from the list the user taps.
    std::pair<int, std::optional<int>> rowRange(const QString& title) {
        // A start of -1 stays if no row bears the title, which makes the caller's check of the
        // range fail.
        std::pair<int, std::optional<int>> range{-1, std::nullopt};
        IntrosPagesContext context;
        context.kit = &ServiceRegistry::instance().get<KitContext>();
        context.replay = [&range](IntroModule, int start, std::optional<int> end) { range = {start, end}; };
        IntrosMessengerPage list(context, programIntroVersions(IntroModule::messenger));
        for (ZanthListTile* row : list.rows())
            if (row->valueView() && row->valueView()->text() == title)
                row->settings().onTap();
        return range;
    }
    std::size_t saves() { return stand.requests(QStringLiteral("/lumo-user-params/api/v1/save")).size(); }
    bool waitForSaves(std::size_t n) {
        // Waits until n saves have arrived, then asks for exactly n, so a surplus one seen by then
        // fails as well.
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() && saves() < n)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return saves() == n;
    }
    // Nothing of a replay left over the window: neither its page nor a tour's overlay.
    int strayViews() {
        // Pages already marked for deletion are destroyed first, or they could still be counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        // The search goes through all descendants. A running replay counts as two, its page and
        // the tour's overlay.
        for (QWidget* w : window.findChildren<QWidget*>())
            if ((w->objectName() == "ZanthIntro" || w->objectName() == "IntroReplayPage") && w->isVisible())
                ++n;
        return n;
    }
};

TEST_F(RealMessengerReplayTest, TheChannelPartShowsTheFiveStepsOfItsVersionAndRecordsANeverRecordedTour) {
    // Taking the range from the tapped row ties the list and the replay together: the part must
    // start where version 1 ends and hold five steps.
    const auto [start, end] = rowRange(QStringLiteral("Добавление в канал, группу"));
    ASSERT_EQ(start, 7);
    ASSERT_EQ(end, 12);
    ASSERT_TRUE(replay(start, end));
    QStringList seen;
    for (int i = 0; i < 5; ++i) {
        seen << shown();
        // Every step has to build both its bubble layer and its background, not just become
        // current.
        EXPECT_TRUE(store->mainLayer() && store->substrateLayer()) << i;
        store->next();
    }
    EXPECT_EQ(seen, keysOf(2));
    EXPECT_EQ(shown(), "finished");
    EXPECT_TRUE(pageClosed()) << "next on the last step closes the page";
    EXPECT_EQ(strayViews(), 0);
    // The save must have arrived before its body is read.
    ASSERT_TRUE(waitForSaves(1));
    const auto body = boost::json::parse(stand.requests(QStringLiteral("/lumo-user-params/api/v1/save")).front().body.toStdString());
    EXPECT_EQ(body.at("params").at("MESSENGER_INTRO"), "5");

    // Back on the part's first step closes the page too.
    ASSERT_TRUE(replay(start, end));
    EXPECT_EQ(shown(), keysOf(2).first());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier);
    QCoreApplication::sendEvent(page, &press);
    EXPECT_EQ(shown(), "finished");
    EXPECT_TRUE(pageClosed());
    EXPECT_EQ(strayViews(), 0);
}

TEST_F(RealMessengerReplayTest, ARecordedTourReplayedToItsEndSavesNothing) {
    // The record has the same form that a first replay sends, the string 5.
    settings->setIntrosCompleted(boost::json::parse(R"({"MESSENGER_INTRO": "5"})").as_object());
    ASSERT_TRUE(replay(21, 24));
    // 21 to 24 is the last part, with three steps; reaching its end would record the tour if it
    // weren't recorded yet.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(shown(), "finished") << i;
        store->next();
    }
    EXPECT_EQ(shown(), "finished");
    EXPECT_TRUE(pageClosed());
    // A save would have gone out by the time the page is gone; give it a moment anyway.
    QDeadlineTimer deadline(300);
    // Runs for its full 300 milliseconds, as there is no event to wait for when nothing is
    // expected.
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(saves(), 0u);
}

TEST_F(RealMessengerReplayTest, ANarrowWindowADoubleTapAndALogoutLeaveNoStrayPageOrOverlay) {
    window.resize(320, 600);
    ASSERT_TRUE(replay(0, std::nullopt));
    EXPECT_EQ(replay(0, std::nullopt), nullptr) << "the second tap opens nothing";
    // Counted in the window itself, so a second page would be found even if the call had returned
    // null.
    EXPECT_EQ(window.findChildren<IntroReplayPage*>().size(), 1);
    EXPECT_EQ(shown(), keysOf(1).first());
    EXPECT_EQ(strayViews(), 2) << "one page and one overlay";
    // The first step's hole is measured on the picture laid out at the window's size, not at a
    // widget's default size, and follows a resize.
    const auto expectHoleFitsFocus = [this](const char* when) {
        // A fatal failure in here leaves only the lambda, and the test goes on.
        const QRectF box = store->boxOf(keysOf(1).first());
        const QRectF hole = store->rRectFocus().rect;
        ASSERT_FALSE(box.isNull()) << when;
        EXPECT_TRUE(hole.contains(box)) << when << " hole " << hole.x() << "," << hole.y() << " "
                                        << hole.width() << "x" << hole.height() << " box " << box.x() << ","
                                        << box.y() << " " << box.width() << "x" << box.height();
        // The hole may exceed the element by at most 24 in each direction: around a box 200 wide
        // it may be up to 224 wide. Together with the containment above, this rules out a hole
        // measured on another layout.
        EXPECT_LE(hole.width(), box.width() + 24) << when;
        EXPECT_LE(hole.height(), box.height() + 24) << when;
        EXPECT_LE(hole.right(), window.width()) << when;
    };
    expectHoleFitsFocus("on the first step");
    window.resize(360, 640);
    // Besides checking the step, shown() lets the layout and the animations settle before the hole
    // is measured again.
    EXPECT_EQ(shown(), keysOf(1).first());
    expectHoleFitsFocus("after a resize");
    window.resize(320, 600);
    EXPECT_EQ(shown(), keysOf(1).first());
    // The whole tour at 320 wide, every step drawn.
    QStringList seen;
    // 24 is the end of the list's last range, so the loop passes through versions 1 to 4 and its
    // last next ends the tour.
    for (int i = 0; i < 24; ++i) {
        seen << shown();
        EXPECT_TRUE(store->mainLayer()) << i;
        store->next();
    }
    EXPECT_EQ(seen.size(), 24);
    EXPECT_EQ(seen.first(), keysOf(1).first());
    // First and last keys together show that the run covered the tour from end to end.
    EXPECT_EQ(seen.last(), keysOf(4).last());
    EXPECT_EQ(shown(), "finished");
    EXPECT_TRUE(pageClosed());
    EXPECT_EQ(strayViews(), 0);

    // A logout midway through the messenger's replay.
    ASSERT_TRUE(replay(7, 12));
    EXPECT_EQ(shown(), keysOf(2).first());
    // Moves off the part's first step, so the logout meets a tour that is truly under way.
    store->next();
    EXPECT_EQ(shown(), keysOf(2).at(1));
    runSync(store->dispose());
    EXPECT_TRUE(pageClosed());
    EXPECT_EQ(shown(), "finished");
    // After the logout neither the page nor the overlay may remain visible over the window.
    EXPECT_EQ(strayViews(), 0);
}

} // namespace
} // namespace zanth::intro
