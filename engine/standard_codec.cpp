#include "standard_codec.h"

#include <QStringDecoder>

#include <cstring>
#include <limits>

namespace engine {

namespace {

enum Tag : quint8 {
    TagNull = 0,
    TagTrue = 1,
    TagFalse = 2,
    TagInt32 = 3,
    TagInt64 = 4,
    TagFloat64 = 6,
    TagString = 7,
    TagBytes = 8,
    TagList = 12,
    TagMap = 13,
};

// Deeper nesting than this is refused rather than risking the stack.
constexpr int kMaxDepth = 256;

template <typename T> void writeLittle(QByteArray& out, T v) {
    char bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
    out.append(bytes, sizeof(T));
}

void writeSize(QByteArray& out, std::size_t size) {
    if (size < 254) {
        out.append(static_cast<char>(size));
    } else if (size <= 0xFFFF) {
        out.append(static_cast<char>(254));
        writeLittle<quint16>(out, static_cast<quint16>(size));
    } else {
        out.append(static_cast<char>(255));
        writeLittle<quint32>(out, static_cast<quint32>(size));
    }
}

void align(QByteArray& out, int alignment) {
    while (out.size() % alignment != 0)
        out.append('\0');
}

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_data(bytes) {}

    bool atEnd() const { return m_pos == m_data.size(); }
    qsizetype remaining() const { return m_data.size() - m_pos; }

    std::optional<quint8> byte() {
        if (m_pos >= m_data.size())
            return std::nullopt;
        return static_cast<quint8>(m_data[m_pos++]);
    }

    template <typename T> std::optional<T> little() {
        if (remaining() < static_cast<qsizetype>(sizeof(T)))
            return std::nullopt;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<std::uint64_t>(static_cast<quint8>(m_data[m_pos + i])) << (8 * i);
        m_pos += sizeof(T);
        return static_cast<T>(v);
    }

    std::optional<std::size_t> size() {
        auto first = byte();
        if (!first)
            return std::nullopt;
        if (*first < 254)
            return *first;
        if (*first == 254) {
            auto v = little<quint16>();
            return v ? std::optional<std::size_t>(*v) : std::nullopt;
        }
        auto v = little<quint32>();
        return v ? std::optional<std::size_t>(*v) : std::nullopt;
    }

    bool skipAlignment(int alignment) {
        while (m_pos % alignment != 0) {
            if (!byte())
                return false;
        }
        return true;
    }

    std::optional<QByteArray> take(std::size_t count) {
        if (static_cast<std::size_t>(remaining()) < count)
            return std::nullopt;
        QByteArray out(m_data.constData() + m_pos, static_cast<qsizetype>(count));
        m_pos += static_cast<qsizetype>(count);
        return out;
    }

    std::optional<EncodableValue> value(int depth) {
        if (depth > kMaxDepth)
            return std::nullopt;
        auto tag = byte();
        if (!tag)
            return std::nullopt;
        switch (*tag) {
        case TagNull:
            return EncodableValue();
        case TagTrue:
            return EncodableValue(true);
        case TagFalse:
            return EncodableValue(false);
        case TagInt32: {
            auto v = little<quint32>();
            if (!v)
                return std::nullopt;
            return EncodableValue(std::int64_t{static_cast<qint32>(*v)});
        }
        case TagInt64: {
            auto v = little<quint64>();
            if (!v)
                return std::nullopt;
            return EncodableValue(static_cast<std::int64_t>(*v));
        }
        case TagFloat64: {
            if (!skipAlignment(8))
                return std::nullopt;
            auto v = little<quint64>();
            if (!v)
                return std::nullopt;
            double d = 0;
            const quint64 bits = *v;
            std::memcpy(&d, &bits, sizeof d);
            return EncodableValue(d);
        }
        case TagString: {
            auto n = size();
            if (!n)
                return std::nullopt;
            auto raw = take(*n);
            if (!raw)
                return std::nullopt;
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString text = decoder.decode(*raw);
            if (decoder.hasError())
                return std::nullopt;
            return EncodableValue(std::move(text));
        }
        case TagBytes: {
            auto n = size();
            if (!n)
                return std::nullopt;
            auto raw = take(*n);
            if (!raw)
                return std::nullopt;
            return EncodableValue(std::move(*raw));
        }
        case TagList: {
            auto n = size();
            // Every element takes at least one byte: a larger count is a lie.
            if (!n || *n > static_cast<std::size_t>(remaining()))
                return std::nullopt;
            EncodableList list;
            list.reserve(*n);
            for (std::size_t i = 0; i < *n; ++i) {
                auto item = value(depth + 1);
                if (!item)
                    return std::nullopt;
                list.push_back(std::move(*item));
            }
            return EncodableValue(std::move(list));
        }
        case TagMap: {
            auto n = size();
            if (!n || *n > static_cast<std::size_t>(remaining()) / 2)
                return std::nullopt;
            EncodableMap map;
            map.reserve(*n);
            for (std::size_t i = 0; i < *n; ++i) {
                auto key = value(depth + 1);
                if (!key)
                    return std::nullopt;
                auto item = value(depth + 1);
                if (!item)
                    return std::nullopt;
                map.push_back({std::move(*key), std::move(*item)});
            }
            return EncodableValue(std::move(map));
        }
        default:
            return std::nullopt;
        }
    }

private:
    const QByteArray& m_data;
    qsizetype m_pos = 0;
};

void writeText(QByteArray& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    writeSize(out, static_cast<std::size_t>(utf8.size()));
    out.append(utf8);
}

} // namespace

void StandardMessageCodec::writeValue(QByteArray& out, const EncodableValue& value) {
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out.append(static_cast<char>(TagNull));
            } else if constexpr (std::is_same_v<T, bool>) {
                out.append(static_cast<char>(v ? TagTrue : TagFalse));
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()) {
                    out.append(static_cast<char>(TagInt32));
                    writeLittle<quint32>(out, static_cast<quint32>(static_cast<qint32>(v)));
                } else {
                    out.append(static_cast<char>(TagInt64));
                    writeLittle<quint64>(out, static_cast<quint64>(v));
                }
            } else if constexpr (std::is_same_v<T, double>) {
                out.append(static_cast<char>(TagFloat64));
                align(out, 8);
                quint64 bits = 0;
                std::memcpy(&bits, &v, sizeof bits);
                writeLittle<quint64>(out, bits);
            } else if constexpr (std::is_same_v<T, QString>) {
                out.append(static_cast<char>(TagString));
                writeText(out, v);
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                out.append(static_cast<char>(TagBytes));
                writeSize(out, static_cast<std::size_t>(v.size()));
                out.append(v);
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                out.append(static_cast<char>(TagList));
                writeSize(out, v.size());
                for (const auto& item : v)
                    writeValue(out, item);
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                out.append(static_cast<char>(TagMap));
                writeSize(out, v.size());
                for (const auto& entry : v) {
                    writeValue(out, entry.key);
                    writeValue(out, entry.value);
                }
            }
        },
        value.variant());
}

QByteArray StandardMessageCodec::encode(const EncodableValue& value) {
    QByteArray out;
    writeValue(out, value);
    return out;
}

std::optional<EncodableValue> StandardMessageCodec::decode(const QByteArray& bytes) {
    Reader reader(bytes);
    auto value = reader.value(0);
    if (!value || !reader.atEnd())
        return std::nullopt;
    return value;
}

QByteArray StandardMethodCodec::encodeMethodCall(const MethodCall& call) {
    QByteArray out;
    StandardMessageCodec::writeValue(out, EncodableValue(call.method));
    StandardMessageCodec::writeValue(out, call.arguments);
    return out;
}

std::optional<MethodCall> StandardMethodCodec::decodeMethodCall(const QByteArray& bytes) {
    Reader reader(bytes);
    auto name = reader.value(0);
    if (!name || !name->is<QString>())
        return std::nullopt;
    auto args = reader.value(0);
    if (!args || !reader.atEnd())
        return std::nullopt;
    return MethodCall{name->as<QString>(), std::move(*args)};
}

QByteArray StandardMethodCodec::encodeSuccess(const EncodableValue& value) {
    QByteArray out;
    out.append('\0');
    StandardMessageCodec::writeValue(out, value);
    return out;
}

QByteArray StandardMethodCodec::encodeError(const QString& code, const QString& message,
                                            const EncodableValue& details) {
    QByteArray out;
    out.append('\1');
    StandardMessageCodec::writeValue(out, EncodableValue(code));
    StandardMessageCodec::writeValue(out, message.isNull() ? EncodableValue() : EncodableValue(message));
    StandardMessageCodec::writeValue(out, details);
    return out;
}

QByteArray StandardMethodCodec::encodeReply(const MethodReply& reply) {
    switch (reply.kind) {
    case MethodReply::Kind::Success:
        return encodeSuccess(reply.value);
    case MethodReply::Kind::Error:
        return encodeError(reply.errorCode, reply.errorMessage, reply.errorDetails);
    case MethodReply::Kind::NotImplemented:
        break;
    }
    return {};
}

MethodReply StandardMethodCodec::decodeReply(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return MethodReply::notImplemented();
    Reader reader(bytes);
    const auto kind = reader.byte();
    if (kind == 0) {
        auto value = reader.value(0);
        if (value && reader.atEnd())
            return MethodReply::success(std::move(*value));
    } else if (kind == 1) {
        auto code = reader.value(0);
        auto message = reader.value(0);
        auto details = reader.value(0);
        if (code && code->is<QString>() && message && (message->isNull() || message->is<QString>()) &&
            details && reader.atEnd()) {
            return MethodReply::error(code->as<QString>(),
                                      message->isNull() ? QString() : message->as<QString>(),
                                      std::move(*details));
        }
    }
    return MethodReply::error(QStringLiteral("decode-error"),
                              QStringLiteral("The reply could not be decoded"));
}

} // namespace engine
