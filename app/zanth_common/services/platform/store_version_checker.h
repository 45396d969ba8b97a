#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace zanth {

// What the application's store page says of the version there.
struct StoreVersionStatus {
    QString storeVersion;
    // The store's version is newer than the running one.
    bool canUpdate = false;
};

// The mobile stores' version check and their page of the application. A host without stores
// registers none.
class StoreVersionChecker {
public:
    virtual ~StoreVersionChecker() = default;
    // None: the platform has no store or the store did not answer.
    virtual QCoro::Task<std::optional<StoreVersionStatus>> status() = 0;
    // Opens the application's page in the store of the platform.
    virtual void openStorePage(const QString& androidPackageId, const QString& iosAppId) = 0;
};

} // namespace zanth
