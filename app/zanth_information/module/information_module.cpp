/*
 * Wires the information feature into the program: its repository and two states go into the
 * service registry, its pages into the route table, and its clean-up and loading into the logout
 * and start-up steps. A route's builder makes a page when the route opens and hands most pages a
 * context of callbacks, through which they reach the router, the dialogs and the states. The
 * lambdas hold the registry by reference, so it has to outlive the routes, the steps and the
 * pages.
 */
#include "zanth_information/information_module.h"

#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/scaffold_with_progress_bar.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_information/pages/employee_page.h"
#include "zanth_information/pages/employee_step_detail_page.h"
#include "zanth_information/pages/information_page.h"
#include "zanth_information/pages/instruction_page.h"
#include "zanth_information/pages/instructions_page.h"
#include "zanth_information/pages/vesk_popular_materials_page.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_media/module/viewer_navigation.h"
#include "zanth_information/repository/cms_instructions_repository.h"
#include "zanth_information/router/information_redirects.h"
#include "zanth_information/stores/employee_state.h"
#include "zanth_information/stores/instructions_state.h"

#include <QPointer>

namespace zanth::information {

namespace {

// The registry is asked at each call and not when the lookup is made, so a repository registered
// later is still found. Without one the result is null, which callers must check.
InstructionsRepositoryLookup repositoryLookup(ServiceRegistry& registry) {
    return [&registry]() -> CmsInstructionsRepository* {
        return registry.isRegistered<CmsInstructionsRepository>() ? &registry.get<CmsInstructionsRepository>()
                                                                  : nullptr;
    };
}

// The network client, the error texts and the user's actions are fetched inside the factory, so
// they need not exist yet when this row is registered.
void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<CmsInstructionsRepository>([&registry] {
        return std::make_shared<CmsInstructionsRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                           registry.get<UserActionsRepository>());
    });
}

// The state gets the lookup and not the repository itself, so it can be built where no repository
// is registered.
void registerInstructions(ServiceRegistry& registry) {
    registry.registerLazySingleton<InstructionsState>(
        [&registry] { return std::make_shared<InstructionsState>(repositoryLookup(registry)); });
}

void registerEmployee(ServiceRegistry& registry) {
    registry.registerLazySingleton<EmployeeState>([&registry] {
        // The state reaches the stored count through these two closures and does not know the
        // settings itself. Each call asks the registry for the settings again.
        EmployeeState::Collaborators c;
        c.readStored = [&registry] { return registry.get<Settings>().passedSteps(); };
        c.writeStored = [&registry](int count) { registry.get<Settings>().setPassedSteps(count); };
        auto state = std::make_shared<EmployeeState>(registry.get<UserSettingsRepository>(), std::move(c));
        // The state is initialized before the registry hands it out, so nobody receives it
        // untouched.
        state->initialize();
        return state;
    });
}

// Each page gets a context of its own, built when its route opens. The kit, the states and the
// router are fetched with get and are required; the content services and the modals may be absent.
InformationPagesContext pagesContext(ServiceRegistry& registry) {
    InformationPagesContext c;
    c.kit = &registry.get<KitContext>();
    c.instructions = &registry.get<InstructionsState>();
    c.employee = &registry.get<EmployeeState>();
    c.repository = repositoryLookup(registry);
    // Without content services the storage base keeps its default value.
    if (const ZanthContentServices* content = ZanthContentServices::of(*c.kit))
        c.storageBase = content->storage();
    c.openGallery = [&registry](const QStringList& urls, int index) {
        // The addresses are captured by value, since the argument is a reference that may be gone
        // before the gallery has opened. A coroutine lambda's captures live in the lambda object
        // and not in the coroutine's frame, so the lambda itself is handed over.
        spawn(&registry.get<ZanthRouter>(), [&registry, urls, index]() -> QCoro::Task<void> {
            auto opening = goToCMSPhotoGalleryPage(registry, urls, index);
            co_await std::move(opening);
        }, "the instruction's pictures");
    };
    c.isMarketPlaceUser = [&registry] { return registry.get<Settings>().isMarketPlaceUser(); };
    ZanthRouter* router = &registry.get<ZanthRouter>();
    c.openRoute = [router](const QString& name) { nav::goToPageByName(*router, name); };
    c.openInstruction = [router](const CmsInstruction& instruction) { nav::goToInstructionPage(*router, instruction); };
    c.openSalaryCard = [&registry, router] {
        // Without a repository the tap does nothing; the check comes first because the call below
        // needs a reference and not a pointer.
        if (!registry.isRegistered<CmsInstructionsRepository>())
            return;
        spawn(router, nav::goToSalaryCardInstruction(*router, registry.get<CmsInstructionsRepository>()),
              "the salary card's instruction");
    };
    // The widget passed in is ignored: the router takes off its top page, whichever page asked.
    c.close = [router](QWidget*) { router->pop(); };
    // The callbacks run long after this function, when the modals may be destroyed. The QPointer
    // turns null then, and both callbacks below check it before use.
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    KitContext* kit = c.kit;
    // Shows the dialog and, once it has closed, runs onConfirmed if it was closed by the button.
    // Without modals nothing is shown and onConfirmed is not called either.
    c.congratulate = [modals, kit](std::function<void()> onConfirmed) {
        if (!modals)
            return;
        ZanthAlertDialog::Settings s;
        s.title = QStringLiteral("Поздравляем!");
        s.description = QStringLiteral("Вы успешно прошли обучение.");
        s.level = AlertLevel::info;
        s.format = AlertFormat::singleButton;
        s.confirmText = QStringLiteral("Хорошо");
        s.customImage = ZanthAlertDialogCustomImage{QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_star.png"), {}, {}};
        // Both values are shared because the button's handler and the waiting coroutine outlive
        // this call. The dialog's pointer starts empty: the handlers go into the settings before
        // the dialog exists, and it is filled right after construction. Its inner QPointer turns
        // null with the dialog, so a late tap closes nothing.
        auto confirmed = std::make_shared<bool>(false);
        auto dialog = std::make_shared<QPointer<QWidget>>();
        s.onConfirm = [confirmed, dialog, kit] {
            *confirmed = true;
            if (*dialog)
                modalPop(*kit, *dialog);
        };
        s.onClose = [dialog, kit] {
            if (*dialog)
                modalPop(*kit, *dialog);
        };
        // The settings, handlers included, must be complete here, since the dialog is built from
        // them.
        auto* view = new ZanthAlertDialog(*kit, s);
        *dialog = view;
        // The button just sets the flag and closes. The continuation runs after showDialog has
        // finished, so a page closed by onConfirmed does not go while its dialog is still open.
        spawn(modals, [modals, view, confirmed, onConfirmed]() -> QCoro::Task<void> {
            auto showing = modals->showDialog(view);
            co_await std::move(showing);
            // "Хорошо" closes the dialog and the page; the cross and Escape only the dialog.
            if (*confirmed && onConfirmed)
                onConfirmed();
        }, "the first steps' congratulation");
    };
    c.showSheet = [modals](QWidget* sheet) {
        if (!modals) {
            // The caller has given the sheet away. With nobody to show it, it would leak unless
            // deleted here.
            delete sheet;
            return;
        }
        spawn(modals, [modals, sheet]() -> QCoro::Task<void> {
            auto showing = modals->showZanthBottomSheet(sheet);
            co_await std::move(showing);
        }, "the information's sheet");
    };
    return c;
}

// The document and the picture are bare file names, put behind the fixed asset folders:
// "history.png" becomes packages/zanth_common/assets/images/pages/history.png. They are read as
// Latin-1, while the title is a QString and may be Russian.
QWidget* companyPage(ServiceRegistry& registry, const char* document, const char* picture, const QString& title) {
    ScaffoldWithProgressBar::Settings s;
    s.document = QStringLiteral("packages/zanth_information/assets/md/") + QLatin1String(document);
    s.picture = QStringLiteral("packages/zanth_common/assets/images/pages/") + QLatin1String(picture);
    s.title = title;
    s.bus = &EventBus::instance();
    return new ScaffoldWithProgressBar(registry.get<KitContext>(), s);
}

} // namespace

// Each row pairs a name with the function that registers the type. The logout and start-up steps
// below use the name "InstructionsState" again, so the spellings should be kept the same.
std::vector<RegistryRow> InformationModule::rows(const ModuleContext&) const {
    return {
        {"CmsInstructionsRepository", registerRepository},
        {"InstructionsState", registerInstructions},
        {"EmployeeState", registerEmployee},
    };
}

void InformationModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    routes.setBuilder(QStringLiteral("information"), [&registry](const RouterState&) -> QWidget* {
        auto* page = new InformationPage(pagesContext(registry));
        // Every opening reloads the main-page instructions.
        if (MainInstructionsState* main = registry.get<InstructionsState>().mainInstructionState())
            spawn(page, main->initialize(), "InformationPage::initialize");
        return page;
    });
    routes.setBuilder(QStringLiteral("employee_first_steps"), [&registry](const RouterState&) -> QWidget* {
        // Logging out resets the employee state but keeps the object, so it may have to be
        // initialized again for the next user. Both first steps routes do so before building their
        // page, as either can be the first one opened.
        registry.get<EmployeeState>().initializeIfReset();
        return new EmployeePage(pagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("employee_step_detail"), [&registry](const RouterState&) -> QWidget* {
        registry.get<EmployeeState>().initializeIfReset();
        return new EmployeeStepDetailPage(pagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("instructions_page"), [&registry](const RouterState&) -> QWidget* {
        return new InstructionsPage(pagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("instruction_page"), [&registry](const RouterState& route) -> QWidget* {
        // Not a decimal number: 0, looked up like any other.
        bool ok = false;
        // A missing "id" gives an empty string, which fails to convert just as letters or a number
        // too large for 64 bits do.
        const qint64 id = route.pathParameters.value(QStringLiteral("id")).toLongLong(&ok);
        return new InstructionPage(pagesContext(registry), ok ? id : 0);
    });
    routes.setBuilder(QStringLiteral("popular_materials"), [&registry](const RouterState&) -> QWidget* {
        // The links come from the deployment's settings at each opening. Each value is found by a
        // path of two keys, the group and the link's name.
        const Deployment& deployment = Deployment::current();
        VeskPopularMaterials links;
        links.universityMap = deployment.value({"veskPopularMaterials", "universityMap"});
        links.campuses = deployment.value({"veskPopularMaterials", "campuses"});
        links.freshmanMemo = deployment.value({"veskPopularMaterials", "freshmanMemo"});
        links.adminContacts = deployment.value({"veskPopularMaterials", "adminContacts"});
        links.university = deployment.value({"veskPopularMaterials", "university"});
        return new VeskPopularMaterialsPage(registry.get<KitContext>(), links);
    });
    routes.setBuilder(QStringLiteral("company_history"), [&registry](const RouterState&) -> QWidget* {
        return companyPage(registry, "company_history.md", "history.png", QStringLiteral("Наша история"));
    });
    routes.setBuilder(QStringLiteral("company_mission"), [&registry](const RouterState&) -> QWidget* {
        return companyPage(registry, "company_mission.md", "mission.png", QStringLiteral("Миссия и ценности"));
    });
}

void InformationModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    steps.disposeStoreEnds.emplace_back(QStringLiteral("InstructionsState"), [&registry]() -> QCoro::Task<void> {
        // Asking for a state that was not built yet would create it merely to dispose of it, hence
        // the check.
        if (registry.isReady<InstructionsState>())
            registry.get<InstructionsState>().dispose();
        // Nothing is awaited here; the co_return is what makes the lambda a coroutine and so lets
        // it give back a task.
        co_return;
    });
    // The next user starts the first steps from none passed, and from the count of their own
    // settings once they are read.
    steps.disposeInitializedStates = [previous = steps.disposeInitializedStates, &registry] {
        if (registry.isReady<EmployeeState>())
            registry.get<EmployeeState>().reset();
        if (previous)
            previous();
    };
}

void InformationModule::addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const {
    // The steps are kept by name, so another entry under this one would replace it. The state is
    // fetched when the step runs, not when it is added.
    steps.otherStates[QStringLiteral("InstructionsState")] = [&registry] {
        return registry.get<InstructionsState>().initialize();
    };
}

} // namespace zanth::information
