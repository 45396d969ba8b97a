/*
 * Builds the pages of the board and gives each a BillboardsPagesContext, a bundle of stores and
 * callbacks through which the page navigates, shows sheets and dialogs, picks photos or cities and
 * starts chats without knowing the registry. A route's builder calls pagesContext when its page is
 * opened, so the services are fetched then and not at installation. Callbacks for optional
 * services check for them at each call and fall back to an empty result. The registry is held by
 * reference throughout and must outlive the routes and the pages.
 */
#include "zanth_billboards/module/billboards_wiring.h"

#include "zanth_billboards/pages/billboard_create_page.h"
#include "zanth_billboards/pages/billboard_edit_page.h"
#include "zanth_billboards/pages/billboard_page.h"
#include "zanth_billboards/pages/billboards_filter_cities_page.h"
#include "zanth_billboards/pages/billboards_info_page.h"
#include "zanth_billboards/pages/billboards_main_page.h"
#include "zanth_billboards/pages/my_billboards_page.h"
#include "zanth_billboards/router/billboards_redirects.h"
#include "zanth_billboards/services/billboards_repository.h"
#include "zanth_billboards/stores/billboards_my_state.h"
#include "zanth_billboards/stores/billboards_state.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/routes.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/pickers/zanth_media_dialogs.h"
#include "zanth_media/module/media_routes.h"
#include "zanth_media/module/viewer_navigation.h"
#include "zanth_messenger/models/user.h"
#include "zanth_messenger/stores/messenger_state.h"

#include <QPointer>

namespace zanth::billboards {

// Gives back a lookup instead of a repository, so it can be made before the repository is
// registered; each call checks again and yields nullptr while there is none.
std::function<BillboardsRepository*()> repositoryLookup(ServiceRegistry& registry) {
    return [&registry]() -> BillboardsRepository* {
        return registry.isRegistered<BillboardsRepository>() ? &registry.get<BillboardsRepository>() : nullptr;
    };
}

namespace {

// Reads and parses the settings' record at each call, with no cache, so a change of user shows at
// once. No settings, no record and a record that fromJson rejects with a std::exception all look
// the same to the caller: no user.
std::optional<ZanthUser> storedUser(ServiceRegistry& registry) {
    if (!registry.isRegistered<Settings>())
        return std::nullopt;
    const auto record = registry.get<Settings>().user();
    if (!record)
        return std::nullopt;
    try {
        return ZanthUser::fromJson(*record);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The kit, both stores and the router are fetched with get, without a check, so they must be
// registered before the first page is opened. Other services are found through checked lookups or
// QPointers. The function may run many times; each page owns its own copy of the context.
BillboardsPagesContext pagesContext(ServiceRegistry& registry) {
    BillboardsPagesContext context;
    context.kit = &registry.get<KitContext>();
    context.board = &registry.get<BillboardsState>();
    context.own = &registry.get<BillboardsMyState>();
    context.repository = repositoryLookup(registry);
    context.viewer = [&registry] {
        const auto user = storedUser(registry);
        return user ? BillboardViewer{user->upn, user->email} : BillboardViewer{};
    };
    context.storageBase = [&registry] {
        return registry.isRegistered<StorageRepository>() ? registry.get<StorageRepository>().baseUrl() : QString();
    };
    ZanthRouter* router = &registry.get<ZanthRouter>();
    context.openAd = [router](BillboardPtr ad) {
        // The page is addressed by the ad's id, so an ad without one opens nothing. The ad itself
        // goes along with the id, and the page's builder picks it up from the route's extra.
        if (!ad || !ad->id())
            return;
        spawn(router, goToBillboardPage(*router, *ad->id(), ad), "the ad's page");
    };
    context.openInfo = [router] { goToBillboardsInfoPage(*router); };
    context.openOwnAds = [router] { goToBillboardsMyPage(*router); };
    context.openCreation = [router] { goToBillboardCreationPage(*router); };
    context.openEditing = [router](BillboardPtr ad, std::function<QCoro::Task<void>()> saved) -> QCoro::Task<void> {
        auto editing = goToBillboardEditingPage(*router, std::move(ad), std::move(saved));
        co_await std::move(editing);
    };
    context.openUser = [router](QString upn) { nav::goToUserDetailsPage(*router, upn); };
    context.openRoom = [&registry, router](QString roomId) {
        nav::goToRoomById(*router, registry.get<DispatchingObserver>(), roomId);
    };
    // Pops the router's current page and ignores the widget. closeSheet below needs the widget,
    // since it closes the modal that holds it; a page shown in a sheet must use that one.
    context.close = [router](QWidget*, QVariant result) { router->pop(result); };
    KitContext* kit = context.kit;
    context.closeSheet = [kit](QWidget* from, QVariant result) { modalPop(*kit, from, result); };
    // A QPointer turns null when the modals' host is destroyed, so the callbacks below may be
    // called late, even by a page that outlives the host. It is null from the start when no host
    // is registered.
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    context.showSheet = [modals](QWidget* sheet) -> QCoro::Task<QVariant> {
        // The sheet belongs to this callback from the call on: with no host to show it, it is
        // deleted here and the caller gets an invalid QVariant, the same as for no choice. The
        // caller must not touch the sheet afterwards.
        if (!modals) {
            delete sheet;
            co_return QVariant();
        }
        ZanthModals::PopupOptions options;
        options.heightFactor = 0.8;
        options.showSwiper = true;
        auto showing = modals->showPopup(sheet, options);
        co_return co_await std::move(showing);
    };
    context.showDialog = [modals](QWidget* dialog) -> QCoro::Task<QVariant> {
        if (!modals) {
            delete dialog;
            co_return QVariant();
        }
        auto showing = modals->showDialog(dialog);
        co_return co_await std::move(showing);
    };
    context.showError = [modals, kit](QString title, QString text, QString requestId) -> QCoro::Task<void> {
        // Checked before the copy button is made, so no button is left without a dialog to own it.
        if (!modals)
            co_return;
        ZanthAlertDialog::Settings dialog;
        dialog.title = title;
        dialog.description = text;
        dialog.copyButton = new CopyToClipboardButton(*kit, requestId, QStringLiteral("x-request-id"));
        dialog.confirmText = QStringLiteral("Хорошо");
        dialog.level = AlertLevel::error;
        dialog.format = AlertFormat::singleButton;
        auto showing = modals->showAlertDialog(dialog);
        co_await std::move(showing);
    };
    context.showSuccess = [modals](QString text) {
        if (modals)
            modals->showZanthSuccessSnackBar(text);
    };
    // Goes over the event bus as an exception marked for showing, so it needs no modals' host,
    // unlike showError.
    context.showMessage = [](QString text) {
        AppException failure;
        failure.message = text;
        failure.show = true;
        EventBus::instance().post(failure);
    };
    context.callTo = [&registry](const Phone& phone) {
        // False when there are no link helpers as well as when they report that the call was not
        // started.
        const auto* links = registry.find<helpers::LinkHelpers>();
        return links && links->callTo(phone.phone());
    };
    context.matrixUserId = [](const ZanthUser& author) {
        return author.upn && !author.upn->isEmpty() ? messenger::matrixProfile(author).userId : QString();
    };
    QPointer<messenger::MessengerState> chats(registry.find<messenger::MessengerState>());
    context.isCreatingDirectChat = [chats] { return chats && chats->directChatNetworkState().isLoading(); };
    context.createDirectChat = [chats](QString userId) -> QCoro::Task<DirectChatOutcome> {
        DirectChatOutcome outcome;
        if (!chats) {
            outcome.error = QStringLiteral("Мессенджер не подключён");
            co_return outcome;
        }
        auto creating = chats->createDirectChat(userId);
        co_await std::move(creating);
        // The store may have been destroyed while the chat was being made. The outcome then goes
        // back with neither an error nor a room, so a caller has to allow for both being empty.
        if (!chats)
            co_return outcome;
        // A reference into the store, not a copy: the error and the request id are taken out
        // before clearError can change them. A room id is given only when the error is empty.
        NetworkState& load = chats->directChatNetworkState();
        outcome.error = load.error();
        outcome.requestId = load.requestId();
        if (load.error().isEmpty())
            outcome.roomId = chats->createdDirectChatId();
        else
            chats->clearError();
        co_return outcome;
    };
    context.openPhotos = [&registry](QList<QString> urls, int index) -> QCoro::Task<int> {
        auto viewing = goToImageViewer(registry, index, std::nullopt, urls);
        co_return co_await std::move(viewing);
    };
    context.pickPhotos = [&registry]() -> QCoro::Task<QStringList> {
        auto picking = ZanthMediaDialogs::goToPhotosSelectionPage(mediaDialogsContext(registry), true);
        co_return co_await std::move(picking);
    };
    context.openCreated = [router](std::int64_t id) {
        spawn(router, goToBillboardPage(*router, id, nullptr, true), "the new ad's page");
    };
    context.signedInUser = [&registry] { return storedUser(registry); };
    // The cities page over the filter sheet, closed with the tapped city.
    context.pickCity = [&registry, modals]() -> QCoro::Task<std::optional<City>> {
        if (!modals)
            co_return std::nullopt;
        // Made at the call and not captured, as this lambda is itself a part of the context. The
        // page closes itself through close, which would pop the router's page beneath; replaced by
        // closeSheet, it ends the popup and hands the city to the waiting task.
        BillboardsPagesContext local = pagesContext(registry);
        local.close = local.closeSheet;
        auto* page = new BillboardsFilterCitiesPage(local);
        ZanthModals::PopupOptions options;
        options.heightFactor = 1.0;
        // A whole page: only its back arrow or a city closes it.
        options.dismissOnBarrier = false;
        auto showing = modals->showPopup(page, options);
        const QVariant result = co_await std::move(showing);
        // Closing with the back arrow brings no City, which means that nothing was picked and is
        // not an error.
        if (!result.canConvert<City>())
            co_return std::nullopt;
        co_return result.value<City>();
    };
    return context;
}

} // namespace

QString signedInUpn(ServiceRegistry& registry) {
    const auto user = storedUser(registry);
    return user ? user->upn.value_or(QString()) : QString();
}

// Only stores builders; no page and no context is made here. The services that pagesContext needs
// may therefore be registered after the routes, as long as they are there when a page opens.
void installBillboardRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(Routes::billboards.billboardsPage, [&registry](const RouterState&) -> QWidget* {
        return new BillboardsMainPage(pagesContext(registry));
    });
    routes.setBuilder(Routes::billboards.billboardPage, [&registry](const RouterState& state) -> QWidget* {
        const std::int64_t id = billboardIdFromRouterParams(state.pathParameter(QStringLiteral("billboardId")));
        // The extra is filled only when the opener had the ad at hand. openCreated passes nullptr,
        // for example, and the page then has just the id from the path to go by.
        const BillboardPtr handedIn = state.extra.canConvert<BillboardPtr>() ? state.extra.value<BillboardPtr>() : nullptr;
        return new BillboardPage(pagesContext(registry), id, handedIn);
    });
    routes.setBuilder(Routes::billboards.billboardsFilterCitiesPage, [&registry](const RouterState&) -> QWidget* {
        return new BillboardsFilterCitiesPage(pagesContext(registry));
    });
    routes.setBuilder(Routes::billboards.billboardsInfoPage, [&registry](const RouterState&) -> QWidget* {
        return new BillboardsInfoPage(pagesContext(registry));
    });
    routes.setBuilder(Routes::billboards.billboardCreatePage, [&registry](const RouterState&) -> QWidget* {
        return new BillboardCreatePage(pagesContext(registry));
    });
    routes.setBuilder(Routes::billboards.billboardEditPage, [&registry](const RouterState& state) -> QWidget* {
        BillboardEditArguments arguments = billboardEditArguments(state.extra);
        return new BillboardEditPage(pagesContext(registry), std::move(arguments.billboard), std::move(arguments.callback));
    });
    routes.setBuilder(Routes::billboards.billboardsMyPage, [&registry](const RouterState&) -> QWidget* {
        return new MyBillboardsPage(pagesContext(registry));
    });
}

} // namespace zanth::billboards
