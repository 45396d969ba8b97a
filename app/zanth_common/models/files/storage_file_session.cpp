// The part of the stored file that reads the session's back-end address; kept apart so that the
// JSON readers build without it.
#include "storage_file.h"

#include "zanth_common/services/repositories/storage_repository.h"

namespace zanth {

QUrl StorageFile::url() const {
    return QUrl(StorageRepository::baseUrl() + QStringLiteral("/getFile/") +
                (id ? QString::number(*id) : QString()));
}

} // namespace zanth
