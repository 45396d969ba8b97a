/*
 * Supplies the message views with their services and actions. messageRowsContext serves timeline
 * rows, viewOnlyRowsContext narrows that same context, and attachedContentsHooks serves the view
 * of a room's attachments. installMessengerGalleryOpener registers with MessengerPages a coroutine
 * that shows photos as an overlay and waits until it closes. Callbacks find their service when
 * called or hold it through a QPointer where it may end before the view does.
 */
#include "messenger_message_rows.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_messenger/module/messenger_wiring.h"
#include "zanth_messenger/pages/gallery/matrix_photo_gallery_page.h"
#include "zanth_messenger/models/messenger_root.h"
#include "zanth_messenger/router/messenger_pages.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"

#include <QPointer>

#include <memory>

namespace zanth::messenger {

// Only the kit is required; the other services may be null, and the rows have to cope with that.
MessageRowsContext messageRowsContext(ServiceRegistry& registry, PlainTimelineRowFactory::OpenThread openThread) {
    MessageRowsContext c;
    c.kit = &registry.get<KitContext>();
    c.messenger = registry.find<MessengerState>();
    c.modals = registry.find<ZanthModals>();
    c.router = registry.find<ZanthRouter>();
    // A function and not a pointer, so the workspace is looked up at each use and may appear later
    // than this context.
    c.workspace = [&registry]() -> const DispatchingObserver* { return registry.find<DispatchingObserver>(); };
    c.links = registry.find<helpers::LinkHelpers>();
    c.openThread = std::move(openThread);
    c.showReaders = [&registry](const QString&, const SeenByList& readers) {
        ZanthModals* modals = registry.find<ZanthModals>();
        if (!modals)
            return;
        spawn(modals, MessengerDialogs::showReadUsersAtRoom(messengerDialogsContext(registry), readers),
              "message menu: readers");
    };
    // Without a logs store viewLogs stays unset, so a caller must test it before the call. With
    // one, the QPointer makes the answer false once the store has ended.
    if (LogsState* logs = registry.find<LogsState>()) {
        QPointer<LogsState> weak(logs);
        c.viewLogs = [weak] { return weak && weak->isViewLogs(); };
    }
    return c;
}

// Built on the full context so that both stay alike, then stripped of the thread opener and the
// room actions.
MessageRowsContext viewOnlyRowsContext(ServiceRegistry& registry) {
    MessageRowsContext c = messageRowsContext(registry, {});
    c.roomActions = false;
    return c;
}

RoomAttachedContentsView::Hooks attachedContentsHooks(ServiceRegistry& registry) {
    RoomAttachedContentsView::Hooks hooks;
    // Copied into the callbacks below. It turns null when the router ends, so a late click does
    // nothing instead of using a dead object.
    QPointer<ZanthRouter> router(registry.find<ZanthRouter>());
    const DispatchingObserver* workspace = registry.find<DispatchingObserver>();
    hooks.goToMessage = [router, workspace](const QString& roomId, const QString& eventId) {
        if (router && workspace)
            nav::goToRoomById(*router, *workspace, roomId, eventId);
    };
    hooks.sharePhotos = [router](const QList<PhotoMessage>& photos) {
        if (router)
            mnav::goToSharePhotos(*router, photos);
    };
    hooks.forwardEvent = [router](const Event& event) {
        if (!router)
            return;
        mnav::RoomSelectItems items;
        // The room picker takes a list, so a single event is forwarded as a list of one.
        items.messages = {event};
        mnav::goToRoomSelectPage(*router, std::move(items));
    };
    // Only a messenger store that exists already: asking the registry for a lazy one would make
    // a second messenger beside the running one.
    hooks.medias = [&registry]() -> MessengerMediasState* {
        MessengerState* root = registry.isReady<MessengerState>() ? registry.find<MessengerState>() : nullptr;
        return root ? &root->mediasState() : nullptr;
    };
    hooks.showSource = [router](const Event& event) {
        if (!router)
            return;
        auto opening = mnav::goToEventSourceCode(*router, event);
        // The wrapper awaits the opening and gives spawn a task without a result. It is mutable
        // because the captured task is moved out when awaited, so it can run only once.
        spawn(
            router.data(),
            [opening = std::move(opening)]() mutable -> QCoro::Task<void> { co_await std::move(opening); },
            "RoomAttachedContents: source");
    };
    TextRunActions& text = hooks.textActions;
    // The link sheet and copying are set only if the modals are ready now; otherwise both actions
    // keep their defaults, even if modals come later.
    if (registry.isReady<ZanthModals>()) {
        QPointer<ZanthModals> modals(registry.find<ZanthModals>());
        text.openLinkSheet = [modals](const QString& address) {
            if (modals)
                spawn(modals.data(), modals->showLinkActions(address), "RoomAttachedContents: link sheet");
        };
        KitContext* kit = registry.find<KitContext>();
        text.copy = [kit, modals](const QString& copied) {
            if (kit)
                kit->copyToClipboard(copied);
            if (modals)
                modals->showZanthSnackBar(QStringLiteral("Скопировано в буфер обмена"));
        };
    }
    if (registry.isReady<helpers::LinkHelpers>()) {
        const helpers::LinkHelpers* links = registry.find<helpers::LinkHelpers>();
        text.launch = [links](const QString& address) { links->launchUrl(address); };
    }
    text.openUser = [router](const QString& userPart) {
        // The run's user part ends with the colon the server id follows.
        if (router)
            mnav::goToMessengerContactPage(*router, QLatin1Char('@') + userPart + messengerRoot().serverId());
    };
    QPointer<LogsState> logs(registry.find<LogsState>());
    // Asked at each call, so switching log viewing on or off takes effect without new hooks.
    hooks.canShowSource = [logs] { return logs && logs->isViewLogs(); };
    return hooks;
}

// MessengerPages is a single shared instance that keeps this opener, so the registry it captures
// must outlive the opener's use.
void installMessengerGalleryOpener(ServiceRegistry& registry) {
    MessengerPages::instance().setRouteless(
        routeless::photoGallery, [&registry](ZanthRouter&, const RoutelessPage& request) -> QCoro::Task<QVariant> {
            auto* modals = registry.find<ZanthModals>();
            // With nothing to show, or nowhere to show it, the caller gets an empty QVariant at
            // once, the same type it gets after a close.
            if (!modals || !registry.find<KitContext>() || request.photos.isEmpty())
                co_return QVariant();
            KitContext* kit = &registry.get<KitContext>();
            MatrixPhotoGalleryStateLocal::Params params;
            params.images = request.photos;
            params.initialIndex = request.initialIndex;
            params.text = request.text;
            params.onShare = request.onShare;
            // The callbacks are made before the page exists, so they share this slot, which is
            // filled right after construction. The QPointer inside empties when the page is
            // destroyed, and a late close or delete then does nothing.
            auto shown = std::make_shared<QPointer<QWidget>>();
            // onDelete is set only when the request has one, so the gallery can tell whether
            // deleting is on offer.
            if (request.onDelete) {
                // The photo shown when "Удалить" is pressed is the one deleted.
                params.onDelete = [remove = request.onDelete, shown] {
                    auto* gallery = qobject_cast<MatrixPhotoGalleryPage*>(shown->data());
                    if (const auto photo = gallery ? gallery->state().photo() : std::nullopt)
                        remove(*photo);
                };
            }
            auto* page = new MatrixPhotoGalleryPage(*kit, std::move(params), [kit, shown] {
                if (*shown)
                    modalPop(*kit, *shown);
            });
            *shown = page;
            OverlayRoute::Options options;
            options.kind = OverlayRoute::Kind::free;
            options.dismissOnEscape = true;
            const std::shared_ptr<OverlayRoute> route = modals->host().show(page, options);
            // The request is not read past this point. Keep it so: the coroutine pauses at the
            // await, and the caller's reference may be gone when it resumes. The local route
            // pointer keeps the overlay's route alive meanwhile.
            auto waiting = route->result();
            co_return co_await std::move(waiting);
        });
}

} // namespace zanth::messenger
