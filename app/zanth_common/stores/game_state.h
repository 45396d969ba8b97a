#pragma once

#include "zanth_common/models/game/game_objects.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProperty>
#include <QSizeF>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace zanth {

// Drives the game once per frame with the time since its start; runs only during a run.
class GameTicker {
public:
    using Tick = std::function<void(std::chrono::microseconds elapsed)>;
    virtual ~GameTicker() = default;
    virtual void setTick(Tick tick) = 0;
    // From elapsed zero.
    virtual void restart() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // The time of the last tick (zero before the first).
    virtual std::chrono::microseconds lastElapsed() const = 0;
};

// A frame timer of about 60 per second over a monotonic clock.
class FrameGameTicker final : public QObject, public GameTicker {
    Q_OBJECT
public:
    explicit FrameGameTicker(QObject* parent = nullptr);
    void setTick(Tick tick) override { m_tick = std::move(tick); }
    void restart() override;
    void stop() override;
    bool isRunning() const override { return m_timer.isActive(); }
    std::chrono::microseconds lastElapsed() const override { return m_last; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    Tick m_tick;
    std::chrono::microseconds m_last{0};
};

// The offline runner: a dinosaur, cacti, a pterodactyl, ground and clouds. Distances in run
// units (10 px each); the score is the distance over 10.
class GameState : public QObject {
    Q_OBJECT
    Q_PROPERTY(double runDistance READ runDistance NOTIFY runDistanceChanged BINDABLE bindableRunDistance)
    Q_PROPERTY(bool isStopGame READ isStopGame NOTIFY isStopGameChanged BINDABLE bindableIsStopGame)
    Q_PROPERTY(int highScore READ highScore NOTIFY highScoreChanged BINDABLE bindableHighScore)
    Q_PROPERTY(int score READ score NOTIFY scoreChanged BINDABLE bindableScore)
    Q_PROPERTY(bool isNightTime READ isNightTime NOTIFY isNightTimeChanged BINDABLE bindableIsNightTime)
public:
    static constexpr double kStartVelocity = 36;
    static constexpr double kJumpVelocity = 850;

    struct Hooks {
        // A whole number from 0 to bound - 1.
        std::function<int(int bound)> randomInt;
        std::function<int()> loadHighScore;
        std::function<void(int score)> saveHighScore;
    };

    // The play area is fixed at creation: collisions and new obstacles use it.
    GameState(QSizeF areaSize, std::unique_ptr<GameTicker> ticker, Hooks hooks, QObject* parent = nullptr);
    ~GameState() override;

    void initialize();
    void dispose();
    void actionGame();
    void updateGame(std::chrono::microseconds elapsed);
    void stopGame();

    QSizeF areaSize() const { return m_area; }
    const GameTicker& ticker() const { return *m_ticker; }
    GameTicker& ticker() { return *m_ticker; }
    const GameDino& dino() const { return m_dino; }
    GameDino& dino() { return m_dino; }
    const std::vector<GameCloud>& clouds() const { return m_clouds; }
    const std::vector<GameGround>& grounds() const { return m_grounds; }
    std::vector<GameCactus>& cacti() { return m_cacti; }
    const std::vector<GameCactus>& cacti() const { return m_cacti; }
    std::vector<GamePtera>& pteras() { return m_pteras; }
    const std::vector<GamePtera>& pteras() const { return m_pteras; }

    double runDistance() const { return m_runDistance; }
    QBindable<double> bindableRunDistance() { return &m_runDistance; }
    void setRunDistance(double distance) { m_runDistance = distance; }
    double runVelocity() const { return m_runVelocity; }
    bool isStopGame() const { return m_isStopGame; }
    QBindable<bool> bindableIsStopGame() { return &m_isStopGame; }
    int highScore() const { return m_highScore; }
    QBindable<int> bindableHighScore() { return &m_highScore; }
    int score() const { return m_score; }
    QBindable<int> bindableScore() { return &m_score; }
    bool isNightTime() const { return m_isNightTime; }
    QBindable<bool> bindableIsNightTime() { return &m_isNightTime; }

    // Strict overlap: rectangles that only touch do not collide.
    static bool overlaps(const QRectF& a, const QRectF& b);

Q_SIGNALS:
    void runDistanceChanged();
    void isStopGameChanged();
    void highScoreChanged();
    void scoreChanged();
    void isNightTimeChanged();
    // One step ran: the objects moved.
    void stepped();

private:
    void newGame();
    void resetGameObjects();
    void step(std::chrono::microseconds elapsed);
    int random(int bound) const;

    QSizeF m_area;
    std::unique_ptr<GameTicker> m_ticker;
    Hooks m_hooks;
    std::chrono::microseconds m_lastElapsed{0};
    GameDino m_dino;
    std::vector<GameCloud> m_clouds;
    std::vector<GameGround> m_grounds;
    std::vector<GameCactus> m_cacti;
    std::vector<GamePtera> m_pteras;
    double m_runVelocity = kStartVelocity;

    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(GameState, double, m_runDistance, 0.0,
                                         &GameState::runDistanceChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(GameState, bool, m_isStopGame, false, &GameState::isStopGameChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(GameState, int, m_highScore, 0, &GameState::highScoreChanged)
    Q_OBJECT_BINDABLE_PROPERTY(GameState, int, m_score, &GameState::scoreChanged)
    Q_OBJECT_BINDABLE_PROPERTY(GameState, bool, m_isNightTime, &GameState::isNightTimeChanged)
};

} // namespace zanth
