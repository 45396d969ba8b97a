#pragma once

#include "zanth_settings/pages/settings_pages_context.h"

#include <QWidget>

namespace zanth {
class SentrySettingsState;
}

namespace zanth::settings {

// The settings list of the profile: the PIN change, the hidden request log (five taps on
// "БЕЗОПАСНОСТЬ"), the crash-report and service switches and the messenger's text size. A
// refused switch goes back and says why.
class ProfileSettingPage : public QWidget {
    Q_OBJECT
public:
    explicit ProfileSettingPage(SettingsPagesContext context, QWidget* parent = nullptr);

    SentrySettingsState* sentry() const { return m_sentry; }

private:
    SettingsPagesContext m_context;
    SentrySettingsState* m_sentry = nullptr;
};

} // namespace zanth::settings
