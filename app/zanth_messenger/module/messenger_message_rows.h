#pragma once

#include "zanth_messenger/ui/timeline/message_timeline_rows.h"

namespace zanth {
class ServiceRegistry;
}

namespace zanth::messenger {

// The message rows' reach into the program: the stores, the dialogs and the pages of the registry.
MessageRowsContext messageRowsContext(ServiceRegistry& registry, PlainTimelineRowFactory::OpenThread openThread);

// The photo gallery, opened from a photo or an album in a chat, as a full-window layer.
void installMessengerGalleryOpener(ServiceRegistry& registry);

} // namespace zanth::messenger
