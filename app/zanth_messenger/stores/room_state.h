#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

namespace zanth::messenger {

// The store of one open room. Only its frame for now: the root store keeps one per opened room id
// and disposes them on a refresh and a reset; timeline, composing and the rest come later.
class RoomState : public QObject {
    Q_OBJECT
public:
    explicit RoomState(QString roomId, QObject* parent = nullptr)
        : QObject(parent), m_roomId(std::move(roomId)) {}

    const QString& roomId() const { return m_roomId; }
    bool isDisposed() const { return m_disposed; }

    QCoro::Task<void> initialize(bool loadHistory = true) {
        Q_UNUSED(loadHistory);
        co_return;
    }
    QCoro::Task<void> dispose() {
        m_disposed = true;
        co_return;
    }

private:
    QString m_roomId;
    bool m_disposed = false;
};

} // namespace zanth::messenger
