#include "image_cache.h"

#include "http_transport.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/utils/helpers.h"

#include <algorithm>

namespace zanth {

ImageCacheManager::ImageCacheManager(std::shared_ptr<HttpTransport> transport, int maxEntries)
    : m_transport(transport ? std::move(transport) : std::make_shared<HttpTransport>()),
      m_maxEntries(std::max(1, maxEntries)) {}

QCoro::Task<QByteArray> ImageCacheManager::getSingleFile(QString url, HeadersProvider headers) {
    if (auto hit = cached(url)) {
        put(url, *hit);
        co_return *hit;
    }
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    if (headers)
        request.headers = headers(url);
    // The transport stays alive for this download even when the cache is emptied meanwhile.
    const std::shared_ptr<HttpTransport> transport = m_transport;
    const Lifetime::Guard alive = m_lifetime.guard();
    auto downloading = transport->send(std::move(request));
    const HttpReply reply = co_await std::move(downloading);
    if (alive.alive())
        put(url, reply.rawBody);
    co_return reply.rawBody;
}

std::optional<QByteArray> ImageCacheManager::cached(const QString& url) const {
    const auto found = m_entries.find(url);
    if (found == m_entries.end())
        return std::nullopt;
    return found->second.first;
}

void ImageCacheManager::removeFile(const QString& url) {
    const auto found = m_entries.find(url);
    if (found == m_entries.end())
        return;
    m_order.erase(found->second.second);
    m_entries.erase(found);
}

void ImageCacheManager::emptyCache() {
    m_entries.clear();
    m_order.clear();
}

void ImageCacheManager::put(const QString& url, const QByteArray& bytes) {
    removeFile(url);
    m_order.push_front(url);
    m_entries.emplace(url, std::make_pair(bytes, m_order.begin()));
    while (static_cast<int>(m_entries.size()) > m_maxEntries) {
        m_entries.erase(m_order.back());
        m_order.pop_back();
    }
}

HeaderList cmsImageRequestHeaders(const Settings& settings, const QString& url) {
    HeaderList list;
    const QMap<QString, QString> cms = helpers::cmsHeaders(settings, url);
    for (auto it = cms.cbegin(); it != cms.cend(); ++it)
        headers::set(list, it.key(), it.value());
    return list;
}

CacheManagerWrapper::CacheManagerWrapper(std::shared_ptr<ImageCacheManager> manager)
    : m_manager(manager ? std::move(manager) : std::make_shared<ImageCacheManager>()) {}

} // namespace zanth
