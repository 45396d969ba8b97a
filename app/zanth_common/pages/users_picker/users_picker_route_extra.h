#pragma once

#include "zanth_common/models/user/zanth_user.h"

#include <QList>
#include <QMetaType>

#include <memory>

namespace zanth {

class UsersPickerStateLocal;

// What a caller hands the picker's route: its selection store and the users already chosen
// elsewhere (shown without a box). Without it the page edits a selection of its own.
struct UsersPickerRouteExtra {
    std::shared_ptr<UsersPickerStateLocal> picker;
    QList<ZanthUser> lockedUsers;
};

} // namespace zanth

Q_DECLARE_METATYPE(zanth::UsersPickerRouteExtra)
