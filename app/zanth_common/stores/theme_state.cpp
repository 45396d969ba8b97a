#include "theme_state.h"

#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/base/property_batch.h"

namespace zanth {

ThemeState::ThemeState(Settings* settings, QObject* parent)
    : QObject(parent), m_settings(settings ? settings : ServiceRegistry::instance().find<Settings>()) {
    if (m_settings)
        m_storedThemeMode = m_settings->themeMode();
    m_effectiveThemeMode.setBinding(
        [this] { return m_themeMode.value().value_or(m_storedThemeMode.value()); });
}

void ThemeState::setThemeMode(std::optional<ThemeMode> mode) {
    {
        PropertyBatch batch;
        m_themeMode = mode;
        m_storedThemeMode = mode.value_or(ThemeMode::light);
    }
    if (m_settings)
        m_settings->setThemeMode(mode);
}

void ThemeState::changeScale(std::optional<MessengerScale> scale) {
    m_messengerScale = scale.value_or(MessengerScale::regular);
}

} // namespace zanth
