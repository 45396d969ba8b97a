#pragma once

#include "zanth_settings/pages/settings_pages_context.h"

#include <QWidget>

namespace zanth::settings {

// What the home page shows: the calendar's settings (office flavour) and the animated
// background; a load or save error of the service store comes up as a dialog.
class HomeTabSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit HomeTabSettingsPage(SettingsPagesContext context, QWidget* parent = nullptr);
};

} // namespace zanth::settings
