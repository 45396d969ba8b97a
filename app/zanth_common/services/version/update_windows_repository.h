#pragma once

#include "zanth_common/models/load_result.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {

class ApiClient;

// Downloads the desktop installer of a self-update into the user's private "windows_updates"
// folder; the desktop-update store installs it.
class UpdateWindowsRepository {
public:
    // baseFolder: where "windows_updates" lives; empty: private_folder::baseFolder(). The client
    // must outlive the repository and its downloads.
    explicit UpdateWindowsRepository(ApiClient& api, QString baseFolder = {});

    QString updatesFolder() const;

    // The data is the downloaded file's path; onProgress hears whole percentages. The file counts
    // as downloaded only when it is as long as the server announced and, with `sha256` (hex)
    // given, has that hash; with neither a length nor a hash it cannot be checked and is refused.
    // A file refused is removed.
    QCoro::Task<LoadResult<QString>> downloadUpdate(QString link, QString versionName,
                                                    std::function<void(int percent)> onProgress = {},
                                                    std::optional<QString> sha256 = {});

    // Removes the downloaded installers (the start-up sequence does, once they are installed).
    void clearUpdatesFolder() const;

private:
    ApiClient* m_api;
    QString m_baseFolder;
};

// received / total * 100, truncated; none while the total is unknown (-1) or 0.
std::optional<int> downloadPercent(qint64 received, qint64 total);

} // namespace zanth
