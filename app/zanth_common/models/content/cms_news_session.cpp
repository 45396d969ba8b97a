// The part of the news item that reads the registered HTTP client; kept apart so that the JSON
// readers build without it.
#include "cms_news.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/service_registry.h"

namespace zanth {

QStringList CmsNews::attachedImages() const {
    const auto* api = ServiceRegistry::instance().find<ApiClient>();
    return attachedImages(api ? api->backendUrl() : QString());
}

} // namespace zanth
