/*
 * Drives the game's dinosaur, cactus, cloud, ground and ptera with fixed times and distances and
 * compares the frames and rectangles they give. Animation follows the elapsed time passed to
 * update, while getRect turns a run distance and an object's own place into screen pixels. A jump
 * carries height and speed from one update to the next, so each update starts at the time where
 * the last one ended. Collisions are judged by whether two such rectangles overlap.
 */
#include "zanth_common/models/game/game_objects.h"

#include <gtest/gtest.h>

using namespace zanth;
using std::chrono::milliseconds;

namespace {

const QSizeF kScreen(800, 700); // ground line at 400

// Runs the dinosaur frame by frame with a fixed step; gives the highest point reached.
double runFrames(GameDino& dino, milliseconds& now, milliseconds step, int frames) {
    double highest = 0;
    for (int i = 0; i < frames; ++i) {
        const milliseconds last = now;
        now += step;
        dino.update(last, now);
        highest = std::max(highest, dino.dispY);
    }
    return highest;
}

} // namespace

TEST(GameDino, RunsOnTheGroundWithAlternatingLegs) {
    GameDino dino;
    EXPECT_EQ(dino.frame, 0);
    // The leg changes every 100 ms: 199 is still in the second stretch and gives 3, 350 is in the
    // fourth and gives 3 again.
    const std::pair<int, int> expected[] = {{0, 2}, {99, 2}, {100, 3}, {199, 3}, {200, 2}, {350, 3}};
    milliseconds last{0};
    for (const auto& [elapsedMs, frame] : expected) {
        dino.update(last, milliseconds(elapsedMs));
        last = milliseconds(elapsedMs);
        EXPECT_EQ(dino.frame, frame) << elapsedMs;
        EXPECT_EQ(dino.dispY, 0.0);
        EXPECT_EQ(dino.state, GamePlayerAction::running);
    }
    dino.update(milliseconds(0), milliseconds(-150));
    EXPECT_EQ(dino.frame, 0);
}

TEST(GameDino, JumpRisesFliesAndLandsExactly) {
    GameDino dino;
    dino.state = GamePlayerAction::jumping;
    dino.velY = 900;
    milliseconds now{1000};

    // First step: the speed before gravity moves it, then gravity slows it.
    dino.update(now, now + milliseconds(100));
    now += milliseconds(100);
    EXPECT_DOUBLE_EQ(dino.dispY, 90.0);
    // Height gained was 900 * 0.1 = 90; gravity then takes 300 off the speed in the same 0.1 s.
    EXPECT_DOUBLE_EQ(dino.velY, 600.0);
    EXPECT_EQ(dino.frame, 1);
    EXPECT_EQ(dino.state, GamePlayerAction::jumping);

    const double highest = runFrames(dino, now, milliseconds(100), 2);
    EXPECT_DOUBLE_EQ(highest, 180.0); // 90 + 60 + 30
    EXPECT_DOUBLE_EQ(dino.velY, 0.0);

    // The first of these frames stays at 180 because the speed is 0, then 150, 90 and 0 follow.
    // The remaining frames show that height and speed stay at zero after landing.
    runFrames(dino, now, milliseconds(100), 10);
    EXPECT_EQ(dino.dispY, 0.0);
    EXPECT_EQ(dino.velY, 0.0);
    EXPECT_EQ(dino.state, GamePlayerAction::running);
    EXPECT_TRUE(dino.frame == 2 || dino.frame == 3);

    // The rectangle moves up by the height and never sideways.
    const QRectF ground = dino.getRect(kScreen, 0);
    EXPECT_EQ(ground, QRectF(80, 400 - 94 * 0.75, 66, 70.5));
    dino.dispY = 50;
    const QRectF air = dino.getRect(kScreen, 123);
    EXPECT_EQ(air.left(), ground.left());
    EXPECT_DOUBLE_EQ(air.top(), ground.top() - 50);
}

TEST(GameObjects, WorldObjectsScrollAndCollide) {
    const GameCactus cactus(QPointF(50, 0), 3); // small, 34 x 70
    EXPECT_EQ(cactus.getRect(kScreen, 0), QRectF(500, 400 - 52.5, 25.5, 52.5));
    // One unit of distance is ten pixels: (50 - 10) * 10 = 400.
    EXPECT_EQ(cactus.getRect(kScreen, 10).left(), 400);

    const GameCloud cloud(QPointF(50, 20));
    EXPECT_EQ(cloud.getRect(kScreen, 0), QRectF(100, 700.0 / 3 - 27 - 20, 92, 27));
    EXPECT_EQ(cloud.getRect(kScreen, 10).left(), 80); // a fifth of the speed

    const GameGround ground(QPointF(0, 0));
    EXPECT_EQ(ground.getRect(kScreen, 5), QRectF(-50, 400 - 24, 2399, 24));

    GamePtera ptera(QPointF(20, 30));
    EXPECT_DOUBLE_EQ(ptera.getRect(kScreen, 0).top(), 700 * 0.5714285714285714 - 60 - 30);

    // The store's collision test is a rectangle overlap: the cactus reaches the dinosaur.
    GameDino dino;
    EXPECT_FALSE(dino.getRect(kScreen, 0).intersects(cactus.getRect(kScreen, 0)));
    // At distance 43 the cactus spans (50 - 43) * 10 = 70 to 95.5, which overlaps the dinosaur's
    // 80 to 146. Raised by 60, the dinosaur's lower edge is at 340, above the cactus top at 347.5.
    EXPECT_TRUE(dino.getRect(kScreen, 43).intersects(cactus.getRect(kScreen, 43)));
    dino.dispY = 60; // jumping clears it
    EXPECT_FALSE(dino.getRect(kScreen, 43).intersects(cactus.getRect(kScreen, 43)));
}

TEST(GamePtera, FlapsEvery200Ms) {
    GamePtera ptera(QPointF(0, 0));
    const std::pair<int, int> expected[] = {{0, 0}, {199, 0}, {200, 1}, {399, 1}, {400, 0}, {650, 1}};
    for (const auto& [elapsedMs, frame] : expected) {
        ptera.update(milliseconds(elapsedMs));
        EXPECT_EQ(ptera.frame, frame) << elapsedMs;
        // Frames count from 0 but image names from 1.
        EXPECT_EQ(ptera.render().imagePath, QString("assets/images/game/ptera/ptera_%1.png").arg(frame + 1));
    }
}

TEST(GameCactus, RandomKindIsOneOfTheSix) {
    // The kind is random when none is given, so the loop checks only what must hold for whichever
    // kind is drawn.
    for (int i = 0; i < 20; ++i) {
        const GameCactus cactus(QPointF(0, 0));
        EXPECT_TRUE(cactus.sprite.imagePath.startsWith("assets/images/game/cacti/"));
        EXPECT_TRUE(cactus.sprite.imageHeight == 90 || cactus.sprite.imageHeight == 70);
    }
}
