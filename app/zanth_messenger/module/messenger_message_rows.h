#pragma once

#include "zanth_messenger/pages/attached/room_attached_contents_view.h"
#include "zanth_messenger/ui/timeline/message_timeline_rows.h"

namespace zanth {
class ServiceRegistry;
}

namespace zanth::messenger {

// The message rows' reach into the program: the stores, the dialogs and the pages of the registry.
MessageRowsContext messageRowsContext(ServiceRegistry& registry, PlainTimelineRowFactory::OpenThread openThread);

// The same for a list other than the room's timeline (the thread page): the rows open what their
// content links to, and act on the room in nothing.
MessageRowsContext viewOnlyRowsContext(ServiceRegistry& registry);

// The attached-content tabs' ways out: to the message, forwarding and sharing, the event's source
// (while logs are shown), the links and mentions of a link row, and the app-wide player. The
// gallery is the page's own.
RoomAttachedContentsView::Hooks attachedContentsHooks(ServiceRegistry& registry);

// The photo gallery, opened from a photo or an album in a chat, as a full-window layer.
void installMessengerGalleryOpener(ServiceRegistry& registry);

} // namespace zanth::messenger
