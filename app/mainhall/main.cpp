// The entry point the engine calls once the window and its plug-ins exist.

#include "cipherbridge/cipherbridge_platform.h"
#include "engine/app_entry.h"
#include "engine/engine.h"
#include "engine/engine_view.h"
#include "zanth_common/services/settings/plugin_secure_store.h"
#include "zanth_core/app_start.h"
#include "zanth_core/root_view.h"

extern "C" Q_DECL_EXPORT int lumo_app_main(const engine::AppEntryContext* context) {
    if (!context || !context->engine || !context->view)
        return 1;
    cipherbridge::CipherbridgePlatform::setMessenger(context->engine->messenger());
    // Runs on by itself: the settings open in the background and the services follow them.
    auto starting = zanth::openAndCompose({QString(), zanth::makePlatformSecureStore(context->engine)});
    Q_UNUSED(starting);
    context->view->setContent(new zanth::RootView());
    return 0;
}
