/*
 * Plugs the insurance feature into the app: it registers the repository and the policy store,
 * builds three pages for their routes and ties the store to start-up, log-out and the employee
 * card. The lambdas hold a reference to the registry and look services up when they run, so the
 * registry must outlive them. The detail and calculator pages work on the same DmsState, and
 * navigation reaches the pages as callbacks instead of as the router itself.
 */
#include "zanth_dms_and_insurance/dms_and_insurance_module.h"

#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/stores/profile/profile_sources.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_dms_and_insurance/pages/dms_and_insurance_detail_page.h"
#include "zanth_dms_and_insurance/pages/dms_calc_cost_page.h"
#include "zanth_dms_and_insurance/pages/dms_and_insurance_page.h"
#include "zanth_dms_and_insurance/repository/dms_repository.h"
#include "zanth_dms_and_insurance/router/dms_redirects.h"
#include "zanth_dms_and_insurance/stores/dms_state.h"

namespace zanth::dms {

namespace {

// The repository is made at its first request, and ApiClient and UserErrors are fetched only then,
// so they need not be registered before this row.
void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<DmsRepository>(
        [&registry] { return std::make_shared<DmsRepository>(registry.get<ApiClient>(), registry.get<UserErrors>()); });
}

// Asks the registry anew at each call and gives null while the repository is not registered. A
// holder should keep the lookup rather than the pointer, and test the result.
DmsRepositoryLookup repositoryLookup(ServiceRegistry& registry) {
    return [&registry]() -> DmsRepository* {
        return registry.isRegistered<DmsRepository>() ? &registry.get<DmsRepository>() : nullptr;
    };
}

void registerPolicy(ServiceRegistry& registry) {
    registry.registerLazySingleton<DmsState>([&registry] { return std::make_shared<DmsState>(repositoryLookup(registry)); });
}

// The employee card's insurance rows: the signed-in user's policy of the policy store.
class CardInsurance final : public ProfileInsuranceSource {
public:
    explicit CardInsurance(ServiceRegistry& registry) : m_registry(registry) {}

    QCoro::Task<void> loadDms(bool lazyLoading) override { return state().loadDms(lazyLoading); }
    QBindable<QString> bindablePolicyNumber() override { return state().bindablePolicyNumber(); }
    QBindable<QString> bindableProgramName() override { return state().bindableProgramName(); }

private:
    // Fetched at each use instead of in the constructor, so making the card's source does not yet
    // build the policy store.
    DmsState& state() const { return m_registry.get<DmsState>(); }
    ServiceRegistry& m_registry;
};

} // namespace

// Hands over the functions only; nothing is registered until the caller runs them.
std::vector<RegistryRow> DmsAndInsuranceModule::rows(const ModuleContext&) const {
    return {{"DmsRepository", registerRepository}, {"DmsState", registerPolicy}};
}

void DmsAndInsuranceModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    routes.setBuilder(QStringLiteral("dms_and_insurance"), [&registry](const RouterState&) -> QWidget* {
        DmsAndInsurancePage::Settings s;
        s.marketPlaceUser = registry.get<Settings>().isMarketPlaceUser();
        ZanthRouter* router = &registry.get<ZanthRouter>();
        s.openDetail = [router](DmsAndInsuranceType type) { nav::goToDmsAndInsuranceDetail(*router, type); };
        return new DmsAndInsurancePage(registry.get<KitContext>(), std::move(s));
    });
    routes.setBuilder(QStringLiteral("dms_and_insurance_detail_page"), [&registry](const RouterState& route) -> QWidget* {
        DmsAndInsuranceDetailPage::Settings s;
        // An unknown or missing type reads as the travel insurance, so a mistyped route still
        // opens a page.
        s.type = dmsAndInsuranceFromRouteValue(route.pathParameters.value(QStringLiteral("type")));
        const std::optional<ZanthUser> user = registry.get<Settings>().zanthUser();
        // Without a user this is false, and the page then lists the general services instead of
        // the main office's.
        s.isMainOffice = user && user->isMainOffice();
        // The page keeps this plain pointer and for the medical policy uses it even in its
        // destructor, so the store has to outlive the page.
        s.policy = &registry.get<DmsState>();
        s.insurers = Insurers::fromDeployment();
        ZanthRouter* router = &registry.get<ZanthRouter>();
        s.openCalculator = [router] { nav::goToDmsCalcCostPage(*router); };
        helpers::LinkHelpers* links = &registry.get<helpers::LinkHelpers>();
        s.dial = [links](const QString& digits, const QString& after) { links->callTo(digits, after); };
        return new DmsAndInsuranceDetailPage(registry.get<KitContext>(), std::move(s));
    });
    routes.setBuilder(QStringLiteral("dms_calc_cost"), [&registry](const RouterState&) -> QWidget* {
        DmsCalcCostPage::Settings s;
        s.policy = &registry.get<DmsState>();
        // The lookup is handed over instead of the repository, so the page can be built while the
        // repository is not registered.
        s.repository = repositoryLookup(registry);
        // Looked up when the page asks for the modals, not when the route is built.
        s.modals = [&registry] { return registry.find<ZanthModals>(); };
        ZanthRouter* router = &registry.get<ZanthRouter>();
        s.leave = [router] { router->pop(); };
        return new DmsCalcCostPage(registry.get<KitContext>(), std::move(s));
    });
}

void DmsAndInsuranceModule::addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const {
    // The store is fetched inside the step, so collecting the steps does not build it; the task of
    // initialize is handed back for the start-up to await.
    steps.otherStates[QStringLiteral("DmsState")] = [&registry] { return registry.get<DmsState>().initialize(); };
}

void DmsAndInsuranceModule::addSources(FeatureSources& sources, ServiceRegistry& registry) const {
    // CardInsurance is local to this source file, so others can reach it only through the
    // ProfileInsuranceSource interface.
    sources.insurance = std::make_shared<CardInsurance>(registry);
}

void DmsAndInsuranceModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    steps.disposeStoreEnds.emplace_back(QStringLiteral("DmsState"), [&registry]() -> QCoro::Task<void> {
        // Tested first because fetching a lazy store that was not used yet would build it just to
        // dispose of it.
        if (registry.isReady<DmsState>())
            registry.get<DmsState>().dispose();
        // Nothing is awaited here; co_return makes the lambda a coroutine, so that it can return
        // the task its signature names.
        co_return;
    });
}

} // namespace zanth::dms

