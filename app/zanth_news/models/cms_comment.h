#pragma once

#include "zanth_common/models/base_response.h"
#include "zanth_common/models/content/user_actions.h"
#include "zanth_common/models/user/zanth_user.h"

#include <optional>

namespace zanth::news {

enum class CmsCommentStatus { pending, rejected, published };

QString toJsonValue(CmsCommentStatus status);
// "CmsCommentStatus.pending" and the like.
QString toText(CmsCommentStatus status);

// One comment on a news item: a user action of the type "COMMENT" with its moderation status, its
// text and its author.
struct CmsComment : UserActions {
    CmsCommentStatus status = CmsCommentStatus::pending;
    QString text;
    std::optional<ZanthUser> userDto;

    // Throws json::ReadError on a value of the wrong type; absent keys take their defaults.
    static CmsComment fromJson(const boost::json::object& json);
    boost::json::object toJson() const;
    // Written by the signed-in user (by login, or else by mail address); false without an author.
    bool isMine(const std::optional<QString>& currentUpn, const std::optional<QString>& currentEmail) const;
    bool operator==(const CmsComment& other) const;
};

// The reply of the comments' search.
struct CmsCommentsResponse : BaseListResponse {
    QList<CmsComment> data;
    static CmsCommentsResponse fromJson(const boost::json::value* json);
};

// The reply of a new comment.
struct CmsCommentResponse : BaseResponse {
    std::optional<CmsComment> data;
    static CmsCommentResponse fromJson(const boost::json::value* json);
};

} // namespace zanth::news
