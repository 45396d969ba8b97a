#pragma once

#include "http_types.h"
#include "image_decoder.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace zanth {

class ImageCacheManager;
class ImageFileService;

struct NetworkImageRequest {
    QString url;
    QString cacheKey;   // the key in the image cache; empty: the address
    HeaderList headers; // built for this request, sent only when it downloads
    QSize drawnSize;    // physical pixels; empty: the picture's own size
    Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding;
};

struct NetworkImageResult {
    QImage image; // null on failure
    QString error;
    bool fromCache = false;

    bool isOk() const { return !image.isNull(); }
};

// The network pictures of the image views: the bytes come from the image cache while they are valid
// (by the reply's "cache-control"), else from the file service; they are decoded on a worker, and
// only bytes that decode into a picture are kept. Views asking for one key while it downloads share
// that download. Failures come back as results, never as exceptions.
class NetworkImageLoader {
public:
    using Clock = std::function<QDateTime()>;

    NetworkImageLoader(ImageCacheManager& cache, ImageFileService& files, ImageDecodeLimits limits = {});
    ~NetworkImageLoader();

    QCoro::Task<NetworkImageResult> load(NetworkImageRequest request);

    // Whether the key holds bytes that may still be reused.
    bool isFresh(const QString& key) const;
    void setClock(Clock clock) { m_now = std::move(clock); }

private:
    struct Download;
    QCoro::Task<std::shared_ptr<Download>> download(QString key, QString url, HeaderList headers);

    ImageCacheManager& m_cache;
    ImageFileService& m_files;
    ImageDecodeLimits m_limits;
    Clock m_now;
    QHash<QString, QDateTime> m_validTill;
    QHash<QString, std::shared_ptr<Download>> m_downloads;
    // Ends with the loader, so that work ending after it touches nothing of it.
    Lifetime m_lifetime;
};

} // namespace zanth
