#pragma once

#include "room_attached/room_attached_contents_state.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

namespace zanth::messenger {

// The reactions of one open room. Only its frame for now: the message actions fill it.
class ReactionsState : public QObject {
    Q_OBJECT
public:
    explicit ReactionsState(QString roomId, QObject* parent = nullptr)
        : QObject(parent), m_roomId(std::move(roomId)) {}
    const QString& roomId() const { return m_roomId; }
    QCoro::Task<void> dispose() { co_return; }

private:
    QString m_roomId;
};

} // namespace zanth::messenger
