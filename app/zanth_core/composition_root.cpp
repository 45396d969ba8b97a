#include "composition_root.h"

#include "zanth_common/services/common_registrations.h"
#include "zanth_common/services/crash_reports/crash_report_sender.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/services/version/upgrade_actions.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/stores/logs_state.h"

namespace zanth {

void CompositionRoot::compose(ServiceRegistry& registry, std::shared_ptr<Settings> settings) const {
    if (settings)
        registry.registerSingleton<Settings>(settings);
    // A credential that could not be stored is lost at the next start: worth a report (the key
    // and the reason, never the value).
    registry.get<Settings>().setSecureWriteFailureHandler([](const QString& key, const QString& error) {
        CrashReporter::instance().captureMessage(
            QStringLiteral("secure store write failed"),
            {{QStringLiteral("key: "), key}, {QStringLiteral("error: "), error}});
    });

    const HeaderList headers = appInfoHeaders ? *appInfoHeaders : api_environment::appInfoHeaders();
    auto logs = std::make_shared<LogsState>();
    registry.registerSingleton<LogsState>(logs);
    registry.registerSingleton(std::make_shared<UserErrors>());

    auto api = std::make_shared<ApiClient>(headers);
    api->setRequestLog(logs.get());
    registry.registerSingleton<ApiClient>(api);
    auto auth = std::make_shared<AuthClient>(
        headers, onTokensStored ? onTokensStored : [] {});
    auth->setRequestLog(logs.get());
    registry.registerSingleton<AuthClient>(auth);
    registry.registerSingleton(std::make_shared<AuthRepository>());

    registerCommonRepositories(registry, [&registry]() -> std::optional<DynamicConfig> {
        const auto* configs = registry.find<DynamicConfigsState>();
        return configs ? configs->configs() : std::nullopt;
    });
    auto upgrades = std::make_shared<UpgradeActionSteps>(UpgradeActionSteps::hostDefaults());
    upgrades->loadedConfig = [&registry]() -> const DynamicConfig* {
        const auto* state = registry.find<DynamicConfigsState>();
        return state && state->configs() ? &*state->configs() : nullptr;
    };
    registry.registerSingleton<UpgradeActionSteps>(upgrades);

    if (sendCrashReports) {
        auto sender = std::make_shared<CrashReportSender>(CrashReportSender::configuredDsn());
        if (sender->isConfigured()) {
            CrashReportSender::install(sender);
            registry.registerSingleton<CrashReportSender>(sender);
        }
    }
}

} // namespace zanth
