// The entry point the engine calls once the window and its plug-ins exist.

#include "cipherbridge/cipherbridge_platform.h"
#include "engine/app_entry.h"
#include "engine/engine.h"
#include "engine/engine_view.h"
#include "zanth_common/services/settings/plugin_secure_store.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_core/root_view.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMain, "lumo.main")

namespace {

// Opens the settings before anything else needs them; a failure leaves the
// program running (without stored values) and says why.
QCoro::Task<void> openSettings(engine::Engine* engine) {
    try {
        zanth::Settings::setStores({QString(), zanth::makePlatformSecureStore(engine)});
        auto opening = zanth::Settings::getOrRegister();
        co_await std::move(opening);
    } catch (const std::exception& e) {
        qCWarning(lcMain) << "the settings cannot be opened:" << e.what();
    }
}

} // namespace

extern "C" Q_DECL_EXPORT int lumo_app_main(const engine::AppEntryContext* context) {
    if (!context || !context->engine || !context->view)
        return 1;
    cipherbridge::CipherbridgePlatform::setMessenger(context->engine->messenger());
    openSettings(context->engine);
    context->view->setContent(new zanth::RootView());
    return 0;
}
