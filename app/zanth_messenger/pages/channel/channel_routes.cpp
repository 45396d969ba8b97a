/*
 * Registers the builders of the channel pages and wires the pages' callbacks to the router. Each
 * builder asks the hooks for a fresh ChannelPagesContext and yields null when the router, the kit
 * or the root store is missing. A creation runs through form, members, moderators and review:
 * startMembers opens the member picker, whose callback opens the moderator picker, whose callback
 * opens the review. These steps share one MessengerChannelState, and the callbacks hold it through
 * QPointer, so a step that finds the store or the router gone does nothing.
 */
#include "channel_routes.h"

#include "channel_pages.h"

#include "zanth_common/router/page_content.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_media/module/media_routes.h"
#include "zanth_messenger//router/messenger_routes.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/stores/messenger_state.h"

#include <QPointer>

namespace zanth::messenger {

namespace {

// Starts a push without waiting for it. The QVariant the push ends with is dropped, since the
// pickers here hand over their choice through a callback. The lambda is mutable because the task
// is moved out of its capture, which a const capture would not allow.
void forgetPush(ZanthRouter& router, QCoro::Task<QVariant> pushing, const char* what) {
    spawn(&router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
          what);
}

// The moderators go to the store, then the review of the whole channel opens.
void openModerators(ZanthRouter& router, QPointer<MessengerChannelState> store, const QList<MatrixProfile>& members) {
    QPointer<ZanthRouter> alive(&router);
    auto onSelected = [alive, store](const QList<MatrixProfile>& moderators) {
        if (!alive || !store)
            return;
        // Stored before the push, because the review page is built over this same store.
        store->setModerators(moderators);
        forgetPush(*alive, mnav::goToChannelCheckingAndCreating(*alive, store.data()), "the channel's review");
    };
    forgetPush(router, mnav::goToChannelSelectModeratorsPage(router, std::move(onSelected), members),
               "the channel's moderators");
}

// The people chosen here serve twice: they become the channel's members and they are the
// candidates handed to the moderator step.
void openMembers(ZanthRouter& router, MessengerState* root, MessengerChannelState& channel) {
    // The callback fires only once the user has chosen, long after this function has returned, and
    // by then the form page that owns the store may be closed.
    QPointer<ZanthRouter> alive(&router);
    QPointer<MessengerChannelState> store(&channel);
    mnav::ContactSelectionOptions options;
    options.title = QStringLiteral("Добавить участников");
    options.buttonText = QStringLiteral("Далее");
    options.searchHint = QStringLiteral("Поиск по ФИО");
    // The signed-in user is left out of the picker by id alone, the other two fields staying
    // empty. Without a root store or a user id the list is empty and nobody is excluded.
    QList<MatrixProfile> excluded;
    if (root && !root->currentUserId().isEmpty())
        excluded << MatrixProfile{root->currentUserId(), std::nullopt, std::nullopt};
    auto onSelect = [alive, store](const QList<MatrixProfile>& members) {
        if (!alive || !store)
            return;
        store->setMembers(members);
        openModerators(*alive, store, members);
    };
    forgetPush(router, mnav::goToContactSelectionPage(router, excluded, std::move(onSelect), options),
               "the channel's members");
}

// Router, kit and root store are required, and one of them missing means no context. The other
// hooks may be unset, so modals can be null and dialogs empty.
std::optional<ChannelPagesContext> pagesContext(const ChannelRoutesHooks& hooks) {
    ZanthRouter* router = hooks.router ? hooks.router() : nullptr;
    KitContext* kit = hooks.kit ? hooks.kit() : nullptr;
    MessengerState* root = hooks.root ? hooks.root() : nullptr;
    if (!router || !kit || !root)
        return std::nullopt;
    ChannelPagesContext context;
    context.kit = kit;
    context.root = root;
    // Handed on as a function, like cropImage and workspace below, so it is asked at the time of
    // use; modals and dialogs are read now.
    context.repository = hooks.repository;
    context.modals = hooks.modals ? hooks.modals() : nullptr;
    if (hooks.dialogs)
        context.dialogs = hooks.dialogs();
    // Pages keep the context for their whole life, so each navigation callback checks the router
    // again before using it.
    QPointer<ZanthRouter> alive(router);
    context.close = [alive] {
        if (alive)
            alive->pop();
    };
    context.openInstruction = [alive] {
        if (alive)
            forgetPush(*alive, alive->pushNamed(QStringLiteral("channel_creating_instruction")), "the channel how-to");
    };
    context.cropImage = hooks.cropImage;
    context.openForm = [alive] {
        if (alive)
            mnav::goToChannelCreateOrEditPage(*alive);
    };
    context.startMembers = [alive, root = QPointer<MessengerState>(root)](MessengerChannelState& store) {
        if (alive)
            openMembers(*alive, root.data(), store);
    };
    context.popToFirst = [alive] {
        if (alive)
            nav::popUntilFirstRoute(*alive);
    };
    // The observer is asked for when the room opens, not when the page is built; without one the
    // call does nothing.
    context.openRoom = [alive, workspace = hooks.workspace](const QString& roomId) {
        const DispatchingObserver* observed = workspace ? workspace() : nullptr;
        if (alive && observed)
            nav::goToRoomById(*alive, *observed, roomId);
    };
    return context;
}

} // namespace

// Each builder captures its own copy of the hooks, so the caller's object need not outlive this
// call.
void installChannelRoutes(RouteTable& routes, ChannelRoutesHooks hooks) {
    routes.setBuilder(QStringLiteral("create_channel_entry"), [hooks](const RouterState&) -> QWidget* {
        std::optional<ChannelPagesContext> context = pagesContext(hooks);
        return context ? new ChannelCreatePage(std::move(*context)) : nullptr;
    });
    routes.setBuilder(QStringLiteral("channel_creating_instruction"), [hooks](const RouterState&) -> QWidget* {
        std::optional<ChannelPagesContext> context = pagesContext(hooks);
        if (!context)
            return nullptr;
        // A pop-up over the entry page: it takes the keyboard while it shows, and closing it pops
        // its route.
        KitContext* kit = context->kit;
        // The close callback must exist before the page it closes, so it reads the page from a
        // shared slot that is filled right after construction. The slot is a QPointer and turns
        // null if the page is destroyed first.
        auto shown = std::make_shared<QPointer<QWidget>>();
        auto* page = new ChannelCreatingInstructionPage(*kit, [kit, shown] { modalPop(*kit, *shown); });
        *shown = page;
        return new ZanthPopupPageContent(ZanthRouteSettings{QStringLiteral("channel_creating_instruction")}, page);
    });
    routes.setBuilder(QStringLiteral("channel_create_page"), [hooks](const RouterState&) -> QWidget* {
        std::optional<ChannelPagesContext> context = pagesContext(hooks);
        return context ? new ChannelCreateUpdatePage(std::move(*context), nullptr) : nullptr;
    });
    routes.setBuilder(QStringLiteral("channel_edit_page"), [hooks](const RouterState& state) -> QWidget* {
        std::optional<ChannelPagesContext> context = pagesContext(hooks);
        // Past this check context->root is not null, which the room lookup below relies on.
        if (!context)
            return nullptr;
        // The route's preparation has started the room's store already.
        RoomState* room = context->root->getRoomState(helpers::roomIdDecode(state.pathParameter(QStringLiteral("roomId"))));
        return new ChannelCreateUpdatePage(std::move(*context), room);
    });
    // The path alone cannot build this page: the candidates travel in the route's extra, and an
    // extra of another type gives null.
    routes.setBuilder(QStringLiteral("channel_select_moderators_page"), [hooks](const RouterState& state) -> QWidget* {
        std::optional<ChannelPagesContext> context = pagesContext(hooks);
        if (!context || !state.extra.canConvert<ChannelSelectModeratorsPageInitData>())
            return nullptr;
        return new ChannelSelectModeratorsPage(std::move(*context),
                                               state.extra.value<ChannelSelectModeratorsPageInitData>());
    });
    routes.setBuilder(QStringLiteral("channel_check_data_page"), [hooks](const RouterState& state) -> QWidget* {
        std::optional<ChannelPagesContext> context = pagesContext(hooks);
        if (!context || !state.extra.canConvert<ChannelCheckDataExtra>())
            return nullptr;
        // The extra carries only a pointer to the form page's store, so it can be null by now, and
        // then there is nothing to review.
        MessengerChannelState* store = state.extra.value<ChannelCheckDataExtra>().channelState.data();
        return store ? new ChannelCheckDataPage(std::move(*context), store) : nullptr;
    });
}

} // namespace zanth::messenger
