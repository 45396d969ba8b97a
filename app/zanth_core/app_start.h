#pragma once

#include "zanth_common/services/settings/settings.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace engine {
class Engine;
}

namespace zanth {

// What the entry point runs before the first screen: opens the settings on the given stores and
// builds the composition root on them, and has the program's end wait for the secure-store writes
// still queued (see flushSecureWritesBeforeExit). False (with a log line) when the settings cannot
// be opened; the program then runs on without stored values. The engine's plug-ins serve the
// platform services of the composition (notifications); null: none.
QCoro::Task<bool> openAndCompose(SettingsStores stores, engine::Engine* engine = nullptr);

class ServiceRegistry;

// The start before the first frame: the settings on the given stores, the stored back-end address
// checked, the registry filled in its order, the remote configuration (office flavour) and the
// upgrade actions between its two halves, the start-up tasks, then showRoot. The engine's plug-ins
// serve the platform services (notifications); null: none. A step that throws is
// reported and the next one runs; the root screen appears in any case.
QCoro::Task<void> appRunner(ServiceRegistry& registry, SettingsStores stores, std::function<void()> showRoot,
                            engine::Engine* engine = nullptr);

// A stored back-end address that is none of the known back ends' full addresses is cleared;
// true when it was.
bool clearUnknownBackend(Settings& settings);

// The longest the end of the program waits for queued secure-store writes.
inline constexpr int kExitFlushMs = 3000;

// Runs the event loop until the settings' queued secure-store writes are done, at most timeoutMs;
// false (with a log line) when some were still pending. Runs when the program ends, while the
// plug-in behind the secure store still lives.
bool flushSecureWritesBeforeExit(Settings& settings, int timeoutMs = kExitFlushMs);

// The program's end in a fixed order, at aboutToQuit, while the event loop's objects and the
// engine's plug-ins still live and before any static object is destroyed: the queued secure-store
// writes are waited for, the root screen goes (its pages read the stores), then the registry,
// the last registered first. Installed once; the root may already be gone.
void tearDownAtQuit(ServiceRegistry& registry, QPointer<QWidget> root);
void installQuitTeardown(ServiceRegistry& registry, QPointer<QWidget> root);

} // namespace zanth
