#include "composition_root.h"

#include "feature_modules.h"
#include "store_startup.h"

#include "zanth_common/router/notification_taps.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/crash_reports/crash_report_sender.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/services/version/upgrade_actions.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/utils/async/spawn.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace zanth {

namespace {

// The start-up order: the services, the repositories and the app stores, then the Matrix client
// wrapper, which the remote configuration and the upgrade actions use. A name no module provides
// is a subsystem not built yet; its module's row takes the place.
const char* const kServiceOrder[] = {
    "WindowSizeLockState",
    "Settings",
    "GlobalTimeState",
    "ApiClient",
    "AuthClient",
    "LogsState",
    "RedirectState",
    "VoipService",
    "MindboxService",
    "VoiceRecordState",
    "FilePicker",
    "LocalAuthService",
    // The process's one EventBus::instance(); nothing to register.
    "EventBus",
    "DispatchingObserver",
    "GlobalDispatchingObserver",
    "ZanthRouter",
    "LastOpenRoomIdState",
    "WindowStatusState",
    "UpdateWindowsRepository",
    "WindowsUpdateState",
    "WindowsOptimizedGraphicsModeState",
    "DisableWindowsLocalNotificationsState",
    "CacheManagerWrapper",
    "NetworkConnectionState",
    // This host has no store-version checker.
    "StoreVersionChecker",
    "ZanthOverlayState",
    "BlurAppState",
    "AuthRepository",
    "PushTokensRepository",
    "QuizV2Repository",
    "TaskRepository",
    "UsersRepository",
    "LegacyUsersRepository",
    "CmsNewsRepository",
    "CmsCommentsRepository",
    "UserActionsRepository",
    "CmsFavoritesRepository",
    "AssistantsRepository",
    "CmsStoriesRepository",
    "CmsEventsRepository",
    "DazezCalendarRepository",
    "DazezMailRepository",
    "ClaimsRepository",
    "ClaimReceptionPointsRepository",
    "ClaimCommentsRepository",
    "CmsInstructionsRepository",
    "CmsEducationRepository",
    "CmsSportRepository",
    "MessengerRepository",
    "ScreenshotsLogsRepository",
    "DynamicConfigsRepository",
    "CmsDiscountsRepository",
    "NeedsHelpRepository",
    "CmsPromotionalRatesRepository",
    "CmsMaterialAidRepository",
    "IdeasRepository",
    "MotivationRepository",
    "StorageRepository",
    "DmsRepository",
    "CommonDataRepository",
    "BillboardsRepository",
    "UserSettingsRepository",
    "ScoreMotivationRepository",
    "DazezRoomBookingRepository",
    "CmsHealthRepository",
    "StatisticsRepository",
    "OrgStructureRepostitory",
    "LoginState",
    "NotificationManager",
    "ScheduleNotificationsManager",
    "DynamicConfigsState",
    "UserErrors",
    "WorkspaceState",
    "MatrixApiExtWrapper",
};

// The feature stores, registered after the remote configuration and the upgrade actions.
const char* const kFeatureStoreOrder[] = {
    "MessengerStorage",
    "HomePageState",
    "DazezCalendarState",
    "DazezMailState",
    "StoriesState",
    "InstructionsState",
    "TasksState",
    "NewsState",
    "ActivitiesState",
    "NewsItemState",
    "UserState",
    "AssistantsState",
    "FavoriteNewsState",
    "FavoriteStoriesState",
    "FavoriteActivitiesState",
    "FavoriteDiscountsState",
    "ContactsState",
    "MessengerState",
    "MessengerFakesService",
    "SettingFiltersState",
    "TasksFilterState",
    "TaskProjectsState",
    "TaskSmartFiltersState",
    "FilteredTasksState",
    "DiscountsState",
    "PromotionalRatesState",
    "CalendarNoticeSettingsState",
    "TrainingState",
    "UserServiceSettingsState",
    "MessengerVirtualAssistantState",
    "IntroState",
    "PlacesState",
    "DazezNotesState",
    "ClaimReceptionPointsState",
    "UserActionsStaticticState",
    "MessengerFoldersState",
    "ThemeState",
    "AppealsState",
    "HomeTabsState",
    "YourIdeasState",
    "MotivationState",
    "EmployeeState",
    "DeepLinks",
    "MainMenuState",
    "DmsState",
    "ClaimsState",
    "BillboardsState",
    "BillboardsMyState",
    "ScoreMotivationState",
    "LocalNotificationDesktopState",
    "FeedbackState",
};

using Rows = std::map<std::string, RegistryRow>;

// Each module's rows by name; a name provided twice or missing from the order is a fault of the
// program, not of the user's data.
Rows rowsByName(const ModuleContext& context) {
    const std::vector<std::string> order = CompositionRoot::registryOrder();
    Rows rows;
    for (const FeatureModule* module : featureModules()) {
        for (RegistryRow& row : module->rows(context)) {
            if (std::find(order.begin(), order.end(), row.name) == order.end())
                throw std::logic_error(row.name + " of " + module->name() +
                                       " has no place in the start-up order");
            const std::string name = row.name;
            if (!rows.emplace(name, std::move(row)).second)
                throw std::logic_error(name + " is provided twice");
        }
    }
    return rows;
}

template <std::size_t N>
void runRows(ServiceRegistry& registry, const Rows& rows, const char* const (&order)[N]) {
    for (const char* name : order) {
        const auto row = rows.find(name);
        if (row != rows.end())
            row->second.add(registry);
    }
}

// The token refresher stands behind the REST client from the start, and the upgrade actions run
// over what the services registered.
void registerUpgradeActions(ServiceRegistry& registry) {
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
}

// Once the router and the logout steps exist: each module's routes, logout and start-up steps,
// home sources, notification taps and services tiles.
void installModules(ServiceRegistry& registry) {
    ZanthRouter& router = registry.get<ZanthRouter>();
    LogoutSteps& steps = registry.get<LogoutSteps>();
    auto startUp = std::make_shared<StartUpSteps>();
    auto sources = std::make_shared<FeatureSources>();
    auto taps = std::make_shared<NotificationTaps>();
    auto tiles = std::make_shared<FeatureServicesTiles>();
    for (const FeatureModule* module : featureModules()) {
        module->installRoutes(router.routes(), registry);
        module->addLogoutSteps(steps, registry);
        module->addStartUpSteps(*startUp, registry);
        module->addSources(*sources, registry);
        module->addNotificationTaps(*taps, registry);
        module->addServicesTiles(*tiles);
    }
    registry.registerSingleton<StartUpSteps>(startUp);
    registry.registerSingleton<FeatureSources>(sources);
    registry.registerSingleton<NotificationTaps>(taps);
    registry.registerSingleton<FeatureServicesTiles>(tiles);
}

} // namespace

ModuleContext CompositionRoot::moduleContext(std::shared_ptr<Settings> given) const {
    ModuleContext context;
    context.engine = engine;
    context.givenSettings = std::move(given);
    context.fixedAppInfoHeaders = appInfoHeaders;
    context.appInfoHeaders = m_headers;
    context.onTokensStored = onTokensStored;
    return context;
}

std::vector<std::string> CompositionRoot::registryOrder() {
    std::vector<std::string> names(std::begin(kServiceOrder), std::end(kServiceOrder));
    names.insert(names.end(), std::begin(kFeatureStoreOrder), std::end(kFeatureStoreOrder));
    return names;
}

std::vector<std::string> CompositionRoot::builtNames() {
    const Rows rows = rowsByName(ModuleContext{});
    std::vector<std::string> built;
    for (const std::string& name : registryOrder()) {
        if (rows.count(name))
            built.push_back(name);
    }
    return built;
}

// The services hold their collaborators by reference and the registry ends its entries in the
// reverse order of registration; a lazy entry looks its collaborators up when it is made, so
// only the eager ones depend on the order.
void CompositionRoot::composeServices(ServiceRegistry& registry, std::shared_ptr<Settings> given) const {
    // Work started with spawn() that fails reaches the crash reports, not only the log.
    setAsyncFailureHook([](const AsyncFailure& failure) {
        CrashReporter::instance().captureException(QString::fromUtf8(failure.what) + QStringLiteral(": ") +
                                                       failure.message,
                                                   {}, failure.exceptionType);
    });
    runRows(registry, rowsByName(moduleContext(std::move(given))), kServiceOrder);
    registerUpgradeActions(registry);
    installModules(registry);
}

void CompositionRoot::composeFeatureStores(ServiceRegistry& registry) const {
    runRows(registry, rowsByName(moduleContext()), kFeatureStoreOrder);
    if (sendCrashReports) {
        auto sender = std::make_shared<CrashReportSender>(CrashReportSender::configuredDsn());
        if (sender->isConfigured()) {
            CrashReportSender::install(sender);
            registry.registerSingleton<CrashReportSender>(sender);
        }
    }
    registerStoreStartUp(registry);
}

void CompositionRoot::compose(ServiceRegistry& registry, std::shared_ptr<Settings> given) const {
    composeServices(registry, std::move(given));
    composeFeatureStores(registry);
}

} // namespace zanth
