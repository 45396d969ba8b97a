#pragma once

namespace zanth {

// Whether the calendar service holds a valid Dazez Notes password for the user.
enum class DazezNotesAuthStatus { authorized, notRegistered };

} // namespace zanth
