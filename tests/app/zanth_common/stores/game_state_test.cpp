/*
 * Plays the jumping game without a clock, a screen or chance: a scripted ticker, a queue of random
 * numbers and a stored best score replace the outside world. A test starts a run with
 * actionGame(), places things by hand and passes time by calling updateGame() with the total since
 * the run began. Scores, positions and the ticker's state are then read back. clearTrack() has to
 * follow actionGame(), since a new run places its own obstacles.
 */
#include "zanth_common/stores/game_state.h"

#include <gtest/gtest.h>

#include <deque>

using namespace zanth;
using namespace std::chrono_literals;

namespace {

// Records whether the game wants ticks and keeps the callback without calling it, so time moves in
// updateGame() calls alone.
class ScriptedGameTicker final : public GameTicker {
public:
    void setTick(Tick tick) override { this->tick = std::move(tick); }
    void restart() override {
        running = true;
        ++restarts;
    }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }
    std::chrono::microseconds lastElapsed() const override { return 0us; }

    Tick tick;
    bool running = false;
    int restarts = 0;
};

// A game on a 1280 x 720 area whose random numbers and best score the test gives.
struct ScriptedGame {
    explicit ScriptedGame(QSizeF area = {1280, 720}, int stored = 0) : storedBest(stored) {
        auto owned = std::make_unique<ScriptedGameTicker>();
        // Taken before the ticker moves into GameState; the pointer holds as long as state does.
        ticker = owned.get();
        GameState::Hooks hooks;
        // The hooks capture this, so a ScriptedGame must stay where it was built.
        hooks.randomInt = [this](int bound) {
            // An empty queue answers 0 before the division is reached, so the bound does not
            // matter then.
            if (randoms.empty())
                return 0;
            const int value = randoms.front();
            randoms.pop_front();
            return value % bound;
        };
        hooks.loadHighScore = [this] { return storedBest; };
        hooks.saveHighScore = [this](int score) {
            storedBest = score;
            ++saves;
        };
        state = std::make_unique<GameState>(area, std::move(owned), std::move(hooks));
        state->initialize();
    }
    // Obstacles far ahead, so a run goes on undisturbed.
    void clearTrack() {
        for (auto& cactus : state->cacti())
            cactus.worldLocation.setX(1e6);
        for (auto& ptera : state->pteras())
            ptera.worldLocation.setX(1e6);
    }

    ScriptedGameTicker* ticker = nullptr;
    std::deque<int> randoms;
    int storedBest = 0;
    int saves = 0;
    // Last, so that it is destroyed first, while the numbers its hooks use still exist.
    std::unique_ptr<GameState> state;
};

TEST(GameStateTest, StartsStoppedWithNoTimerRunning) {
    ScriptedGame game({1280, 720}, 77);
    EXPECT_TRUE(game.state->isStopGame());
    EXPECT_FALSE(game.ticker->isRunning());
    EXPECT_EQ(game.state->dino().state, GamePlayerAction::dead);
    EXPECT_EQ(game.state->dino().frame, 0) << "the start pose, not the dead sprite, at distance 0";
    EXPECT_EQ(game.state->score(), 0);
    EXPECT_EQ(game.state->highScore(), 77);

    game.state->actionGame();
    EXPECT_FALSE(game.state->isStopGame());
    EXPECT_TRUE(game.ticker->isRunning());
    game.state->stopGame();
    EXPECT_FALSE(game.ticker->isRunning());
}

TEST(GameStateTest, ScoreAndDayNightFollowTheDistance) {
    ScriptedGame game;
    struct Case {
        double distance;
        int score;
        bool night;
    };
    // The score is a tenth of the distance, cut down: 1234.5 gives 123. Night and day change
    // places every 2000 units, and the new phase starts exactly on the boundary.
    for (const Case c : {Case{0, 0, true}, Case{1234.5, 123, true}, Case{1999.9, 199, true},
                         Case{2000, 200, false}, Case{3999, 399, false}, Case{4000, 400, true}}) {
        SCOPED_TRACE(c.distance);
        game.state->setRunDistance(c.distance);
        EXPECT_EQ(game.state->score(), c.score);
        EXPECT_EQ(game.state->isNightTime(), c.night);
    }
}

TEST(GameStateTest, StepsMoveByTheVelocityOverWholeMilliseconds) {
    ScriptedGame game;
    game.state->actionGame();
    game.clearTrack();
    game.state->updateGame(500999us); // 500 ms counted
    // The step uses the velocity it started with, 36, and raises it afterwards by a fifth of the
    // seconds passed, to 36.1.
    EXPECT_DOUBLE_EQ(game.state->runDistance(), 36 * 0.5);
    EXPECT_DOUBLE_EQ(game.state->runVelocity(), 36 + 0.5 / 5);
    game.state->updateGame(1500999us);
    // The whole totals are 1500 and 500 ms, so this step lasts 1 s: 18 + 36.1 = 54.1.
    EXPECT_NEAR(game.state->runDistance(), 18 + 36.1 * 1.0, 1e-9);
}

TEST(GameStateTest, OneJumpAtATime) {
    ScriptedGame game;
    game.state->actionGame(); // starts the run
    game.clearTrack();
    game.state->actionGame();
    EXPECT_EQ(game.state->dino().state, GamePlayerAction::jumping);
    EXPECT_DOUBLE_EQ(game.state->dino().velY, 850);
    game.state->updateGame(100ms);
    const double velocity = game.state->dino().velY;
    EXPECT_GT(game.state->dino().dispY, 0);
    game.state->actionGame();
    EXPECT_DOUBLE_EQ(game.state->dino().velY, velocity) << "no second jump in the air";
    // Down again after the arc: a tap jumps anew.
    for (int ms = 200; ms <= 1200; ms += 100)
        game.state->updateGame(std::chrono::milliseconds(ms));
    EXPECT_EQ(game.state->dino().state, GamePlayerAction::running);
    game.state->actionGame();
    EXPECT_DOUBLE_EQ(game.state->dino().velY, 850);
}

TEST(GameStateTest, TouchingRectanglesDoNotCollide) {
    const QRectF a(0, 0, 10, 10);
    struct Case {
        QRectF b;
        bool collides;
    };
    // Four rectangles share an edge with a and have no area in common; the one at 9.9 enters it by
    // 0.1. Both argument orders must agree.
    for (const Case c : {Case{QRectF(10, 0, 5, 5), false}, Case{QRectF(-5, 0, 5, 5), false},
                         Case{QRectF(0, 10, 5, 5), false}, Case{QRectF(0, -5, 5, 5), false},
                         Case{QRectF(9.9, 9.9, 5, 5), true}, Case{QRectF(2, 2, 2, 2), true}}) {
        SCOPED_TRACE(c.b.x());
        EXPECT_EQ(GameState::overlaps(a, c.b), c.collides);
        EXPECT_EQ(GameState::overlaps(c.b, a), c.collides);
    }
}

TEST(GameStateTest, ACactusOnTheDinosaurEndsTheRunAndTheBestScoreIsStoredAtTheStop) {
    ScriptedGame game({1280, 720}, 10);
    game.state->actionGame();
    game.clearTrack();
    game.state->setRunDistance(1234.5);
    // The cactus right under the dinosaur (at W / 10 on screen).
    game.state->cacti().front().worldLocation.setX(1234.5 + 128 / kGameWorldScale);
    // 1 µs is 0 whole milliseconds, so the distance stays at 1234.5 and the score at 123 while the
    // collision is still checked.
    game.state->updateGame(1us);
    EXPECT_TRUE(game.state->isStopGame());
    EXPECT_FALSE(game.ticker->isRunning());
    EXPECT_EQ(game.state->dino().frame, 5) << "the dead sprite";
    EXPECT_EQ(game.storedBest, 123);
    EXPECT_EQ(game.state->highScore(), 10) << "the record line changes at the next run";
    game.state->actionGame();
    EXPECT_EQ(game.state->highScore(), 123);
    EXPECT_EQ(game.state->score(), 0);
}

TEST(GameStateTest, NewRunPlacesObstaclesByTheInjectedNumbers) {
    ScriptedGame game;
    // Taken in order: 7 shifts the cactus, 3 picks its picture, 40 goes into the ptera's y; later
    // draws get 0.
    game.randoms = {7, 3, 40};
    game.state->actionGame();
    ASSERT_EQ(game.state->cacti().size(), 1u);
    EXPECT_DOUBLE_EQ(game.state->cacti().front().worldLocation.x(), 100 + 7 + 128.0);
    EXPECT_EQ(game.state->cacti().front().sprite.imagePath, GameCactus::kinds()[3].imagePath);
    ASSERT_EQ(game.state->pteras().size(), 1u);
    EXPECT_DOUBLE_EQ(game.state->pteras().front().worldLocation.y(), 40 + 72.0);
    EXPECT_EQ(game.state->grounds().size(), 2u);
    EXPECT_DOUBLE_EQ(game.state->grounds().back().worldLocation.x(), 239.9);
    EXPECT_EQ(game.state->clouds().size(), 5u);
}

TEST(GameStateTest, APassedCactusComesBackAheadAndAZeroAreaNeverLoops) {
    ScriptedGame game;
    game.state->actionGame();
    game.clearTrack();
    // Behind the dinosaur, so the next update has to replace it; clearTrack() had moved it too far
    // ahead for that.
    game.state->cacti().front().worldLocation.setX(-100);
    game.randoms = {5, 0};
    game.state->updateGame(1ms);
    ASSERT_EQ(game.state->cacti().size(), 1u);
    EXPECT_GT(game.state->cacti().front().worldLocation.x(), game.state->runDistance());

    // With a zero area the check is first of all that these updates return; the growing distance
    // shows that the run went on.
    ScriptedGame empty({0, 0});
    empty.state->actionGame();
    for (int ms = 16; ms < 2000; ms += 16)
        empty.state->updateGame(std::chrono::milliseconds(ms));
    EXPECT_GT(empty.state->runDistance(), 0);
}

TEST(GameStateTest, DisposingStopsTheRunAndKeepsItsScore) {
    ScriptedGame game;
    game.state->actionGame();
    game.clearTrack();
    game.state->setRunDistance(505);
    // dispose() ends the run like a stop: 505 / 10 gives 50, saved once.
    game.state->dispose();
    EXPECT_FALSE(game.ticker->isRunning());
    EXPECT_EQ(game.storedBest, 50);
    EXPECT_EQ(game.saves, 1);
}

} // namespace
