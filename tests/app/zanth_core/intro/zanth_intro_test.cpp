// The tour's overlay in a window, its animations stepped by hand: the hole shows the screen's own
// pixels and the rest its blurred copy under the dim, the two widths' layers, the bubble's
// height, and the taps and keys that move the tour.
#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/text_contrast.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/theme/intro_styles.h"
#include "zanth_core/intro/intro_state.h"
#include "zanth_core/intro/zanth_intro.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace zanth::intro {
namespace {

using namespace std::chrono_literals;

// Green ground with a red block named "a" at (100, 100, 200, 80) and a blue one named "b" below.
class Ground : public QWidget {
public:
    // With a field: a screen a control of which would take the keyboard.
    explicit Ground(bool withField = false) {
        setObjectName(QStringLiteral("ground"));
        if (withField) {
            auto* field = new QLineEdit(this);
            field->setObjectName(QStringLiteral("groundField"));
            field->setGeometry(400, 600, 200, 30);
        }
        // Both blocks share x and size and differ by 300 in y, so going from one step to the other
        // moves the hole straight down.
        for (const auto& [name, rect] : {std::pair{QStringLiteral("a"), QRect(100, 100, 200, 80)},
                                         std::pair{QStringLiteral("b"), QRect(100, 400, 200, 80)}}) {
            auto* block = new QWidget(this);
            block->setObjectName(name);
            block->setGeometry(rect);
            // Without this a plain child widget does not paint its palette's window colour, and
            // the green ground would show instead of the block.
            block->setAutoFillBackground(true);
            QPalette p = block->palette();
            p.setColor(QPalette::Window, name == QLatin1String("a") ? Qt::red : Qt::blue);
            block->setPalette(p);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 200, 0)); }
};

// Makes a step whose focus is exactly the named block, with the bubble below it. The flag is
// passed by pointer and read each time the ground is built, not when the step is made, so a test
// can still set it before starting; null means no field. The kit and the flag must outlive the
// step.
IntroStepPtr blockStep(const QString& key, KitContext& kit, const bool* withField = nullptr) {
    auto s = std::make_shared<IntroStep>();
    s->targetKey = key;
    s->substrateBuilder = [withField](IntroState&) { return new Ground(withField && *withField); };
    s->focusBuilder = [key](IntroState& state) { return IntroRRect{state.boxOf(key), 12}; };
    s->mainLayerBuilder = [&kit, key](IntroState& state) {
        ZanthIntroMessage::Settings bubble;
        bubble.text = QStringLiteral("Шаг ") + key;
        bubble.margin = QMargins(0, 12, 0, 0);
        bubble.pointsTriangle = {{25, 13}, {40, 3}, {55, 13}};
        IntroPlacement placement;
        // Taken from the focus at the time the layer is built, so the bubble follows the block:
        // for "a" without a frame the edge is 100 + 80 = 180.
        placement.edge = state.rRectFocus().rect.bottom();
        return introStepLayer(kit, state, bubble, placement);
    };
    return s;
}

// Runs a tour of two block steps in a real overlay, with a wide frame made here so that its
// measures are known. The kit, clock and window are declared before the store, which TearDown
// drops while they are all alive.
class ZanthIntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = std::make_unique<ZanthSettings>(SettingsStores{dir.filePath("prefs.ini"), nullptr});
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(1280, 720);
        host = new ZanthOverlayHost(kit, &window);
        window.show();
        IntroState::Collaborators c;
        c.settings = settings.get();
        // The module is ignored: whichever is asked for, the tour is the same two steps, "a" at
        // index 0 and "b" at index 1.
        c.versions = [this](IntroModule) {
            return IntroVersions{{blockStep("a", kit, &groundWithField), blockStep("b", kit, &groundWithField)}};
        };
        c.overlayView = [this](IntroState& state) -> QWidget* {
            ZanthIntro::Settings s;
            // Takes the ground in as a child and shifts it by the rail, so block "a" stands at x
            // 180 instead of 100 whenever the frame is used.
            s.wideFrame = [](QWidget* substrate) {
                // A stand-in for the program's frame: its rail 80 wide at the left.
                auto* frame = new QWidget;
                auto* rail = new QWidget(frame);
                rail->setObjectName(QStringLiteral("rail"));
                rail->setGeometry(0, 0, 80, 2000);
                substrate->setParent(frame);
                substrate->move(80, 0);
                substrate->resize(2000, 2000);
                return frame;
            };
            return new ZanthIntro(kit, state, s);
        };
        store = std::make_unique<IntroState>(c);
    }
    void TearDown() override {
        store.reset();
        kit.setOptimizedGraphics(false);
    }
    // Initializes anew each time, so a test can call it again after a tour has ended. The second
    // of clock time brings the first step to rest.
    void start() {
        runSyncInit();
        store->start(&window);
        clock.advanceBy(1000ms);
    }
    void runSyncInit() {
        auto initializing = store->initialize(IntroModule::calendar, true);
        Q_UNUSED(initializing);
    }
    // Picks the visible overlay, so a hidden one still among the window's children does not count;
    // null means that no tour is on show.
    ZanthIntro* intro() const {
        for (ZanthIntro* i : window.findChildren<ZanthIntro*>())
            if (i->isVisible())
                return i;
        return nullptr;
    }
    // Steps the clock a little, then renders the widget tree into an image, which works although
    // the window is never drawn on the screen. The format without alpha makes the pixels
    // comparable with opaque colours.
    QImage shot() {
        clock.advanceBy(32ms);
        return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    KitContext kit;
    testsupport::ManualAnimationDriver clock;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<IntroState> store;
    // Read by both steps when they build their ground, so set it before start().
    bool groundWithField = false;
};

TEST_F(ZanthIntroTest, TheHoleShowsTheScreenAndTheRestItsBlurredCopyUnderTheDim) {
    // One below the width at which the frame appears, so the ground is not shifted and the hole
    // keeps the block's own coordinates.
    window.resize(639, 720);
    start();
    ASSERT_TRUE(intro());
    const QRectF hole = store->holeNow().rect;
    ASSERT_EQ(hole, QRectF(100, 100, 200, 80));
    const QImage image = shot();
    // Inside the hole: the red block itself.
    EXPECT_EQ(QColor(image.pixel(200, 140)), QColor(Qt::red));
    // Far from every edge of the ground, its blurred copy is its own green, 30 % darker.
    const QColor dimmed(image.pixel(500, 300));
    // The ground's green is 200, so the dim leaves 140.
    EXPECT_NEAR(dimmed.green(), 200 * 0.7, 3);
    EXPECT_NEAR(dimmed.red(), 0, 2);
    // Beside the red block the blur spreads it: not the plain dimmed green.
    const QColor near(image.pixel(95, 140));
    EXPECT_GT(near.red(), 10);
    EXPECT_EQ(intro()->blurCount(), 1);

    // The optimized mode dims the screen as it is.
    kit.setOptimizedGraphics(true);
    // The red block leaves the hole with this step, so its middle is now expected dimmed: 255 *
    // 0.7 = 178.5.
    store->next();
    clock.advanceBy(1000ms);
    const QImage flat = shot();
    EXPECT_TRUE(intro()->blurred().isNull());
    EXPECT_NEAR(QColor(flat.pixel(200, 140)).red(), 255 * 0.7, 1.5);
    EXPECT_NEAR(QColor(flat.pixel(95, 140)).red(), 0, 2) << "no blur spreads the red";
    EXPECT_EQ(QColor(flat.pixel(200, 440)), QColor(Qt::blue)) << "the hole moved to the blue block";
}

// The step's texts stand on the dimmed screen or on whatever the hole shows: "Пропустить" reads on
// its own pill (the design's green on the page's colour), as the arrows do on their circles.
TEST_F(ZanthIntroTest, TheStepsTextsReadOnTheDimmedScreen) {
    start();
    ASSERT_TRUE(intro());
    // A finding passes when it carries a reason for being kept; one without a reason fails with
    // its text and details.
    const QList<LowContrast> found = lowContrastTexts(window, shot(), kit.theme());
    for (const LowContrast& low : found)
        EXPECT_FALSE(low.kept.isEmpty()) << low.text.toStdString() << ": " << low.detail.toStdString();
}

TEST_F(ZanthIntroTest, ATickOfTheHoleRepaintsWithoutBlurringAgain) {
    start();
    // Counted after the first step has settled, so the difference below belongs to the second step
    // alone.
    const int blurs = intro()->blurCount();
    store->next();
    // Forty separate ticks, 640 ms in all, rather than one long advance, so that a blur made on
    // every tick would show in the count.
    for (int i = 0; i < 40; ++i)
        clock.advanceBy(16ms);
    EXPECT_EQ(intro()->blurCount(), blurs + 1) << "one blur for the new step, none for its ticks";
}

TEST_F(ZanthIntroTest, TheStepLayerStandsAtTheLeftWhenNarrowAndBesideTheRailFrom640) {
    struct Case {
        int width;
        int stepX;
        bool rail;
    };
    // 639 and 640 stand on the two sides of the switch. From 640 the step layer's x of 100 clears
    // the 80 wide rail.
    for (const Case& c : {Case{639, 0, false}, Case{640, 100, true}, Case{1280, 100, true}}) {
        SCOPED_TRACE(c.width);
        window.resize(c.width, 720);
        start();
        ASSERT_TRUE(intro());
        EXPECT_EQ(intro()->stepLayer()->x(), c.stepX);
        EXPECT_EQ(intro()->substrateLayer()->findChild<QWidget*>(QStringLiteral("rail")) != nullptr, c.rail);
        // The overlay is ended and given time to go, so the next width starts with a new one.
        store->finish();
        clock.advanceBy(100ms);
    }
    // Crossing 640 during a step re-takes its frame and focus at once.
    window.resize(639, 720);
    start();
    window.resize(900, 720);
    // Only events are processed and the clock stays still, so the new frame and focus must not
    // depend on an animation.
    QCoreApplication::processEvents();
    EXPECT_EQ(intro()->stepLayer()->x(), 100);
    EXPECT_TRUE(intro()->substrateLayer()->findChild<QWidget*>(QStringLiteral("rail")));
    // The block's x of 100 plus the rail's 80 gives 180.
    EXPECT_EQ(store->rRectFocus().rect, QRectF(180, 100, 200, 80));
}

TEST_F(ZanthIntroTest, TheBubbleMeasuresItsTextWithinItsBoundsAndDrawsARoundedPointer) {
    // A text this short would need less, so the lower bound decides.
    EXPECT_EQ(ZanthIntroMessage::fetchHeight(kit, QStringLiteral("Да"), 1280), ZanthIntroMessage::kMinTextHeight);
    // Long enough to pass the line limit at a width of 400; doubling it must then leave the height
    // unchanged.
    const QString longText = QString(QStringLiteral("слово ")).repeated(2000);
    const double twelve = ZanthIntroMessage::fetchHeight(kit, longText, 400);
    EXPECT_EQ(ZanthIntroMessage::fetchHeight(kit, longText + longText, 400), twelve) << "at most 12 lines";
    EXPECT_GT(ZanthIntroMessage::fetchHeight(kit, QStringLiteral("а\nб\nв\nг\nд"), 1280),
              ZanthIntroMessage::fetchHeight(kit, QStringLiteral("а б в г д"), 1280) * 2)
        << "each line break of the text starts a line";
    ZanthIntroMessage::Settings fixed;
    fixed.text = longText;
    fixed.height = 80;
    ZanthIntroMessage given(kit, fixed, 1280);
    EXPECT_EQ(given.textHeight(), 80);
    // The bubble asks for 40 more than its text height, whether or not the text would fit in it.
    EXPECT_EQ(given.sizeHint().height(), 80 + 40);

    const QPainterPath pointer = TrianglePainter::path({{0, 12}, {10, 2}, {20, 12}});
    // The two points lie on the pointer's axis, one well inside and one 0.2 under the apex at y 2.
    // A sharp triangle would contain both.
    EXPECT_TRUE(pointer.contains(QPointF(10, 8)));
    EXPECT_FALSE(pointer.contains(QPointF(10, 2.2))) << "the apex is rounded off";
    const QPainterPath dim = IntroHoleClipper(IntroRRect{QRectF(10, 10, 50, 50), 8}).getClip(QSizeF(100, 100));
    EXPECT_FALSE(dim.contains(QPointF(35, 35)));
    EXPECT_TRUE(dim.contains(QPointF(80, 80)));
    // The corner's arc is centred at (18, 18) with radius 8, and (11, 11) is about 9.9 away from
    // it, so the point lies outside the hole and in the dim, though inside the plain rectangle.
    EXPECT_TRUE(dim.contains(QPointF(11, 11))) << "the hole's corner is rounded";
}

TEST_F(ZanthIntroTest, TapsOnTheDimOrTheHoleAdvanceSkipEndsAndBackFromTheFirstStepEnds) {
    start();
    // The same pointer is used again after the tour has moved on and back, so the tap layer has to
    // survive step changes.
    QWidget* tap = intro()->tapLayer();
    // At this width the rail shifts the hole to x 180 to 380 and y 100 to 180, and the point is
    // inside it.
    QTest::mouseClick(tap, Qt::LeftButton, {}, QPoint(200, 140));
    clock.advanceBy(1000ms);
    EXPECT_EQ(store->currentStepIndex(), 1) << "a tap on the hole";
    // Returns to index 0, so that the second tap shows its own step forward.
    store->prev();
    clock.advanceBy(1000ms);
    QTest::mouseClick(tap, Qt::LeftButton, {}, QPoint(900, 650));
    clock.advanceBy(1000ms);
    EXPECT_EQ(store->currentStepIndex(), 1) << "a tap on the dim";

    QWidget* skip = testsupport::labelled(intro(), QStringLiteral("@idIntroSkip"));
    ASSERT_TRUE(skip);
    EXPECT_EQ(skip->accessibleName(), QStringLiteral("Пропустить"));
    testsupport::tap(skip);
    // The tour stops running at once, while the overlay is checked to be gone only after the clock
    // has moved on.
    EXPECT_FALSE(store->isRunning());
    clock.advanceBy(100ms);
    EXPECT_EQ(intro(), nullptr);

    start();
    ASSERT_TRUE(intro());
    for (const char* id : {"@idIntroPrev", "@idIntroNext"}) {
        QWidget* button = testsupport::labelled(intro(), QString::fromLatin1(id));
        ASSERT_TRUE(button) << id;
        // The keyboard focus and the spoken name are checked on the ink surface inside the button,
        // not on the labelled widget.
        auto* surface = button->findChild<InkSurface*>();
        ASSERT_TRUE(surface);
        EXPECT_NE(surface->focusPolicy() & Qt::TabFocus, 0) << id;
        EXPECT_EQ(surface->accessibleName(), QString::fromUtf8(id == std::string("@idIntroPrev") ? "Назад" : "Далее"));
    }
    QTest::keyClick(intro(), Qt::Key_Escape);
    EXPECT_FALSE(store->isRunning()) << "back from the first step ends the tour";
}

// The screen under a running tour takes no keyboard: Tab and Backtab go round the step's controls
// only, Enter on "Далее" steps on and leaves the keyboard on the next step's "Далее", Right steps
// on as Escape steps back.
TEST_F(ZanthIntroTest, TheKeyboardGoesRoundTheStepsControlsAndItsKeysMoveTheTour) {
    groundWithField = true;
    // Drawn off the screen, the window is made the active one by hand: the keyboard goes there.
    QApplication::setActiveWindow(&window);
    start();
    ZanthIntro* overlay = intro();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(overlay->findChild<QLineEdit*>(QStringLiteral("groundField")));
    const auto focused = [] { return QApplication::focusWidget(); };
    // Starting the tour must itself have put the focus somewhere, since the key presses below are
    // sent to the focused widget.
    ASSERT_TRUE(focused());
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        QSet<QString> stops;
        // Ten presses over three controls go round more than three times, so leaving the ring at
        // either end would be caught.
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(focused(), key);
            QWidget* now = focused();
            ASSERT_TRUE(now) << i;
            ASSERT_TRUE(overlay->stepLayer()->isAncestorOf(now))
                << "press " << i << " reached " << now->objectName().toStdString();
            stops << now->accessibleName();
        }
        // The set drops repeats; equality means that each of the three controls was reached in
        // this direction and no other name was.
        EXPECT_EQ(stops, (QSet<QString>{QStringLiteral("Назад"), QStringLiteral("Далее"), QStringLiteral("Пропустить")}));
    }
    // Bounded by the number of controls, so a missing "Далее" fails the next check instead of
    // looping for ever.
    for (int i = 0; i < 3 && focused()->accessibleName() != QStringLiteral("Далее"); ++i)
        QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused()->accessibleName(), QStringLiteral("Далее"));
    QTest::keyClick(focused(), Qt::Key_Return);
    clock.advanceBy(1000ms);
    EXPECT_EQ(store->currentStepIndex(), 1) << "Enter on \"Далее\"";
    ASSERT_TRUE(focused());
    EXPECT_EQ(focused()->accessibleName(), QStringLiteral("Далее"));
    // The focus must be in the layer of the step now shown, not merely on a control with the same
    // name.
    EXPECT_TRUE(overlay->stepLayer()->isAncestorOf(focused()));

    // Sent at index 1, where Escape goes back one step; at index 0 it would end the tour.
    QTest::keyClick(focused(), Qt::Key_Escape);
    clock.advanceBy(1000ms);
    EXPECT_EQ(store->currentStepIndex(), 0) << "Escape";
    ASSERT_TRUE(focused());
    EXPECT_EQ(focused()->accessibleName(), QStringLiteral("Далее")) << "the keyboard left the tour's controls";
    QTest::keyClick(focused(), Qt::Key_Right);
    clock.advanceBy(1000ms);
    EXPECT_EQ(store->currentStepIndex(), 1) << "Right";
    // The tour has two steps, so index 1 is the last and there is nothing to step on to.
    QTest::keyClick(focused(), Qt::Key_Space);
    clock.advanceBy(1000ms);
    EXPECT_FALSE(store->isRunning()) << "Space on \"Далее\" of the last step ends the tour";
}

} // namespace
} // namespace zanth::intro
