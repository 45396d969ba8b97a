#pragma once

// The thread page's scroll view as the thread store sees it: the test sets the position, the
// extents and the direction, and every animation is recorded and ends at once.

#include "zanth_messenger/stores/thread_viewport.h"

#include <QList>

#include <chrono>

namespace messenger_stand {

class FakeThreadViewport final : public zanth::messenger::ThreadViewport {
public:
    struct Animation {
        double offset;
        std::chrono::milliseconds duration;
        QEasingCurve::Type curve;
    };

    double pixels() const override { return position; }
    double viewportHeight() const override { return height; }
    double extentBefore() const override { return before; }
    double extentAfter() const override { return after; }
    double maxExtent() const override { return max; }
    UserDirection userDirection() const override { return direction; }
    QCoro::Task<void> animateTo(double offset, std::chrono::milliseconds duration, QEasingCurve curve) override {
        animations.append({offset, duration, curve.type()});
        position = offset;
        co_return;
    }

    // Moves the view and tells the store.
    void scroll(UserDirection towards, double newBefore, double newAfter) {
        direction = towards;
        before = newBefore;
        after = newAfter;
        Q_EMIT scrolled();
    }

    double position = 0;
    double height = 700;
    double before = 0;
    double after = 0;
    double max = 5000;
    UserDirection direction = UserDirection::idle;
    QList<Animation> animations;
};

} // namespace messenger_stand
