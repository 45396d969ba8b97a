/*
 * Declines an invitation by leaving the room: the coroutine waits for the leave, reads the outcome
 * back from the store's per-room network state, and on failure copies the error, starts a dialog
 * and clears that state.
 */
#include "messenger_actions.h"

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/stores/messenger_actions_state.h"
#include "zanth_messenger/stores/messenger_state.h"

#include <QPointer>

namespace zanth::messenger {

QCoro::Task<void> rejectRoomInvitation(MessengerState* state, ZanthModals* modals, std::shared_ptr<Room> room,
                                       std::function<const void*()> topRoute, bool refreshArchive) {
    if (!state || !room)
        co_return;
    // The store and the modals can be destroyed during the await, so both are held weakly, while
    // the shared_ptr parameter keeps the room alive for room->id() below.
    QPointer<MessengerState> store = state;
    QPointer<ZanthModals> shown = modals;
    const void* before = topRoute ? topRoute() : nullptr;
    auto leaving = state->actionsState().leaveRoom(room, refreshArchive);
    co_await std::move(leaving);
    if (!store)
        co_return;
    // Without topRoute both sides are null and compare equal, so the user counts as still being
    // here.
    if ((topRoute ? topRoute() : nullptr) != before)
        co_return;
    NetworkState* leave = store->actionsState().roomLeavingState().value(room->id());
    // A failure that came with no text is a failure still: it is told by its own words.
    if (!leave || !leave->hasNetworkError())
        co_return;
    const QString error =
        leave->error().isEmpty() ? QStringLiteral("Не удалось отклонить приглашение") : leave->error();
    const QString requestId = leave->requestId();
    if (shown) {
        ZanthAlertDialog::Settings failure = shown->failureDialog(error, requestId);
        failure.barrierDismissible = false;
        failure.closeOnEscape = false;
        // Shown, not awaited: the error goes at once so the row can be tried again.
        const auto show = [](ZanthModals* modals, ZanthAlertDialog::Settings settings) -> QCoro::Task<void> {
            auto showing = modals->showAlertDialog(std::move(settings));
            co_await std::move(showing);
        };
        // show captures nothing and takes its arguments by value, so they live in the coroutine's
        // frame after this block has ended.
        spawn(shown.data(), show(shown.data(), std::move(failure)), "rejectRoomInvitation: dialog");
    }
    leave->clearError();
}

} // namespace zanth::messenger
