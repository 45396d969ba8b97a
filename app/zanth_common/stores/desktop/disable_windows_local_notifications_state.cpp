#include "disable_windows_local_notifications_state.h"

#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"

namespace zanth {

DisableWindowsLocalNotificationsState::DisableWindowsLocalNotificationsState(const StorageSettings* settings,
                                                                             QObject* parent)
    : QObject(parent) {
    if (!settings)
        settings = ServiceRegistry::instance().find<Settings>();
    m_enable = settings && settings->isDisableWindowsLocalNotificationsEnabled();
}

} // namespace zanth
