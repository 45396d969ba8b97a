#pragma once

#include "http_types.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>

namespace zanth {

class HttpTransport;
class Settings;

// The image views' cache: image bytes kept by URL, downloaded on a miss with the headers of that
// moment and that address (asked for at each download, never kept).
class ImageCacheManager {
public:
    using HeadersProvider = std::function<HeaderList(const QString& url)>;
    static constexpr int kDefaultMaxEntries = 200;

    explicit ImageCacheManager(std::shared_ptr<HttpTransport> transport = {},
                               int maxEntries = kDefaultMaxEntries);

    // The cached bytes, else a GET of the URL; throws HttpClientException when that fails (the
    // view shows its error then), and nothing is cached for it.
    QCoro::Task<QByteArray> getSingleFile(QString url, HeadersProvider headers = {});
    std::optional<QByteArray> cached(const QString& url) const;
    // Keeps bytes the caller fetched itself (the network image loader) as the most recent entry.
    void putFile(const QString& key, const QByteArray& bytes) { put(key, bytes); }
    void removeFile(const QString& url);
    void emptyCache();
    int size() const { return static_cast<int>(m_entries.size()); }

private:
    void put(const QString& url, const QByteArray& bytes);

    std::shared_ptr<HttpTransport> m_transport;
    // Ends with the manager, so that a download ending after it stores nothing.
    Lifetime m_lifetime;
    int m_maxEntries;
    // Most recently used first.
    std::list<QString> m_order;
    std::unordered_map<QString, std::pair<QByteArray, std::list<QString>::iterator>> m_entries;
};

// The content service's image headers of this moment for that picture, for
// ImageCacheManager::getSingleFile (bind the settings, which must outlive the download).
HeaderList cmsImageRequestHeaders(const Settings& settings, const QString& url);

// Holds the one image cache manager of the run; the app runner registers it.
class CacheManagerWrapper {
public:
    explicit CacheManagerWrapper(std::shared_ptr<ImageCacheManager> manager = {});
    // The same manager on every call and for every back end.
    ImageCacheManager& cacheManger() const { return *m_manager; }

private:
    std::shared_ptr<ImageCacheManager> m_manager;
};

} // namespace zanth
