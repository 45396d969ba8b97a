#pragma once

#include "engine_export.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

namespace engine {

using BinaryReply = std::function<void(const QByteArray& reply)>;
using BinaryMessageHandler = std::function<void(const QByteArray& message, BinaryReply reply)>;

// Routes messages between the application and the plug-ins by channel name.
// Every message and reply is copied and delivered in a later turn of the event
// loop, never inside the sender's call.
class ENGINE_EXPORT BinaryMessenger : public QObject {
    Q_OBJECT
public:
    explicit BinaryMessenger(QObject* parent = nullptr);
    ~BinaryMessenger() override;

    // A channel without a handler answers with an empty reply.
    void send(const QString& channel, const QByteArray& message, BinaryReply reply = {});
    // An empty handler removes the channel's handler.
    void setMessageHandler(const QString& channel, BinaryMessageHandler handler);
    bool hasHandler(const QString& channel) const;

private:
    void deliver(const QString& channel, const QByteArray& message, BinaryReply reply);

    QHash<QString, BinaryMessageHandler> m_handlers;
};

} // namespace engine
