#pragma once

#include "crash_reporter.h"

#include <optional>

namespace zanth {

// The crash-report client's hook for every report: drops the reports of an invalid token and
// gives the others exactly the tags "backendName", "backendUrl", one user tag when there is a
// user or a stored login, and "platform", with a fresh trace as their only context.
std::optional<CrashReport> beforeSend(CrashReport report);

// Sets the hook and the trace sample rate on the crash reporter (at most 50 breadcrumbs is
// the reporter's own limit).
void configureCrashReports(double tracesSampleRate);

} // namespace zanth
