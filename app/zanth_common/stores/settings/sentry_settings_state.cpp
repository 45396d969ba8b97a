/*
 * Keeps one observable switch in step with a stored flag: initialize reads it from the settings,
 * and triggerSentrySettings flips it and writes the new value back in the same call.
 */
#include "sentry_settings_state.h"

#include "zanth_common/services/settings/storage_settings.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth {

SentrySettingsState::SentrySettingsState(StorageSettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings) {
    reserveBindingStorage(this, m_isFullDataOn);
}

QCoro::Task<void> SentrySettingsState::initialize() {
    m_isFullDataOn = m_settings.fullSentryCoverage();
    co_return;
}

QCoro::Task<void> SentrySettingsState::triggerSentrySettings() {
    const bool on = !m_isFullDataOn;
    m_isFullDataOn = on;
    m_settings.setFullSentryCoverage(on);
    co_return;
}

} // namespace zanth
