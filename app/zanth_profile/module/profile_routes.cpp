/*
 * Builds the contexts for the profile page and the payslips page and installs their two routes.
 * Each context turns registry services into plain values and callbacks, so the pages need not know
 * the router, the modals or the messenger. Values such as the user and the app's kind are read
 * once, when the route is opened, whereas the callbacks do their work when they are called.
 * Services found with find may be absent, and the actions that depend on them then do nothing or
 * stay unset.
 */
#include "profile_routes.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/routes.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/platform/store_version_checker.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/app.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/assistants_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_profile/payslips/pages/payslips_page.h"
#include "zanth_profile/payslips/stores/payslips_state_local.h"

#include <QPointer>

namespace zanth::profile {

ProfilePagesContext profilePagesContext(ServiceRegistry& registry) {
    Settings& settings = registry.get<Settings>();
    ZanthRouter* router = &registry.get<ZanthRouter>();
    ProfilePagesContext context;
    context.kit = &registry.get<KitContext>();
    // A snapshot: a page already open does not see a later change of the stored user through this
    // field.
    context.user = settings.zanthUser();
    context.isVesk = settings.app() == App::vesk;
    context.isMarketPlaceUser = settings.isMarketPlaceUser();
    context.managerServiceEnabled = settings.isManagerServiceEnabled();
    const Backends backend = settings.backend();
    // Each app has its own production backend, and the environment's name is set only away from
    // it. For vesk, veskProd sets no name while prod does; for the other app it is the reverse.
    // Marketplace users never get a name.
    const Backends production = context.isVesk ? Backends::veskProd : Backends::prod;
    if (backend != production && !context.isMarketPlaceUser)
        context.environment = BackendsName::name(backend);
    // vesk is tested first, so a marketplace user in the vesk app still gets the vesk name;
    // elsewhere such a user gets an empty one.
    context.about.name = context.isVesk              ? QStringLiteral("Норвин")
                         : context.isMarketPlaceUser ? QString()
                                                     : QStringLiteral("Брайтдеск");
    context.about.version = settings.version();
    context.about.legal =
        context.isVesk
            ? QStringLiteral(
                  "Приложение, содержащее актуальную информацию для студентов и преподавателей ВУЗов АПК")
            : QStringLiteral(
                  "Приложение, призванное помочь организовать рабочее пространство сотрудникам Компании.");
    QPointer<messenger::MessengerState> chats(registry.find<messenger::MessengerState>());
    // Evaluated on each call, so the answer follows the messenger as it becomes ready; without a
    // messenger it is false.
    context.isChatBotReady = [chats] { return chats && chats->isChatBotReady(); };
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    context.openChatBot = [&registry, router, chats, modals] {
        if (!chats)
            return;
        messenger::mnav::goToChatBotRoom(
            *router, registry.get<DispatchingObserver>(), *chats, [modals](const QString& title) {
                // The alert may be raised long after the tap, so the modals are checked again here
                // and not only when the context is built.
                if (modals)
                    spawn(modals, modals->showFailureDialog(title, QString()), "the chat bot's alert");
            });
    };
    context.openOwnCard = [router](QString upn) { nav::goToUserDetailsPage(*router, upn); };
    context.openSettings = [router] { nav::goToProfileSettingPage(*router); };
    context.openBoss = [router] { nav::goToBossPage(*router); };
    context.openAssistants = [router] { nav::goToAssistantsPage(*router); };
    QPointer<AssistantsState> assistants(registry.find<AssistantsState>());
    context.refreshAssistants = [assistants] {
        if (assistants)
            spawn(assistants, assistants->refreshAssistants(), "AssistantsState::refreshAssistants");
    };
    const bool vesk = context.isVesk;
    // Two paths: outside vesk the feedback page opens, while vesk starts a mail to the support
    // address. In vesk nothing happens when the address is empty or LinkHelpers is not registered.
    context.writeToUs = [&registry, router, vesk] {
        if (!vesk) {
            nav::goToFeedback(*router);
            return;
        }
        const QString address = Deployment::current().value({"supportEmail"});
        if (const auto* links = registry.find<helpers::LinkHelpers>(); links && !address.isEmpty())
            links->launchUrl(QStringLiteral("mailto:") + address);
    };
    context.showAbout = [modals](AboutApp about) -> QCoro::Task<void> {
        if (!modals)
            co_return;
        ZanthAlertDialog::Settings dialog;
        dialog.title = about.name;
        // The version and the legal text share one description, split by a blank line. A version
        // of "1.2" gives "Версия 1.2", an empty line, then the legal text.
        dialog.description = QStringLiteral("Версия ") + about.version + QStringLiteral("\n\n") + about.legal;
        dialog.confirmText = QStringLiteral("Закрыть");
        dialog.level = AlertLevel::info;
        dialog.format = AlertFormat::singleButton;
        auto showing = modals->showAlertDialog(dialog);
        co_await std::move(showing);
    };
    // This host registers no checker: no banner.
    if (StoreVersionChecker* checker = registry.find<StoreVersionChecker>()) {
        // The checker is held as a raw pointer, so it has to outlive the page's callbacks. Both
        // store callbacks are set together or not at all.
        context.checkStoreVersion = [checker] { return checker->status(); };
        // The package id is settled once here, from a constant for vesk and from the deployment's
        // values otherwise, and then copied into the callback.
        const QString packageId =
            context.isVesk ? AppExt::veskPackageId() : Deployment::current().value({"package", "name"});
        context.openStore = [checker, packageId] { checker->openStorePage(packageId, QString()); };
    }
    return context;
}

PayslipsPagesContext payslipsPagesContext(ServiceRegistry& registry) {
    QPointer<ZanthRouter> router(&registry.get<ZanthRouter>());
    PayslipsPagesContext context;
    context.kit = &registry.get<KitContext>();
    // A new store for each call, so a payslips page opened again starts from its own state and not
    // from that of the previous page.
    context.state = new PayslipsStateLocal(registry.get<UsersRepository>());
    context.openPdf = [router](Attachment attachment) {
        if (!router)
            return;
        // The pointer and the attachment are captured by value, since the caller's copies are gone
        // by the time the coroutine resumes.
        spawn(
            router,
            [router, attachment]() -> QCoro::Task<void> {
                auto opening = nav::goToPdfViewPage(*router, attachment);
                co_await std::move(opening);
            },
            "goToPdfViewPage");
    };
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    context.showError = [modals](QString error, QString requestId) -> QCoro::Task<void> {
        if (!modals)
            co_return;
        // Starts from the kit's ready failure dialog and changes only two settings. An empty error
        // gets a general text, so the dialog never appears without a message from here.
        ZanthAlertDialog::Settings dialog =
            modals->failureDialog(error.isEmpty() ? QStringLiteral("Произошла ошибка") : error, requestId);
        dialog.confirmText = QStringLiteral("Понятно");
        // Clicking outside does not dismiss this dialog; the user has to answer it. The coroutine
        // ends after the dialog does, which lets the page wait for that.
        dialog.barrierDismissible = false;
        auto showing = modals->showAlertDialog(dialog);
        co_await std::move(showing);
    };
    context.close = [router] {
        if (router)
            router->pop();
    };
    return context;
}

void installProfileRoutes(RouteTable& routes, ServiceRegistry& registry) {
    // The registry is captured by reference and used each time the route opens, so it must outlive
    // the route table.
    routes.setBuilder(QStringLiteral("profile"), [&registry](const RouterState&) -> QWidget* {
        return new ProfilePage(profilePagesContext(registry));
    });
    routes.setBuilder(Routes::profile.payslips, [&registry](const RouterState&) -> QWidget* {
        return new PayslipsPage(payslipsPagesContext(registry));
    });
}

} // namespace zanth::profile
