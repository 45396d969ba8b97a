#pragma once

#include "crash_reporter.h"

#include <memory>
#include <optional>

namespace zanth {

class Settings;

// The crash-report client's hook for every report: drops the reports of an invalid token and
// gives the others exactly the tags "backendName", "backendUrl", one user tag when there is a
// user or a stored login, and "platform", with a fresh trace as their only context. Without
// settings (a report before they exist, or after they are gone) the back-end tags are empty.
std::optional<CrashReport> beforeSend(CrashReport report, const Settings* settings);

// Sets the hook and the trace sample rate on the crash reporter (at most 50 breadcrumbs is
// the reporter's own limit). The reporter outlives the settings, so the hook only watches them.
void configureCrashReports(std::weak_ptr<const Settings> settings, double tracesSampleRate);

} // namespace zanth
