#include "core_module.h"

#include "pages/auth/auth_pages.h"
#include "routing.h"

#include "zanth_common/router/redirect_state.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/marketing/mindbox_service.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/platform/connectivity.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/stores/global_time_state.h"
#include "zanth_common/stores/login_state.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/stores/network/network_connection_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/services/matrix_api_ext_wrapper.h"

namespace zanth {

namespace {

// The settings given to the root, or the ones already registered; the headers are read from them.
void registerSettings(ServiceRegistry& registry, const ModuleContext& context) {
    if (context.givenSettings)
        registry.registerSingleton<Settings>(context.givenSettings);
    Settings& settings = registry.get<Settings>();
    *context.appInfoHeaders = context.fixedAppInfoHeaders ? *context.fixedAppInfoHeaders
                                                          : api_environment::appInfoHeaders(settings);
    // A credential that could not be stored is lost at the next start: worth a report (the key and
    // the reason, never the value).
    settings.setSecureWriteFailureHandler([](const QString& key, const QString& error) {
        CrashReporter::instance().captureMessage(
            QStringLiteral("secure store write failed"),
            {{QStringLiteral("key: "), key}, {QStringLiteral("error: "), error}});
    });
    registry.registerSingleton(std::make_shared<helpers::LinkHelpers>(settings));
    registry.registerSingleton<LogoutSteps>(
        std::make_shared<LogoutSteps>(LogoutSteps::hostDefaults(settings)));
}

// Created and started at once; what follows the day is not built yet.
void registerGlobalTime(ServiceRegistry& registry) {
    auto clock = std::make_shared<GlobalTimeState>();
    clock->initialize();
    registry.registerSingleton<GlobalTimeState>(clock);
}

// After every token reply the homeserver client, when there is one, takes the new token.
void registerAuthClient(ServiceRegistry& registry, const ModuleContext& context) {
    auto tokensStored = [&registry, user = context.onTokensStored]() {
        if (user)
            user();
        if (registry.isReady<MatrixApiExtWrapper>())
            registry.get<MatrixApiExtWrapper>().matrix().setToken(
                api_environment::accessToken(registry.get<Settings>()));
    };
    registry.registerSingleton(
        std::make_shared<AuthClient>(registry.get<Settings>(), *context.appInfoHeaders, tokensStored));
}

void registerLogs(ServiceRegistry& registry) {
    auto logs = std::make_shared<LogsState>();
    registry.registerSingleton<LogsState>(logs);
    registry.get<ApiClient>().setRequestLog(logs.get());
    registry.get<AuthClient>().setRequestLog(logs.get());
}

// The refresher leaves the client it serves when it goes; the client then says so.
void registerAuthRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<AuthRepository>(
        [&registry] {
            auto auth = std::make_shared<AuthRepository>(registry.get<AuthClient>(), registry.get<Settings>(),
                                                         registry.get<UserErrors>());
            registry.get<ApiClient>().setTokenRefresher(auth.get());
            return auth;
        },
        [&registry](AuthRepository&) {
            if (auto* api = registry.find<ApiClient>())
                api->setTokenRefresher(nullptr);
        });
}

// The host's connectivity service reaches the stores through its plug-in once one publishes it;
// until then the device counts as connected.
void registerNetworkConnection(ServiceRegistry& registry) {
    std::shared_ptr<Connectivity> connectivity = makePlatformConnectivity(nullptr);
    auto state = std::make_shared<NetworkConnectionState>(*connectivity);
    registry.registerSingleton<NetworkConnectionState>(
        std::shared_ptr<NetworkConnectionState>(state.get(), [state, connectivity](auto*) mutable {
            state.reset();
            connectivity.reset();
        }));
    spawn(state.get(), state->initialize(), "NetworkConnectionState::initialize");
}

// The sign-in store, started as it is made.
void registerLogin(ServiceRegistry& registry) {
    registry.registerLazySingleton<LoginState>([&registry] {
        auto login = std::make_shared<LoginState>(
            registry.get<Settings>(), registry.get<AuthRepository>(), registry.get<UsersRepository>(),
            registry.get<LegacyUsersRepository>(), registry.get<DynamicConfigsState>());
        spawn(login.get(), login->initialize(), "LoginState.initialize");
        return login;
    });
    forgetUnreadablePin(registry.get<Settings>());
}

void registerDynamicConfigs(ServiceRegistry& registry) {
    registry.registerLazySingleton<DynamicConfigsRepository>(
        [&registry] { return std::make_shared<DynamicConfigsRepository>(registry.get<ApiClient>()); });
}

void registerDynamicConfigsState(ServiceRegistry& registry) {
    registry.registerLazySingleton<DynamicConfigsState>([&registry] {
        return std::make_shared<DynamicConfigsState>(registry.get<DynamicConfigsRepository>(),
                                                     registry.get<Settings>(),
                                                     registry.get<GlobalDispatchingObserver>());
    });
}

// The logout tells the marketing client, whatever the host's default was.
void registerMarketing(ServiceRegistry& registry) {
    auto marketing = std::make_shared<MindboxService>();
    registry.registerSingleton<MindboxService>(marketing);
    if (auto* steps = registry.find<LogoutSteps>())
        steps->marketingLogout = [client = marketing.get()] {
            spawn(nullptr, client->executeLogout(), "MindboxService::executeLogout");
        };
}

template <typename T> void registerLazyDefault(ServiceRegistry& registry) {
    registry.registerLazySingleton<T>([] { return std::make_shared<T>(); });
}

} // namespace

std::vector<RegistryRow> coreClientRows(const ModuleContext& context) {
    return {
        {"Settings", [context](ServiceRegistry& registry) { registerSettings(registry, context); }},
        {"GlobalTimeState", registerGlobalTime},
        {"ApiClient",
         [headers = context.appInfoHeaders](ServiceRegistry& registry) {
             registry.registerSingleton(std::make_shared<ApiClient>(registry.get<Settings>(), *headers));
         }},
        {"AuthClient", [context](ServiceRegistry& registry) { registerAuthClient(registry, context); }},
        {"LogsState", registerLogs},
        {"MindboxService", registerMarketing},
        {"RedirectState", registerRedirects},
        {"DispatchingObserver", registerLazyDefault<DispatchingObserver>},
        {"GlobalDispatchingObserver", registerLazyDefault<GlobalDispatchingObserver>},
        {"ZanthRouter",
         [](ServiceRegistry& registry) {
             registerRouting(registry);
             registry.get<LogsState>().initialize();
         }},
        {"NetworkConnectionState", registerNetworkConnection},
        {"AuthRepository", registerAuthRepository},
        {"DynamicConfigsRepository", registerDynamicConfigs},
        {"LoginState", registerLogin},
        {"DynamicConfigsState", registerDynamicConfigsState},
        {"UserErrors",
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<UserErrors>([&registry] {
                 return std::make_shared<UserErrors>(registry.get<DynamicConfigsRepository>());
             });
         }},
    };
}

} // namespace zanth
