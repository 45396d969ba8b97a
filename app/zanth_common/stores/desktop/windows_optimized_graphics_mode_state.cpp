#include "windows_optimized_graphics_mode_state.h"

#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"

namespace zanth {

WindowsOptimizedGraphicsModeState::WindowsOptimizedGraphicsModeState(Settings* settings, QObject* parent)
    : QObject(parent) {
    if (!settings)
        settings = ServiceRegistry::instance().find<Settings>();
    if (settings)
        m_enable = settings->isWindowsOptimizedGraphicsModeEnabled();
}

} // namespace zanth
