// The entry point the engine calls once the window and its plug-ins exist.

#include "cipherbridge/cipherbridge_platform.h"
#include "engine/app_entry.h"
#include "engine/engine.h"
#include "engine/engine_view.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/platform/plugin_secure_store.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_core/app_start.h"
#include "zanth_core/crash_guard.h"
#include "zanth_core/my_app.h"
#include "zanth_core/stall_meter.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// A coroutine lambda inside the extern "C" entry point trips g++ 12's name mangling.
// Crash reporting first; everything after it runs under it.
QCoro::Task<void> start(zanth::SettingsStores stores, QPointer<zanth::MyApp> root, engine::Engine* engine) {
    zanth::ServiceRegistry& registry = zanth::ServiceRegistry::instance();
    auto reporting = zanth::startCrashReporting(registry, stores.preferencesPath);
    co_await std::move(reporting);
    auto running = zanth::appRunner(
        registry, std::move(stores),
        [root, &registry] {
            if (root)
                root->showRouter(registry);
        },
        engine);
    co_await std::move(running);
}

} // namespace

extern "C" Q_DECL_EXPORT int lumo_app_main(const engine::AppEntryContext* context) {
    if (!context || !context->engine || !context->view)
        return 1;
    zanth::installEscapeCatchers();
    zanth::installStallMeter(QCoreApplication::instance());
    cipherbridge::CipherbridgePlatform::setMessenger(context->engine->messenger());
    // Before the first widget: the theme's text and icon families come from data/fonts.
    zanth::registerAppFonts();
    // The settings open in the background and the services follow them.
    auto* root = new zanth::MyApp();
    context->view->setContent(root);
    zanth::installQuitTeardown(zanth::ServiceRegistry::instance(), root);
    zanth::spawn(nullptr,
                 start({QString(), zanth::makePlatformSecureStore(context->engine)}, root, context->engine),
                 "the start");
    return 0;
}
