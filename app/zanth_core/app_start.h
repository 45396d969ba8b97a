#pragma once

#include "zanth_common/services/settings/settings.h"

#include <QCoroTask>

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

// The longest the end of the program waits for queued secure-store writes.
inline constexpr int kExitFlushMs = 3000;

// Runs the event loop until the settings' queued secure-store writes are done, at most timeoutMs;
// false (with a log line) when some were still pending. Runs when the program ends, while the
// plug-in behind the secure store still lives.
bool flushSecureWritesBeforeExit(Settings& settings, int timeoutMs = kExitFlushMs);

} // namespace zanth
