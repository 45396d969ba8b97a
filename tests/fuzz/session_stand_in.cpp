// The members of the content models that read the signed-in session, for the fuzz target only:
// a fixed back-end address instead of the settings and the registered HTTP client.
#include "zanth_common/models/content/cms_news.h"

namespace zanth {

QStringList CmsNews::attachedImages() const {
    return attachedImages(QStringLiteral("https://stand.invalid"));
}

} // namespace zanth
