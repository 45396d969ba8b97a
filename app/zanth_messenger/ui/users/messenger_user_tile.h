#pragma once

#include "zanth_messenger/models/user.h"

#include <functional>

class QWidget;

namespace zanth {
class KitContext;
class ZanthListTile;
} // namespace zanth

namespace zanth::messenger {

// The card a member's row opens: the member's id, "@unknown" for a member without one.
QString userCardId(const User& user);

// The member's role as a row shows it: " (приглашён)" follows it while the invitation waits.
QString userTileRole(const User& user);

// A room member as a row: avatar with its online dot, the name ("(Вы)" for the user) and the role
// under it; the trailing element (taken) stands at the row's end; a tap runs onTap.
ZanthListTile* makeMessengerUserTile(KitContext& kit, const User& user, QWidget* trailing = nullptr,
                                     std::function<void()> onTap = {});

} // namespace zanth::messenger
