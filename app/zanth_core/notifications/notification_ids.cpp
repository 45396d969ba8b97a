#include "notification_ids.h"

#include "zanth_common/utils/stable_hash.h"

#include <QRandomGenerator>

namespace zanth {

int messageNotificationId(const QString& entryId, const QString& eventId) {
    // Kept non-negative: the ids travel as plain ints.
    return static_cast<int>(stableTextHash(entryId + eventId) & 0x7FFFFFFFu);
}

int randomNotificationId() {
    return static_cast<int>(QRandomGenerator::system()->bounded(1000u));
}

} // namespace zanth
