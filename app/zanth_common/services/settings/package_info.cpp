#include "package_info.h"

#include "deployment.h"

namespace zanth {

PackageInfo PackageInfo::installed() {
    const Deployment& deployment = Deployment::current();
    return {deployment.value({"package", "name"}), deployment.value({"package", "version"})};
}

QString PackageInfo::versionWithoutBuild() const {
    return version.section(QLatin1Char('+'), 0, 0).trimmed();
}

} // namespace zanth
