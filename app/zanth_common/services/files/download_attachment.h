#pragma once

#include "zanth_common/models/load_result.h"

#include <QCoroTask>
#include <QString>

namespace zanth {

class ApiClient;

// The folder attachments are downloaded into: this user's own, never the shared temp folder.
QString attachmentsFolder();

// Which file system a saved name must suit: Windows also refuses its device names and ":".
enum class FileNameRules { Posix, Windows };
#ifdef Q_OS_WIN
inline constexpr FileNameRules kHostFileNameRules = FileNameRules::Windows;
#else
inline constexpr FileNameRules kHostFileNameRules = FileNameRules::Posix;
#endif

// The longest name saved, in UTF-8 bytes: below the 255 of common file systems, with room for the
// " (12)" that keeps an existing file.
inline constexpr int kMaxSavedNameBytes = 240;

// The file name of a content-disposition value (the text between its first two double
// quotes), reduced to a plain name that shows what it is: no folders, no "..", no control, bidi
// or zero-width characters, shortened to kMaxSavedNameBytes with its extension kept. Empty when
// there is none or nothing is left.
QString attachmentFileName(const QString& contentDisposition, FileNameRules rules = kHostFileNameRules);

// A name reduced by the same rule as a content-disposition's. Empty when nothing is left.
QString cleanFileName(QString name, FileNameRules rules = kHostFileNameRules);

// The name of a download the server gave none: the page's name when it has an extension, else
// the last segment of the URL's path when that has one, else whichever of the two is left, each
// cleaned by the rule above. Empty when both are.
QString fallbackFileName(const QString& url, const QString& givenName, FileNameRules rules = kHostFileNameRules);

// Downloads an attachment through the client, which must outlive the task; the data is the
// local path of the file, named by the reply's content-disposition or else by fallbackFileName
// (givenName: the name the page shows for it). Never throws.
QCoro::Task<LoadResult<QString>> downloadAttachment(ApiClient& api, QString url, QString givenName = {});

} // namespace zanth
