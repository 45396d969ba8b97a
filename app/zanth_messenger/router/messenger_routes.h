#pragma once

#include "zanth_common/router/route_table.h"
#include "zanth_common/router/router_state.h"
#include "messenger_pages.h"
#include "zanth_messenger/models/pages/contact_selection_page_init_data.h"
#include "zanth_messenger/models/pages/group_create_and_update_page_init_data.h"
#include "zanth_messenger/stores/messenger_channel_state.h"

#include <QCoroTask>
#include <QHash>
#include <QMetaType>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {
class DispatchingObserver;
class MessengerRepository;
class ZanthRouter;
} // namespace zanth

namespace zanth::messenger {

class MessengerState;
class RoomState;

// The channel form store handed to the check step as the route's argument.
struct ChannelCheckDataExtra {
    QPointer<MessengerChannelState> channelState;
};
// The photo attachment dialog's argument; the route only lands on the messenger.
struct RoomAttachmentDialogInitData {};

struct MessengerRoutesHooks {
    std::function<MessengerState*()> root;
    std::function<MessengerRepository*()> repository;
    // The workspace navigator's observer (the open room pages).
    std::function<const DispatchingObserver*()> workspace;
    // The error alert of a direct chat that could not be opened, with the request id to copy.
    std::function<void(const QString& text, const QString& requestId)> showDirectChatError;
};

// The room named in the route: its open-room store, initialised for this location (the initial
// event from "ínitialEventId", the name from "initialName"); not awaited.
RoomState* initializeRoomStateByRouter(MessengerState& root, const RouterState& state, bool loadHistory = false);
// The members pages' room: the same decoded id, opened at its end without a name of its own.
RoomState* initializeRoomStateForMembers(MessengerState& root, const RouterState& state);
// The location one segment up, without the query.
QString parentLocation(const RouterState& state);
// What the picker routes hand their page: texts, whom to leave out and the confirm action.
std::optional<ContactSelectionPageInitData> pickerInitDataFor(ZanthRouter& router, const MessengerRoutesHooks& hooks,
                                                              const RouterState& state);

// Redirects, argument checks and room preparation for the messenger's routes.
void installMessengerRoutes(ZanthRouter& router, MessengerRoutesHooks hooks);

} // namespace zanth::messenger

Q_DECLARE_METATYPE(zanth::messenger::ChannelCheckDataExtra)
Q_DECLARE_METATYPE(zanth::messenger::RoomAttachmentDialogInitData)
Q_DECLARE_METATYPE(zanth::messenger::ChannelSelectModeratorsPageInitData)
Q_DECLARE_METATYPE(zanth::messenger::ContactSelectionPageInitData)
Q_DECLARE_METATYPE(zanth::messenger::GroupCreateAndUpdatePageInitData)
