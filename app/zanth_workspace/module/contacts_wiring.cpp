/*
 * Wires the contacts section into the app. The registry holds one lazily made ContactsState,
 * start-up and logout run its load and its disposal, and the route's builder hands that same store
 * to each page it makes. The lambdas keep the registry by reference, so it must outlive the route
 * table's use of them.
 */
#include "contacts_wiring.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/start_redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_workspace/contacts/pages/contacts_tab_page.h"

namespace zanth::workspace {

bool showsDepartmentsTab(const Settings& settings) {
    return settings.isDepartmentsOrgStructure() && !settings.isMarketPlaceUser();
}

void registerContactsState(ServiceRegistry& registry) {
    registry.registerLazySingleton<ContactsState>(
        [&registry] { return std::make_shared<ContactsState>(registry.get<UsersRepository>()); });
}

// Not a coroutine itself: get makes the store during the call if nothing has yet, and the caller
// receives the store's own task to await.
QCoro::Task<void> initializeContactsState(ServiceRegistry& registry) {
    return registry.get<ContactsState>().initialize();
}

// Readiness is checked first because get would build a lazy store merely to dispose of it. The
// disposal is spawned, not awaited, so the caller goes on while it may still be running.
void disposeContactsState(ServiceRegistry& registry) {
    if (!registry.isReady<ContactsState>())
        return;
    auto* contacts = &registry.get<ContactsState>();
    spawn(contacts, contacts->dispose(), "ContactsState::dispose");
}

void installContactsRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(QStringLiteral("contacts_tab_page"), [&registry](const RouterState& state) -> QWidget* {
        Settings& settings = registry.get<Settings>();
        ZanthRouter* router = &registry.get<ZanthRouter>();
        ContactsPagesContext context;
        context.kit = &registry.get<KitContext>();
        context.contacts = &registry.get<ContactsState>();
        if (auto* messenger = registry.find<messenger::MessengerState>())
            context.medias = &messenger->mediasState();
        context.showDepartments = showsDepartmentsTab(settings);
        context.isWorkspace = isWorkspace(*router);
        // Changing the tab is a navigation to this same route: textOf writes the type into the
        // path and typeOf below reads it back, so the two must agree on each type's text.
        context.replaceTab = [router](ContactsTabType type) {
            router->goNamed(QStringLiteral("contacts_tab_page"),
                            {{QStringLiteral("type"), ContactsTabPage::textOf(type)}});
        };
        context.openUser = [router](const QString& upn) { nav::goToUserDetailsPage(*router, upn, false); };
        context.back = [router] { router->pop(); };
        ZanthModals* modals = registry.find<ZanthModals>();
        // find may give null, and the modals may be destroyed before a failure is reported;
        // QPointer covers both, as it turns null with its object.
        QPointer<ZanthModals> shown(modals);
        context.showFailure = [shown](const QString& error, const QString& requestId) {
            if (shown)
                spawn(shown, shown->showFailureDialog(error, requestId), "the contacts' error");
        };
        const ContactsTabType type =
            ContactsTabPage::typeOf(state.pathParameters.value(QStringLiteral("type")));
        return new ContactsTabPage(std::move(context), type);
    });
}

} // namespace zanth::workspace
