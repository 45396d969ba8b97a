/*
 * Declares a fixed-size status icon that stores only the status and derives the mark from it on
 * request, so the two cannot disagree.
 */
#pragma once

#include "zanth_messenger/models/room_enums.h"

#include <QColor>
#include <QWidget>

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

// The send status of the user's own last message, for room-list subtitles.
class MessageOutgoingStatus : public QWidget {
    Q_OBJECT
public:
    enum class Mark { errorOutline, timer, check, doubleCheck };
    static constexpr int kSize = 14;
    static Mark markFor(EventOutgoingStatus status);

    MessageOutgoingStatus(KitContext& kit, EventOutgoingStatus status, QWidget* parent = nullptr);
    void setStatus(EventOutgoingStatus status);
    Mark mark() const { return markFor(m_status); }

    // Matches the fixed size set in the constructor, so layouts reserve exactly the square that is
    // painted.
    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    EventOutgoingStatus m_status;
};

} // namespace zanth::messenger
