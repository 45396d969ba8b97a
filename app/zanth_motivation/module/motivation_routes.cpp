/*
 * Ties the module's route names to builders that make its pages. A builder runs when the router
 * needs a page: it assembles a context of callbacks over the registry, reads numbers and strings
 * from the path, takes typed objects from the route's extra, and passes them to a page factory.
 * Most pages need the module's state to be started, so they get their context from startedContext;
 * the main page, the terms and the campaign description take the plain one. The main page also
 * follows later changes of the location to switch its tab.
 */
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/user_session.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/pickers/zanth_media_dialogs.h"
#include "zanth_media/module/media_routes.h"
#include "zanth_media/module/viewer_navigation.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/ui/discuss_in_chat/zanth_discuss_chat.h"
#include "zanth_motivation/module/motivation_wiring.h"
#include "zanth_motivation/pages/motivation_detail_pages.h"
#include "zanth_motivation/pages/motivation_page.h"
#include "zanth_motivation/pages/motivation_rating_page.h"
#include "zanth_motivation/pages/motivation_task_complete_page.h"
#include "zanth_motivation/router/motivation_navigation.h"
#include "zanth_motivation/stores/motivation_state.h"

#include <QPointer>

#include <memory>

namespace zanth::motivation {

namespace {

// Builds a fresh context for one page. The kit, the state and the router are fetched now with get,
// while the modals, the storage and the link helper are looked up inside the callbacks and may be
// missing then. The callbacks hold raw pointers to the registry and the router, so both must
// outlive the pages.
MotivationPagesContext pagesContext(ServiceRegistry& registry) {
    MotivationPagesContext c;
    ServiceRegistry* r = &registry;
    c.kit = &registry.get<KitContext>();
    c.state = &registry.get<MotivationState>();
    c.services = motivationServices(registry);
    c.modals = [r] { return r->find<ZanthModals>(); };
    c.storageBase = [r] {
        auto* storage = r->find<StorageRepository>();
        return storage ? storage->baseUrl() : QString();
    };
    ZanthRouter* router = &registry.get<ZanthRouter>();
    c.router = router;
    c.back = [router] { router->pop(); };
    // Goes back to the main page from any depth. The workspace navigator is tried before the root
    // one; with main, task and report form stacked in it, the two upper pages go in one call. When
    // neither navigator holds the main page, one page is popped instead.
    c.backToWorkspace = [router] {
        // The module's pages stack in whichever navigator holds its main page.
        for (const NavigatorKind kind : {NavigatorKind::workspace, NavigatorKind::root})
            for (const RouterPage& page : router->pages(kind))
                if (page.state.name == routes::workspace) {
                    nav::popUntilRoute(*router, kind, routes::workspace);
                    // Leaves the callback and not just the loop: falling through would reach the
                    // plain pop below and take one page more.
                    return;
                }
        router->pop();
    };
    c.openGallery = [r](const QStringList& urls, int index) {
        auto opening = goToCMSPhotoGalleryPage(*r, urls, index);
        // The opening task is moved into a closure, which is handed to spawn unstarted. Captures
        // of a coroutine lambda live in the closure and not in the coroutine's frame, so it can't
        // be replaced by calling a temporary lambda here.
        spawn(&r->get<ZanthRouter>(), [opening = std::move(opening)]() mutable -> QCoro::Task<void> {
            co_await std::move(opening);
        }, "the motivation gallery");
    };
    KitContext* kit = c.kit;
    c.callShopDesk = [r] {
        if (auto* links = r->find<helpers::LinkHelpers>())
            links->callTo(basePhoneNumber().phone(), QStringLiteral("1350"));
    };
    c.openUser = [router](const std::optional<QString>& upn) { nav::goToUserDetailsPage(*router, upn); };
    // Makes the chat block for a room and gives it to the parent. The callback that opens the room
    // encodes the id before it goes into the route's path parameter, and the dialog callback does
    // nothing when there are no modals.
    c.discussChat = [r, kit, router](const QString& roomId, QWidget* parent) -> QWidget* {
        messenger::ZanthDiscussChat::Settings s;
        s.roomId = roomId;
        s.type = messenger::ZanthDiscussChatType::link;
        s.image = QStringLiteral("packages/zanth_common/assets/images/common/discuss.png");
        s.openRoom = [router](const QString& id) {
            router->goNamed(QStringLiteral("room_page"), {{QStringLiteral("roomId"), nav::roomIdEncode(id)}});
        };
        s.dialog = [r](ZanthAlertDialog::Settings settings) {
            if (auto* modals = r->find<ZanthModals>())
                spawn(modals, [modals, settings = std::move(settings)]() mutable -> QCoro::Task<void> {
                    auto showing = modals->showAlertDialog(std::move(settings));
                    co_await std::move(showing);
                }, "the discussion's dialog");
        };
        return new messenger::ZanthDiscussChat(*kit, r->find<messenger::MessengerState>(), s, parent);
    };
    c.attachHooks.kit = kit;
    c.attachHooks.modals = r->find<ZanthModals>();
    c.attachHooks.pickPhotos = [r](bool fromCamera) {
        return ZanthMediaDialogs::goToPhotosSelectionPage(mediaDialogsContext(*r), true, fromCamera);
    };
    c.attachHooks.openFiles = [r](const QList<AttachedFile>& files, int index) {
        nav::goToOpenAttachedFiles(r->get<ZanthRouter>(), files, index, attachedFilesHooks(*r));
    };
    // Read once, here: the hooks keep the address as a plain string, unlike storageBase above,
    // which asks the storage again at each call. The assignment must come after c.storageBase is
    // set.
    c.attachHooks.storageBase = c.storageBase();
    return c;
}

// A page reached from outside the module starts it first: its children must exist.
MotivationPagesContext startedContext(ServiceRegistry& registry) {
    // The task, competition and list pages take child stores from the state in their constructors,
    // some by dereferencing them at once. The check keeps a state whose content is loaded from
    // being started again by each page that opens.
    MotivationPagesContext c = pagesContext(registry);
    if (!c.state->isContentLoaded())
        c.state->initialize();
    return c;
}

} // namespace

void installMotivationRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(routes::workspace, [&registry](const RouterState& state) -> QWidget* {
        MotivationPagesContext context = pagesContext(registry);
        auto* page = new MotivationPage(context, clampedTabIndex(state.queryParameter(QStringLiteral("tabIndex"))));
        // The router keeps this page for a location that differs in its query alone ("tabIndex=1"
        // gone to while the module shows): such a location only switches the tab, as entering the
        // module again does. The location seen last keeps a return from a page above, with the
        // location as it was, from undoing a switch by the bottom bar.
        if (ZanthRouter* router = registry.find<ZanthRouter>()) {
            // Shared so that the handler, which captures by value, can update it between calls.
            // Say the page opened with tabIndex=1 and the user then moved to another tab: a page
            // opened above changes the path, which is ignored, and the return brings back the
            // location already seen, so the user's tab stays.
            auto seen = std::make_shared<QString>(state.location);
            const QString path = state.matchedLocation;
            MotivationState* module = context.state;
            // The page is the connection's context object, so the handler is disconnected when the
            // page is destroyed.
            QObject::connect(router, &ZanthRouter::pagesChanged, page, [router, seen, path, module] {
                const QString location = router->location();
                QString at;
                QString query;
                splitLocation(location, &at, &query);
                if (at != path || location == *seen)
                    return;
                *seen = location;
                // A location without tabIndex yields an empty string, which goes through
                // clampedTabIndex as any other value does.
                module->changePageIndex(clampedTabIndex(parseQuery(query).value(QStringLiteral("tabIndex"))));
            });
        }
        return page;
    });
    routes.setBuilder(routes::info, [&registry](const RouterState&) -> QWidget* {
        return makeInfoPage(pagesContext(registry));
    });
    routes.setBuilder(routes::campaignInfo, [&registry](const RouterState& state) -> QWidget* {
        // Without a campaign the page describes a blank one.
        return makeCampaignInfoPage(pagesContext(registry), state.extra.canConvert<MotivationCampaign>()
                                                                ? state.extra.value<MotivationCampaign>()
                                                                : MotivationCampaign());
    });
    routes.setBuilder(routes::campaign, [&registry](const RouterState& state) -> QWidget* {
        // The extra is present when the page was opened from within the application with an object
        // of this type. Otherwise it stays empty and the page has just the id from the path to go
        // by.
        std::optional<MotivationCampaignRouteExtra> extra;
        if (state.extra.canConvert<MotivationCampaignRouteExtra>())
            extra = state.extra.value<MotivationCampaignRouteExtra>();
        return makeCampaignPage(startedContext(registry), routeNumber(state.pathParameter(QStringLiteral("campaignId"))),
                                extra);
    });
    routes.setBuilder(routes::product, [&registry](const RouterState& state) -> QWidget* {
        return makeProductPage(startedContext(registry), routeNumber(state.pathParameter(QStringLiteral("productId"))));
    });
    routes.setBuilder(routes::orders, [&registry](const RouterState&) -> QWidget* {
        return makeOrdersPage(startedContext(registry));
    });
    routes.setBuilder(routes::order, [&registry](const RouterState& state) -> QWidget* {
        return makeOrderPage(startedContext(registry), routeNumber(state.pathParameter(QStringLiteral("orderId"))));
    });
    routes.setBuilder(routes::task, [&registry](const RouterState& state) -> QWidget* {
        std::optional<MotivationTaskExecution> execution;
        if (state.extra.canConvert<MotivationTaskExecution>())
            execution = state.extra.value<MotivationTaskExecution>();
        return makeTaskPage(startedContext(registry), routeNumber(state.pathParameter(QStringLiteral("taskId"))),
                            execution);
    });
    routes.setBuilder(routes::competition, [&registry](const RouterState& state) -> QWidget* {
        std::optional<MotivationCampaignRouteExtra> extra;
        if (state.extra.canConvert<MotivationCampaignRouteExtra>())
            extra = state.extra.value<MotivationCampaignRouteExtra>();
        return makeCompetitionPage(startedContext(registry), routeNumber(state.pathParameter(QStringLiteral("campaignId"))),
                                   extra);
    });
    routes.setBuilder(routes::taskList, [&registry](const RouterState& state) -> QWidget* {
        return makeTaskListPage(startedContext(registry), routeNumber(state.pathParameter(QStringLiteral("campaignId"))),
                                state.pathParameter(QStringLiteral("category")));
    });
    routes.setBuilder(routes::rating, [&registry](const RouterState& state) -> QWidget* {
        std::optional<MotivationRatingCompetitonFilter> filter;
        if (state.extra.canConvert<MotivationRatingCompetitonFilter>())
            filter = state.extra.value<MotivationRatingCompetitonFilter>();
        return makeRatingPage(startedContext(registry), filter);
    });
    routes.setBuilder(routes::taskComplete, [&registry](const RouterState& state) -> QWidget* {
        // Anything but a boolean extra is an unfinished report's form.
        const bool isNewReport = state.extra.typeId() == QMetaType::Bool && state.extra.toBool();
        return makeTaskCompletePage(startedContext(registry), isNewReport);
    });
    routes.setBuilder(routes::taskExecutions, [&registry](const RouterState&) -> QWidget* {
        return makeTaskExecutionsPage(startedContext(registry));
    });
    routes.setBuilder(routes::wallet, [&registry](const RouterState&) -> QWidget* {
        return makeWalletPage(startedContext(registry));
    });
}

} // namespace zanth::motivation
