#pragma once

#include "zanth_common/utils/json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace zanth {

using HeaderList = QList<QPair<QString, QString>>;
using QueryParameters = QList<QPair<QString, QString>>;

namespace headers {
// Header names compare without regard to case.
std::optional<QString> find(const HeaderList& list, const QString& name);
// Replaces every header of that name, or appends it.
void set(HeaderList& list, const QString& name, const QString& value);
void remove(HeaderList& list, const QString& name);
} // namespace headers

struct FormField {
    QString name;
    QString value;
};

// One part of a multipart/form-data body: a text field, or a file streamed from its path.
struct MultipartPart {
    QString name;
    QString value;       // a text field's value
    QString filePath;    // set for a file part: its bytes are read from here while sending
    QString fileName;    // the file part's file name
    QString contentType; // of a file part; empty: application/octet-stream

    bool isFile() const { return !filePath.isEmpty(); }
    static MultipartPart text(QString name, QString value);
    static MultipartPart file(QString name, QString filePath, QString fileName, QString contentType = {});
};

struct MultipartBody {
    QList<MultipartPart> parts;
    QByteArray boundary; // empty: the transport picks one
};

// One request as the HTTP clients pass it along: the address as the caller gave
// it (without its query), the query apart, the headers in order and one body.
struct HttpRequest {
    quint64 serial = 0; // identifies this very request across copies; the transport sets it
    QByteArray method;
    QString url;
    QueryParameters queryParameters;
    HeaderList headers;
    std::optional<boost::json::value> json;
    std::optional<QList<FormField>> form;
    std::optional<QByteArray> raw;
    // Sent as multipart/form-data; the transport sets the Content-Type with the boundary.
    std::optional<MultipartBody> multipart;
    // Streams the body into this file instead of memory when set.
    QString downloadPath;
    std::function<void(qint64 received, qint64 total)> onReceiveProgress;
    // A successful reply's body stays bytes, not decoded by the transport: its caller decodes a
    // big reply (the sync's) off the UI thread.
    bool keepReplyBytes = false;

    QByteArray bodyBytes() const;
    // The body's text form for logs and signatures; "null" when there is none.
    QString bodyText() const;
    QString fullUrl() const; // with the query
};

struct HttpReply {
    int statusCode = 0;
    HeaderList headers;
    QByteArray rawBody;
    std::optional<boost::json::value> json; // set when the body is JSON
    HttpRequest request;

    // The body's text form for logs: the JSON text, else the raw text.
    QString bodyText() const;
};

enum class FailureCause {
    Connection, // the connection to the server failed in the socket layer
    Timeout,
    Cancelled,
    Tls,
    BadStatus, // a reply outside 200 to 299
    BadReply,  // a reply that cannot be decoded
    Other,
};

struct HttpFailure {
    HttpRequest request;
    std::optional<HttpReply> reply;
    FailureCause cause = FailureCause::Other;
    QString description;

    bool isSocketFailure() const { return cause == FailureCause::Connection; }
    int status() const { return reply ? reply->statusCode : 0; }
    QString toString() const;
};

// A transport failure of the HTTP client, thrown to its caller.
class HttpClientException : public std::exception {
public:
    explicit HttpClientException(HttpFailure failure);
    const HttpFailure& failure() const { return m_failure; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    HttpFailure m_failure;
    QByteArray m_what;
};

class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;
    virtual void onRequest(HttpRequest& request) = 0;
    virtual void onReply(const HttpReply& reply) = 0;
    virtual void onFailure(const HttpFailure& failure) = 0;
};

// A serial no other request of this run has.
quint64 newRequestSerial();

// x-www-form-urlencoded with every byte outside the unreserved set escaped,
// so that "+", "&", "=" and "%" arrive as they are.
QByteArray encodeForm(const QList<FormField>& fields);

// The Content-Type of a multipart body: multipart/form-data with the boundary quoted.
QString multipartContentType(const QByteArray& boundary);

// "scheme://host:port" with the scheme's default port filled in; empty without a host.
QString originOf(const QString& url);
// Same scheme, host and port (a scheme's default port when none is given).
bool isSameOrigin(const QString& url, const QString& origin);
// The client's own description of a 429: when to try again, when the server said.
QString tooManyRequestsText(qint64 waitSeconds);

// GET, HEAD, PUT, DELETE, OPTIONS and TRACE may be sent twice without harm.
bool isIdempotent(const QByteArray& method);
// A random boundary that cannot clash with the parts' bytes in practice.
QByteArray newMultipartBoundary();

} // namespace zanth
