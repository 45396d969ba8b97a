#include "composition_root.h"

#include "messenger_folders_registration.h"
#include "messenger_search_wiring.h"
#include "notifications/notification_registrations.h"
#include "messenger_room_backend.h"
#include "routing.h"

#include "zanth_common/services/common_registrations.h"
#include "zanth_common/services/crash_reports/crash_report_sender.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/recording_io_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/services/version/upgrade_actions.h"
#include "zanth_common/stores/cache_size_state.h"
#include "zanth_common/stores/desktop/window_size_lock_state.h"
#include "zanth_common/stores/desktop/window_status_state.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/services/matrix_api_ext_wrapper.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/services/messenger_state_reader.h"
#include "zanth_messenger/stores/messenger_state.h"

namespace zanth {

// The messenger's cache and root store, made at their first use. The root store is also what the
// repository and the models read of the messenger.
void CompositionRoot::registerMessenger(ServiceRegistry& registry) const {
    using namespace messenger;
    const auto caching = [&registry] {
        const auto* configs = registry.find<DynamicConfigsState>();
        return !configs || configs->isCachingAvailable();
    };
    registry.registerLazySingleton<MessengerStorage>([&registry, caching]() {
        const auto folder = CacheMemoryState::applicationSupportFolder()();
        return std::make_shared<MessengerStorage>(registry.get<Settings>().secureStore(),
                                                  folder.value_or(QString()), caching);
    });
    registerMessengerFolders(registry);
    registerMessengerRoomBackend(registry);
    registry.registerLazySingleton<MessengerState>(
        [&registry, caching]() {
            MessengerState::Collaborators c;
            c.folders = [&registry] { return registry.find<MessengerFoldersState>(); };
            c.settings = &registry.get<Settings>();
            c.repository = [&registry] { return registry.find<MessengerRepository>(); };
            c.prepareClient = [&registry] {
                if (!registry.isReady<MatrixApiExtWrapper>())
                    return;
                Settings& settings = registry.get<Settings>();
                MatrixApiExt& client = registry.get<MatrixApiExtWrapper>().matrix();
                client.setToken(api_environment::accessToken(settings));
                client.setBaseUri(settings.baseMatrixUri().value_or(QUrl()));
            };
            c.client = [&registry]() -> MatrixApiExt* {
                auto* wrapper = registry.find<MatrixApiExtWrapper>();
                return wrapper ? &wrapper->matrix() : nullptr;
            };
            c.storage = &registry.get<MessengerStorage>();
            c.isCachingAvailable = caching;
            c.windowStatus = [&registry] { return registry.find<WindowStatusState>(); };
            c.setTrayIcon = [&registry](SystemTrayIcon icon) {
                if (auto* tray = registry.find<WindowSizeLockState>())
                    tray->setSystemIcon(icon);
            };
            c.createDirectChatRoom = [&registry](QString userId) -> QCoro::Task<LoadResult<QString>> {
                MessengerRepository* repository = registry.find<MessengerRepository>();
                if (!repository)
                    co_return LoadResult<QString>::failure(
                        QStringLiteral("Не удалось создать чат с пользователем"));
                auto creating = repository->createDirectChat(userId);
                co_return co_await std::move(creating);
            };
            c.relogin = [&registry]() -> QCoro::Task<void> {
                auto relogging = registry.get<AuthRepository>().relogin();
                co_await std::move(relogging);
            };
            wireAssistantInto(c, registry);
            auto state = std::make_shared<MessengerState>(std::move(c));
            setMessengerRoot(state.get());
            return state;
        },
        [](MessengerState&) { setMessengerRoot(nullptr); });
    registry.registerLazySingleton<MessengerStateReader>([&registry]() {
        // The root store under a second name; it stays the root store's to end.
        return std::shared_ptr<MessengerStateReader>(&registry.get<MessengerState>(),
                                                     [](MessengerStateReader*) {});
    });
}

// The services hold their collaborators by reference, and the registry ends its entries in the
// reverse order of registration: each is registered after what it uses.
void CompositionRoot::compose(ServiceRegistry& registry, std::shared_ptr<Settings> given) const {
    if (given)
        registry.registerSingleton<Settings>(given);
    Settings& settings = registry.get<Settings>();
    // A credential that could not be stored is lost at the next start: worth a report (the key
    // and the reason, never the value).
    settings.setSecureWriteFailureHandler([](const QString& key, const QString& error) {
        CrashReporter::instance().captureMessage(
            QStringLiteral("secure store write failed"),
            {{QStringLiteral("key: "), key}, {QStringLiteral("error: "), error}});
    });

    const HeaderList headers = appInfoHeaders ? *appInfoHeaders : api_environment::appInfoHeaders(settings);
    auto logs = std::make_shared<LogsState>();
    registry.registerSingleton<LogsState>(logs);

    auto api = std::make_shared<ApiClient>(settings, headers);
    api->setRequestLog(logs.get());
    registry.registerSingleton<ApiClient>(api);
    auto configs = std::make_shared<DynamicConfigsRepository>(*api);
    registry.registerSingleton<DynamicConfigsRepository>(configs);
    auto userErrors = std::make_shared<UserErrors>(*configs);
    registry.registerSingleton<UserErrors>(userErrors);

    // After every token reply the homeserver client, when there is one, takes the new token.
    auto tokensStored = [&registry, user = onTokensStored]() {
        if (user)
            user();
        if (registry.isReady<MatrixApiExtWrapper>())
            registry.get<MatrixApiExtWrapper>().matrix().setToken(
                api_environment::accessToken(registry.get<Settings>()));
    };
    auto authClient = std::make_shared<AuthClient>(settings, headers, tokensStored);
    authClient->setRequestLog(logs.get());
    registry.registerSingleton<AuthClient>(authClient);
    auto auth = std::make_shared<AuthRepository>(*authClient, settings, *userErrors);
    // The refresher comes after the client it serves; once it is gone the client says so.
    api->setTokenRefresher(auth.get());
    const auto detach = [weakApi = std::weak_ptr<ApiClient>(api)](AuthRepository&) {
        if (const auto client = weakApi.lock())
            client->setTokenRefresher(nullptr);
    };
    registry.registerSingleton<AuthRepository>(auth, detach);

    registry.registerSingleton(std::make_shared<helpers::LinkHelpers>(settings));
    // The homeserver client is made at its first use, from the settings of that moment.
    registerMatrixAtService(registry, [&registry, headers]() {
        Settings& current = registry.get<Settings>();
        auto logger = std::make_shared<MatrixApiLogger>();
        if (auto* log = registry.find<LogsState>())
            logger->setRequestLog(log);
        std::shared_ptr<RecordingIOClient> http =
            createClient(current, registry.get<AuthRepository>(), headers, std::move(logger));
        auto client = std::make_unique<MatrixApiExt>(
            current.baseMatrixUri().value_or(QUrl()), api_environment::accessToken(current),
            [http](HttpRequest request) { return http->send(std::move(request)); });
        return std::make_shared<MatrixApiExtWrapper>(std::move(client));
    });
    registry.registerLazySingleton<MessengerRepository>([&registry]() {
        return std::make_shared<MessengerRepository>(
            [&registry]() -> MatrixApiExt* {
                auto* wrapper = registry.find<MatrixApiExtWrapper>();
                return wrapper ? &wrapper->matrix() : nullptr;
            },
            [&registry]() -> const MessengerStateReader* { return registry.find<MessengerStateReader>(); });
    });
    registerMessenger(registry);
    auto logoutSteps = std::make_shared<LogoutSteps>(LogoutSteps::hostDefaults(settings));
    logoutSteps->unregisterMessengerApi = [&registry] { registry.unregister<MatrixApiExtWrapper>(); };
    registry.registerSingleton<LogoutSteps>(logoutSteps);

    registerCommonRepositories(registry, [&registry]() -> std::optional<DynamicConfig> {
        const auto* configs = registry.find<DynamicConfigsState>();
        return configs ? configs->configs() : std::nullopt;
    });
    auto upgrades = std::make_shared<UpgradeActionSteps>(
        UpgradeActionSteps::hostDefaults(settings, registry.get<UsersRepository>(),
                                         registry.get<LegacyUsersRepository>(), *auth, *logoutSteps));
    upgrades->loadedConfig = [&registry]() -> const DynamicConfig* {
        const auto* state = registry.find<DynamicConfigsState>();
        return state && state->configs() ? &*state->configs() : nullptr;
    };
    registry.registerSingleton<UpgradeActionSteps>(upgrades);
    registerRouting(registry);
    registerMessengerSearch(registry);
    registerNotifications(registry, engine);

    // Work started with spawn() that fails reaches the crash reports, not only the log.
    setAsyncFailureHook([](const AsyncFailure& failure) {
        CrashReporter::instance().captureException(QString::fromUtf8(failure.what) + QStringLiteral(": ") +
                                                       failure.message,
                                                   {}, failure.exceptionType);
    });

    if (sendCrashReports) {
        auto sender = std::make_shared<CrashReportSender>(CrashReportSender::configuredDsn());
        if (sender->isConfigured()) {
            CrashReportSender::install(sender);
            registry.registerSingleton<CrashReportSender>(sender);
        }
    }
}

} // namespace zanth
