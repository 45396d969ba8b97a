// The profile record alone, so that readers of profiles need nothing of rooms and members.
#include "user.h"

#include "zanth_messenger/utils/matrix_json.h"

namespace zanth::messenger {

MatrixProfile MatrixProfile::fromJson(const boost::json::object& json) {
    const auto id = mj::string(json, "user_id");
    if (!id)
        throw json::ReadError("profile: \"user_id\" is not a text");
    MatrixProfile profile;
    profile.userId = *id;
    profile.displayName = mj::string(json, "display_name");
    if (const auto avatar = mj::string(json, "avatar_url"))
        profile.avatarUrl = QUrl(*avatar);
    return profile;
}

boost::json::object MatrixProfile::toJson() const {
    boost::json::object out;
    out["user_id"] = mj::str(userId);
    if (displayName)
        out["display_name"] = mj::str(*displayName);
    if (avatarUrl)
        out["avatar_url"] = mj::str(avatarUrl->toString());
    return out;
}

} // namespace zanth::messenger
