/*
 * Lays out the profile's settings as one scrolling list of links and switches. Links call the
 * navigation functions of the context, while switches act on stores and are moved by bindings, so
 * a row shows what its store holds and not what was tapped. The crash-report store is made here
 * and belongs to the page; the logs and service stores come from the context and may be null, in
 * which case their rows stay hidden or are left out.
 */
#include "profile_setting_page.h"

#include "zanth_common/stores/logs_state.h"
#include "zanth_common/stores/settings/sentry_settings_state.h"
#include "zanth_common/stores/settings/user_service_settings_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_settings/ui/settings_rows.h"

#include <QVBoxLayout>

namespace zanth::settings {

ProfileSettingPage::ProfileSettingPage(SettingsPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("ProfileSettingPage"));
    KitContext& kit = *m_context.kit;
    themedBackground(kit, this, &ThemeColors::background);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(settingsAppBar(kit, QStringLiteral("Настройки"), m_context.close, this));
    QWidget* content = scrollingColumn(this, QStringLiteral("ProfileSettingContent"));
    auto* list = static_cast<QVBoxLayout*>(content->layout());
    list->addSpacing(12);

    LogsState* logs = m_context.logs;
    // The header doubles as the hidden way to the log row: each tap is passed to LogsState, which
    // does the counting.
    QWidget* security = sectionHeader(kit, QStringLiteral("БЕЗОПАСНОСТЬ"), [logs] {
        if (logs)
            logs->tapLabel();
    }, content);
    security->setObjectName(QStringLiteral("SettingsSecurityHeader"));
    list->addWidget(security);
    list->addWidget(linkRow(kit, QStringLiteral("@idChangePINBtn"), QStringLiteral("Изменить пин-код"),
                            m_context.openCheckOldPin, content));
    ZanthListTile* logsRow =
        linkRow(kit, QStringLiteral("SettingsLogsRow"), QStringLiteral("Логирование запросов"), m_context.openLogs, content);
    list->addWidget(logsRow);
    // Hidden until the binding says otherwise, so without a logs store the row never appears.
    logsRow->hide();
    if (logs)
        bind(logsRow, logs->bindableIsViewLogs(), [logsRow](bool shown) { logsRow->setVisible(shown); });

    // The page owns its crash-report store; the switch shows off until it has read the flag.
    m_sentry = m_context.makeSentry ? m_context.makeSentry() : nullptr;
    if (m_sentry)
        m_sentry->setParent(this);
    // A local copy lets the callbacks below capture the store itself and not the page.
    SentrySettingsState* sentry = m_sentry;
    ZanthListTile* sentryRow = switchRow(
        kit, QStringLiteral("SettingsSentryRow"), QStringLiteral("Отправлять отчёты разработчикам"),
        [sentry](bool) {
            // The bool of the tap is ignored: the store flips its own flag, and the switch follows
            // through the binding below. The store is also the context of the task.
            if (sentry)
                spawn(sentry, sentry->triggerSentrySettings(), "SentrySettingsState::triggerSentrySettings");
        },
        content);
    // Without a store there is nothing to bind, and taps on the row do nothing.
    if (auto* toggle = qobject_cast<ZanthSwitcher*>(sentryRow->trailing()); toggle && sentry)
        bind(toggle, sentry->bindableIsFullDataOn(), [toggle](bool on) { toggle->setValue(on); });
    list->addWidget(sentryRow);
    // Started after the switch is bound, so that the flag it reads reaches the row.
    if (sentry)
        spawn(sentry, sentry->initialize(), "SentrySettingsState::initialize");

    // These three rows are bound to settings inside the service store, so they exist only when it
    // does.
    if (UserServiceSettingsState* service = m_context.service) {
        list->addWidget(settingRow(kit, service->experimentalFeaturesAtHomepage(),
                                   QStringLiteral("SettingsExperimentalRow"), false, content));
        list->addWidget(settingRow(kit, service->optimizedGraphicsMode(), QStringLiteral("SettingsGraphicsRow"),
                                   false, content));
        list->addWidget(settingRow(kit, service->disableWindowsLocalNotifications(),
                                   QStringLiteral("SettingsWindowsNoticesRow"), false, content));
    }
    list->addWidget(linkRow(kit, QStringLiteral("SettingsMessengerRow"), QStringLiteral("Мессенджер"),
                            m_context.openMessengerScale, content));
    list->addStretch(1);

    // A refused switch went back to where it was; the user learns why, with the request to quote.
    showServiceErrors(this, m_context.service, m_context.showError);
}

} // namespace zanth::settings
