#pragma once

// The chat screen's scroll view as the timeline store sees it, over the store's own lists: every
// row has the given height, the centre list starts at offset 0 and grows towards older history,
// the lower list lies at negative offsets. Frames are drawn in a later turn of the event loop.

#include "zanth_messenger/stores/room_history_state.h"
#include "zanth_messenger/stores/timeline_viewport.h"

#include <QMetaObject>

#include <algorithm>

namespace messenger_stand {

class FakeTimelineViewport final : public zanth::messenger::TimelineViewport {
public:
    FakeTimelineViewport(zanth::messenger::RoomHistoryState& history, double height, double rowHeight = 40)
        : m_history(history), m_height(height), m_rowHeight(rowHeight) {}

    bool hasDimensions() const override { return ready; }
    double offset() const override { return m_offset; }
    double minExtent() const override { return -m_rowHeight * double(m_history.newestEvents().size()); }
    double maxExtent() const override {
        return std::max(0.0, m_rowHeight * double(m_history.events().size()) - m_height);
    }
    double extentBefore() const override { return std::max(0.0, m_offset - minExtent()); }
    double extentAfter() const override { return std::max(0.0, maxExtent() - m_offset); }
    double viewportHeight() const override { return m_height; }
    UserDirection userDirection() const override { return m_direction; }

    QCoro::Task<void> scrollToIndex(int index) override {
        scrolledToIndexes << index;
        m_offset = m_rowHeight * index - m_height / 2;
        co_return;
    }
    void highlight(int index, std::chrono::milliseconds duration) override {
        highlights << qMakePair(index, int(duration.count()));
    }
    void jumpToNewestEnd() override {
        ++jumps;
        m_offset = minExtent();
    }
    void requestFrame() override {
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT frameDrawn(); }, Qt::QueuedConnection);
    }

    // The user drags the view to the offset.
    void scrollTo(double offset, UserDirection direction) {
        m_offset = offset;
        m_direction = direction;
        Q_EMIT scrolled();
    }

    bool ready = true;
    int jumps = 0;
    QList<int> scrolledToIndexes;
    QList<QPair<int, int>> highlights;

private:
    zanth::messenger::RoomHistoryState& m_history;
    double m_height;
    double m_rowHeight;
    double m_offset = zanth::messenger::RoomHistoryState::kInitialScrollOffset;
    UserDirection m_direction = UserDirection::idle;
};

} // namespace messenger_stand
