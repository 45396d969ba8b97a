#pragma once

#include <QString>

namespace zanth {

// The installed application's identity. Linux has no installed package to ask, so the
// deployment file names it.
struct PackageInfo {
    QString packageName;
    QString version; // as installed, maybe with a "+build" part

    static PackageInfo installed();
    // major.minor.patch[-pre-release], without the build part.
    QString versionWithoutBuild() const;
};

} // namespace zanth
