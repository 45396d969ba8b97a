/*
 * Plugs the points programme into the application. The registry rows supply factories for the
 * repository and the state; the state is built on a bundle of lambdas that look services up in the
 * registry when they are called. The other hooks add the page builders, a logout step, the badge
 * counter and a notification tap. They all keep the registry by reference or pointer, so it must
 * outlive what they hand out.
 */
#include "zanth_motivation/motivation_module.h"

#include "zanth_common/models/notifications/notification_payload.h"
#include "zanth_common/router/notification_taps.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/stores/profile/profile_sources.h"
#include "zanth_media/platform/file_picker.h"
#include "zanth_motivation/module/motivation_wiring.h"
#include "zanth_motivation/services/motivation_repository.h"
#include "zanth_motivation/stores/motivation_state.h"

namespace zanth::motivation {

// Nothing is looked up while the bundle is built: a service registered later is still found, and a
// missing one is met at the call that needs it. The state and the page contexts take separate
// bundles over the same registry.
MotivationServices motivationServices(ServiceRegistry& registry) {
    MotivationServices s;
    ServiceRegistry* r = &registry;
    s.repository = [r] { return r->find<MotivationRepository>(); };
    // No settings and no stored user both come back as an empty optional, so a caller can't tell
    // them apart.
    s.storedUser = [r]() -> std::optional<ZanthUser> {
        auto* settings = r->find<Settings>();
        return settings ? settings->zanthUser() : std::nullopt;
    };
    s.loadCurrentUser = [r]() -> QCoro::Task<LoadResult<ZanthUser>> {
        auto* users = r->find<UsersRepository>();
        if (!users)
            co_return LoadResult<ZanthUser>::failure(QStringLiteral("Не удалось загрузить данные пользователя"));
        auto loading = users->loadCurrentUser();
        co_return co_await std::move(loading);
    };
    s.storeUser = [r](const ZanthUser& user) {
        if (auto* settings = r->find<Settings>())
            settings->setUser(user);
    };
    s.storage = [r] { return r->find<StorageRepository>(); };
    s.picker = [r] { return r->find<FilePicker>(); };
    return s;
}

namespace {

void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<MotivationRepository>([&registry] {
        // The client and the error texts are fetched once, when the factory runs; the storage is
        // looked up again at each call of the lambda and may be null.
        return std::make_shared<MotivationRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                      [&registry] { return registry.find<StorageRepository>(); });
    });
}

void registerState(ServiceRegistry& registry) {
    registry.registerLazySingleton<MotivationState>(
        [&registry] { return std::make_shared<MotivationState>(motivationServices(registry)); });
}

// The employee card's badge count goes to the profile tab once the module runs; a count written
// before it is dropped, the profile reads the stored user's at its start.
class BadgesCounter final : public ProfileBadgesCounter {
public:
    explicit BadgesCounter(ServiceRegistry& registry) : m_registry(registry) {}
    void setTotalBadges(int count) override {
        auto* state = m_registry.find<MotivationState>();
        if (state && state->profileState())
            state->profileState()->setTotalBadges(count);
    }

private:
    ServiceRegistry& m_registry;
};

} // namespace

std::vector<RegistryRow> MotivationModule::rows(const ModuleContext&) const {
    return {
        {"MotivationRepository", registerRepository},
        {"MotivationState", registerState},
    };
}

void MotivationModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    installMotivationRoutes(routes, registry);
}

void MotivationModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    // The earlier step is copied into the closure before the assignment replaces it, then called
    // after this module's own disposal. Without that copy the steps chained by other modules would
    // be lost. The null check covers a state that is registered but not found.
    steps.disposeInitializedStates = [previous = steps.disposeInitializedStates, &registry] {
        if (registry.isRegistered<MotivationState>())
            if (auto* state = registry.find<MotivationState>())
                state->dispose();
        if (previous)
            previous();
    };
}

void MotivationModule::addSources(FeatureSources& sources, ServiceRegistry& registry) const {
    sources.motivationBadges = std::make_shared<BadgesCounter>(registry);
}

void MotivationModule::addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const {
    // The payload is ignored: a tap on this type of notification leads to the module's main page
    // whatever it carries.
    taps.add(AppEntryType::motivation,
             [&registry](const NotificationPayload&) { nav::goToMotivationPage(registry.get<ZanthRouter>()); });
}

} // namespace zanth::motivation
