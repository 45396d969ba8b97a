#pragma once

#include "reactions_state.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

namespace zanth::messenger {

// The attached-content tabs of one open room (photos, files, voices, links). Only its frame for
// now: the room administration fills it.
class RoomAttachedContentsState : public QObject {
    Q_OBJECT
public:
    explicit RoomAttachedContentsState(QString roomId, QObject* parent = nullptr)
        : QObject(parent), m_roomId(std::move(roomId)) {}
    const QString& roomId() const { return m_roomId; }
    QCoro::Task<void> dispose() { co_return; }

private:
    QString m_roomId;
};

} // namespace zanth::messenger
