#include "method_channel.h"

namespace engine {

MethodResult::MethodResult(BinaryReply reply) : m_reply(std::move(reply)) {}

MethodResult::~MethodResult() {
    if (m_reply)
        send({});
}

void MethodResult::send(const QByteArray& bytes) {
    if (!m_reply)
        return;
    const BinaryReply reply = std::move(m_reply);
    m_reply = nullptr;
    reply(bytes);
}

void MethodResult::success(const EncodableValue& value) {
    send(StandardMethodCodec::encodeSuccess(value));
}

void MethodResult::error(const QString& code, const QString& message, const EncodableValue& details) {
    send(StandardMethodCodec::encodeError(code, message, details));
}

void MethodResult::notImplemented() {
    send({});
}

MethodChannel::MethodChannel(BinaryMessenger* messenger, QString name)
    : m_messenger(messenger), m_name(std::move(name)) {}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) {
    if (!handler) {
        m_messenger->setMessageHandler(m_name, {});
        return;
    }
    m_messenger->setMessageHandler(
        m_name, [handler = std::move(handler)](const QByteArray& message, BinaryReply reply) {
            auto call = StandardMethodCodec::decodeMethodCall(message);
            if (!call) {
                // A message that is no method call never reaches the handler.
                reply({});
                return;
            }
            handler(*call, std::make_unique<MethodResult>(std::move(reply)));
        });
}

void MethodChannel::invokeMethod(const QString& method, const EncodableValue& arguments,
                                 MethodReplyHandler onReply) {
    BinaryReply reply;
    if (onReply) {
        reply = [onReply = std::move(onReply)](const QByteArray& bytes) {
            onReply(StandardMethodCodec::decodeReply(bytes));
        };
    }
    m_messenger->send(m_name, StandardMethodCodec::encodeMethodCall({method, arguments}), std::move(reply));
}

} // namespace engine
