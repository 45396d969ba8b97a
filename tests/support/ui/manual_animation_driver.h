#pragma once

// Steps Qt's animations by hand in widget tests: while one of these lives, no animation moves
// unless advanceBy() is called, and each call moves every running animation by that much time.
//
//     ManualAnimationDriver clock;
//     button.press();
//     clock.advanceBy(150ms);

#include <QAnimationDriver>
#include <QCoreApplication>

#include <chrono>

namespace testsupport {

class ManualAnimationDriver : public QAnimationDriver {
public:
    ManualAnimationDriver() { install(); }
    ~ManualAnimationDriver() override { uninstall(); }
    ManualAnimationDriver(const ManualAnimationDriver&) = delete;
    ManualAnimationDriver& operator=(const ManualAnimationDriver&) = delete;

    qint64 elapsed() const override { return m_elapsedMs; }

    // Moves time on in frames of at most `frame`, as a display would. Posted events run before
    // each frame (animations started since the last step join the timer only from the event loop)
    // and once at the end (repaints, deferred deletes).
    void advanceBy(std::chrono::milliseconds time,
                   std::chrono::milliseconds frame = std::chrono::milliseconds(16)) {
        qint64 left = time.count();
        while (left > 0) {
            QCoreApplication::processEvents();
            const qint64 step = std::min<qint64>(left, frame.count());
            m_elapsedMs += step;
            left -= step;
            advance();
        }
        QCoreApplication::processEvents();
    }

private:
    qint64 m_elapsedMs = 0;
};

} // namespace testsupport
