#pragma once

#include <QString>

namespace zanth {

// The id of a message's notification: the same in every run (never qHash, which is seeded per
// process), so a message shown again replaces its notification.
int messageNotificationId(const QString& entryId, const QString& eventId);
// A random id from 0 to 999, from the system's secure source.
int randomNotificationId();

} // namespace zanth
