#pragma once

#include <QString>

namespace zanth::messenger {

// The application name, "-", a random number below 100000, "-", and the current time in
// microseconds less a second random number below 100000. Every send, redaction, reaction and
// forward takes one.
QString generateUniqueTransactionId();
// The application name as the ids carry it: with the platform the program runs on where the
// App-Name names Windows whatever the platform.
QString platformAppName(QString appName);

} // namespace zanth::messenger
