// The lock screen driven by key scripts on a manual clock: which keys count, what a full entry
// leads to in each mode, what is shown meanwhile and where the labelled parts are.

#include "common/manual_timers.h"
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/pages/lock_screen/lock_screen.h"
#include "zanth_common/pages/lock_screen/lock_screen_code_panel.h"
#include "zanth_common/ui/kit/kit_accessibility.h"
#include "zanth_common/ui/kit/left_illustration_wrap.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QSet>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace zanth;
using namespace std::chrono_literals;
using testing_support::ManualTimers;

namespace {

// What the page saw.
struct LockCalls {
    // Every code handed to the check is recorded in order, right or wrong, so a code checked twice
    // would show up as a second item.
    QStringList checked;
    QStringList set;
    int successes = 0;
    int exhausted = 0;
    QList<int> counts;
};

// The callbacks hold calls by reference, so it must outlive the screen built from these settings.
LockScreen::Settings lockSettings(LockScreenMode mode, LockCalls& calls,
                                  QString rightPin = QStringLiteral("13579")) {
    LockScreen::Settings s;
    s.mode = mode;
    s.title = QStringLiteral("Задайте код доступа");
    s.repeatTitle = QStringLiteral("Повторите код доступа");
    // The body never suspends, so the answer is ready without the event loop having to run;
    // rightPin is copied into the lambda.
    s.callbacks.onCheckPin = [&calls, rightPin](QString code) -> QCoro::Task<bool> {
        calls.checked << code;
        co_return code == rightPin;
    };
    s.callbacks.onSetPin = [&calls](QString code) { calls.set << code; };
    s.callbacks.onSuccess = [&calls](bool) { ++calls.successes; };
    s.callbacks.onAttemptsExhausted = [&calls] { ++calls.exhausted; };
    s.callbacks.onAttemptsCountChanged = [&calls](int n) { calls.counts << n; };
    return s;
}

// One token of a key script: "7" main row, "k7" keypad, "S7" Shift+7, "h7" held, "a" a letter,
// "BS" backspace, "sp" space, "en" Enter, "1s" the clock moves a second.
void runLockScript(QWidget* screen, ManualTimers& clock, const QString& script) {
    for (const QString& token : script.split(u' ', Qt::SkipEmptyParts)) {
        if (token == QLatin1String("1s")) {
            clock.advance(1s);
            continue;
        }
        int key = 0;
        Qt::KeyboardModifiers mods;
        QString text;
        bool held = false;
        if (token == QLatin1String("BS")) {
            key = Qt::Key_Backspace;
        } else if (token == QLatin1String("sp")) {
            key = Qt::Key_Space;
            text = QStringLiteral(" ");
        } else if (token == QLatin1String("en")) {
            key = Qt::Key_Return;
            text = QStringLiteral("\r");
        } else if (token == QLatin1String("a")) {
            key = Qt::Key_A;
            text = token;
        } else {
            // Whatever was not matched above must end in a digit: "k7" gives '7', and Key_0 + 7 is
            // Key_7. The prefix then changes just the modifiers, the text or the repeat flag.
            const QChar d = token.back();
            key = Qt::Key_0 + d.digitValue();
            text = QString(d);
            if (token.startsWith(u'k'))
                mods = Qt::KeypadModifier;
            else if (token.startsWith(u'S')) {
                // The key code stays that of the digit while the text does not, so a screen that
                // looked at the key alone would wrongly count it.
                mods = Qt::ShiftModifier;
                text = QStringLiteral("%");
            } else if (token.startsWith(u'h'))
                held = true;
        }
        QKeyEvent press(QEvent::KeyPress, key, mods, text, held);
        QApplication::sendEvent(screen, &press);
        // A key event starts out accepted, so this holds only if the screen leaves it ignored,
        // even for a digit it has just used.
        EXPECT_FALSE(press.isAccepted()) << token.toStdString();
    }
}

// Members are destroyed in reverse order: the screen goes first, while the clock, the kit and the
// call records it refers to are still alive.
struct LockFixture {
    ManualTimers clock;
    KitContext kit;
    LockCalls calls;
    std::unique_ptr<LockScreen> screen;

    // The width is set before the first show, so the screen opens directly in the layout for that
    // width.
    void open(LockScreen::Settings settings, int width = 400) {
        screen = std::make_unique<LockScreen>(kit, std::move(settings));
        screen->resize(width, 700);
        screen->show();
        QApplication::processEvents();
    }
    template <typename T> T* part(const char* name) const {
        return screen->findChild<T*>(QString::fromLatin1(name));
    }
    // False covers both a part that was never created and one that is hidden; tests that need to
    // tell them apart call part() themselves.
    bool shown(const char* name) const {
        auto* w = part<QWidget>(name);
        return w && w->isVisibleTo(screen.get());
    }
    int typed() const { return part<LockScreenCodePanel>("@idLockScreenCodePanel")->typed(); }
};

} // namespace

TEST(LockScreen, KeyScriptsInSetMode) {
    installKitAccessibility();
    struct Case {
        const char* script;
        // Counts the entry on display, not all digits typed: after "1 2 3 4 5" it is 0, because
        // the empty repeat entry has taken over.
        int typed;        // circles filled on the shown entry
        bool repeatShown; // the repeat entry and its title
        bool mismatch;
        // Filled only when both entries agree; a mismatch leaves it empty.
        QStringList set;
    };
    // In "1 S2 a sp en h3 3" just the first 1 and the last 3 count, so two circles fill. In "1 2 3
    // 4 5 6 BS BS" the 6 opens the repeat entry, the first erase empties it, and the second goes
    // back to the first entry and takes its fifth digit, leaving 4. After a mismatch the five
    // circles stay until the second has passed, then the first entry starts over at 0.
    const Case cases[] = {
        {"1 2 3", 3, false, false, {}},
        {"k1 k2 k3 k4", 4, false, false, {}},
        {"1 S2 a sp en h3 3", 2, false, false, {}},
        {"1 2 3 4 5", 0, true, false, {}},
        {"1 2 3 4 5 6", 1, true, false, {}}, // a sixth digit starts the repeat entry
        {"1 2 3 4 5 BS", 4, false, false, {}},
        {"1 2 3 4 5 6 BS BS", 4, false, false, {}},
        {"1 3 5 7 9 1 3 5 7 9", 5, true, false, {QStringLiteral("13579")}},
        {"9 8 7 6 5 k9 k8 k7 k6 k5", 5, true, false, {QStringLiteral("98765")}},
        {"1 3 5 7 9 1 3 5 7 8", 5, true, true, {}},
        {"1 3 5 7 9 1 3 5 7 8 1s", 0, false, false, {}},
        {"1 3 5 7 9 1 3 5 7 8 1s 1 3 5 7 9 1 3 5 7 9", 5, true, false, {QStringLiteral("13579")}},
        {"BS BS 4", 1, false, false, {}},
    };
    for (const Case& c : cases) {
        // A new fixture for each script, so neither digits nor clock time carry over to the next
        // case.
        LockFixture f;
        f.open(lockSettings(LockScreenMode::setPin, f.calls));
        runLockScript(f.screen.get(), f.clock, QString::fromLatin1(c.script));
        EXPECT_EQ(f.typed(), c.typed) << c.script;
        // The object names read the other way round: pinSubTitle is visible with the repeat entry,
        // and repeatSubTitle with the first one.
        EXPECT_EQ(f.shown("@idLockScreenpinSubTitle"), c.repeatShown) << c.script;
        EXPECT_EQ(f.shown("@idLockScreenrepeatSubTitle"), !c.repeatShown) << c.script;
        EXPECT_EQ(f.shown("@idLockScreenErrorText"), c.mismatch) << c.script;
        EXPECT_EQ(f.calls.set, c.set) << c.script;
        EXPECT_FALSE(f.shown("@idLockScreenTextAttemptsCount")) << c.script;
        // The screen holds the focus: a reader hears the entry shown and its count of digits.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(f.screen.get());
        // Asserted because the pointer is used next; a failure ends the whole test, with later
        // scripts not run.
        ASSERT_TRUE(read) << c.script;
        EXPECT_EQ(read->role(), QAccessible::EditableText) << c.script;
        EXPECT_EQ(read->text(QAccessible::Name),
                  c.repeatShown ? QStringLiteral("Повторите код доступа") : QStringLiteral("Задайте код доступа"))
            << c.script;
        EXPECT_EQ(read->text(QAccessible::Description), QStringLiteral("Введено цифр: %1 из 5").arg(c.typed))
            << c.script;
    }
}

TEST(LockScreen, KeyScriptsInCheckMode) {
    struct Case {
        const char* script;
        int typed;
        QStringList checked;
        int successes;
        int exhausted;
        QString attempts; // the second line of the attempts text; empty: not shown
    };
    // Three wrong codes are allowed: the first leaves 2 attempts, the second leaves 1, and the
    // third reports exhaustion and shows no attempts text. That text survives the reset after a
    // second but goes at the next digit, as "1 1 1 1 1 1s 2" shows. After a right code the entry
    // stays full, so the 2 in "1 3 5 7 9 2" is ignored and no second check is made.
    const Case cases[] = {
        {"1 3 5", 3, {}, 0, 0, {}},
        {"k1 k3 k5 k7 k9", 5, {QStringLiteral("13579")}, 1, 0, {}},
        {"1 3 5 7 9 2", 5, {QStringLiteral("13579")}, 1, 0, {}},
        {"h1 S3 a 1 1 1 1 1", 5, {QStringLiteral("11111")}, 0, 0, QStringLiteral("Осталось попыток: 2")},
        {"1 1 1 1 1 1s", 0, {QStringLiteral("11111")}, 0, 0, QStringLiteral("Осталось попыток: 2")},
        {"1 1 1 1 1 1s 2", 1, {QStringLiteral("11111")}, 0, 0, {}},
        {"1 1 1 1 1 1s 2 2 2 2 2",
         5,
         {QStringLiteral("11111"), QStringLiteral("22222")},
         0,
         0,
         QStringLiteral("Осталось попыток: 1")},
        {"1 1 1 1 1 1s 2 2 2 2 2 1s 3 3 3 3 3",
         5,
         {QStringLiteral("11111"), QStringLiteral("22222"), QStringLiteral("33333")},
         0,
         1,
         {}},
        // Typed in the second after a wrong code: ignored while full; the erase empties it all.
        {"1 1 1 1 1 4 BS 1s", 0, {QStringLiteral("11111")}, 0, 0, QStringLiteral("Осталось попыток: 2")},
    };
    for (const Case& c : cases) {
        LockFixture f;
        f.open(lockSettings(LockScreenMode::checkPin, f.calls));
        runLockScript(f.screen.get(), f.clock, QString::fromLatin1(c.script));
        EXPECT_EQ(f.typed(), c.typed) << c.script;
        // No event loop pass comes between the fifth digit and these checks, so the answer must
        // have been handled by now.
        EXPECT_EQ(f.calls.checked, c.checked) << c.script;
        EXPECT_EQ(f.calls.successes, c.successes) << c.script;
        EXPECT_EQ(f.calls.exhausted, c.exhausted) << c.script;
        EXPECT_EQ(f.shown("@idLockScreenTextAttemptsCount"), !c.attempts.isEmpty()) << c.script;
        if (!c.attempts.isEmpty()) {
            const auto texts = f.part<QWidget>("@idLockScreenTextAttemptsCount")->findChildren<TextView*>();
            // Asserted before at(0) and at(1), which need both lines to exist.
            ASSERT_EQ(texts.size(), 2);
            EXPECT_EQ(texts.at(0)->text(), QStringLiteral("Вы ввели неверный код доступа."));
            EXPECT_EQ(texts.at(1)->text(), c.attempts) << c.script;
        }
        // The mismatch text belongs to set mode; a wrong code here must not bring it up.
        EXPECT_FALSE(f.shown("@idLockScreenErrorText")) << c.script;
    }
}

TEST(LockScreen, WrongCodesCountOnFromWhatThePageKept) {
    LockFixture f;
    auto s = lockSettings(LockScreenMode::checkPin, f.calls);
    // Two failures from before: the attempts text is there before any key, and a single wrong code
    // makes the third and uses up the limit.
    s.callbacks.attemptsCount = 2;
    f.open(std::move(s));
    EXPECT_TRUE(f.shown("@idLockScreenTextAttemptsCount"));
    runLockScript(f.screen.get(), f.clock, QStringLiteral("8 8 8 8 8"));
    EXPECT_EQ(f.calls.exhausted, 1);
    // The callback receives the running total, 3, not the attempts left, and is called for the
    // last failure too.
    EXPECT_EQ(f.calls.counts, QList<int>{3});
}

TEST(LockScreen, ARedEntryAndTheMismatchLines) {
    LockFixture f;
    f.open(lockSettings(LockScreenMode::setPin, f.calls));
    runLockScript(f.screen.get(), f.clock, QStringLiteral("1 3 5 7 9 1 3 5 7 8"));
    auto* panel = f.part<LockScreenCodePanel>("@idLockScreenCodePanel");
    // Circles count from 0, so 4 is the last of the five.
    EXPECT_EQ(panel->circleColour(4), QColor::fromRgba(LockScreenCodePanel::kRejected));
    const auto lines = f.part<QWidget>("@idLockScreenErrorText")->findChildren<TextView*>();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0)->text(), QStringLiteral("Коды доступа не совпадают."));
    EXPECT_EQ(lines.at(1)->text(), QStringLiteral("Попробуйте ещё раз"));
    f.clock.advance(1s);
    // The pointer was taken before the reset, so this relies on the screen keeping the same panel
    // object when it returns to the first entry.
    EXPECT_EQ(panel->circleColour(0), QColor::fromRgba(LockScreenCodePanel::kUntyped));
}

TEST(LockScreen, VerifiedReportsOnceAfter200msOnlyWhileShown) {
    {
        LockFixture f;
        auto s = lockSettings(LockScreenMode::checkPin, f.calls);
        s.callbacks.isVerified = true;
        f.open(std::move(s));
        auto* panel = f.part<LockScreenCodePanel>("@idLockScreenCodePanel");
        // All circles are filled though no key was pressed.
        EXPECT_EQ(panel->circleColour(4), QColor::fromRgba(LockScreenCodePanel::kTyped));
        f.clock.advance(199ms);
        EXPECT_EQ(f.calls.successes, 0);
        // 199 + 10 = 209 ms passes the 200 ms mark; the extra second after it shows that the
        // report is not repeated.
        f.clock.advance(10ms);
        f.clock.advance(1s);
        EXPECT_EQ(f.calls.successes, 1);
    }
    LockFixture f;
    auto s = lockSettings(LockScreenMode::checkPin, f.calls);
    s.callbacks.isVerified = true;
    f.open(std::move(s));
    // Destroyed before the 200 ms are up, while the clock lives on: the pending report must die
    // with the screen.
    f.screen.reset();
    f.clock.advance(1s);
    EXPECT_EQ(f.calls.successes, 0);
}

TEST(LockScreen, ButtonsOnlyWhenAskedForAndTheWideLayout) {
    LockFixture f;
    // One pixel below the 640 at which the wide layout begins. Null parts mean that the buttons
    // were not created at all, rather than hidden.
    f.open(lockSettings(LockScreenMode::checkPin, f.calls), 639);
    EXPECT_EQ(f.part<QWidget>("@idLockScreenHintBtn"), nullptr);
    EXPECT_EQ(f.part<QWidget>("@idBackendAuthExitBtn"), nullptr);
    EXPECT_FALSE(f.screen->isWideLayout());
    EXPECT_EQ(f.screen->findChild<LeftIllustrationWrap*>(), nullptr);

    LockFixture wide;
    int hints = 0;
    int exits = 0;
    auto s = lockSettings(LockScreenMode::checkPin, wide.calls);
    s.showHintButton = true;
    s.hintButtonOnPressed = [&] { ++hints; };
    s.exitButtonOnPressed = [&] { ++exits; };
    s.cornerBuilder = [](QWidget* parent) {
        auto* w = new QWidget(parent);
        w->setObjectName(QStringLiteral("cornerThing"));
        w->setFixedSize(40, 40);
        return w;
    };
    wide.open(std::move(s), 640);
    EXPECT_TRUE(wide.screen->isWideLayout());
    EXPECT_NE(wide.screen->findChild<LeftIllustrationWrap*>(), nullptr);
    auto* hint = wide.part<QWidget>("@idLockScreenHintBtn");
    ASSERT_NE(hint, nullptr);
    QTest::mouseClick(hint, Qt::LeftButton);
    EXPECT_EQ(hints, 1);
    auto* exit = wide.part<QWidget>("@idBackendAuthExitBtn");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->geometry().top(), 24);
    // QRect::right() is left + width - 1, so the added 1 gives the true edge: 616, which is 24
    // from the screen's side.
    EXPECT_EQ(exit->geometry().right() + 1, 640 - 24);
    auto* corner = wide.part<QWidget>("cornerThing");
    ASSERT_NE(corner, nullptr);
    // Mapped to the screen, since the widget's own position is relative to whichever parent it was
    // given.
    EXPECT_EQ(corner->mapTo(wide.screen.get(), QPoint(0, 0)), QPoint(0, 0));

    // Narrowing below 640 on a live screen must switch the layout back without losing the code
    // panel.
    wide.screen->resize(500, 700);
    QApplication::processEvents();
    EXPECT_FALSE(wide.screen->isWideLayout());
    EXPECT_NE(wide.part<QWidget>("@idLockScreenCodePanel"), nullptr);
}

TEST(LockScreen, TheRepeatEntryComesWithALinearScaleOf250ms) {
    // Animation frames and the fixture's clock are separate: "1s" in a script moves the timers but
    // not the scale. Declared first, the driver also outlives the screen.
    testsupport::ManualAnimationDriver frames;
    // An animation started after all others stopped jumps to its end: one idle one keeps running.
    QVariantAnimation idle;
    // Far longer than the 515 ms of frames driven below, so it can't finish midway.
    idle.setDuration(100000);
    idle.setStartValue(0.0);
    idle.setEndValue(1.0);
    idle.start();
    LockFixture f;
    f.open(lockSettings(LockScreenMode::setPin, f.calls));
    EXPECT_EQ(f.screen->shownPanelKey(), "pinPanel");
    EXPECT_FALSE(f.screen->isSwitchingPanel());

    runLockScript(f.screen.get(), f.clock, "1 3 5 7 9");
    EXPECT_EQ(f.screen->shownPanelKey(), "repeatPinPanel");
    ASSERT_TRUE(f.screen->isSwitchingPanel());
    // No frame has run yet, so both scales are still at their starting values.
    EXPECT_DOUBLE_EQ(f.screen->incomingPanelScale(), 0.0);
    EXPECT_DOUBLE_EQ(f.screen->outgoingPanelScale(), 1.0);
    auto* panel = f.part<QWidget>("LockScreen__pinPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->graphicsEffect(), nullptr) << "the entry coming is drawn from a picture";

    // 125 of 250 ms is 0.5. One 5 ms step is worth 0.02, so the tolerance of 0.03 forgives a
    // single step of lag.
    frames.advanceBy(125ms, 5ms);
    EXPECT_NEAR(f.screen->incomingPanelScale(), 0.5, 0.03);
    EXPECT_NEAR(f.screen->outgoingPanelScale(), 0.5, 0.03);
    // 185 / 250 = 0.74. The halfway check can't tell linear from a symmetric easing, which is also
    // 0.5 there; at this point a quadratic ease in and out would be near 0.86.
    frames.advanceBy(60ms, 5ms);
    EXPECT_NEAR(f.screen->incomingPanelScale(), 0.74, 0.03) << "linear, not eased";
    // 255 ms in total, just past the end, so the switch must be over.
    frames.advanceBy(70ms, 5ms);
    EXPECT_FALSE(f.screen->isSwitchingPanel());
    EXPECT_DOUBLE_EQ(f.screen->incomingPanelScale(), 1.0);
    EXPECT_EQ(panel->graphicsEffect(), nullptr) << "the entry is live again";
    EXPECT_TRUE(f.shown("@idLockScreenpinSubTitle"));

    // A mismatch returns to the first entry the same way.
    runLockScript(f.screen.get(), f.clock, "1 3 5 7 8 1s");
    EXPECT_EQ(f.screen->shownPanelKey(), "pinPanel");
    // The timer has brought back the first entry, but no frame has run since, so the switch is
    // still under way.
    EXPECT_TRUE(f.screen->isSwitchingPanel());
    frames.advanceBy(260ms, 5ms);
    EXPECT_FALSE(f.screen->isSwitchingPanel());
    EXPECT_TRUE(f.shown("@idLockScreenrepeatSubTitle"));
}

TEST(LockScreen, TheWideLayoutShowsTheDrawnIllustration) {
    const QImage picture(QStringLiteral(":/") + QString::fromLatin1(LeftIllustrationWrap::kIllustration));
    ASSERT_FALSE(picture.isNull()) << "the illustration is built into the program";
    EXPECT_EQ(picture.size(), QSize(640, 720));

    LockFixture f;
    f.open(lockSettings(LockScreenMode::checkPin, f.calls), 1280);
    auto* wrap = f.screen->findChild<LeftIllustrationWrap*>();
    ASSERT_NE(wrap, nullptr);
    // Half of 1280 by 720 is 640 by 720, the size of the picture itself.
    f.screen->resize(1280, 720);
    QApplication::processEvents();
    const QImage shown = wrap->grab(QRect(0, 0, 640, 720)).toImage();
    QSet<QRgb> colours;
    // Every ninth pixel each way is enough: about 72 by 80 samples at a scale of 1, where a plain
    // fill would give a single colour.
    for (int y = 0; y < shown.height(); y += 9)
        for (int x = 0; x < shown.width(); x += 9)
            colours.insert(shown.pixel(x, y));
    EXPECT_GT(colours.size(), 50) << "a picture, not a grey half";
}
