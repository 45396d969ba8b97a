#pragma once

#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/event.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

namespace zanth {
class NetworkState;
}

namespace zanth::messenger {

class RoomState;

// Voting in, ending and taking back a vote of a poll shown in the open room. Progress and failure
// live per poll in the room store's three maps, so a second tap on the same poll is ignored while
// its request runs and polls never block each other.
class RoomPollActions : public QObject {
    Q_OBJECT
public:
    static inline const QString kNoRightToStop = QStringLiteral("Нету прав завершить этот опрос");

    explicit RoomPollActions(RoomState& room);

    QCoro::Task<void> handlePollAnswersSelect(QStringList answerIds, Event event);
    QCoro::Task<void> stopPoll(Event event);
    QCoro::Task<void> retractPollVote(Event event);

private:
    bool acts(const Event& event) const;
    void show(const Event& event);

    RoomState& m_room;
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
