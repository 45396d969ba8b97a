#include "theme_state.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth {

ThemeState::ThemeState(StorageSettings& settings, QObject* parent) : QObject(parent), m_settings(settings) {
    reserveBindingStorage(this, m_effectiveThemeMode, m_messengerScale);
    m_storedThemeMode = m_settings.themeMode();
    m_lifetime.own(connect(&m_settings, &StorageSettings::themeModeChanged, this,
                           [this](ThemeMode mode) { m_storedThemeMode = mode; }));
    m_effectiveThemeMode.setBinding(
        [this] { return m_themeMode.value().value_or(m_storedThemeMode.value()); });
}

void ThemeState::setThemeMode(std::optional<ThemeMode> mode) {
    // Stored first: the computed mode then changes at most once (the stored mode equals the
    // choice whenever there is one).
    m_settings.setThemeMode(mode);
    m_themeMode = mode;
}

void ThemeState::changeScale(std::optional<MessengerScale> scale) {
    m_messengerScale = scale.value_or(MessengerScale::regular);
}

} // namespace zanth
