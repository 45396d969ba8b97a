#pragma once

#include "zanth_messenger/models/user.h"

#include <QList>
#include <QString>

namespace zanth {

// What the repository reads of the messenger's root store; the root store implements it and is
// registered under this type.
class MessengerStateReader {
public:
    virtual ~MessengerStateReader() = default;
    // The signed-in Matrix user id; empty before who-am-i named the user.
    virtual QString currentUserId() const = 0;
    // "!" + the user's Matrix UPN + "favourites:" + the server id: the saved-messages room.
    virtual QString favoriteRoomId() const = 0;
    // The profiles of every participant of every room, consulted before the server is asked.
    virtual QList<messenger::MatrixProfile> knownProfiles() const { return {}; }
};

} // namespace zanth
