#pragma once

#include <QString>

namespace zanth::messenger {

// The application name, "-", a random number below 100000, "-", and the current time in
// microseconds less a second random number below 100000.
QString generateUniqueTransactionId();

} // namespace zanth::messenger
