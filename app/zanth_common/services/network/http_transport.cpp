#include "http_transport.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <atomic>

namespace zanth {

namespace {

std::atomic<quint64> nextSerial{1};

QNetworkRequest toNetworkRequest(const HttpRequest& request) {
    QNetworkRequest networkRequest(QUrl(request.fullUrl()));
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name.toUtf8(), value.toUtf8());
    return networkRequest;
}

bool isJsonType(const HeaderList& headers) {
    const auto type = headers::find(headers, QStringLiteral("content-type"));
    return type && type->contains(QLatin1String("json"), Qt::CaseInsensitive);
}

// Quotes a Content-Disposition parameter the way browsers do: a quote or a line break in a
// name would end the parameter, so they travel percent-encoded.
QByteArray quotedParameter(const QString& value) {
    QByteArray out = value.toUtf8();
    out.replace("\"", "%22").replace("\r", "%0D").replace("\n", "%0A");
    return '"' + out + '"';
}

// Opens every file part now, so an unreadable file fails before anything is sent.
std::unique_ptr<QHttpMultiPart> buildMultipart(const MultipartBody& body, QString& error) {
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    multipart->setBoundary(body.boundary);
    for (const MultipartPart& part : body.parts) {
        QHttpPart httpPart;
        QByteArray disposition = "form-data; name=" + quotedParameter(part.name);
        if (part.isFile()) {
            disposition += "; filename=" + quotedParameter(part.fileName);
            auto* file = new QFile(part.filePath, multipart.get());
            if (!file->open(QIODevice::ReadOnly)) {
                error = QStringLiteral("the file cannot be read: %1 (%2)")
                            .arg(part.filePath, file->errorString());
                return nullptr;
            }
            httpPart.setRawHeader("Content-Type", part.contentType.isEmpty()
                                                      ? QByteArray("application/octet-stream")
                                                      : part.contentType.toUtf8());
            httpPart.setRawHeader("Content-Length", QByteArray::number(file->size()));
            httpPart.setBodyDevice(file);
        } else {
            httpPart.setBody(part.value.toUtf8());
        }
        httpPart.setRawHeader("Content-Disposition", disposition);
        multipart->append(httpPart);
    }
    return multipart;
}

} // namespace

FailureCause failureCauseOf(int networkError) {
    switch (static_cast<QNetworkReply::NetworkError>(networkError)) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::UnknownNetworkError:
        return FailureCause::Connection;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return FailureCause::Timeout;
    case QNetworkReply::OperationCanceledError:
        return FailureCause::Cancelled;
    case QNetworkReply::SslHandshakeFailedError:
        return FailureCause::Tls;
    default:
        return FailureCause::Other;
    }
}

HttpTransport::HttpTransport() : m_manager(std::make_unique<QNetworkAccessManager>()) {
    m_manager->setTransferTimeout(0);
}

HttpTransport::~HttpTransport() = default;

void HttpTransport::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor) {
    m_interceptors.push_back(std::move(interceptor));
}

void HttpTransport::clearInterceptors() {
    m_interceptors.clear();
}

QCoro::Task<HttpReply> HttpTransport::send(HttpRequest request) {
    if (request.serial == 0)
        request.serial = nextSerial++;
    if (request.multipart) {
        // Set before the interceptors, so the log shows it; Qt keeps a Content-Type it is given.
        if (request.multipart->boundary.isEmpty())
            request.multipart->boundary = newMultipartBoundary();
        headers::set(request.headers, QStringLiteral("Content-Type"),
                     multipartContentType(request.multipart->boundary));
    }
    // Interceptors may be replaced while a request runs: keep this request's own.
    const auto interceptors = m_interceptors;
    for (const auto& interceptor : interceptors)
        interceptor->onRequest(request);

    const QNetworkRequest networkRequest = toNetworkRequest(request);
    QNetworkReply* rawReply = nullptr;
    if (request.multipart) {
        QString error;
        std::unique_ptr<QHttpMultiPart> multipart = buildMultipart(*request.multipart, error);
        if (!multipart) {
            HttpFailure failure;
            failure.request = request;
            failure.cause = FailureCause::Other;
            failure.description = error;
            for (const auto& interceptor : interceptors)
                interceptor->onFailure(failure);
            throw HttpClientException(std::move(failure));
        }
        rawReply = m_manager->sendCustomRequest(networkRequest, request.method, multipart.get());
        multipart.release()->setParent(rawReply);
    } else {
        const QByteArray body = request.bodyBytes();
        if (request.method == "GET" && body.isEmpty())
            rawReply = m_manager->get(networkRequest);
        else
            rawReply = m_manager->sendCustomRequest(networkRequest, request.method, body);
    }
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        rawReply, [](QNetworkReply* r) { r->deleteLater(); });

    std::unique_ptr<QFile> file;
    bool writeFailed = false;
    if (!request.downloadPath.isEmpty()) {
        file = std::make_unique<QFile>(request.downloadPath);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
            writeFailed = true;
        QObject::connect(rawReply, &QNetworkReply::readyRead, rawReply, [&, rawReply] {
            if (file->isOpen() && file->write(rawReply->readAll()) < 0)
                writeFailed = true;
        });
        if (request.onReceiveProgress) {
            QObject::connect(rawReply, &QNetworkReply::downloadProgress, rawReply,
                             [progress = request.onReceiveProgress](qint64 received, qint64 total) {
                                 progress(received, total);
                             });
        }
    }

    // Named: g++ 12 destroys temporaries of a co_await operand twice.
    auto coReply = qCoro(rawReply);
    auto finished = coReply.waitForFinished();
    co_await std::move(finished);

    HttpReply result;
    const QVariant status = rawReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.statusCode = status.isValid() ? status.toInt() : 0;
    for (const auto& [name, value] : rawReply->rawHeaderPairs())
        result.headers.append({QString::fromUtf8(name).toLower(), QString::fromUtf8(value)});
    if (file) {
        if (file->isOpen())
            file->write(rawReply->readAll());
        file->close();
    } else {
        result.rawBody = rawReply->readAll();
    }

    // A failure is built only when there is one: copying the request and the
    // reply on every success costs more than the rest of the client.
    std::optional<HttpFailure> failure;
    const auto fail = [&](FailureCause cause, QString description, bool withReply) {
        failure.emplace();
        failure->request = request;
        failure->cause = cause;
        failure->description = std::move(description);
        if (withReply) {
            failure->reply = result;
            failure->reply->request = request;
        }
    };
    if (result.statusCode == 0) {
        fail(failureCauseOf(rawReply->error()), rawReply->errorString(), false);
    } else {
        if (!file && !result.rawBody.isEmpty() && isJsonType(result.headers)) {
            result.json = json::parse(result.rawBody);
            if (!result.json && result.statusCode >= 200 && result.statusCode < 300)
                fail(FailureCause::BadReply, QStringLiteral("the reply is not valid JSON"), true);
        }
        if (!failure && (result.statusCode < 200 || result.statusCode > 299))
            fail(FailureCause::BadStatus, QStringLiteral("HTTP status %1").arg(result.statusCode), true);
        if (!failure && writeFailed)
            fail(FailureCause::Other,
                 QStringLiteral("the file cannot be written: %1").arg(request.downloadPath), true);
    }

    if (failure) {
        if (file)
            QFile::remove(request.downloadPath);
        for (const auto& interceptor : interceptors)
            interceptor->onFailure(*failure);
        throw HttpClientException(std::move(*failure));
    }
    result.request = std::move(request);
    for (const auto& interceptor : interceptors)
        interceptor->onReply(result);
    co_return result;
}

} // namespace zanth
