#include "app_version.h"

#include "zanth_common/services/settings/package_info.h"

namespace zanth {

// The package name is read from the deployment at each call: it is fixed for the run and cheap
// to read, and tests can install another one.
QString currentVersion() {
    return PackageInfo::installed().versionWithoutBuild();
}

QString packageName() {
    return PackageInfo::installed().packageName;
}

} // namespace zanth
