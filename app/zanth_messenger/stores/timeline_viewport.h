#pragma once

#include <QCoroTask>
#include <QObject>

#include <chrono>

namespace zanth::messenger {

// What the timeline store needs of the chat screen's scroll view, which shows the lists reversed
// (newest at the bottom). Offset 0 is the start of the centre list, offsets grow towards older
// history and the lower list lies at negative offsets, so the minimum extent is the newest end.
// Items are addressed by their index among the known events, newest first.
class TimelineViewport : public QObject {
    Q_OBJECT
public:
    enum class UserDirection { idle, towardsNewest, towardsOldest };

    using QObject::QObject;
    ~TimelineViewport() override = default;

    // The view is laid out and knows its extents.
    virtual bool hasDimensions() const = 0;
    virtual double offset() const = 0;
    virtual double minExtent() const = 0;
    virtual double maxExtent() const = 0;
    // What remains to scroll towards the newest end, and towards older history.
    virtual double extentBefore() const = 0;
    virtual double extentAfter() const = 0;
    virtual double viewportHeight() const = 0;
    virtual UserDirection userDirection() const = 0;
    bool isOutOfRange() const { return offset() < minExtent() || offset() > maxExtent(); }

    // Scrolls until the item stands in the middle of the view; ends when the scroll ends.
    virtual QCoro::Task<void> scrollToIndex(int index) = 0;
    virtual void highlight(int index, std::chrono::milliseconds duration) = 0;
    // Without animation.
    virtual void jumpToNewestEnd() = 0;
    // Asks for a frame; frameDrawn follows once it is drawn.
    virtual void requestFrame() = 0;

Q_SIGNALS:
    // The offset or the extents changed.
    void scrolled();
    void frameDrawn();
};

} // namespace zanth::messenger
