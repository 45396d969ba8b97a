#pragma once

#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/user.h"

#include <QList>

namespace zanth::messenger {

// The group page's argument: the group to edit (none for a new one) and, for a new group, the
// people to invite.
struct GroupCreateAndUpdatePageInitData {
    RoomPtr group;
    QList<MatrixProfile> selectedProfiles;
};

} // namespace zanth::messenger
