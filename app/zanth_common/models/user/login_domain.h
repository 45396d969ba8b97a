#pragma once

namespace zanth {

// The corporate login domains the sign-in form offers, in this order.
enum class LoginDomain { go, rf, corvane };

} // namespace zanth
