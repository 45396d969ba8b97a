#pragma once

#include "zanth_settings/pages/settings_pages_context.h"

#include <QWidget>

namespace zanth::settings {

// The colour theme: always light, always dark or the system's; the choice is stored at once.
class ThemeSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit ThemeSettingsPage(SettingsPagesContext context, QWidget* parent = nullptr);
};

} // namespace zanth::settings
