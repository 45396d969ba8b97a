/*
 * Joins the score feature to the program: it registers the repository and the shared store,
 * installs the routes, adds a logout step and supplies the home page's score section. Both
 * registrations only leave a factory behind, and the store reaches its services through closures
 * that look them up at the time of the call. Sheets opened from the home page and from the score
 * pages pass through showSheet. The closures and the home source keep a reference or pointer to
 * the registry, so it must outlive them.
 */
#include "zanth_score_motivation/score_motivation_module.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_score_motivation/module/score_motivation_wiring.h"
#include "zanth_score_motivation/services/score_motivation_repository.h"
#include "zanth_score_motivation/ui/score_elements.h"

#include <QPointer>

namespace zanth::score {

// Gives a fresh set on each call, so a page can build a store of its own over the same services.
// Without Settings the stored scheme reads as nullopt and storing does nothing.
ScoreMotivationState::Collaborators stateCollaborators(ServiceRegistry& registry) {
    ScoreMotivationState::Collaborators c;
    c.repository = [&registry] { return registry.find<ScoreMotivationRepository>(); };
    c.storedType = [&registry]() -> OptionalMotivationType {
        auto* settings = registry.find<Settings>();
        return settings ? settings->motivationType() : std::nullopt;
    };
    c.storeType = [&registry](OptionalMotivationType type) {
        if (auto* settings = registry.find<Settings>())
            settings->setMotivationType(type);
    };
    return c;
}

// The braces fill the fields by position, so msb must stay before retail. An address made only of
// blanks becomes an empty text.
ScoreSupportMailboxes supportMailboxes() {
    const Deployment& deployment = Deployment::current();
    return {deployment.value({"scoreSupportMailboxes", "msb"}).trimmed(),
            deployment.value({"scoreSupportMailboxes", "retail"}).trimmed()};
}

// Takes charge of `content`: it is deleted when there are no modals to show it and handed to them
// otherwise. The caller must not delete it as well.
void showSheet(ServiceRegistry& registry, QWidget* content) {
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    if (!modals) {
        delete content;
        return;
    }
    // The sheet is asked for here, and only the resulting task moves into the coroutine. That
    // lambda is mutable because awaiting the task consumes the captured value.
    auto showing = modals->showZanthBottomSheet(content);
    spawn(
        modals.data(), [showing = std::move(showing)]() mutable -> QCoro::Task<void> { co_await std::move(showing); },
        "the score motivation's sheet");
}

namespace {

// The factory resolves ApiClient and UserErrors when it runs, so they need not be registered
// before this row.
void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<ScoreMotivationRepository>([&registry] {
        return std::make_shared<ScoreMotivationRepository>(registry.get<ApiClient>(), registry.get<UserErrors>());
    });
}

// The home section and the score pages get this same store from the registry, so a change made
// through one is seen by the other.
void registerState(ServiceRegistry& registry) {
    registry.registerLazySingleton<ScoreMotivationState>(
        [&registry] { return std::make_shared<ScoreMotivationState>(stateCollaborators(registry)); });
}

// The home page's score section over the program's store.
class ScoreSource final : public HomeScoreSource {
public:
    explicit ScoreSource(ServiceRegistry& registry) : m_registry(registry) {}

    QCoro::Task<void> initialize() override {
        auto starting = state().initialize();
        co_await std::move(starting);
    }
    QCoro::Task<void> refresh() override {
        auto refreshing = state().refresh();
        co_await std::move(refreshing);
    }
    QBindable<bool> bindableHaveScoreCurrentQuarter() override { return state().bindableHaveScoreCurrentQuarter(); }
    QWidget* makeSection(QWidget* parent) override {
        // The hooks capture the registry and not `this`, so a section still works after this
        // source is gone.
        ServiceRegistry* registry = &m_registry;
        HomeScoreMotivationSection::Hooks hooks;
        hooks.openMainPage = [registry] {
            // Without a router the tap does nothing.
            if (auto* router = registry->find<ZanthRouter>())
                nav::goToScoreMotivationPage(*router);
        };
        hooks.showSheet = [registry](QWidget* content) { showSheet(*registry, content); };
        hooks.mailboxes = supportMailboxes();
        return new HomeScoreMotivationSection(m_registry.get<KitContext>(), state(), std::move(hooks), parent);
    }

private:
    // Looked up on each call and not stored: making the source does not build the store, its first
    // use does.
    ScoreMotivationState& state() { return m_registry.get<ScoreMotivationState>(); }
    ServiceRegistry& m_registry;
};

} // namespace

std::vector<RegistryRow> ScoreMotivationModule::rows(const ModuleContext&) const {
    return {
        {"ScoreMotivationRepository", registerRepository},
        {"ScoreMotivationState", registerState},
    };
}

void ScoreMotivationModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    installScoreRoutes(routes, registry);
}

// Wraps the step already set instead of replacing it, so what was added earlier still runs, after
// the score store is cleared. The old step is copied into the closure before the assignment and
// may be empty, hence the test before the call.
void ScoreMotivationModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    // The next user must meet none of this user's positions, numbers, roles or points.
    steps.disposeInitializedStates = [previous = steps.disposeInitializedStates, &registry] {
        if (auto* state = registry.find<ScoreMotivationState>())
            state->clearSession();
        if (previous)
            previous();
    };
}

void ScoreMotivationModule::addSources(FeatureSources& sources, ServiceRegistry& registry) const {
    sources.score = std::make_shared<ScoreSource>(registry);
}

} // namespace zanth::score
