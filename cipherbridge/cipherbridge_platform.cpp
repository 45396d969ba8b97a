#include "cipherbridge_platform.h"

#include <QLoggingCategory>

#include <coroutine>

Q_LOGGING_CATEGORY(lcCipherbridge, "lumo.cipherbridge")

namespace cipherbridge {

using engine::EncodableMap;
using engine::EncodableValue;
using engine::MethodReply;

namespace {

std::shared_ptr<CipherbridgePlatform>& currentInstance() {
    static std::shared_ptr<CipherbridgePlatform> platform;
    return platform;
}

engine::BinaryMessenger*& defaultMessenger() {
    static engine::BinaryMessenger* messenger = nullptr;
    return messenger;
}

// Suspends until the channel's reply arrives.
struct ReplyAwaiter {
    engine::MethodChannel& channel;
    QString method;
    EncodableValue arguments;
    MethodReply reply;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        channel.invokeMethod(method, arguments, [this, handle](const MethodReply& r) {
            reply = r;
            handle.resume();
        });
    }
    MethodReply await_resume() { return std::move(reply); }
};

std::optional<QByteArray> bytesOrNull(const EncodableValue& value) {
    if (const auto* bytes = value.getIf<QByteArray>())
        return *bytes;
    return std::nullopt;
}

} // namespace

const CipherbridgePlatform::Token& CipherbridgePlatform::token() {
    static const Token token;
    return token;
}

CipherbridgePlatform* CipherbridgePlatform::instance() {
    if (!currentInstance() && defaultMessenger())
        currentInstance() = std::make_shared<MethodChannelCipherbridge>(defaultMessenger());
    return currentInstance().get();
}

void CipherbridgePlatform::setMessenger(engine::BinaryMessenger* messenger) {
    defaultMessenger() = messenger;
}

void CipherbridgePlatform::setInstance(std::shared_ptr<CipherbridgePlatform> platform) {
    if (!platform || platform->m_token != &token())
        throw std::invalid_argument("Platform interfaces must not be implemented with `implements`");
    currentInstance() = std::move(platform);
}

HttpResponse mapToResponse(const EncodableValue& reply) {
    if (reply.isNull())
        throw VoradaVadiException(QStringLiteral("Ошибка мапинга в Response"));
    HeaderList headers;
    if (const auto* map = reply.find(QStringLiteral("headers")); map && map->is<EncodableMap>()) {
        for (const auto& entry : map->as<EncodableMap>()) {
            const auto text = [](const EncodableValue& v) -> QString {
                if (const auto* s = v.getIf<QString>())
                    return *s;
                if (const auto* i = v.getIf<std::int64_t>())
                    return QString::number(*i);
                if (const auto* d = v.getIf<double>())
                    return QString::number(*d);
                if (const auto* b = v.getIf<bool>())
                    return *b ? QStringLiteral("true") : QStringLiteral("false");
                return v.isNull() ? QStringLiteral("null") : QString();
            };
            QString name = text(entry.key).toLower();
            QString value = text(entry.value);
            if (name == QLatin1String("content-type") && value.contains(QLatin1String("application/json")))
                value = QStringLiteral("application/json; charset=utf-8");
            headers.append({std::move(name), std::move(value)});
        }
    }
    QByteArray body;
    if (const auto* b = reply.find(QStringLiteral("body")); b && b->is<QByteArray>())
        body = b->as<QByteArray>();
    int status = -1;
    if (const auto* s = reply.find(QStringLiteral("statusCode")); s && s->is<std::int64_t>())
        status = static_cast<int>(s->as<std::int64_t>());
    return HttpResponse::make(status, std::move(headers), std::move(body));
}

MethodChannelCipherbridge::MethodChannelCipherbridge(engine::BinaryMessenger* messenger)
    : CipherbridgePlatform(&token()), m_channel(messenger, QStringLiteral("cipherbridge")) {}

QCoro::Task<EncodableValue> MethodChannelCipherbridge::call(QString method, EncodableValue arguments) {
    // A named awaiter: g++ 12 destroys some temporaries of a co_await expression twice.
    ReplyAwaiter awaiter{m_channel, method, std::move(arguments), {}};
    MethodReply reply = co_await awaiter;
    switch (reply.kind) {
    case MethodReply::Kind::Success:
        co_return reply.value;
    case MethodReply::Kind::Error:
        throw PlatformException(reply.errorCode, reply.errorMessage, reply.errorDetails);
    case MethodReply::Kind::NotImplemented:
        break;
    }
    throw MissingPluginException(method);
}

QCoro::Task<HttpResponse> MethodChannelCipherbridge::http(QString method, RequestOptions options) {
    auto calling = call(method, options.toChannelValue());
    const EncodableValue reply = co_await std::move(calling);
    // The response-logging hook is switched off in this build.
    co_return mapToResponse(reply);
}

QCoro::Task<std::optional<QByteArray>> MethodChannelCipherbridge::crypt(QString method,
                                                                        CryptOptions options) {
    auto calling = call(method, options.toChannelValue());
    const EncodableValue reply = co_await std::move(calling);
    co_return bytesOrNull(reply);
}

QCoro::Task<HttpResponse> MethodChannelCipherbridge::get(RequestOptions options) {
    return http(QStringLiteral("get"), std::move(options));
}
QCoro::Task<HttpResponse> MethodChannelCipherbridge::post(RequestOptions options) {
    return http(QStringLiteral("post"), std::move(options));
}
QCoro::Task<HttpResponse> MethodChannelCipherbridge::put(RequestOptions options) {
    return http(QStringLiteral("put"), std::move(options));
}
QCoro::Task<HttpResponse> MethodChannelCipherbridge::patch(RequestOptions options) {
    return http(QStringLiteral("patch"), std::move(options));
}
QCoro::Task<HttpResponse> MethodChannelCipherbridge::del(RequestOptions options) {
    return http(QStringLiteral("delete"), std::move(options));
}
QCoro::Task<std::optional<QByteArray>> MethodChannelCipherbridge::encrypt(CryptOptions options) {
    return crypt(QStringLiteral("encrypt"), std::move(options));
}
QCoro::Task<std::optional<QByteArray>> MethodChannelCipherbridge::decrypt(CryptOptions options) {
    return crypt(QStringLiteral("decrypt"), std::move(options));
}

QCoro::Task<HttpResponse> MethodChannelCipherbridge::send(HttpRequest request) {
    RequestOptions options;
    options.url = request.url.toString(QUrl::FullyEncoded);
    options.headers = request.headers;
    if (request.body && !request.body->isEmpty()) {
        bool json = false;
        for (const auto& [name, value] : request.headers) {
            if (name.compare(QLatin1String("content-type"), Qt::CaseInsensitive) == 0)
                json = value.contains(QLatin1String("application/json"));
        }
        options.requestBody =
            json ? EncodableValue(QString::fromUtf8(*request.body)) : EncodableValue(*request.body);
    }
    const QByteArray method = request.method.toUpper();
    using Method = QCoro::Task<HttpResponse> (MethodChannelCipherbridge::*)(RequestOptions);
    Method chosen = nullptr;
    if (method == "GET")
        chosen = &MethodChannelCipherbridge::get;
    else if (method == "POST")
        chosen = &MethodChannelCipherbridge::post;
    else if (method == "PUT")
        chosen = &MethodChannelCipherbridge::put;
    else if (method == "PATCH")
        chosen = &MethodChannelCipherbridge::patch;
    else if (method == "DELETE")
        chosen = &MethodChannelCipherbridge::del;
    std::optional<HttpResponse> reply;
    try {
        if (chosen) {
            auto sending = (this->*chosen)(std::move(options));
            reply = co_await std::move(sending);
        }
    } catch (const std::exception& e) {
        qCDebug(lcCipherbridge) << e.what();
    }
    if (!reply) {
        qCDebug(lcCipherbridge) << "response = null";
        co_return HttpResponse::make(0, {}, {});
    }
    co_return std::move(*reply);
}

CipherbridgePlatform& Cipherbridge::platform() {
    if (!CipherbridgePlatform::instance())
        throw std::logic_error("no cipherbridge platform installed");
    return *CipherbridgePlatform::instance();
}

QCoro::Task<HttpResponse> Cipherbridge::get(RequestOptions options) {
    return platform().get(std::move(options));
}
QCoro::Task<HttpResponse> Cipherbridge::post(RequestOptions options) {
    return platform().post(std::move(options));
}
QCoro::Task<HttpResponse> Cipherbridge::put(RequestOptions options) {
    return platform().put(std::move(options));
}
QCoro::Task<HttpResponse> Cipherbridge::patch(RequestOptions options) {
    return platform().patch(std::move(options));
}
QCoro::Task<HttpResponse> Cipherbridge::del(RequestOptions options) {
    return platform().del(std::move(options));
}
QCoro::Task<HttpResponse> Cipherbridge::send(HttpRequest request) {
    return platform().send(std::move(request));
}
QCoro::Task<std::optional<QByteArray>> Cipherbridge::encrypt(CryptOptions options) {
    return platform().encrypt(std::move(options));
}
QCoro::Task<std::optional<QByteArray>> Cipherbridge::decrypt(CryptOptions options) {
    return platform().decrypt(std::move(options));
}

} // namespace cipherbridge
