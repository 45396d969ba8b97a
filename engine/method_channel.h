#pragma once

#include "binary_messenger.h"
#include "engine_export.h"
#include "standard_codec.h"

#include <functional>
#include <memory>

namespace engine {

// The answer object a method handler receives. It answers at most once; one
// dropped without an answer replies "not implemented" so that no caller waits for ever.
class ENGINE_EXPORT MethodResult {
public:
    explicit MethodResult(BinaryReply reply);
    ~MethodResult();
    MethodResult(const MethodResult&) = delete;
    MethodResult& operator=(const MethodResult&) = delete;

    void success(const EncodableValue& value = {});
    void error(const QString& code, const QString& message = {}, const EncodableValue& details = {});
    void notImplemented();

private:
    void send(const QByteArray& bytes);
    BinaryReply m_reply;
};

using MethodCallHandler = std::function<void(const MethodCall& call, std::unique_ptr<MethodResult> result)>;
using MethodReplyHandler = std::function<void(const MethodReply& reply)>;

// A named channel of method calls over a messenger, with the standard codec.
// The object only installs and sends; the handler stays with the messenger.
class ENGINE_EXPORT MethodChannel {
public:
    MethodChannel(BinaryMessenger* messenger, QString name);

    const QString& name() const { return m_name; }

    void setMethodCallHandler(MethodCallHandler handler);
    void invokeMethod(const QString& method, const EncodableValue& arguments,
                      MethodReplyHandler onReply = {});

private:
    BinaryMessenger* m_messenger;
    QString m_name;
};

} // namespace engine
