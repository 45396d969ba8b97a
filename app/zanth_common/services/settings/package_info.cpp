/*
 * Joins the deployment's package name with the version and build number compiled into the program.
 */
#include "package_info.h"

#include "deployment.h"
#include "lumo_version.h"

namespace zanth {

PackageInfo PackageInfo::installed() {
    const Deployment& deployment = Deployment::current();
    return {deployment.value({"package", "name"}), QStringLiteral(LUMO_VERSION "+" LUMO_BUILD_NUMBER)};
}

QString PackageInfo::versionWithoutBuild() const {
    // "1.4.0+52" gives "1.4.0"; a version without "+" comes back whole.
    return version.section(QLatin1Char('+'), 0, 0).trimmed();
}

} // namespace zanth
