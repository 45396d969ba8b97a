#include "binary_messenger.h"

#include <QPointer>

#include <memory>

namespace engine {

namespace {

QByteArray detachedCopy(const QByteArray& bytes) {
    return QByteArray(bytes.constData(), bytes.size());
}

} // namespace

BinaryMessenger::BinaryMessenger(QObject* parent) : QObject(parent) {}

BinaryMessenger::~BinaryMessenger() = default;

void BinaryMessenger::send(const QString& channel, const QByteArray& message, BinaryReply reply) {
    QMetaObject::invokeMethod(
        this,
        [this, channel, copy = detachedCopy(message), reply = std::move(reply)]() mutable {
            deliver(channel, copy, std::move(reply));
        },
        Qt::QueuedConnection);
}

void BinaryMessenger::deliver(const QString& channel, const QByteArray& message, BinaryReply reply) {
    // One reply at most, also when a handler answers twice; it arrives in a later turn.
    auto answered = std::make_shared<bool>(false);
    BinaryReply once = [self = QPointer<BinaryMessenger>(this), reply = std::move(reply),
                        answered](const QByteArray& bytes) {
        if (*answered || !self)
            return;
        *answered = true;
        if (!reply)
            return;
        QMetaObject::invokeMethod(
            self.data(), [reply, copy = detachedCopy(bytes)] { reply(copy); }, Qt::QueuedConnection);
    };
    const auto it = m_handlers.constFind(channel);
    if (it == m_handlers.constEnd() || !*it) {
        once({});
        return;
    }
    const BinaryMessageHandler handler = *it; // the handler may replace itself
    handler(message, once);
}

void BinaryMessenger::setMessageHandler(const QString& channel, BinaryMessageHandler handler) {
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

bool BinaryMessenger::hasHandler(const QString& channel) const {
    return m_handlers.contains(channel);
}

} // namespace engine
