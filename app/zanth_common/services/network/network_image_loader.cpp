/*
 * Serves a picture from cached bytes while their date allows, and otherwise downloads, decodes and
 * stores them under the same key. The cache holds the bytes, m_validTill their dates and
 * m_downloads the running transfers, so load() updates bytes and dates together. The loader may be
 * destroyed while a coroutine is suspended: resumed code asks its lifetime guard before touching a
 * member, and until then works on locals and the shared Download record.
 */
#include "network_image_loader.h"

#include "image_cache.h"
#include "image_file_service.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QUrl>

#include <coroutine>
#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcNetworkImages, "lumo.images.network")

namespace zanth {

// One download that every view asking for its key meanwhile waits for.
struct NetworkImageLoader::Download {
    // Empty while the transfer runs; a failed one fills it too, so waiters always get an answer to
    // read.
    std::optional<ImageFileResponse> response;
    std::vector<std::coroutine_handle<>> waiting;

    // Holds a share of the record, which therefore outlives its removal from m_downloads.
    struct Wait {
        std::shared_ptr<Download> download;
        bool await_ready() const noexcept { return download->response.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { download->waiting.push_back(handle); }
        void await_resume() const noexcept {}
    };

    // The response is stored before any waiter is scheduled, because waiters read it from the
    // record. They resume from the event loop, not inside this call.
    void finish(ImageFileResponse result) {
        response = std::move(result);
        auto resume = std::move(waiting);
        waiting.clear();
        for (auto handle : resume)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
};

NetworkImageLoader::NetworkImageLoader(ImageCacheManager& cache, ImageFileService& files,
                                       ImageDecodeLimits limits)
    : m_cache(cache), m_files(files), m_limits(limits),
      m_now([] { return QDateTime::currentDateTimeUtc(); }) {}

NetworkImageLoader::~NetworkImageLoader() = default;

// The cache can drop bytes without telling m_validTill, so a date alone does not prove the key
// usable.
bool NetworkImageLoader::isFresh(const QString& key) const {
    const auto found = m_validTill.constFind(key);
    return found != m_validTill.cend() && *found > m_now() && m_cache.cached(key).has_value();
}

QCoro::Task<std::shared_ptr<NetworkImageLoader::Download>>
NetworkImageLoader::download(QString key, QString url, HeaderList headers) {
    // Nothing suspends between this lookup and the insert below, so a second caller finds the
    // first one's record. The joining caller's url and headers go unused.
    if (const auto running = m_downloads.value(key)) {
        Download::Wait wait{running};
        co_await wait;
        co_return running;
    }
    auto started = std::make_shared<Download>();
    m_downloads.insert(key, started);
    const Lifetime::Guard alive = m_lifetime.guard();
    auto getting = m_files.get(url, std::move(headers));
    ImageFileResponse response = co_await std::move(getting);
    // Only the map needs a living loader. finish() runs either way, or the waiters would stay
    // suspended for good.
    if (alive.alive() && m_downloads.value(key) == started)
        m_downloads.remove(key);
    started->finish(std::move(response));
    co_return started;
}

QCoro::Task<NetworkImageResult> NetworkImageLoader::load(NetworkImageRequest request) {
    NetworkImageResult result;
    const QUrl address(request.url);
    const QString scheme = address.scheme();
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        result.error = QStringLiteral("not an http(s) address");
        co_return result;
    }
    const QString key = request.cacheKey.isEmpty() ? request.url : request.cacheKey;
    const Lifetime::Guard alive = m_lifetime.guard();
    const ImageDecodeLimits limits = m_limits;
    const auto gone = [&result] {
        result.image = QImage();
        result.error = QStringLiteral("the loader is gone");
        return result;
    };

    if (isFresh(key)) {
        const QByteArray bytes = *m_cache.cached(key);
        m_cache.putFile(key, bytes); // now the most recent
        auto decoding = decodeImageOnWorker(bytes, request.drawnSize, request.mode, limits);
        const DecodedImage decoded = co_await std::move(decoding);
        result.fromCache = true;
        if (decoded.isOk()) {
            result.image = decoded.image;
            co_return result;
        }
        // Bytes that do not decode leave with their date, so the next load downloads again; this
        // one reports the error.
        result.error = decoded.error;
        if (!alive.alive())
            co_return gone();
        m_cache.removeFile(key);
        m_validTill.remove(key);
        co_return result;
    }
    // Expired bytes go before the download starts, so a failed download has no old picture to fall
    // back on.
    m_cache.removeFile(key);
    m_validTill.remove(key);

    auto downloading = download(key, request.url, std::move(request.headers));
    const std::shared_ptr<Download> done = co_await std::move(downloading);
    if (!alive.alive())
        co_return gone();
    const ImageFileResponse& response = *done->response;
    if (!response.isOk()) {
        result.error =
            response.error.isEmpty() ? QStringLiteral("HTTP %1").arg(response.statusCode) : response.error;
        qCDebug(lcNetworkImages).noquote() << "picture failed:" << result.error;
        co_return result;
    }
    // Callers sharing a download each decode for themselves, since their drawn size and mode may
    // differ.
    auto decoding = decodeImageOnWorker(response.content, request.drawnSize, request.mode, limits);
    const DecodedImage decoded = co_await std::move(decoding);
    if (!decoded.isOk()) {
        result.error = decoded.error;
        qCDebug(lcNetworkImages).noquote() << "picture failed:" << result.error;
        co_return result;
    }
    if (!alive.alive())
        co_return gone();
    result.image = decoded.image;
    // A "no-cache" reply is valid only till its receive time, so it is shown but not stored.
    if (response.validTill > m_now()) {
        m_cache.putFile(key, response.content);
        m_validTill.insert(key, response.validTill);
        // Keys the cache has let go of since need no date.
        if (m_validTill.size() > 2 * m_cache.size() + 64) {
            // With m_cache.size() at 100 the sweep waits for the 265th date, which keeps it from
            // running at every insert.
            for (auto it = m_validTill.begin(); it != m_validTill.end();)
                it = m_cache.cached(it.key()) ? std::next(it) : m_validTill.erase(it);
        }
    }
    co_return result;
}

} // namespace zanth
