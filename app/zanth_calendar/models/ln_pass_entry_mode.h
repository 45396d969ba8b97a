#pragma once

#include <QString>

namespace zanth::calendar {

// What the Dazez Notes password page is opened for: a first registration, a new password, or a
// sign-in with the registered one.
enum class LNPassEntryMode { register_, update, login };

// The mode of the route's "mode" text: "update", "login", anything else a registration.
inline LNPassEntryMode lnPassEntryModeOf(const QString& mode) {
    if (mode == QLatin1String("update"))
        return LNPassEntryMode::update;
    if (mode == QLatin1String("login"))
        return LNPassEntryMode::login;
    return LNPassEntryMode::register_;
}

} // namespace zanth::calendar
