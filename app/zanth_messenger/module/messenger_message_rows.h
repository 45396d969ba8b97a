#pragma once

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

// The photo gallery, opened from a photo or an album in a chat, as a full-window layer.
void installMessengerGalleryOpener(ServiceRegistry& registry);

} // namespace zanth::messenger
