#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <chrono>
#include <optional>

namespace zanth {

struct GameSprite {
    QString imagePath;
    int imageWidth = 0;
    int imageHeight = 0;
};

enum class GamePlayerAction { running, jumping, dead };

// One world unit is this many pixels on screen.
inline constexpr double kGameWorldScale = 10.0;
inline constexpr double kGameSpriteScale = 0.75;

// The common base of the runner game's objects; sizes in logical pixels.
class GameObject {
public:
    virtual ~GameObject() = default;
    // The sprite to show now; the screen keeps the previous image until this one is ready.
    virtual GameSprite render() const = 0;
    virtual QRectF getRect(QSizeF screenSize, double runDistance) const = 0;
};

class GameDino final : public GameObject {
public:
    static constexpr double gravityPxPerS2 = 3000.0;
    static const std::array<GameSprite, 6>& frames();

    double dispY = 0.0; // height above the ground, pixels
    double velY = 0.0;  // upward speed, pixels per second
    int frame = 0;
    GamePlayerAction state = GamePlayerAction::running;

    GameSprite render() const override;
    QRectF getRect(QSizeF screenSize, double runDistance) const override;
    // Both are the time since the game started: at the previous frame and now.
    void update(std::chrono::milliseconds lastElapsed, std::chrono::milliseconds elapsed);
};

class GameCactus final : public GameObject {
public:
    static const std::array<GameSprite, 6>& kinds();

    // A kind chosen uniformly at random.
    explicit GameCactus(QPointF worldLocation);
    GameCactus(QPointF worldLocation, int kindIndex);

    QPointF worldLocation;
    GameSprite sprite;

    GameSprite render() const override { return sprite; }
    QRectF getRect(QSizeF screenSize, double runDistance) const override;
};

class GamePtera final : public GameObject {
public:
    static const std::array<GameSprite, 2>& frames();

    explicit GamePtera(QPointF worldLocation) : worldLocation(worldLocation) {}

    QPointF worldLocation; // y: height above the ground line, pixels
    int frame = 0;

    GameSprite render() const override;
    QRectF getRect(QSizeF screenSize, double runDistance) const override;
    void update(std::chrono::milliseconds elapsed);
};

class GameCloud final : public GameObject {
public:
    static const GameSprite& sprite();
    explicit GameCloud(QPointF worldLocation) : worldLocation(worldLocation) {}

    QPointF worldLocation;

    GameSprite render() const override { return sprite(); }
    QRectF getRect(QSizeF screenSize, double runDistance) const override;
};

class GameGround final : public GameObject {
public:
    static const GameSprite& sprite();
    explicit GameGround(QPointF worldLocation) : worldLocation(worldLocation) {}

    QPointF worldLocation;

    GameSprite render() const override { return sprite(); }
    QRectF getRect(QSizeF screenSize, double runDistance) const override;
};

} // namespace zanth
