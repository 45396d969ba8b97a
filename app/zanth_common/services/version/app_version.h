#pragma once

#include <QString>

namespace zanth {

// The installed version without its build part ("4.2.1" of "4.2.1+13400"), as built.
QString currentVersion();
// The installed package name, from the deployment.
QString packageName();

} // namespace zanth
