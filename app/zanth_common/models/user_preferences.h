#pragma once

namespace zanth {

// Values of the user's preferences that models and stores share.
enum class ThemeMode { system, light, dark };
enum class MotivationType { scoreMsb, retail, unknown };

} // namespace zanth
