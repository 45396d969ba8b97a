#pragma once

#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {
class DispatchingObserver;
class KitContext;
class MessengerRepository;
class RouteTable;
class ZanthModals;
class ZanthRouter;
} // namespace zanth

namespace zanth::messenger {

class MessengerState;

// Where the channel pages find what they use; each is asked when a page is built.
struct ChannelRoutesHooks {
    std::function<ZanthRouter*()> router;
    std::function<KitContext*()> kit;
    std::function<MessengerState*()> root;
    std::function<MessengerRepository*()> repository;
    std::function<ZanthModals*()> modals;
    std::function<const DispatchingObserver*()> workspace;
    std::function<std::optional<MessengerDialogsContext>()> dialogs;
    // The photo's choices, cropped (ZanthMediaDialogs::goToCropImage).
    std::function<QCoro::Task<std::optional<QString>>(bool fromCamera)> cropImage;
};

// The builders of the channel entry, how-to, form, edit, moderator and review routes.
void installChannelRoutes(RouteTable& routes, ChannelRoutesHooks hooks);

} // namespace zanth::messenger
