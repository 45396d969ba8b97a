#pragma once

#include <QCoroTask>
#include <QEasingCurve>
#include <QObject>

#include <chrono>

namespace zanth::messenger {

// What the thread store needs of the thread page's scroll view: one view whose zero offset is the
// centre between the older and the newer comment lists, offsets growing towards the newest end.
class ThreadViewport : public QObject {
    Q_OBJECT
public:
    enum class UserDirection { idle, towardsEnd, towardsStart };

    static constexpr std::chrono::milliseconds kAnimation{50};

    using QObject::QObject;
    ~ThreadViewport() override = default;

    virtual double pixels() const = 0;
    virtual double viewportHeight() const = 0;
    // What remains to scroll above and below the view.
    virtual double extentBefore() const = 0;
    virtual double extentAfter() const = 0;
    virtual double maxExtent() const = 0;
    virtual UserDirection userDirection() const = 0;
    // Ends when the animation ends.
    virtual QCoro::Task<void> animateTo(double offset, std::chrono::milliseconds duration, QEasingCurve curve) = 0;

Q_SIGNALS:
    // The position or the extents changed.
    void scrolled();
};

} // namespace zanth::messenger
