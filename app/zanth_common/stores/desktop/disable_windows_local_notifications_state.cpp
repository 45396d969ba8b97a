#include "disable_windows_local_notifications_state.h"

#include "zanth_common/services/settings/storage_settings.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth {

DisableWindowsLocalNotificationsState::DisableWindowsLocalNotificationsState(const StorageSettings& settings,
                                                                             QObject* parent)
    : QObject(parent) {
    reserveBindingStorage(this, m_enable);
    m_enable = settings.isDisableWindowsLocalNotificationsEnabled();
    m_lifetime.own(connect(&settings, &StorageSettings::disableWindowsLocalNotificationsChanged, this,
                           [this](bool enabled) { m_enable = enabled; }));
}

} // namespace zanth
