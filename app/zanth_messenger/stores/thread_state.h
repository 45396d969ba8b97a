#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

namespace zanth::messenger {

// The store of one comment thread. Only its frame for now: the comments, paging and sending come
// with the thread page.
class ThreadState : public QObject {
    Q_OBJECT
public:
    ThreadState(QString roomId, QString threadEventId, QObject* parent = nullptr)
        : QObject(parent), m_roomId(std::move(roomId)), m_threadEventId(std::move(threadEventId)) {}

    const QString& roomId() const { return m_roomId; }
    const QString& threadEventId() const { return m_threadEventId; }
    bool isInitialized() const { return m_initialized; }
    bool isDisposed() const { return m_disposed; }

    QCoro::Task<void> initialize() {
        m_initialized = true;
        m_disposed = false;
        co_return;
    }
    QCoro::Task<void> dispose() {
        m_disposed = true;
        co_return;
    }

private:
    QString m_roomId;
    QString m_threadEventId;
    bool m_initialized = false;
    bool m_disposed = false;
};

} // namespace zanth::messenger
