#pragma once

#include "zanth_common/services/settings/settings.h"

#include <QCoroTask>

namespace zanth {

// What the entry point runs before the first screen: opens the settings on the given stores and
// builds the composition root on them. False (with a log line) when the settings cannot be opened;
// the program then runs on without stored values.
QCoro::Task<bool> openAndCompose(SettingsStores stores);

} // namespace zanth
