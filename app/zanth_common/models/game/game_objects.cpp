#include "game_objects.h"

#include <QRandomGenerator>

namespace zanth {

namespace {

double groundLine(QSizeF screenSize) {
    return screenSize.height() / 1.75;
}

} // namespace

const std::array<GameSprite, 6>& GameDino::frames() {
    static const std::array<GameSprite, 6> kFrames = {
        GameSprite{"assets/images/game/dino/dino_1.png", 88, 94},
        GameSprite{"assets/images/game/dino/dino_2.png", 88, 94},
        GameSprite{"assets/images/game/dino/dino_3.png", 88, 94},
        GameSprite{"assets/images/game/dino/dino_4.png", 88, 94},
        GameSprite{"assets/images/game/dino/dino_5.png", 88, 94},
        GameSprite{"assets/images/game/dino/dino_6.png", 88, 94}};
    return kFrames;
}

GameSprite GameDino::render() const {
    const std::size_t index = frame >= 0 && frame < 6 ? static_cast<std::size_t>(frame) : 0;
    return frames()[index];
}

QRectF GameDino::getRect(QSizeF screenSize, double) const {
    const GameSprite sprite = render();
    const double width = sprite.imageWidth * kGameSpriteScale;
    const double height = sprite.imageHeight * kGameSpriteScale;
    return {screenSize.width() / 10.0, groundLine(screenSize) - height - dispY, width, height};
}

void GameDino::update(std::chrono::milliseconds lastElapsed, std::chrono::milliseconds elapsed) {
    frame = 2 + static_cast<int>((elapsed.count() / 100) % 2);
    if (frame < 2)
        frame = 0; // a negative time has no running frame
    const double dtS = static_cast<double>((elapsed - lastElapsed).count()) / 1000.0;
    dispY += velY * dtS;
    if (dispY <= 0.0) {
        dispY = 0.0;
        velY = 0.0;
        state = GamePlayerAction::running;
    } else {
        frame = 1;
        velY -= gravityPxPerS2 * dtS;
    }
}

const std::array<GameSprite, 6>& GameCactus::kinds() {
    static const std::array<GameSprite, 6> kKinds = {
        GameSprite{"assets/images/game/cacti/cacti_group.png", 104, 90},
        GameSprite{"assets/images/game/cacti/cacti_large_1.png", 50, 90},
        GameSprite{"assets/images/game/cacti/cacti_large_2.png", 98, 90},
        GameSprite{"assets/images/game/cacti/cacti_small_1.png", 34, 70},
        GameSprite{"assets/images/game/cacti/cacti_small_2.png", 68, 70},
        GameSprite{"assets/images/game/cacti/cacti_small_3.png", 107, 70}};
    return kKinds;
}

GameCactus::GameCactus(QPointF location)
    : GameCactus(location, static_cast<int>(QRandomGenerator::global()->bounded(6))) {}

GameCactus::GameCactus(QPointF location, int kindIndex)
    : worldLocation(location), sprite(kinds()[static_cast<std::size_t>(qBound(0, kindIndex, 5))]) {}

QRectF GameCactus::getRect(QSizeF screenSize, double runDistance) const {
    const double width = sprite.imageWidth * kGameSpriteScale;
    const double height = sprite.imageHeight * kGameSpriteScale;
    return {(worldLocation.x() - runDistance) * kGameWorldScale, groundLine(screenSize) - height, width,
            height};
}

const std::array<GameSprite, 2>& GamePtera::frames() {
    static const std::array<GameSprite, 2> kFrames = {
        GameSprite{"assets/images/game/ptera/ptera_1.png", 92, 80},
        GameSprite{"assets/images/game/ptera/ptera_2.png", 92, 80}};
    return kFrames;
}

GameSprite GamePtera::render() const {
    return frames()[frame == 1 ? 1 : 0];
}

QRectF GamePtera::getRect(QSizeF screenSize, double runDistance) const {
    const GameSprite sprite = render();
    const double width = sprite.imageWidth * kGameSpriteScale;
    const double height = sprite.imageHeight * kGameSpriteScale;
    return {(worldLocation.x() - runDistance) * kGameWorldScale,
            screenSize.height() * 0.5714285714285714 - height - worldLocation.y(), width, height};
}

void GamePtera::update(std::chrono::milliseconds elapsed) {
    const auto phase = (elapsed.count() / 200) % 2;
    frame = phase == 1 || phase == -1 ? 1 : 0;
}

const GameSprite& GameCloud::sprite() {
    static const GameSprite kSprite{"assets/images/game/cloud.png", 92, 27};
    return kSprite;
}

QRectF GameCloud::getRect(QSizeF screenSize, double runDistance) const {
    const GameSprite& s = sprite();
    return {(worldLocation.x() - runDistance) * kGameWorldScale / 5.0,
            screenSize.height() / 3.0 - s.imageHeight - worldLocation.y(), double(s.imageWidth),
            double(s.imageHeight)};
}

const GameSprite& GameGround::sprite() {
    static const GameSprite kSprite{"assets/images/game/ground.png", 2399, 24};
    return kSprite;
}

QRectF GameGround::getRect(QSizeF screenSize, double runDistance) const {
    const GameSprite& s = sprite();
    return {(worldLocation.x() - runDistance) * kGameWorldScale, groundLine(screenSize) - s.imageHeight,
            double(s.imageWidth), double(s.imageHeight)};
}

} // namespace zanth
