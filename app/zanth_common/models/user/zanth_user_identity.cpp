#include "zanth_user.h"

namespace zanth {

bool ZanthUser::isCurrentUser(const std::optional<QString>& currentUpn,
                              const std::optional<QString>& currentEmail) const {
    if (upn && currentUpn == upn)
        return true;
    if (email)
        return currentEmail && currentEmail->toLower() == email->toLower();
    return false;
}

} // namespace zanth
