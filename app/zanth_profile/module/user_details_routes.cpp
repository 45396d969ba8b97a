/*
 * Builds the user card and the external user's card from a route's query and gives the first its
 * collaborators. userDetailsPagesContext gathers the flags, the stores and a callback for each
 * thing the card can start: chats, calls, sheets, alerts and the assistant's removal.
 * addBadgesAndInsurance then completes the same context. Stores that may vanish are held through
 * QPointer and checked at the time of use, while the router and the settings are plain pointers
 * that must outlive the card.
 */
#include "user_details_routes.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/services/settings/texts_preinstalled.h"
#include "zanth_common/stores/assistants_state.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_profile/assistants/ui/assistants_dialogs.h"
#include "zanth_profile/module/badges_routes.h"
#include "zanth_profile/stores/user_state.h"
#include "zanth_profile/user_details/pages/external_user_details_page.h"
#include "zanth_profile/user_details/pages/user_details_page.h"

#include <QPointer>

namespace zanth::profile {

namespace {

// An exact, case-sensitive match: "True" and "1" both count as false.
bool isTrue(const QString& text) {
    return text == QStringLiteral("true");
}

// Treats an empty parameter like a missing one: "?upn=" and no upn at all both give nullopt, so
// the pages have a single case of absence to handle.
std::optional<QString> given(const QMap<QString, QString>& query, const QString& key) {
    const auto found = query.constFind(key);
    if (found == query.constEnd() || found->isEmpty())
        return std::nullopt;
    return *found;
}

} // namespace

UserDetailsPagesContext userDetailsPagesContext(ServiceRegistry& registry, UserDetailsNavigation navigation) {
    Settings& settings = registry.get<Settings>();
    ZanthRouter* router = &registry.get<ZanthRouter>();
    UserDetailsPagesContext context;
    context.kit = &registry.get<KitContext>();
    context.user = &registry.get<UserState>();
    if (auto* contacts = registry.find<ContactsState>())
        context.favorites = &contacts->favorites();
    context.navigation = std::move(navigation);
    context.isVesk = settings.app() == App::vesk;
    context.isMarketPlaceUser = settings.isMarketPlaceUser();
    context.isCorvane = settings.isUserCorvane();
    context.basePhoneNumber = Deployment::current().value({"basePhoneNumber"});
    auto* messenger = registry.find<messenger::MessengerState>();
    // Read once, when the card is built; without a messenger the field keeps its default.
    if (messenger)
        context.matrixServerId = messenger->serverId();
    QPointer<messenger::MessengerState> chats(messenger);
    // Reports through DirectChatOutcome and not by throwing: either an error with its request id,
    // or the id of the room. The messenger's store keeps the result of the request, so it is read
    // back from there after the wait.
    context.createDirectChat = [chats](QString userId) -> QCoro::Task<DirectChatOutcome> {
        DirectChatOutcome outcome;
        if (!chats) {
            outcome.error = QStringLiteral("Мессенджер не подключён");
            co_return outcome;
        }
        auto creating = chats->createDirectChat(userId);
        co_await std::move(creating);
        // The store may have been destroyed while the coroutine was suspended, so the pointer is
        // tested again before it is used. The outcome is then returned with neither an error nor a
        // room.
        if (!chats)
            co_return outcome;
        NetworkState& load = chats->directChatNetworkState();
        outcome.error = load.error();
        outcome.requestId = load.requestId();
        // The room id is taken only after a success; after a failure the store could still hold
        // the id of an earlier chat.
        if (load.error().isEmpty())
            outcome.roomId = chats->createdDirectChatId();
        co_return outcome;
    };
    context.openRoom = [&registry, router](QString roomId) {
        nav::goToRoomById(*router, registry.get<DispatchingObserver>(), roomId);
    };
    context.shareContact = [router](ZanthUser user) { messenger::mnav::goToShareContactPage(*router, user); };
    context.openUser = [router](QString upn) { nav::goToUserDetailsPage(*router, upn); };
    // Returns whether the call could be started, and false when LinkHelpers is not registered, so
    // the card can react to a refusal.
    context.callTo = [&registry](QString number, QString extension) {
        const auto* links = registry.find<helpers::LinkHelpers>();
        return links && links->callTo(number, extension);
    };
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    KitContext* kit = context.kit;
    context.showAlert = [modals, kit](CardAlert alert) -> QCoro::Task<void> {
        if (!modals)
            co_return;
        ZanthAlertDialog::Settings dialog;
        dialog.title = alert.title;
        dialog.description = alert.text;
        // Created only after the check above, so no button is left without a dialog to take it. It
        // offers the request id for copying.
        dialog.copyButton = new CopyToClipboardButton(*kit, alert.requestId, QStringLiteral("x-request-id"));
        dialog.confirmText = alert.button;
        dialog.level = AlertLevel::error;
        dialog.format = AlertFormat::singleButton;
        dialog.barrierDismissible = false;
        auto showing = modals->showAlertDialog(dialog);
        co_await std::move(showing);
    };
    context.close = [router] { router->pop(); };
    Settings* stored = &settings;
    // Unlike the flags above, the user is read again on each call, so the card sees what is stored
    // at that moment.
    context.storedUser = [stored] { return stored->zanthUser(); };
    context.organisation.name = TextsPreinstalled::organizationForVcard();
    // vesk leaves the organisation's address unset, so only the name goes with the card there.
    if (!context.isVesk)
        context.organisation.url = TextsPreinstalled::urlForVcard();
    // Takes over the sheet: with no modals left to show it, the widget is deleted here. Unlike
    // showAlert, this returns at once and does not wait for the sheet to close.
    context.showSheet = [modals](QWidget* sheet) {
        if (!modals) {
            delete sheet;
            return;
        }
        spawn(modals, [modals, sheet]() -> QCoro::Task<void> {
            auto showing = modals->showZanthBottomSheet(sheet);
            co_await std::move(showing);
        }, "the business card");
    };
    // The removal belongs to the app-wide store: it goes on after the card has closed.
    QPointer<AssistantsState> assistants(registry.find<AssistantsState>());
    // Completes without waiting for the removal, so a caller that awaits it learns nothing about
    // success or failure.
    context.state.deleteAssistant = [assistants](QString upn) -> QCoro::Task<void> {
        if (assistants)
            spawn(assistants, assistants->deleteAssistant(upn), "AssistantsState::deleteAssistant");
        co_return;
    };
    // Without modals nobody can be asked, and the answer is false, so nothing is removed without a
    // confirmation.
    context.confirmDeleteAssistant = [modals, kit](ZanthUser user) -> QCoro::Task<bool> {
        if (!modals)
            co_return false;
        auto asking = AssistantsDialogs::onDeleteAssistant(*modals, *kit, std::move(user));
        co_return co_await std::move(asking);
    };
    DispatchingObserver* observer = registry.find<DispatchingObserver>();
    QPointer<DispatchingObserver> watched(observer);
    // Evaluated when called, not while the context is being built, because the set of open routes
    // changes in between. With no observer the answer is false.
    context.state.cardBeneath = [watched] {
        return watched && watched->containsRouteByName(QStringLiteral("user_details"));
    };
    // Writes into the same context.state as the lines above, setting loadInsurance there.
    // Assigning a whole new state after this call would lose those callbacks.
    addBadgesAndInsurance(context, registry);
    return context;
}

void installUserDetailsRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(QStringLiteral("user_details"), [&registry](const RouterState& state) -> QWidget* {
        UserDetailsNavigation navigation;
        navigation.upn = given(state.queryParameters, QStringLiteral("upn"));
        // On by default, and only the exact text "false" turns it off: a missing parameter, "true"
        // and "0" all give true. isAssistant below works the other way and needs the exact text
        // "true".
        navigation.structure = state.queryParameters.value(QStringLiteral("structure"), QStringLiteral("true")) !=
                               QStringLiteral("false");
        navigation.isAssistant = isTrue(state.queryParameters.value(QStringLiteral("isAssistant")));
        return new UserDetailsPage(userDetailsPagesContext(registry, std::move(navigation)));
    });
    routes.setBuilder(QStringLiteral("external_user_details"), [&registry](const RouterState& state) -> QWidget* {
        ZanthRouter* router = &registry.get<ZanthRouter>();
        // This page needs only the kit, the email and a way to close, so it does without the large
        // context. A missing or empty email arrives as nullopt.
        return new ExternalUserDetailsPage(registry.get<KitContext>(),
                                           given(state.queryParameters, QStringLiteral("email")),
                                           [router] { router->pop(); });
    });
}

} // namespace zanth::profile
