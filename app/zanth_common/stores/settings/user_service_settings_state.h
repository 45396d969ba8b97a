#pragma once

#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/models/settings_groups/users_settings_groups.h"
#include "zanth_common/stores/user_params_state.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace zanth {

class DisableWindowsLocalNotificationsState;
class Settings;
class ThemeState;
class WindowsOptimizedGraphicsModeState;

// The employee's settings groups from the user-settings service, spread over the local
// preferences and the app-wide stores at every start-up, and the four switches that send their
// changes back. Lives for the whole process; initialize() runs again after each sign-in.
class UserServiceSettingsState : public UserParamsState {
    Q_OBJECT
public:
    struct Collaborators {
        Settings* settings = nullptr; // required
        ThemeState* theme = nullptr;
        WindowsOptimizedGraphicsModeState* optimizedGraphics = nullptr;
        DisableWindowsLocalNotificationsState* disableNotifications = nullptr;
    };

    UserServiceSettingsState(UserSettingsRepository& repository, Collaborators collaborators,
                             QObject* parent = nullptr);
    ~UserServiceSettingsState() override;

    // The rows back at their start values (the stored animated background, the three others
    // off), then the user's groups loaded and applied.
    QCoro::Task<void> initialize();

    // The rows stay the same objects for the life of the store, so that a page or a store bound
    // to one keeps following it across sign-ins.
    SettingData& animatedBackgroundAtHomePage() { return *m_animatedBackground; }
    SettingData& experimentalFeaturesAtHomepage() { return *m_experimental; }
    SettingData& optimizedGraphicsMode() { return *m_optimizedGraphics; }
    SettingData& disableWindowsLocalNotifications() { return *m_disableNotifications; }

    // What a loaded reply changes, in the service's order; missing groups take the stored values
    // or the defaults.
    void updateUserServiceSettings(const UsersSettingsGroups& groups);

private:
    enum class Row { animatedBackground, experimental, optimizedGraphics, disableNotifications };

    QCoro::Task<void> loadSettings();
    void onRowChanged(Row row, bool value, bool sendToBackend);
    void applyLocally(Row row, bool value);
    SettingData& row(Row row);
    void resetRows();

    Collaborators m_collaborators;
    std::unique_ptr<SettingData> m_animatedBackground;
    std::unique_ptr<SettingData> m_experimental;
    std::unique_ptr<SettingData> m_optimizedGraphics;
    std::unique_ptr<SettingData> m_disableNotifications;
};

} // namespace zanth
