/*
 * Runs a side-scrolling jump game in which time becomes distance and distance drives the rest.
 * FrameGameTicker calls updateGame with the time since the run began, and step turns the
 * difference from m_lastElapsed into m_runDistance, from which the score and the night flag are
 * computed by bindings. Obstacles, ground and clouds keep world positions, and one that has passed
 * the left edge is replaced by another further on. initialize must come first, since it installs
 * the tick and leaves the dinosaur dead, the state in which actionGame starts a run.
 */
#include "game_state.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QLoggingCategory>

#include <cmath>
#include <random>

Q_LOGGING_CATEGORY(lcGame, "lumo.game")

namespace zanth {

namespace {

constexpr std::chrono::milliseconds kFrameInterval{16};
constexpr double kCactusShrink = 25;
constexpr double kPteraShrink = 30;

// A rectangle narrower than twice the margin comes out inverted: 0 to 40 shrunk by 25 gives left
// 25 and right 15. overlaps then still works, but needs the other rectangle to reach past both 15
// and 25.
QRectF shrunk(const QRectF& rect, double by) {
    return rect.adjusted(by, by, -by, -by);
}

} // namespace

FrameGameTicker::FrameGameTicker(QObject* parent) : QObject(parent) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kFrameInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Stored before the callback runs, so lastElapsed() read inside a tick already gives that
        // tick's time.
        m_last = std::chrono::microseconds(m_clock.nsecsElapsed() / 1000);
        if (m_tick)
            m_tick(m_last);
    });
}

void FrameGameTicker::restart() {
    m_last = std::chrono::microseconds(0);
    m_clock.start();
    m_timer.start();
}

void FrameGameTicker::stop() {
    m_timer.stop();
}

// Needs a ticker that is not null, as initialize, dispose and the run itself use it unchecked. An
// area with a negative side becomes zero by zero.
GameState::GameState(QSizeF areaSize, std::unique_ptr<GameTicker> ticker, Hooks hooks, QObject* parent)
    : QObject(parent), m_area(areaSize.isValid() ? areaSize : QSizeF(0, 0)), m_ticker(std::move(ticker)),
      m_hooks(std::move(hooks)) {
    reserveBindingStorage(this, m_runDistance, m_isStopGame, m_highScore, m_score, m_isNightTime);
    // The fallback has to be in place before the first cactus is made below, because random()
    // calls this hook.
    if (!m_hooks.randomInt) {
        m_hooks.randomInt = [](int bound) {
            static std::mt19937 generator{std::random_device{}()};
            return std::uniform_int_distribution<int>(0, bound - 1)(generator);
        };
    }
    // Follows the distance by itself: 129 gives 12. Nothing else may assign m_score, since a plain
    // assignment would remove the binding.
    m_score.setBinding([this] { return static_cast<int>(std::floor(m_runDistance.value() / 10.0)); });
    // Switches every 2000 units, starting with true: 1999 gives 0 and true, 2000 gives 1 and
    // false, 4500 gives 2 and true.
    m_isNightTime.setBinding(
        [this] { return static_cast<long long>(std::floor(m_runDistance.value() / 2000.0)) % 2 == 0; });
    m_clouds = {GameCloud({120, -10}), GameCloud({10, 5}), GameCloud({50, 20})};
    m_grounds = {GameGround({0, 0})};
    m_cacti = {GameCactus({30, 0}, random(static_cast<int>(GameCactus::kinds().size())))};
    m_pteras = {GamePtera({20, 80})};
}

GameState::~GameState() = default;

// Clamps what the hook returns, so a result outside the range cannot index past the cactus kinds.
// A bound of 1 or less gives 0 without asking the hook.
int GameState::random(int bound) const {
    if (bound <= 1)
        return 0;
    return std::clamp(m_hooks.randomInt(bound), 0, bound - 1);
}

void GameState::initialize() {
    // Comes before the load, so a better score from a run still going is saved before the stored
    // one is read.
    stopGame();
    m_ticker->setTick([this](std::chrono::microseconds elapsed) { updateGame(elapsed); });
    m_highScore = m_hooks.loadHighScore ? std::max(0, m_hooks.loadHighScore()) : 0;
}

void GameState::dispose() {
    stopGame();
    // Drops the callback, which holds a pointer to this object.
    m_ticker->setTick({});
}

// A press during a jump does nothing, so there is no second jump in the air.
void GameState::actionGame() {
    if (m_dino.state == GamePlayerAction::dead) {
        newGame();
        return;
    }
    if (m_dino.state != GamePlayerAction::jumping) {
        m_dino.state = GamePlayerAction::jumping;
        m_dino.velY = kJumpVelocity;
    }
}

void GameState::newGame() {
    m_isStopGame = false;
    // Must precede the reset of the distance, which takes the bound score back to 0.
    m_highScore = std::max(m_highScore.value(), m_score.value());
    m_runDistance = 0.0;
    m_runVelocity = kStartVelocity;
    // Zeroed together with the ticker's restart. With an old value left here, the first step would
    // see negative time.
    m_lastElapsed = std::chrono::microseconds(0);
    resetGameObjects();
    m_ticker->restart();
}

void GameState::resetGameObjects() {
    const double w = m_area.width();
    const double h = m_area.height();
    m_dino.state = GamePlayerAction::running;
    m_dino.dispY = 0;
    // With an area 800 wide the first cactus stands between 180 and 229.
    const double cactusX = 100 + random(50) + w / 10;
    const int cactusKind = random(static_cast<int>(GameCactus::kinds().size()));
    m_cacti = {GameCactus({cactusX, 0}, cactusKind)};
    m_pteras = {GamePtera({1500, random(80) + h / 10})};
    const double groundWidth = GameGround::sprite().imageWidth / kGameWorldScale;
    // Two segments end to end, so the second already covers the gap when the first scrolls out.
    m_grounds = {GameGround({0, 0}), GameGround({groundWidth, 0})};
    m_clouds = {GameCloud({100, 20}), GameCloud({200, 10}), GameCloud({350, -15}), GameCloud({500, 10}),
                GameCloud({550, -10})};
}

void GameState::stopGame() {
    m_ticker->stop();
    // The frame changes only if some distance was run, so the stop inside initialize leaves a
    // fresh dinosaur's picture alone.
    if (m_runDistance.value() != 0)
        m_dino.frame = 5;
    // Only a score above the record is saved. m_highScore itself keeps the old record until
    // newGame raises it.
    if (m_score.value() > m_highScore.value() && m_hooks.saveHighScore)
        m_hooks.saveHighScore(std::max(m_score.value(), m_highScore.value()));
    m_dino.state = GamePlayerAction::dead;
    m_isStopGame = true;
}

bool GameState::overlaps(const QRectF& a, const QRectF& b) {
    return a.right() > b.left() && b.right() > a.left() && a.bottom() > b.top() && b.bottom() > a.top();
}

// Keeps a standard exception from leaving the timer's callback, as Qt does not support exceptions
// thrown through its event loop.
void GameState::updateGame(std::chrono::microseconds elapsed) {
    try {
        step(elapsed);
    } catch (const std::exception& e) {
        qCWarning(lcGame) << "a game step failed:" << e.what();
    }
}

void GameState::step(std::chrono::microseconds elapsed) {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const double w = m_area.width();
    const double h = m_area.height();
    m_dino.update(duration_cast<milliseconds>(m_lastElapsed), duration_cast<milliseconds>(elapsed));
    if (!m_pteras.empty())
        m_pteras.front().update(duration_cast<milliseconds>(elapsed));

    // Seconds, cut to whole milliseconds: 16700 microseconds count as 0.016. At the starting
    // velocity of 36 that adds 0.576 to the distance.
    const double t = static_cast<double>((elapsed - m_lastElapsed).count() / 1000) / 1000.0;
    double distance = m_runDistance.value() + m_runVelocity * t;
    if (distance < 0)
        distance = 0;
    m_runDistance = distance;
    // Velocity grows by 0.2 per second, so a run that starts at 36 is near 48 after a minute. This
    // step's distance used the velocity from before the increase.
    m_runVelocity += t / 5.0;

    const QRectF dino = m_dino.getRect(m_area, distance);
    // Each object is looked at once per step; the ones added now wait for the next.
    for (std::size_t k = 0, i = 0, n = m_cacti.size(); k < n; ++k) {
        const QRectF rect = m_cacti[i].getRect(m_area, distance);
        // A hit stops the ticker but not this step: the remaining objects are still handled and
        // stepped is still emitted.
        if (overlaps(dino, shrunk(rect, kCactusShrink)))
            stopGame();
        if (rect.right() < 0) {
            // At 10 px a unit, w / 10 is the area's width, so the new cactus starts at least one
            // width ahead.
            double x = distance + random(80) + w / 10;
            for (const GamePtera& ptera : m_pteras) {
                // Keeps a cactus from landing beside a flying obstacle: with one at 500, an x of
                // 480 becomes 550 to 579.
                if (ptera.worldLocation.x() >= x - 50 && ptera.worldLocation.x() <= x + 50)
                    x = ptera.worldLocation.x() + 50 + random(30);
            }
            m_cacti.erase(m_cacti.begin() + static_cast<std::ptrdiff_t>(i));
            m_cacti.emplace_back(QPointF(x, 0), random(static_cast<int>(GameCactus::kinds().size())));
            continue;
        }
        ++i;
    }
    // Runs after the cacti, so a cactus replaced in this step is already in the list checked here.
    for (std::size_t k = 0, i = 0, n = m_pteras.size(); k < n; ++k) {
        const QRectF rect = m_pteras[i].getRect(m_area, distance);
        if (overlaps(dino, shrunk(rect, kPteraShrink)))
            stopGame();
        if (rect.right() < 0) {
            double x = distance + random(400) + w / 10;
            for (const GameCactus& cactus : m_cacti) {
                if (cactus.worldLocation.x() >= x - 50 && cactus.worldLocation.x() <= x + 50)
                    x = m_cacti.back().worldLocation.x() + 30 + random(50);
            }
            m_pteras.erase(m_pteras.begin() + static_cast<std::ptrdiff_t>(i));
            m_pteras.emplace_back(QPointF(x, random(80) + h / 10));
            continue;
        }
        ++i;
    }
    const double groundWidth = GameGround::sprite().imageWidth / kGameWorldScale;
    for (std::size_t k = 0, i = 0, n = m_grounds.size(); k < n; ++k) {
        if (m_grounds[i].getRect(m_area, distance).right() < 0) {
            // Read before the erase, and taken from the last segment rather than the distance, so
            // the ground continues without a gap.
            const double x = m_grounds.back().worldLocation.x() + groundWidth;
            m_grounds.erase(m_grounds.begin() + static_cast<std::ptrdiff_t>(i));
            m_grounds.emplace_back(QPointF(x, 0));
            continue;
        }
        ++i;
    }
    for (std::size_t k = 0, i = 0, n = m_clouds.size(); k < n; ++k) {
        if (m_clouds[i].getRect(m_area, distance).right() < 0) {
            // Spaced from the last cloud: with that at 550 and an area 800 wide, the next is at
            // 630 to 829.
            const double x = m_clouds.back().worldLocation.x() + random(200) + w / 10;
            m_clouds.erase(m_clouds.begin() + static_cast<std::ptrdiff_t>(i));
            m_clouds.emplace_back(QPointF(x, random(50) - 25));
            continue;
        }
        ++i;
    }
    // Set last, because the dinosaur's update and t above both need the previous time.
    m_lastElapsed = elapsed;
    Q_EMIT stepped();
}

} // namespace zanth
