#pragma once

// What the people models mean for this session: the signed-in user, the login domains of the
// deployment and its switchboard number.

#include "zanth_common/models/user/login_domain.h"
#include "zanth_common/models/user/phone.h"

namespace zanth {

class Settings;
class ZanthUser;

// True when the user is the one whose record the settings keep.
bool isCurrentUser(const ZanthUser& user, const Settings& settings);
bool isCorvane(const ZanthUser& user);
LoginDomain userDomain(const ZanthUser& user);
// The company's switchboard (from the deployment's "basePhoneNumber").
Phone basePhoneNumber();

} // namespace zanth
