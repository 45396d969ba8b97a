#include "windows_optimized_graphics_mode_state.h"

#include "zanth_common/services/settings/storage_settings.h"

namespace zanth {

WindowsOptimizedGraphicsModeState::WindowsOptimizedGraphicsModeState(const StorageSettings& settings,
                                                                     QObject* parent)
    : QObject(parent) {
    m_enable = settings.isWindowsOptimizedGraphicsModeEnabled();
    m_lifetime.own(connect(&settings, &StorageSettings::windowsOptimizedGraphicsModeChanged, this,
                           [this](bool enabled) { m_enable = enabled; }));
}

} // namespace zanth
