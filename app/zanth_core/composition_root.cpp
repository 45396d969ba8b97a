#include "composition_root.h"

#include "desktop_window_registration.h"
#include "messenger_folders_registration.h"
#include "messenger_room_backend.h"
#include "messenger_search_wiring.h"
#include "notifications/notification_registrations.h"
#include "pages/auth/auth_pages.h"
#include "routing.h"
#include "store_startup.h"
#include "zanth_common/router/redirect_state.h"

#include "zanth_common/services/common_registrations.h"
#include "zanth_common/services/crash_reports/crash_report_sender.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/recording_io_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/platform/connectivity.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/services/version/update_windows_repository.h"
#include "zanth_common/services/version/upgrade_actions.h"
#include "zanth_common/stores/blur_app_state.h"
#include "zanth_common/stores/cache_size_state.h"
#include "zanth_common/stores/desktop/desktop_update_state.h"
#include "zanth_common/stores/desktop/disable_windows_local_notifications_state.h"
#include "zanth_common/stores/desktop/window_size_lock_state.h"
#include "zanth_common/stores/desktop/window_status_state.h"
#include "zanth_common/stores/desktop/windows_optimized_graphics_mode_state.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/stores/global_time_state.h"
#include "zanth_common/stores/login_state.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/stores/network/network_connection_state.h"
#include "zanth_common/stores/theme_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/services/matrix_api_ext_wrapper.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/services/messenger_state_reader.h"
#include "zanth_messenger/stores/messenger_state.h"

namespace zanth {

namespace {

// The remote configuration may switch the messenger's cache off; without one it stays on.
std::function<bool()> cachingAvailable(ServiceRegistry& registry) {
    return [&registry] {
        const auto* configs = registry.find<DynamicConfigsState>();
        return !configs || configs->isCachingAvailable();
    };
}

} // namespace

// The messenger's cache and root store, made at their first use. The root store is also what the
// repository and the models read of the messenger (its second name follows it).
void CompositionRoot::registerMessenger(ServiceRegistry& registry) const {
    using namespace messenger;
    const auto caching = cachingAvailable(registry);
    registry.registerLazySingleton<MessengerStorage>([&registry, caching]() {
        const auto folder = CacheMemoryState::applicationSupportFolder()();
        return std::make_shared<MessengerStorage>(registry.get<Settings>().secureStore(),
                                                  folder.value_or(QString()), caching);
    });
    registerMessengerRoomBackend(registry);
}

void CompositionRoot::registerMessengerState(ServiceRegistry& registry) const {
    using namespace messenger;
    const auto caching = cachingAvailable(registry);
    registry.registerLazySingleton<MessengerState>(
        [&registry, caching]() {
            MessengerState::Collaborators c;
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
            c.folders = [&registry] { return registry.find<MessengerFoldersState>(); };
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

namespace {

// An entry of the start-up list not built yet; the change that builds it registers it here.
CompositionRoot::Entry pending(const char* name, bool eager = false) {
    return {name, eager, {}};
}

void runEntries(ServiceRegistry& registry, const std::vector<CompositionRoot::Entry>& entries) {
    for (const CompositionRoot::Entry& entry : entries) {
        if (entry.add)
            entry.add(registry);
    }
}

// Created and started at once; what follows the day is not built yet.
void registerGlobalTime(ServiceRegistry& registry) {
    auto clock = std::make_shared<GlobalTimeState>();
    clock->initialize();
    registry.registerSingleton<GlobalTimeState>(clock);
}

CompositionRoot::Entry common(const char* name, bool eager = false) {
    return {name, eager, [name](ServiceRegistry& registry) {
                registerCommonEntry(registry, name, [&registry]() -> std::optional<DynamicConfig> {
                    const auto* configs = registry.find<DynamicConfigsState>();
                    return configs ? configs->configs() : std::nullopt;
                });
            }};
}

} // namespace

// The services hold their collaborators by reference and the registry ends its entries in the
// reverse order of registration; a lazy entry looks its collaborators up when it is made, so
// only the eager ones depend on the order.
std::vector<CompositionRoot::Entry> CompositionRoot::serviceEntries(std::shared_ptr<Settings> given) const {
    // The headers are read once the settings exist (entry 2).
    auto headers = std::make_shared<HeaderList>();
    const std::optional<HeaderList> fixedHeaders = appInfoHeaders;
    const std::function<void()> userTokensStored = onTokensStored;
    return {
        {"WindowSizeLockState", true,
         [engine = engine](ServiceRegistry& registry) { registerWindowSizeLock(registry, engine); }},
        {"Settings", true,
         [given, headers, fixedHeaders](ServiceRegistry& registry) {
             if (given)
                 registry.registerSingleton<Settings>(given);
             Settings& settings = registry.get<Settings>();
             *headers = fixedHeaders ? *fixedHeaders : api_environment::appInfoHeaders(settings);
             // A credential that could not be stored is lost at the next start: worth a report (the
             // key and the reason, never the value).
             settings.setSecureWriteFailureHandler([](const QString& key, const QString& error) {
                 CrashReporter::instance().captureMessage(
                     QStringLiteral("secure store write failed"),
                     {{QStringLiteral("key: "), key}, {QStringLiteral("error: "), error}});
             });
             registry.registerSingleton(std::make_shared<helpers::LinkHelpers>(settings));
             auto logoutSteps = std::make_shared<LogoutSteps>(LogoutSteps::hostDefaults(settings));
             logoutSteps->unregisterMessengerApi = [&registry] {
                 registry.unregister<MatrixApiExtWrapper>();
             };
             registry.registerSingleton<LogoutSteps>(logoutSteps);
         }},
        {"GlobalTimeState", true, [](ServiceRegistry& registry) { registerGlobalTime(registry); }},
        {"ApiClient", true,
         [headers](ServiceRegistry& registry) {
             registry.registerSingleton(std::make_shared<ApiClient>(registry.get<Settings>(), *headers));
         }},
        {"AuthClient", true,
         [headers, userTokensStored](ServiceRegistry& registry) {
             // After every token reply the homeserver client, when there is one, takes the new token.
             auto tokensStored = [&registry, user = userTokensStored]() {
                 if (user)
                     user();
                 if (registry.isReady<MatrixApiExtWrapper>())
                     registry.get<MatrixApiExtWrapper>().matrix().setToken(
                         api_environment::accessToken(registry.get<Settings>()));
             };
             registry.registerSingleton(
                 std::make_shared<AuthClient>(registry.get<Settings>(), *headers, tokensStored));
         }},
        {"LogsState", true,
         [](ServiceRegistry& registry) {
             auto logs = std::make_shared<LogsState>();
             registry.registerSingleton<LogsState>(logs);
             registry.get<ApiClient>().setRequestLog(logs.get());
             registry.get<AuthClient>().setRequestLog(logs.get());
         }},
        {"RedirectState", true, [](ServiceRegistry& registry) { registerRedirects(registry); }},
        pending("VoipService", true),
        pending("MindboxService"),
        pending("VoiceRecordState"),
        pending("LocalAuthService", true),
        // The process's one EventBus::instance(); nothing to register.
        pending("EventBus"),
        {"DispatchingObserver", false,
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<DispatchingObserver>(
                 [] { return std::make_shared<DispatchingObserver>(); });
         }},
        {"GlobalDispatchingObserver", false,
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<GlobalDispatchingObserver>(
                 [] { return std::make_shared<GlobalDispatchingObserver>(); });
         }},
        {"ZanthRouter", true, [](ServiceRegistry& registry) { registerRouting(registry); }},
        {"LastOpenRoomIdState", false, [](ServiceRegistry& registry) { registerLastOpenRoom(registry); }},
        {"WindowStatusState", false,
         [engine = engine](ServiceRegistry& registry) { registerWindowStatus(registry, engine); }},
        common("UpdateWindowsRepository"),
        {"WindowsUpdateState", false,
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<WindowsUpdateState>([&registry] {
                 return std::make_shared<WindowsUpdateState>(registry.get<DynamicConfigsState>(),
                                                             registry.get<UpdateWindowsRepository>());
             });
         }},
        {"WindowsOptimizedGraphicsModeState", false,
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<WindowsOptimizedGraphicsModeState>([&registry] {
                 return std::make_shared<WindowsOptimizedGraphicsModeState>(registry.get<Settings>());
             });
         }},
        {"DisableWindowsLocalNotificationsState", false,
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<DisableWindowsLocalNotificationsState>([&registry] {
                 return std::make_shared<DisableWindowsLocalNotificationsState>(registry.get<Settings>());
             });
         }},
        {"CacheManagerWrapper", true,
         [](ServiceRegistry& registry) {
             registerCommonEntry(registry, "CacheManagerWrapper");
             // The image views' network pictures: the one cache, ten downloads at a time.
             registerCommonEntry(registry, "ImageFileService");
             registerCommonEntry(registry, "NetworkImageLoader");
             installScreenServices(registry);
         }},
        {"NetworkConnectionState", true,
         [](ServiceRegistry& registry) {
             // The host's connectivity service reaches the stores through its plug-in once one
             // publishes it; until then the device counts as connected.
             std::shared_ptr<Connectivity> connectivity = makePlatformConnectivity(nullptr);
             auto state = std::make_shared<NetworkConnectionState>(*connectivity);
             registry.registerSingleton<NetworkConnectionState>(
                 std::shared_ptr<NetworkConnectionState>(state.get(), [state, connectivity](auto*) mutable {
                     state.reset();
                     connectivity.reset();
                 }));
             spawn(state.get(), state->initialize(), "NetworkConnectionState::initialize");
         }},
        // This host has no store-version checker.
        pending("StoreVersionChecker", true),
        pending("ZanthOverlayState", true),
        {"BlurAppState", true,
         [](ServiceRegistry& registry) { registry.registerSingleton(std::make_shared<BlurAppState>()); }},
        {"AuthRepository", false,
         [](ServiceRegistry& registry) {
             // The refresher leaves the client it serves when it goes; the client then says so.
             registry.registerLazySingleton<AuthRepository>(
                 [&registry] {
                     auto auth = std::make_shared<AuthRepository>(
                         registry.get<AuthClient>(), registry.get<Settings>(), registry.get<UserErrors>());
                     registry.get<ApiClient>().setTokenRefresher(auth.get());
                     return auth;
                 },
                 [&registry](AuthRepository&) {
                     if (auto* api = registry.find<ApiClient>())
                         api->setTokenRefresher(nullptr);
                 });
         }},
        pending("PushTokensRepository"),
        pending("QuizV2Repository"),
        pending("TaskRepository"),
        common("UsersRepository"),
        common("LegacyUsersRepository"),
        pending("CmsNewsRepository"),
        pending("CmsCommentsRepository"),
        common("UserActionsRepository"),
        common("CmsFavoritesRepository"),
        pending("AssistantsRepository"),
        pending("CmsStoriesRepository"),
        pending("CmsEventsRepository"),
        pending("DazezCalendarRepository"),
        pending("DazezMailRepository"),
        pending("ClaimsRepository"),
        pending("ClaimReceptionPointsRepository"),
        pending("ClaimCommentsRepository"),
        pending("CmsInstructionsRepository"),
        pending("CmsEducationRepository"),
        pending("CmsSportRepository"),
        {"MessengerRepository", false,
         [](ServiceRegistry& registry) {
             using namespace messenger;
             registry.registerLazySingleton<MessengerRepository>([&registry]() {
                 return std::make_shared<MessengerRepository>(
                     [&registry]() -> MatrixApiExt* {
                         auto* wrapper = registry.find<MatrixApiExtWrapper>();
                         return wrapper ? &wrapper->matrix() : nullptr;
                     },
                     [&registry]() -> const MessengerStateReader* {
                         return registry.find<MessengerStateReader>();
                     });
             });
         }},
        common("ScreenshotsLogsRepository"),
        {"DynamicConfigsRepository", false,
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<DynamicConfigsRepository>([&registry] {
                 return std::make_shared<DynamicConfigsRepository>(registry.get<ApiClient>());
             });
         }},
        pending("CmsDiscountsRepository"),
        pending("NeedsHelpRepository"),
        pending("CmsPromotionalRatesRepository"),
        pending("CmsMaterialAidRepository"),
        pending("IdeasRepository"),
        pending("MotivationRepository"),
        common("StorageRepository"),
        pending("DmsRepository"),
        common("CommonDataRepository"),
        pending("BillboardsRepository"),
        common("UserSettingsRepository"),
        pending("ScoreMotivationRepository"),
        pending("DazezRoomBookingRepository"),
        pending("CmsHealthRepository"),
        common("StatisticsRepository"),
        pending("OrgStructureRepostitory"),
        // The sign-in store, started as it is made, and its pages.
        {"LoginState", false,
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<LoginState>([&registry] {
                 auto login = std::make_shared<LoginState>(
                     registry.get<Settings>(), registry.get<AuthRepository>(),
                     registry.get<UsersRepository>(), registry.get<LegacyUsersRepository>(),
                     registry.get<DynamicConfigsState>());
                 spawn(login.get(), login->initialize(), "LoginState.initialize");
                 return login;
             });
             registerAuthPages(registry);
         }},
        {"NotificationManager", false,
         [this](ServiceRegistry& registry) { registerNotificationManager(registry, engine); }},
        pending("ScheduleNotificationsManager"),
        {"DynamicConfigsState", false,
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<DynamicConfigsState>([&registry] {
                 return std::make_shared<DynamicConfigsState>(registry.get<DynamicConfigsRepository>(),
                                                              registry.get<Settings>(),
                                                              registry.get<GlobalDispatchingObserver>());
             });
         }},
        {"UserErrors", false,
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<UserErrors>([&registry] {
                 return std::make_shared<UserErrors>(registry.get<DynamicConfigsRepository>());
             });
         }},
        {"WorkspaceState", true, [](ServiceRegistry& registry) { registerWorkspace(registry); }},
        {"MatrixApiExtWrapper", false,
         [headers](ServiceRegistry& registry) {
             // The homeserver client is made at its first use, from the settings of that moment.
             registerMatrixAtService(registry, [&registry, headers]() {
                 Settings& current = registry.get<Settings>();
                 auto logger = std::make_shared<MatrixApiLogger>();
                 if (auto* log = registry.find<LogsState>())
                     logger->setRequestLog(log);
                 std::shared_ptr<RecordingIOClient> http =
                     createClient(current, registry.get<AuthRepository>(), *headers, std::move(logger));
                 auto client = std::make_unique<MatrixApiExt>(
                     current.baseMatrixUri().value_or(QUrl()), api_environment::accessToken(current),
                     [http](HttpRequest request) { return http->send(std::move(request)); });
                 return std::make_shared<MatrixApiExtWrapper>(std::move(client));
             });
             // The token refresher stands behind the REST client from the start, and the upgrade
             // actions run over what the entries above registered.
             registry.get<AuthRepository>();
             Settings& settings = registry.get<Settings>();
             auto upgrades = std::make_shared<UpgradeActionSteps>(UpgradeActionSteps::hostDefaults(
                 settings, registry.get<UsersRepository>(), registry.get<LegacyUsersRepository>(),
                 registry.get<AuthRepository>(), registry.get<LogoutSteps>()));
             upgrades->loadedConfig = [&registry]() -> const DynamicConfig* {
                 const auto* state = registry.find<DynamicConfigsState>();
                 return state && state->configs() ? &*state->configs() : nullptr;
             };
             registry.registerSingleton<UpgradeActionSteps>(upgrades);
         }},
    };
}

std::vector<CompositionRoot::Entry> CompositionRoot::featureStoreEntries() const {
    return {
        {"MessengerStorage", false, [this](ServiceRegistry& registry) { registerMessenger(registry); }},
        pending("HomePageState"),
        pending("DazezCalendarState"),
        pending("DazezMailState"),
        pending("StoriesState"),
        pending("InstructionsState"),
        pending("TasksState"),
        pending("NewsState"),
        pending("ActivitiesState"),
        pending("NewsItemState"),
        pending("UserState"),
        pending("FavoriteNewsState"),
        pending("FavoriteStoriesState"),
        pending("FavoriteActivitiesState"),
        pending("FavoriteDiscountsState"),
        pending("ContactsState"),
        {"MessengerState", false, [this](ServiceRegistry& registry) { registerMessengerState(registry); }},
        pending("MessengerFakesService"),
        pending("SettingFiltersState"),
        pending("TasksFilterState"),
        pending("TaskProjectsState"),
        pending("TaskSmartFiltersState"),
        pending("FilteredTasksState"),
        pending("DiscountsState"),
        pending("PromotionalRatesState"),
        pending("CalendarNoticeSettingsState"),
        pending("TrainingState"),
        pending("UserServiceSettingsState"),
        {"MessengerVirtualAssistantState", false,
         [](ServiceRegistry& registry) { registerVirtualAssistant(registry); }},
        pending("IntroState"),
        pending("PlacesState"),
        pending("DazezNotesState"),
        pending("ClaimReceptionPointsState"),
        common("UserActionsStaticticState"),
        {"MessengerFoldersState", false,
         [](ServiceRegistry& registry) { registerMessengerFolders(registry); }},
        {"ThemeState", false,
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<ThemeState>(
                 [&registry] { return std::make_shared<ThemeState>(registry.get<Settings>()); });
         }},
        pending("AppealsState"),
        pending("HomeTabsState"),
        pending("YourIdeasState"),
        pending("MotivationState"),
        pending("EmployeeState"),
        {"DeepLinks", false, [](ServiceRegistry& registry) { registerDeepLinks(registry); }},
        {"MainMenuState", false, [](ServiceRegistry& registry) { registerMainMenu(registry); }},
        pending("DmsState"),
        pending("ClaimsState"),
        pending("BillboardsState"),
        pending("BillboardsMyState"),
        pending("ScoreMotivationState"),
        {"LocalNotificationDesktopState", false,
         [this](ServiceRegistry& registry) { registerLocalNotificationDesktop(registry, engine); }},
        pending("FeedbackState"),
    };
}

std::vector<std::string> CompositionRoot::registryOrder() {
    const CompositionRoot root;
    std::vector<std::string> names;
    for (const auto& entries : {root.serviceEntries(), root.featureStoreEntries()}) {
        for (const Entry& entry : entries)
            names.emplace_back(entry.name);
    }
    return names;
}

void CompositionRoot::composeServices(ServiceRegistry& registry, std::shared_ptr<Settings> given) const {
    // Work started with spawn() that fails reaches the crash reports, not only the log.
    setAsyncFailureHook([](const AsyncFailure& failure) {
        CrashReporter::instance().captureException(QString::fromUtf8(failure.what) + QStringLiteral(": ") +
                                                       failure.message,
                                                   {}, failure.exceptionType);
    });
    runEntries(registry, serviceEntries(std::move(given)));
}

void CompositionRoot::composeFeatureStores(ServiceRegistry& registry) const {
    runEntries(registry, featureStoreEntries());
    if (sendCrashReports) {
        auto sender = std::make_shared<CrashReportSender>(CrashReportSender::configuredDsn());
        if (sender->isConfigured()) {
            CrashReportSender::install(sender);
            registry.registerSingleton<CrashReportSender>(sender);
        }
    }
    // Each subsystem's own registrations follow, one line each.
    registerStoreStartUp(registry);
}

void CompositionRoot::compose(ServiceRegistry& registry, std::shared_ptr<Settings> given) const {
    composeServices(registry, std::move(given));
    composeFeatureStores(registry);
}

} // namespace zanth
