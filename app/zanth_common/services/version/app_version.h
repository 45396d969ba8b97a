#pragma once

#include <QString>

namespace zanth {

// The installed version without its build part ("4.2.1" of "4.2.1+77"), from the deployment.
QString currentVersion();
// The installed package name, from the deployment.
QString packageName();

} // namespace zanth
