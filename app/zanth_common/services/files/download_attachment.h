#pragma once

#include "zanth_common/models/load_result.h"

#include <QCoroTask>
#include <QString>

namespace zanth {

class ApiClient;

// The folder attachments are downloaded into: this user's own, never the shared temp folder.
QString attachmentsFolder();

// The file name of a content-disposition value (the text between its first two double
// quotes), reduced to a plain name: no folders, no "..", no control characters. Empty when
// there is none or nothing is left.
QString attachmentFileName(const QString& contentDisposition);

// Downloads an attachment through the client, which must outlive the task; the data is the
// local path of the file. Never throws.
QCoro::Task<LoadResult<QString>> downloadAttachment(ApiClient& api, QString url);

} // namespace zanth
