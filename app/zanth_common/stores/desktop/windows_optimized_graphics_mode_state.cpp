#include "windows_optimized_graphics_mode_state.h"

#include "zanth_common/services/settings/storage_settings.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth {

WindowsOptimizedGraphicsModeState::WindowsOptimizedGraphicsModeState(const StorageSettings& settings,
                                                                     QObject* parent)
    : QObject(parent) {
    reserveBindingStorage(this, m_enable);
    m_enable = settings.isWindowsOptimizedGraphicsModeEnabled();
    m_lifetime.own(connect(&settings, &StorageSettings::windowsOptimizedGraphicsModeChanged, this,
                           [this](bool enabled) { m_enable = enabled; }));
}

} // namespace zanth
