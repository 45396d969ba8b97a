#pragma once

#include <QString>

namespace zanth {

// The installed application's identity. Linux has no installed package to ask: the deployment
// file names the package, and the version is the one the program was built as.
struct PackageInfo {
    QString packageName;
    QString version; // as built, with its "+build" part

    static PackageInfo installed();
    // major.minor.patch[-pre-release], without the build part.
    QString versionWithoutBuild() const;
};

} // namespace zanth
