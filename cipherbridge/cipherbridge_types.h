#pragma once

#include "engine/encodable_value.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace cipherbridge {

using HeaderList = QList<QPair<QString, QString>>;

// The channel's request record; absent fields go out as null.
struct RequestOptions {
    std::optional<QString> url;
    std::optional<HeaderList> headers;
    std::optional<engine::EncodableMap> queryParams;
    // A text or bytes go as given, a map as its JSON text, anything else as null.
    engine::EncodableValue requestBody;
    std::optional<engine::EncodableMap> formData;
    std::optional<QString> mediaType;

    engine::EncodableValue toChannelValue() const;
};

struct CryptOptions {
    engine::EncodableValue secret;
    engine::EncodableValue iv;
    QByteArray data;

    engine::EncodableValue toChannelValue() const;
};

class VoradaVadiException : public std::runtime_error {
public:
    explicit VoradaVadiException(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The HTTP layer's refusal of a response it cannot accept, such as a status below 100.
class HttpArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// An error reply on the channel, passed on unchanged.
class PlatformException : public std::runtime_error {
public:
    PlatformException(QString code, QString message, engine::EncodableValue details)
        : std::runtime_error(code.toStdString()), code(std::move(code)), message(std::move(message)),
          details(std::move(details)) {}
    QString code;
    QString message;
    engine::EncodableValue details;
};

// The native end has no implementation of the method (or there is no native end).
class MissingPluginException : public std::runtime_error {
public:
    explicit MissingPluginException(const QString& method)
        : std::runtime_error(
              ("No implementation found for method " + method + " on channel cipherbridge").toStdString()) {}
};

struct HttpResponse {
    int statusCode = 0;
    HeaderList headers; // names in lower case
    QByteArray body;

    // Throws HttpArgumentError for a status below 100.
    static HttpResponse make(int statusCode, HeaderList headers, QByteArray body);
    QString header(const QString& name) const;
};

// A prepared HTTP request as the HTTP layer hands it to a transport.
struct HttpRequest {
    QByteArray method;
    QUrl url;
    HeaderList headers;
    std::optional<QByteArray> body; // present only when the body is held in memory
};

} // namespace cipherbridge
