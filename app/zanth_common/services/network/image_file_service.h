#pragma once

#include "http_types.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <memory>

class QNetworkAccessManager;

namespace zanth {

// One downloaded picture file, as the image cache reads it.
struct ImageFileResponse {
    int statusCode = 0; // 0: no reply (connection, refused redirect, body too large)
    QByteArray content;
    qint64 contentLength = -1; // the header's, -1 without one
    QString eTag;
    QDateTime validTill; // the receive time plus how long the reply may be reused
    QString fileExtension;
    QString error; // why there is no usable reply; empty when statusCode says it

    bool isOk() const { return statusCode >= 200 && statusCode < 300 && error.isEmpty(); }
};

// The receive time plus 7 days, or what "cache-control" says: "no-cache" and "max-age=0" allow no
// reuse, "max-age=N" N seconds; a later directive overrides an earlier one.
QDateTime imageValidTill(const QDateTime& receivedAt, const QString& cacheControl);

// The extension with its dot for a "content-type" (parameters ignored), "." and the subtype for an
// unmapped type, empty without a type.
QString fileExtensionForContentType(const QString& contentType);

// Downloads picture files: at most 10 at a time (the others wait their turn), each with the
// headers its caller built for it. A body over 20 MB fails as it arrives. Redirects are followed
// within the origin, and to another origin only when the request carries no "authorization".
class ImageFileService {
public:
    static constexpr int kMaxDownloads = 10;
    static constexpr qint64 kMaxBodyBytes = 20LL * 1024 * 1024;

    // Without a manager the service makes its own.
    explicit ImageFileService(QNetworkAccessManager* manager = nullptr);
    ~ImageFileService();

    QCoro::Task<ImageFileResponse> get(QString url, HeaderList headers);

    int running() const;
    int waiting() const;

private:
    struct DownloadQueue;
    std::unique_ptr<QNetworkAccessManager> m_ownManager;
    QNetworkAccessManager* m_manager;
    std::shared_ptr<DownloadQueue> m_queue;
};

} // namespace zanth
