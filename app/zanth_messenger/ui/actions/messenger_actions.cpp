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
    QPointer<MessengerState> store = state;
    QPointer<ZanthModals> shown = modals;
    const void* before = topRoute ? topRoute() : nullptr;
    auto leaving = state->actionsState().leaveRoom(room, refreshArchive);
    co_await std::move(leaving);
    if (!store)
        co_return;
    if ((topRoute ? topRoute() : nullptr) != before)
        co_return;
    NetworkState* leave = store->actionsState().roomLeavingState().value(room->id());
    if (!leave || leave->error().isEmpty())
        co_return;
    const QString error = leave->error();
    const QString requestId = leave->requestId();
    if (shown) {
        // Shown, not awaited: the error goes at once so the row can be tried again.
        spawn(shown.data(), shown->showFailureDialog(error, requestId), "rejectRoomInvitation: dialog");
    }
    leave->setError(QString());
}

} // namespace zanth::messenger
