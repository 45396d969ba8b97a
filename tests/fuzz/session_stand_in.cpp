// The members of the content models that read the signed-in session, for the fuzz target only:
// a fixed back-end address instead of the settings and the registered HTTP client.
#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/models/files/storage_file.h"

namespace zanth {

QUrl StorageFile::url() const {
    return QUrl(QStringLiteral("https://stand.invalid/storage/api/v1/getFile/") +
                (id ? QString::number(*id) : QString()));
}

QStringList CmsNews::attachedImages() const {
    return attachedImages(QStringLiteral("https://stand.invalid"));
}

} // namespace zanth
