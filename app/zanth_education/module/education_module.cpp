/*
 * Plugs education into the application: it registers the repository and the training store, puts
 * the four pages behind their named routes and adds the store's disposal to logout. The pages do
 * not see the registry; pagesContext hands them the kit, the store and callbacks that navigate,
 * open pictures and links, or build the chat. What one page passes to the next travels as the
 * route's extra and is checked for its type on arrival. The callbacks keep references to the
 * registry and its services, so these must outlive the pages.
 */
#include "zanth_education/education_module.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_education/pages/education_pages.h"
#include "zanth_education/repository/cms_education_repository.h"
#include "zanth_education/router/education_redirects.h"
#include "zanth_education/stores/training_state.h"
#include "zanth_media/module/viewer_navigation.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/ui/discuss_in_chat/zanth_discuss_chat.h"

namespace zanth::education {

namespace {

EducationRepositoryLookup repositoryLookup(ServiceRegistry& registry) {
    // The registry is asked at each call, not when the lookup is made, so a holder sees the
    // repository's current registration and gets null while there is none.
    return [&registry]() -> CmsEducationRepository* {
        return registry.isRegistered<CmsEducationRepository>() ? &registry.get<CmsEducationRepository>() : nullptr;
    };
}

void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<CmsEducationRepository>([&registry] {
        return std::make_shared<CmsEducationRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                        registry.get<UserActionsRepository>());
    });
}

void registerTrainings(ServiceRegistry& registry) {
    // The store receives the lookup and not the repository itself, so building the store does not
    // by itself require a registered repository.
    registry.registerLazySingleton<TrainingState>(
        [&registry] { return std::make_shared<TrainingState>(repositoryLookup(registry)); });
}

EducationPagesContext pagesContext(ServiceRegistry& registry) {
    EducationPagesContext c;
    c.kit = &registry.get<KitContext>();
    c.trainings = &registry.get<TrainingState>();
    c.repository = repositoryLookup(registry);
    // Without content services the storage base keeps its default value and the rest of the
    // context is still filled.
    if (const ZanthContentServices* content = ZanthContentServices::of(*c.kit))
        c.storageBase = content->storage();
    // Read from the settings at each call, so a page that asks again while rebuilding gets the
    // present answer.
    c.isMarketPlaceUser = [&registry] { return registry.get<Settings>().isMarketPlaceUser(); };
    ZanthRouter* router = &registry.get<ZanthRouter>();
    c.openWebinars = [router] { nav::goToWebinars(*router); };
    c.openContacts = [router](const QList<ZanthUser>& contacts) { nav::goToEducationContactsPage(*router, contacts); };
    c.openCollection = [router](CmsContentType type) { nav::goToTrainingCollection(*router, type); };
    c.openTraining = [router](const CmsTraining& training) { nav::goToTrainingDetailPage(*router, training); };
    c.openGallery = [&registry](const QStringList& urls, int index) {
        spawn(&registry.get<ZanthRouter>(), [&registry, urls, index]() -> QCoro::Task<void> {
            auto opening = goToCMSPhotoGalleryPage(registry, urls, index);
            co_await std::move(opening);
        }, "the education's pictures");
    };
    // The callbacks copy the bare kit pointer because c is a local that is returned from here; a
    // reference to it would dangle.
    KitContext* kit = c.kit;
    c.launchUrl = [kit](const QString& address) { kit_hooks::launchUrl(*kit, address); };
    c.discussChat = [&registry, kit, router](const QString& roomId, QWidget* parent) -> QWidget* {
        messenger::ZanthDiscussChat::Settings s;
        s.roomId = roomId;
        s.type = messenger::ZanthDiscussChatType::none;
        s.openRoom = [router](const QString& id) {
            // The id is encoded before it becomes a route parameter; the room page's route expects
            // it in that form.
            router->goNamed(QStringLiteral("room_page"), {{QStringLiteral("roomId"), zanth::nav::roomIdEncode(id)}});
        };
        s.dialog = [&registry](ZanthAlertDialog::Settings settings) {
            // With no modals registered the request for a dialog is dropped silently.
            if (auto* modals = registry.find<ZanthModals>())
                spawn(modals, [modals, settings = std::move(settings)]() mutable -> QCoro::Task<void> {
                    auto showing = modals->showAlertDialog(std::move(settings));
                    co_await std::move(showing);
                }, "the discussion's dialog");
        };
        // The messenger state comes from find, so it can be null here, unlike the services taken
        // with get. The widget belongs to the given parent.
        return new messenger::ZanthDiscussChat(*kit, registry.find<messenger::MessengerState>(), s, parent);
    };
    return c;
}

} // namespace

std::vector<RegistryRow> EducationModule::rows(const ModuleContext&) const {
    return {
        {"CmsEducationRepository", registerRepository},
        {"TrainingState", registerTrainings},
    };
}

void EducationModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    routes.setBuilder(QStringLiteral("for_homies_education_page"), [&registry](const RouterState&) -> QWidget* {
        // The context is built anew for each page that opens, and building it creates the training
        // store if nothing has asked for it yet.
        return new ForHomiesEducationPage(pagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("contacts"), [&registry](const RouterState& state) -> QWidget* {
        // An extra of another type is no list: the page then has no contacts.
        const bool given = state.extra.metaType() == QMetaType::fromType<QList<ZanthUser>>();
        return new ForHomiesEducationContactsPage(pagesContext(registry),
                                                  given ? state.extra.value<QList<ZanthUser>>() : QList<ZanthUser>());
    });
    routes.setBuilder(QStringLiteral("training_collection_page"), [&registry](const RouterState& state) -> QWidget* {
        // The stored type must match exactly, as no conversion is tried. A route opened without an
        // extra therefore shows the external trainings.
        const bool given = state.extra.metaType() == QMetaType::fromType<CmsContentType>();
        return new TrainingCollectionPage(pagesContext(registry),
                                          given ? state.extra.value<CmsContentType>() : CmsContentType::externalTraining);
    });
    routes.setBuilder(QStringLiteral("training_detail_page"), [&registry](const RouterState& state) -> QWidget* {
        // Anything but a training becomes nullopt, for which the detail page shows its empty view.
        const bool given = state.extra.metaType() == QMetaType::fromType<CmsTraining>();
        return new TrainingDetailPage(pagesContext(registry),
                                      given ? std::optional<CmsTraining>(state.extra.value<CmsTraining>()) : std::nullopt);
    });
}

void EducationModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    steps.disposeStoreEnds.emplace_back(QStringLiteral("TrainingState"), [&registry]() -> QCoro::Task<void> {
        // The store is registered lazily, so a plain get could create it at logout only to dispose
        // of it. Asking isReady first leaves an unused store alone.
        if (registry.isReady<TrainingState>())
            registry.get<TrainingState>().dispose();
        co_return;
    });
}

} // namespace zanth::education
