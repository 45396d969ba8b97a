#pragma once

#include "zanth_common/models/settings_groups/users_settings_groups.h"
#include "zanth_common/services/settings/storage_settings.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QObject>
#include <QProperty>

#include <optional>

namespace zanth {

// The colour theme and the messenger's text scale.
class ThemeState : public QObject {
    Q_OBJECT
    Q_PROPERTY(zanth::ThemeMode themeMode READ themeMode NOTIFY themeModeChanged BINDABLE bindableThemeMode)
    Q_PROPERTY(zanth::MessengerScale messengerScale READ messengerScale NOTIFY messengerScaleChanged BINDABLE
                   bindableMessengerScale)
public:
    // The mode is stored in, and the stored mode followed from, these settings.
    explicit ThemeState(StorageSettings& settings, QObject* parent = nullptr);

    // The mode chosen in this run, else the stored one.
    ThemeMode themeMode() const { return m_effectiveThemeMode; }
    QBindable<ThemeMode> bindableThemeMode() { return &m_effectiveThemeMode; }
    MessengerScale messengerScale() const { return m_messengerScale; }
    QBindable<MessengerScale> bindableMessengerScale() { return &m_messengerScale; }

    // Null stores "light" and falls back to the stored mode.
    void setThemeMode(std::optional<ThemeMode> mode);
    // Null gives the regular scale.
    void changeScale(std::optional<MessengerScale> scale);

Q_SIGNALS:
    void themeModeChanged();
    void messengerScaleChanged();

private:
    StorageSettings& m_settings;

    QProperty<std::optional<ThemeMode>> m_themeMode;
    // The stored preference as the settings announce it, for the computed mode to depend on.
    QProperty<ThemeMode> m_storedThemeMode{ThemeMode::light};
    Q_OBJECT_BINDABLE_PROPERTY(ThemeState, ThemeMode, m_effectiveThemeMode, &ThemeState::themeModeChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ThemeState, MessengerScale, m_messengerScale,
                                         MessengerScale::regular, &ThemeState::messengerScaleChanged)

    Lifetime m_lifetime;
};

} // namespace zanth
