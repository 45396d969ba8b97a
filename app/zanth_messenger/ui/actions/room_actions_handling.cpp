/*
 * Runs a room join from the screen that asked for it, and passes link requests on to a sheet
 * function supplied by the caller. The join gives no result of its own: after the await the
 * outcome is read from the room's joining state, and only a failure leads to a dialog.
 */
#include "room_actions_handling.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_messenger/stores/messenger_actions_state.h"
#include "zanth_messenger/stores/room_membership_state.h"
#include "zanth_messenger/stores/room_state.h"

#include <QPointer>

namespace zanth::messenger {

QCoro::Task<void> handleRoomJoin(RoomState& roomState, RoomJoinContext context) {
    if (roomState.membership().isJoining())
        co_return;
    // The room state, the modals and the actions store can go away during the join, so from here
    // on they are reached through weak pointers and roomState is not touched after the await.
    QPointer<RoomState> state(&roomState);
    QPointer<ZanthModals> shownOn(context.modals);
    QPointer<MessengerActionsState> actions(context.actions);
    const TopRoute topRoute = context.topRoute;
    const std::function<void()> goBack = context.goBack;
    KitContext* kit = context.kit;
    const void* before = topRoute ? topRoute() : nullptr;
    auto joining = roomState.membership().join();
    co_await std::move(joining);
    if (!state)
        co_return;
    const void* after = topRoute ? topRoute() : nullptr;
    // With no topRoute both values are null, so the user counts as having stayed.
    if (before != after)
        co_return;
    NetworkState& joiningState = state->joiningNetworkState();
    if (!joiningState.hasNetworkError())
        co_return;
    // Copied before clearError, since the dialog below still needs the text.
    const QString error = joiningState.error().isEmpty() ? kJoinFailedText : joiningState.error();
    // Both errors go before the dialog, so that another try starts clean.
    joiningState.clearError();
    if (actions) {
        if (NetworkState* entry = actions->roomJoiningState().value(state->roomId()))
            entry->clearError();
    }
    if (!shownOn || !kit)
        co_return;
    ZanthAlertDialog::Settings dialog;
    dialog.level = AlertLevel::error;
    dialog.format = AlertFormat::singleButton;
    dialog.title = QStringLiteral("Произошла ошибка");
    dialog.description = error;
    dialog.confirmText = QStringLiteral("Хорошо");
    // onConfirm has to close a dialog that does not exist yet when its settings are built, so the
    // closure shares this holder, which is filled in once the dialog is made.
    auto shown = std::make_shared<QPointer<QWidget>>();
    dialog.onConfirm = [kit, shown, goBack] {
        modalPop(*kit, *shown);
        if (goBack)
            goBack();
    };
    auto* content = new ZanthAlertDialog(*kit, dialog);
    *shown = content;
    auto showing = shownOn->showDialog(content);
    co_await std::move(showing);
}

void handleRoomLink(std::function<void(const QString& link, const RoomPtr& room)> showLinkSheetOf, const QString& link,
                    const RoomPtr& room) {
    if (showLinkSheetOf)
        showLinkSheetOf(link, room);
}

} // namespace zanth::messenger
