#pragma once

#include "encodable_value.h"
#include "engine_export.h"

#include <QByteArray>

#include <optional>

namespace engine {

// The standard binary encoding of channel values. Little-endian; sizes take one
// byte below 254, else a marker and 2 or 4 bytes; floats are aligned to 8 bytes.
class ENGINE_EXPORT StandardMessageCodec {
public:
    static QByteArray encode(const EncodableValue& value);
    // Empty when the bytes are not exactly one well-formed value.
    static std::optional<EncodableValue> decode(const QByteArray& bytes);

    static void writeValue(QByteArray& out, const EncodableValue& value);
};

struct MethodCall {
    QString method;
    EncodableValue arguments;
};

// A reply to a method call. An empty reply message means "not implemented".
struct MethodReply {
    enum class Kind { Success, Error, NotImplemented };
    Kind kind = Kind::NotImplemented;
    EncodableValue value;
    QString errorCode;
    QString errorMessage;
    EncodableValue errorDetails;

    static MethodReply success(EncodableValue v) { return {Kind::Success, std::move(v), {}, {}, {}}; }
    static MethodReply error(QString code, QString message = {}, EncodableValue details = {}) {
        return {Kind::Error, {}, std::move(code), std::move(message), std::move(details)};
    }
    static MethodReply notImplemented() { return {}; }
};

class ENGINE_EXPORT StandardMethodCodec {
public:
    static QByteArray encodeMethodCall(const MethodCall& call);
    static std::optional<MethodCall> decodeMethodCall(const QByteArray& bytes);

    static QByteArray encodeSuccess(const EncodableValue& value);
    static QByteArray encodeError(const QString& code, const QString& message, const EncodableValue& details);
    // An empty message is "not implemented"; a message that does not decode is
    // an error reply with the code "decode-error".
    static MethodReply decodeReply(const QByteArray& bytes);
    static QByteArray encodeReply(const MethodReply& reply);
};

} // namespace engine
