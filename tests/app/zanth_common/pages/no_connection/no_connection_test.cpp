#include "common/manual_timers.h"
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/pages/no_connection/no_connection.h"
#include "zanth_common/services/platform/connectivity.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

using namespace zanth;
using namespace std::chrono_literals;

namespace {

class AnsweringConnectivity final : public Connectivity {
public:
    QCoro::Task<ConnectivityKind> checkConnectivity() override { co_return ConnectivityKind::wifi; }
};

// Never ticks: the callback is dropped, so the game moves on only when a test calls it. The flag
// lives outside because the ticker ends up owned by the game; it must not be null and has to
// outlive the ticker.
class ClockedGameTicker final : public GameTicker {
public:
    explicit ClockedGameTicker(bool* running) : m_running(running) {}
    void setTick(Tick) override {}
    void restart() override { *m_running = true; }
    void stop() override { *m_running = false; }
    bool isRunning() const override { return *m_running; }
    std::chrono::microseconds lastElapsed() const override { return 0us; }

private:
    bool* m_running;
};

// Random numbers and the stored record are fixed at 0, so runs are repeatable. A null saved
// discards the score; otherwise the pointed-to value must live as long as the game can save.
std::unique_ptr<GameState> scriptedGame(bool* running, int* saved = nullptr) {
    GameState::Hooks hooks;
    hooks.randomInt = [](int) { return 0; };
    hooks.loadHighScore = [] { return 0; };
    hooks.saveHighScore = [saved](int score) {
        if (saved)
            *saved = score;
    };
    return std::make_unique<GameState>(QSizeF(1280, 720), std::make_unique<ClockedGameTicker>(running),
                                       hooks);
}

class NoConnectionPage : public ::testing::Test {
protected:
    // Timers and animations are never passed to a page, so they are declared first and are in
    // place before anything that might use them.
    testing_support::ManualTimers timers;
    testsupport::ManualAnimationDriver animations;
    KitContext kit;
    AnsweringConnectivity connectivity;
    // Built from connectivity and therefore declared after it.
    NetworkConnectionState connection{connectivity};
    bool running = false;
};

TEST_F(NoConnectionPage, ALostConnectionShowsItsTextsAndChecksWithASpinnerForASecond) {
    const auto failure = NoInternetConnectionException::make({});
    NoConnection page(kit, failure, true, &connection, scriptedGame(&running));
    page.resize(1280, 720);
    // The order matters as well: the record line is at index 1, where another test reads it.
    EXPECT_EQ(page.game()->shownTexts(),
              (QStringList{"Счет: 0", "Рекорд: 0", "НАЖМИТЕ, ЧТОБЫ ИГРАТЬ", "Нет соединения с интернетом",
                           "Проверьте подключение к сети и нажмите «Обновить»"}));
    ASSERT_NE(page.button(), nullptr);
    EXPECT_EQ(page.button()->settings().text, QStringLiteral("Обновить"));

    page.press();
    EXPECT_EQ(page.button(), nullptr);
    ASSERT_NE(page.spinner(), nullptr);
    // The spinner lasts a full second although the answer is immediate: at 999 ms it is still
    // there, and 1 ms more brings the button back.
    timers.advance(999ms);
    EXPECT_EQ(page.button(), nullptr);
    timers.advance(1ms);
    QCoreApplication::processEvents();
    ASSERT_NE(page.button(), nullptr);
    EXPECT_EQ(page.spinner(), nullptr);
}

TEST_F(NoConnectionPage, OtherFailuresRunTheirOwnActionAndOneWithoutDoesNothing) {
    int retries = 0;
    // The retry is bound to this object's guard, so the object stays in scope through the press.
    const Lifetime failed;
    auto maintenance = ServerUpdateInProgressException::make(ConnectionRetry(failed.guard(), [&] { ++retries; }));
    NoConnection page(kit, maintenance, false, &connection, scriptedGame(&running));
    EXPECT_EQ(page.button()->settings().text, QStringLiteral("Повторить"));
    EXPECT_TRUE(page.game()->shownTexts().contains(
        "На сервере проводятся регламентные работы, пожалуйста повторите попытку позднее."));
    EXPECT_TRUE(page.game()->shownTexts().contains("Нет соединения с интернетом"));
    page.press();
    EXPECT_EQ(retries, 1);
    // The page was given the connection, but a failure with its own action leaves it unused.
    EXPECT_FALSE(connection.isLoading());

    // Neither an action nor a connection to check, so the press must leave the button as it was.
    NoConnection bare(kit, ServerUpdateInProgressException::make({}), false, nullptr, scriptedGame(&running));
    bare.press();
    ASSERT_NE(bare.button(), nullptr);
}

// Escape takes the user back to where they were; the system's back key still leaves the page in
// place.
TEST_F(NoConnectionPage, EscapeLeavesThePageAndTheBackKeyLeavesItInPlace) {
    QWidget window;
    // The window owns the page; QPointer turns null if the page is deleted, which is what the
    // check after the back key looks at.
    QPointer<NoConnection> page = new NoConnection(kit, NoInternetConnectionException::make({}), true,
                                                   &connection, scriptedGame(&running), &window);
    int left = 0;
    page->setOnLeave([&] { ++left; });
    window.show();
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &back);
    // An ignored key event would travel on to the parent, so accepting it is what keeps the back
    // key on this page.
    EXPECT_TRUE(back.isAccepted());
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(page);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &escape);
    EXPECT_TRUE(escape.isAccepted());
    EXPECT_EQ(left, 1);
}

// The button through a press as the user meets it, in a shown window: it stays inside the page,
// and the check that finds the connection back leaves the page.
TEST_F(NoConnectionPage, TheButtonStaysInViewThroughAPressAndAWorkingCheckLeavesThePage) {
    QWidget window;
    window.resize(1280, 720);
    auto* page = new NoConnection(kit, NoInternetConnectionException::make({}), true, &connection,
                                  scriptedGame(&running), &window);
    int left = 0;
    page->setOnLeave([&] { ++left; });
    page->setGeometry(window.rect());
    window.show();
    // Takes whichever of button and spinner exists and maps it into the page, since its own
    // position is relative to its parent. A widget squeezed to zero height does not count as in
    // view.
    const auto inView = [&] {
        QWidget* shown = page->button() ? static_cast<QWidget*>(page->button()) : page->spinner();
        if (!shown || !shown->isVisible())
            return false;
        const QRect at(shown->mapTo(page, QPoint(0, 0)), shown->size());
        return page->rect().contains(at) && at.height() > 0;
    };
    QCoreApplication::processEvents();
    ASSERT_TRUE(inView());
    QTest::mouseClick(page->button()->surface(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_NE(page->spinner(), nullptr);
    EXPECT_TRUE(inView()) << "the spinner";
    EXPECT_EQ(left, 0);
    timers.advance(1s);
    QCoreApplication::processEvents();
    ASSERT_NE(page->button(), nullptr);
    EXPECT_TRUE(inView()) << "the button after the check";
    // Leaving is reported once, after the second is over. The callback just counts, so the page
    // still exists for the checks above.
    EXPECT_EQ(left, 1);
}

TEST_F(NoConnectionPage, DayAndNightFadeOverTheirTimesAndNoTimerRunsWhileStopped) {
    GamePage game(kit, QStringLiteral("msg"), scriptedGame(&running));
    game.resize(1280, 720);
    EXPECT_EQ(game.background(), QColor(Qt::white));
    EXPECT_FALSE(running);

    QTest::mouseClick(&game, Qt::LeftButton, {}, QPoint(640, 400));
    EXPECT_TRUE(running);
    EXPECT_FALSE(game.state().isStopGame());
    // The distance is set directly instead of played: 2000 starts the fade to black, and 4000
    // further down the one back to white.
    game.state().setRunDistance(2000);
    EXPECT_EQ(game.backgroundAnimation().duration(), GamePage::kToBlackMs);
    EXPECT_EQ(game.backgroundAnimation().endValue().value<QColor>(), QColor(Qt::black));
    animations.advanceBy(5000ms);
    EXPECT_EQ(game.background(), QColor(Qt::black));
    game.state().setRunDistance(4000);
    EXPECT_EQ(game.backgroundAnimation().duration(), GamePage::kToWhiteMs);
    animations.advanceBy(300ms);
    EXPECT_EQ(game.background(), QColor(Qt::white));

    // The stop button ends the run; the prompt shows again.
    const QPoint stop = game.stopButtonRect().center().toPoint();
    QTest::mouseClick(&game, Qt::LeftButton, {}, stop);
    EXPECT_TRUE(game.state().isStopGame());
    EXPECT_FALSE(running);
    EXPECT_TRUE(game.shownTexts().contains("НАЖМИТЕ, ЧТОБЫ ИГРАТЬ"));
    // grab() paints at once, so this runs the paint code without needing a shown window.
    EXPECT_FALSE(game.grab().toImage().isNull());
}

TEST_F(NoConnectionPage, TheRecordLineChangesAtTheNextRun) {
    // -1 tells a score that was never saved from a saved 0.
    int saved = -1;
    GamePage game(kit, QString(), scriptedGame(&running, &saved));
    game.state().actionGame();
    game.state().setRunDistance(1234.5);
    game.state().stopGame();
    // The score is a tenth of the distance without its fraction: 1234.5 gives 123. It is saved at
    // the stop, while the shown record waits for the next run.
    EXPECT_EQ(saved, 123);
    EXPECT_EQ(game.shownTexts().at(1), QStringLiteral("Рекорд: 0"));
    game.state().actionGame();
    EXPECT_EQ(game.shownTexts().at(1), QStringLiteral("Рекорд: 123"));
}

TEST_F(NoConnectionPage, AZeroPlayAreaPaints) {
    GameState::Hooks hooks;
    auto state =
        std::make_unique<GameState>(QSizeF(0, 0), std::make_unique<ClockedGameTicker>(&running), hooks);
    GamePage game(kit, QString(), std::move(state));
    game.resize(0, 0);
    game.state().actionGame();
    game.state().updateGame(16ms);
    // Enlarged before painting, because grabbing an empty widget gives a null image whatever the
    // game does.
    game.resize(200, 100);
    EXPECT_FALSE(game.grab().toImage().isNull());
}

} // namespace

// In the dark theme the game's light phase is the theme's dark page with light ink, as every
// other page; its dark phase stays black.
TEST_F(NoConnectionPage, TheDarkThemesLightPhaseIsTheThemesPage) {
    KitContext dark(Brightness::dark);
    GamePage game(dark, QStringLiteral("msg"), scriptedGame(&running));
    game.resize(1280, 720);
    // The expected colour is read from the theme, so the test follows a change of palette.
    const QColor page = qcolor(dark.theme().colors().background);
    EXPECT_EQ(game.background(), page);
    const QImage shot = game.grab().toImage();
    // Reads a painted pixel near the corner, since background() reports a value and not what was
    // drawn.
    EXPECT_EQ(shot.pixelColor(5, 5), page) << "the whole page, not white";
    QTest::mouseClick(&game, Qt::LeftButton, {}, QPoint(640, 400));
    game.state().setRunDistance(2000);
    animations.advanceBy(5000ms);
    EXPECT_EQ(game.background(), QColor(Qt::black));
    game.state().setRunDistance(4000);
    animations.advanceBy(300ms);
    // The light phase returns to the theme's own page colour, where the light theme returns to
    // white.
    EXPECT_EQ(game.background(), page);
}
