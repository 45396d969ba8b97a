#pragma once

#include "zanth_common/models/settings_groups/users_settings_groups.h"
#include "zanth_common/services/settings/storage_settings.h"

#include <QObject>
#include <QProperty>

#include <optional>

namespace zanth {

class Settings;

// The colour theme and the messenger's text scale.
class ThemeState : public QObject {
    Q_OBJECT
    Q_PROPERTY(zanth::ThemeMode themeMode READ themeMode NOTIFY themeModeChanged BINDABLE bindableThemeMode)
    Q_PROPERTY(zanth::MessengerScale messengerScale READ messengerScale NOTIFY messengerScaleChanged BINDABLE
                   bindableMessengerScale)
public:
    // Null: the Settings of the service registry; without any, nothing is stored.
    explicit ThemeState(Settings* settings = nullptr, QObject* parent = nullptr);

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
    Settings* m_settings = nullptr;

    QProperty<std::optional<ThemeMode>> m_themeMode;
    // A mirror of the stored preference, so that the computed mode follows what is written.
    QProperty<ThemeMode> m_storedThemeMode{ThemeMode::light};
    Q_OBJECT_BINDABLE_PROPERTY(ThemeState, ThemeMode, m_effectiveThemeMode, &ThemeState::themeModeChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ThemeState, MessengerScale, m_messengerScale,
                                         MessengerScale::regular, &ThemeState::messengerScaleChanged)
};

} // namespace zanth
