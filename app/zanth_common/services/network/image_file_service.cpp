#include "image_file_service.h"

#include "api_client.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QHash>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <coroutine>
#include <deque>

Q_LOGGING_CATEGORY(lcImageFiles, "lumo.images.files")

namespace zanth {

namespace {

constexpr qint64 kDefaultValiditySeconds = 7LL * 24 * 3600;

const QHash<QString, QString>& mimeMap() {
    static const QHash<QString, QString> map = {
        {"application/epub+zip", ".epub"},
        {"application/gzip", ".gz"},
        {"application/java-archive", ".jar"},
        {"application/json", ".json"},
        {"application/ld+json", ".jsonld"},
        {"application/msword", ".doc"},
        {"application/octet-stream", ".bin"},
        {"application/ogg", ".ogx"},
        {"application/pdf", ".pdf"},
        {"application/rtf", ".rtf"},
        {"application/vnd.amazon.ebook", ".azw"},
        {"application/vnd.apple.installer+xml", ".mpkg"},
        {"application/vnd.mozilla.xul+xml", ".xul"},
        {"application/vnd.ms-excel", ".xls"},
        {"application/vnd.ms-fontobject", ".eot"},
        {"application/vnd.ms-powerpoint", ".ppt"},
        {"application/vnd.oasis.opendocument.presentation", ".odp"},
        {"application/vnd.oasis.opendocument.spreadsheet", ".ods"},
        {"application/vnd.oasis.opendocument.text", ".odt"},
        {"application/vnd.openxmlformats-officedocument.presentationml.presentation", ".pptx"},
        {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", ".xlsx"},
        {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", ".docx"},
        {"application/vnd.rar", ".rar"},
        {"application/vnd.visio", ".vsd"},
        {"application/x-7z-compressed", ".7z"},
        {"application/x-abiword", ".abw"},
        {"application/x-bzip", ".bz"},
        {"application/x-bzip2", ".bz2"},
        {"application/x-cdf", ".cda"},
        {"application/x-csh", ".csh"},
        {"application/x-freearc", ".arc"},
        {"application/x-httpd-php", ".php"},
        {"application/x-sh", ".sh"},
        {"application/x-tar", ".tar"},
        {"application/xhtml+xml", ".xhtml"},
        {"application/xml", ".xml"},
        {"application/zip", ".zip"},
        {"audio/3gpp", ".3gp"},
        {"audio/3gpp2", ".3g2"},
        {"audio/aac", ".aac"},
        {"audio/x-aac", ".aac"},
        {"audio/midi audio/x-midi", ".midi"},
        {"audio/mpeg", ".mp3"},
        {"audio/ogg", ".oga"},
        {"audio/opus", ".opus"},
        {"audio/wav", ".wav"},
        {"audio/webm", ".weba"},
        {"font/otf", ".otf"},
        {"font/ttf", ".ttf"},
        {"font/woff", ".woff"},
        {"font/woff2", ".woff2"},
        {"image/avif", ".avif"},
        {"image/bmp", ".bmp"},
        {"image/gif", ".gif"},
        {"image/jpeg", ".jpg"},
        {"image/png", ".png"},
        {"image/svg+xml", ".svg"},
        {"image/tiff", ".tiff"},
        {"image/vnd.microsoft.icon", ".ico"},
        {"image/webp", ".webp"},
        {"text/calendar", ".ics"},
        {"text/css", ".css"},
        {"text/csv", ".csv"},
        {"text/html", ".html"},
        {"text/javascript", ".js"},
        {"text/plain", ".txt"},
        {"video/3gpp", ".3gp"},
        {"video/3gpp2", ".3g2"},
        {"video/mp2t", ".ts"},
        {"video/mp4", ".mp4"},
        {"video/mpeg", ".mpeg"},
        {"video/ogg", ".ogv"},
        {"video/webm", ".webm"},
        {"video/x-msvideo", ".avi"},
    };
    return map;
}

bool isRedirectAllowed(const QUrl& from, const QUrl& to, bool carriesToken) {
    if (to.scheme() != QLatin1String("http") && to.scheme() != QLatin1String("https"))
        return false;
    return !carriesToken || isSameOrigin(to.toString(), from.toString());
}

} // namespace

QDateTime imageValidTill(const QDateTime& receivedAt, const QString& cacheControl) {
    qint64 seconds = kDefaultValiditySeconds;
    for (const QString& part : cacheControl.split(QLatin1Char(','))) {
        const QString directive = part.trimmed().toLower();
        if (directive == QLatin1String("no-cache") || directive == QLatin1String("no-store")) {
            seconds = 0;
        } else if (directive.startsWith(QLatin1String("max-age="))) {
            bool ok = false;
            const qint64 value = directive.mid(8).toLongLong(&ok);
            // "max-age=0" is the server saying "do not reuse": it means no reuse here.
            if (ok && value >= 0)
                seconds = value;
        }
    }
    return receivedAt.addSecs(seconds);
}

QString fileExtensionForContentType(const QString& contentType) {
    const QString type = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (type.isEmpty())
        return {};
    if (const auto found = mimeMap().constFind(type); found != mimeMap().cend())
        return *found;
    const qsizetype slash = type.indexOf(QLatin1Char('/'));
    return QLatin1Char('.') + (slash >= 0 ? type.mid(slash + 1) : type);
}

// Downloads beyond the tenth wait here for a slot, first come first served.
struct ImageFileService::DownloadQueue {
    int running = 0;
    std::deque<std::coroutine_handle<>> waiting;

    struct Turn {
        std::shared_ptr<DownloadQueue> queue;
        bool await_ready() const noexcept { return queue->running < kMaxDownloads; }
        void await_suspend(std::coroutine_handle<> handle) { queue->waiting.push_back(handle); }
        void await_resume() const noexcept { ++queue->running; }
    };

    // A finished download hands its slot on, in a later turn of the event loop.
    static void release(const std::shared_ptr<DownloadQueue>& queue) {
        --queue->running;
        if (queue->waiting.empty())
            return;
        const auto next = queue->waiting.front();
        queue->waiting.pop_front();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
    }
};

ImageFileService::ImageFileService(QNetworkAccessManager* manager)
    : m_ownManager(manager ? nullptr : std::make_unique<QNetworkAccessManager>()),
      m_manager(manager ? manager : m_ownManager.get()), m_queue(std::make_shared<DownloadQueue>()) {}

ImageFileService::~ImageFileService() = default;

int ImageFileService::running() const {
    return m_queue->running;
}

int ImageFileService::waiting() const {
    return static_cast<int>(m_queue->waiting.size());
}

QCoro::Task<ImageFileResponse> ImageFileService::get(QString url, HeaderList headers) {
    const std::shared_ptr<DownloadQueue> queue = m_queue;
    DownloadQueue::Turn turn{queue};
    co_await turn;
    struct Release {
        std::shared_ptr<DownloadQueue> queue;
        ~Release() { DownloadQueue::release(queue); }
    } release{queue};

    ImageFileResponse response;
    const QUrl address(url);
    QNetworkRequest request(address);
    bool carriesToken = false;
    for (const auto& [name, value] : headers) {
        request.setRawHeader(name.toUtf8(), value.toUtf8());
        carriesToken = carriesToken || name.compare(QLatin1String("authorization"), Qt::CaseInsensitive) == 0;
    }
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    qCDebug(lcImageFiles).noquote() << "GET" << address.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);

    QPointer<QNetworkReply> reply = m_manager->get(request);
    bool tooLarge = false;
    bool refusedRedirect = false;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&, address](const QUrl& to) {
        if (isRedirectAllowed(address, to, carriesToken)) {
            emit reply->redirectAllowed();
        } else {
            refusedRedirect = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64 total) {
        if (received > kMaxBodyBytes || total > kMaxBodyBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    auto coReply = qCoro(reply.data());
    auto finished = coReply.waitForFinished();
    co_await std::move(finished);
    if (!reply) {
        response.error = QStringLiteral("the download was dropped");
        co_return response;
    }
    reply->deleteLater();
    const QDateTime receivedAt = QDateTime::currentDateTimeUtc();
    if (tooLarge) {
        response.error = QStringLiteral("the body is larger than 20 MB");
        co_return response;
    }
    if (refusedRedirect) {
        response.error = QStringLiteral("a redirect to another origin with the token was refused");
        co_return response;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    response.statusCode = status.isValid() ? status.toInt() : 0;
    if (response.statusCode == 0)
        response.error = reply->errorString();
    response.content = reply->readAll();
    if (response.content.size() > kMaxBodyBytes) {
        response.content.clear();
        response.error = QStringLiteral("the body is larger than 20 MB");
    }
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    response.contentLength = length.isValid() ? length.toLongLong() : -1;
    response.eTag = QString::fromLatin1(reply->rawHeader("etag"));
    response.validTill = imageValidTill(receivedAt, QString::fromLatin1(reply->rawHeader("cache-control")));
    response.fileExtension =
        fileExtensionForContentType(QString::fromLatin1(reply->rawHeader("content-type")));
    co_return response;
}

} // namespace zanth
