#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_common/models/load_result.h"

#include <QCoroTask>

#include <boost/json/object.hpp>

#include <optional>

namespace zanth {
class ApiClient;
class UserErrors;
} // namespace zanth

namespace zanth::claims {

// The body of a comment's create (no id) and update (with its id).
struct ClaimCommentCreationRequest {
    std::int64_t idClaim = 0;
    std::optional<QString> text;
    std::optional<std::int64_t> id;
    bool hasFiles = false;
    boost::json::object toJson() const;
};

// The client of a claim's thread on the claims service: every write answers with the whole claim.
class ClaimCommentsRepository {
public:
    // Both must outlive the repository and its calls.
    ClaimCommentsRepository(ApiClient& api, const UserErrors& userErrors);

    QString baseUrl() const;

    QCoro::Task<LoadResult<ClaimPtr>> createClaimComment(bool hasFiles, std::int64_t claimId, std::optional<QString> text);
    QCoro::Task<LoadResult<ClaimPtr>> updateClaimComment(bool hasFiles, std::int64_t commentId, std::int64_t claimId,
                                                         std::optional<QString> text);
    // Asks for the check of the comment's files: the comment reads CHECK until it is done.
    QCoro::Task<LoadResult<bool>> changeClaimCommentStatusById(std::int64_t commentId);

private:
    QCoro::Task<LoadResult<ClaimPtr>> write(ClaimCommentCreationRequest request, QString failureText);

    ApiClient* m_api;
    const UserErrors* m_userErrors;
};

} // namespace zanth::claims
