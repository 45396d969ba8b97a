/*
 * Connects the material aid page to the program: a registry row registers the repository, and a
 * route builds the page with a context of callbacks. Several callbacks hold the registry by
 * reference and look their services up when called, so the registry must outlive the pages. The
 * modals and the kit are instead looked up once, while the context is built.
 */
#include "zanth_material_aid/material_aid_module.h"

#include "zanth_common/router/deep_links.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/module/viewer_navigation.h"
#include "zanth_material_aid/pages/material_aid_page.h"
#include "zanth_material_aid/repository/cms_material_aid_repository.h"

#include <QPointer>

namespace zanth::material_aid {

namespace {

void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<CmsMaterialAidRepository>([&registry] {
        return std::make_shared<CmsMaterialAidRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                          registry.get<UserActionsRepository>());
    });
}

// A missing user record and one that cannot be parsed both give an empty name, for which the page
// greets with "Коллега"; a bad record therefore does not keep the page from opening.
QString signedInFirstName(ServiceRegistry& registry) {
    const auto record = registry.get<Settings>().user();
    if (!record)
        return {};
    try {
        return ZanthUser::fromJson(*record).name;
    } catch (const std::exception&) {
        return {};
    }
}

MaterialAidPagesContext pagesContext(ServiceRegistry& registry) {
    MaterialAidPagesContext c;
    c.kit = &registry.get<KitContext>();
    // The lookup runs at each load, not once. Asking isRegistered first turns a missing repository
    // into null, which MaterialAidState reports as a failed load.
    c.repository = [&registry]() -> CmsMaterialAidRepository* {
        return registry.isRegistered<CmsMaterialAidRepository>() ? &registry.get<CmsMaterialAidRepository>() : nullptr;
    };
    c.firstName = [&registry] { return signedInFirstName(registry); };
    c.isInternalLink = [&registry](const QString& link) {
        const DeepLinks* links = registry.find<DeepLinks>();
        return links && links->isInternalLink(link);
    };
    c.openLink = [&registry](const QString& link) {
        if (auto* links = registry.find<helpers::LinkHelpers>())
            links->launchUrl(link);
    };
    // The callback can outlive the modals, so it holds them by a pointer that turns null when they
    // are destroyed.
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    c.showSheet = [modals](QWidget* sheet) {
        if (!modals) {
            // The sheet arrives without a parent and belongs to this callback; with nothing to
            // show it, it has to be freed here.
            delete sheet;
            return;
        }
        ZanthSheetSurface::Settings surface;
        surface.content = sheet;
        // The detail page brings its own scroll area, which keeps its app bar and button in place
        // while the sections move.
        surface.scrolls = false;
        spawn(modals, [modals, surface]() -> QCoro::Task<void> {
            auto showing = modals->showSheet(surface, 0.8);
            co_await std::move(showing);
        }, "a kind of material aid");
    };
    // The pointer is copied out because c is a local: a callback that referred to c would be left
    // without it after the return.
    KitContext* kit = c.kit;
    c.closeSheet = [kit](QWidget* sheet) { modalPop(*kit, sheet); };
    c.openGallery = [&registry](const QStringList& urls, int index) {
        spawn(&registry.get<ZanthRouter>(), [&registry, urls, index]() -> QCoro::Task<void> {
            auto opening = goToCMSPhotoGalleryPage(registry, urls, index);
            co_await std::move(opening);
        }, "the material aid's pictures");
    };
    c.bottomPadding = BottomActionWrapper::calculateBottomPadding(0);
    return c;
}

} // namespace

void MaterialAidModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    routes.setBuilder(QStringLiteral("material_aid_page"), [&registry](const RouterState&) -> QWidget* {
        return new MaterialAidPage(pagesContext(registry));
    });
}

std::vector<RegistryRow> MaterialAidModule::rows(const ModuleContext&) const {
    return {{"CmsMaterialAidRepository", registerRepository}};
}

} // namespace zanth::material_aid
