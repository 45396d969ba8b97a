/*
 * Plugs the claims feature into the application: it registers factories for the repositories and
 * states, installs the routes and adds a logout step. States reach their repositories through
 * functions that query the registry at each call, while a repository takes its network services
 * when its factory runs. At logout the session data of the states is cleared before the step that
 * was there earlier runs.
 */
#include "zanth_claims/claims_module.h"

#include "zanth_claims/comments/services/claim_comments_repository.h"
#include "zanth_claims/services/claim_reception_points_repository.h"
#include "zanth_claims/services/claims_repository.h"
#include "zanth_claims/stores/claim_reception_points_state.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"

namespace zanth::claims {

// These four are defined in the two route files and declared here by hand, so a changed signature
// must be changed here as well.
void installClaimsRoutes(RouteTable& routes, ServiceRegistry& registry);
void installClaimFormsRoutes(RouteTable& routes, ServiceRegistry& registry);
void registerFeedbackState(ServiceRegistry& registry);
void disposeFeedbackState(ServiceRegistry& registry);

namespace {

void registerClaimsRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<ClaimsRepository>([&registry] {
        // ApiClient and UserErrors are fetched when the factory runs, not at registration, so they
        // need to be registered only by then.
        auto repository = std::make_shared<ClaimsRepository>(registry.get<ApiClient>(), registry.get<UserErrors>());
        // Storage is optional and looked up once, here. A StorageRepository registered after this
        // factory has run does not reach the repository.
        if (registry.isRegistered<StorageRepository>())
            repository->setStorage(&registry.get<StorageRepository>());
        return repository;
    });
}

void registerCommentsRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<ClaimCommentsRepository>([&registry] {
        return std::make_shared<ClaimCommentsRepository>(registry.get<ApiClient>(), registry.get<UserErrors>());
    });
}

void registerReceptionPointsRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<ClaimReceptionPointsRepository>([&registry] {
        return std::make_shared<ClaimReceptionPointsRepository>(registry.get<ApiClient>(), registry.get<UserErrors>());
    });
}

void registerClaimsState(ServiceRegistry& registry) {
    registry.registerLazySingleton<ClaimsState>([&registry] {
        ClaimsState::Collaborators c;
        c.repository = [&registry]() -> ClaimsRepository* {
            return registry.isRegistered<ClaimsRepository>() ? &registry.get<ClaimsRepository>() : nullptr;
        };
        // Without a registered router the call does nothing, so the state can be used where there
        // is no navigation.
        c.goToWorkspace = [&registry] {
            if (registry.isRegistered<ZanthRouter>())
                nav::goNamed(registry.get<ZanthRouter>(), QStringLiteral("self_services_workspace"));
        };
        return std::make_shared<ClaimsState>(std::move(c));
    });
}

void registerReceptionPointsState(ServiceRegistry& registry) {
    registry.registerLazySingleton<ClaimReceptionPointsState>([&registry] {
        return std::make_shared<ClaimReceptionPointsState>([&registry]() -> ClaimReceptionPointsRepository* {
            return registry.isRegistered<ClaimReceptionPointsRepository>() ? &registry.get<ClaimReceptionPointsRepository>()
                                                                          : nullptr;
        });
    });
}

} // namespace

// Each function only hands the registry a factory, and the states look their repositories up at
// use, so the rows do not depend on each other's order.
std::vector<RegistryRow> ClaimsModule::rows(const ModuleContext&) const {
    return {
        {"ClaimsRepository", registerClaimsRepository},
        {"ClaimReceptionPointsRepository", registerReceptionPointsRepository},
        {"ClaimCommentsRepository", registerCommentsRepository},
        {"ClaimReceptionPointsState", registerReceptionPointsState},
        {"ClaimsState", registerClaimsState},
        {"FeedbackState", registerFeedbackState},
    };
}

// Both calls are needed for work_and_salary_creation_page: the first sets its redirect and the
// second its builder.
void ClaimsModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    installClaimsRoutes(routes, registry);
    installClaimFormsRoutes(routes, registry);
}

void ClaimsModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    // The next user must meet none of this user's types, claims or open claim.
    steps.disposeInitializedStates = [previous = steps.disposeInitializedStates, &registry] {
        if (registry.isRegistered<ClaimsState>())
            registry.get<ClaimsState>().clearSession();
        if (registry.isRegistered<ClaimReceptionPointsState>())
            registry.get<ClaimReceptionPointsState>().dispose();
        disposeFeedbackState(registry);
        // There may be no earlier step, and calling an empty function would throw.
        if (previous)
            previous();
    };
}

} // namespace zanth::claims
