#pragma once

#include "cipherbridge_types.h"
#include "engine/method_channel.h"

#include <QCoroTask>

#include <memory>

namespace cipherbridge {

// The crypto transport as the application sees it. Only an implementation made
// with the interface's own token may become the current one.
class CipherbridgePlatform {
public:
    virtual ~CipherbridgePlatform() = default;

    // The channel implementation over the engine's messenger, made at first use;
    // null while no messenger is known.
    static CipherbridgePlatform* instance();
    static void setMessenger(engine::BinaryMessenger* messenger);
    // Throws std::invalid_argument for an implementation without the token.
    static void setInstance(std::shared_ptr<CipherbridgePlatform> platform);

    virtual QCoro::Task<HttpResponse> get(RequestOptions options) = 0;
    virtual QCoro::Task<HttpResponse> post(RequestOptions options) = 0;
    virtual QCoro::Task<HttpResponse> put(RequestOptions options) = 0;
    virtual QCoro::Task<HttpResponse> patch(RequestOptions options) = 0;
    virtual QCoro::Task<HttpResponse> del(RequestOptions options) = 0;
    virtual QCoro::Task<HttpResponse> send(HttpRequest request) = 0;
    virtual QCoro::Task<std::optional<QByteArray>> encrypt(CryptOptions options) = 0;
    virtual QCoro::Task<std::optional<QByteArray>> decrypt(CryptOptions options) = 0;

protected:
    struct Token {};
    static const Token& token();
    explicit CipherbridgePlatform(const Token* token) : m_token(token) {}

private:
    const Token* m_token;
};

// Turns a reply map of the native end into an HTTP response.
HttpResponse mapToResponse(const engine::EncodableValue& reply);

class MethodChannelCipherbridge final : public CipherbridgePlatform {
public:
    explicit MethodChannelCipherbridge(engine::BinaryMessenger* messenger);

    QCoro::Task<HttpResponse> get(RequestOptions options) override;
    QCoro::Task<HttpResponse> post(RequestOptions options) override;
    QCoro::Task<HttpResponse> put(RequestOptions options) override;
    QCoro::Task<HttpResponse> patch(RequestOptions options) override;
    QCoro::Task<HttpResponse> del(RequestOptions options) override;
    QCoro::Task<HttpResponse> send(HttpRequest request) override;
    QCoro::Task<std::optional<QByteArray>> encrypt(CryptOptions options) override;
    QCoro::Task<std::optional<QByteArray>> decrypt(CryptOptions options) override;

private:
    QCoro::Task<engine::EncodableValue> call(QString method, engine::EncodableValue arguments);
    QCoro::Task<HttpResponse> http(QString method, RequestOptions options);
    QCoro::Task<std::optional<QByteArray>> crypt(QString method, CryptOptions options);

    engine::MethodChannel m_channel;
};

// The facade the rest of the application holds; forwards to the current platform.
class Cipherbridge {
public:
    QCoro::Task<HttpResponse> get(RequestOptions options);
    QCoro::Task<HttpResponse> post(RequestOptions options);
    QCoro::Task<HttpResponse> put(RequestOptions options);
    QCoro::Task<HttpResponse> patch(RequestOptions options);
    QCoro::Task<HttpResponse> del(RequestOptions options);
    QCoro::Task<HttpResponse> send(HttpRequest request);
    QCoro::Task<std::optional<QByteArray>> encrypt(CryptOptions options);
    QCoro::Task<std::optional<QByteArray>> decrypt(CryptOptions options);

private:
    static CipherbridgePlatform& platform();
};

} // namespace cipherbridge
