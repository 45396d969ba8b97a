// The entry point the engine calls once the window and its plug-ins exist.

#include "cipherbridge/cipherbridge_platform.h"
#include "engine/app_entry.h"
#include "engine/engine.h"
#include "engine/engine_view.h"
#include "zanth_core/root_view.h"

extern "C" Q_DECL_EXPORT int lumo_app_main(const engine::AppEntryContext* context) {
    if (!context || !context->engine || !context->view)
        return 1;
    cipherbridge::CipherbridgePlatform::setMessenger(context->engine->messenger());
    context->view->setContent(new zanth::RootView());
    return 0;
}
