// The address of a stored file, for the fuzz targets only: a fixed back-end address instead of
// the settings and the registered HTTP client.
#include "zanth_common/models/files/storage_file.h"

namespace zanth {

QUrl StorageFile::url() const {
    return QUrl(QStringLiteral("https://stand.invalid/storage/api/v1/getFile/") +
                (id ? QString::number(*id) : QString()));
}

} // namespace zanth
