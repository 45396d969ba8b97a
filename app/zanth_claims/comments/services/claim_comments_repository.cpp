/*
 * Talks to the claims service about a claim's comments: one shared write path serves create and
 * update, and a separate call requests the check of a comment's files. Each call builds its URL
 * and JSON body, then hands loadResult the steps to send the request, parse the reply and turn it
 * into a LoadResult, along with the user's failure text. The presence of an id in the body is what
 * tells an update from a create.
 */
#include "claim_comments_repository.h"

#include "zanth_claims/models/claim_creation_request.h"
#include "zanth_claims/models/claims_responses.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/utils/json.h"

namespace zanth::claims {

// Unset optionals are left out rather than sent as null. A create for claim 7 with the text "abc"
// gives idClaim 7, text "abc" and hasFiles false, with no id key; an update of comment 5 adds id
// 5.
boost::json::object ClaimCommentCreationRequest::toJson() const {
    boost::json::object o;
    o["idClaim"] = idClaim;
    if (text)
        o["text"] = json::fromQString(*text);
    if (id)
        o["id"] = *id;
    o["hasFiles"] = hasFiles;
    return o;
}

ClaimCommentsRepository::ClaimCommentsRepository(ApiClient& api, const UserErrors& userErrors)
    : m_api(&api), m_userErrors(&userErrors) {}

QString ClaimCommentsRepository::baseUrl() const {
    return m_api->backendUrl() + QStringLiteral("/lumo-requests/api/v1/request");
}

QCoro::Task<LoadResult<ClaimPtr>> ClaimCommentsRepository::write(ClaimCommentCreationRequest request,
                                                                 QString failureText) {
    const QString url = baseUrl() + QStringLiteral("/comment");
    const boost::json::value sent = request.toJson();
    // This is a plain function returning loadResult's task, so its locals are gone before the
    // reply comes. The lambdas therefore capture the client pointer, the URL and the finished body
    // by value.
    ApiClient* api = m_api;
    // The last lambda judges the parsed reply: it needs both the success flag and a claim, so a
    // reply with success true and no data counts as false.
    return loadResult<ClaimPtr, ClaimCreationResponse>(
        *m_userErrors, std::move(failureText),
        [](const boost::json::value* json) { return ClaimCreationResponse::fromJson(json); },
        [api, url, sent]() { return api->post(url, sent); },
        [](const ClaimCreationResponse& r) { return LoadResult<ClaimPtr>::success(r.data); },
        QStringLiteral("Создания комментария к заявке"),
        [](const ClaimCreationResponse& r) -> std::optional<bool> { return r.success && r.data != nullptr; });
}

QCoro::Task<LoadResult<ClaimPtr>> ClaimCommentsRepository::createClaimComment(bool hasFiles, std::int64_t claimId,
                                                                              std::optional<QString> text) {
    ClaimCommentCreationRequest request;
    request.idClaim = claimId;
    request.text = std::move(text);
    request.hasFiles = hasFiles;
    return write(std::move(request), QStringLiteral("Не удалось оставить комментарий к заявке"));
}

// The comment's id comes before the claim's, and both have the same type, so the compiler won't
// notice a swap. A call with 5 and then 7 sends id 5 and idClaim 7.
QCoro::Task<LoadResult<ClaimPtr>> ClaimCommentsRepository::updateClaimComment(bool hasFiles, std::int64_t commentId,
                                                                              std::int64_t claimId,
                                                                              std::optional<QString> text) {
    ClaimCommentCreationRequest request;
    request.idClaim = claimId;
    request.text = std::move(text);
    request.id = commentId;
    request.hasFiles = hasFiles;
    return write(std::move(request), QStringLiteral("Не удалось обновить комментарий к заявке"));
}

QCoro::Task<LoadResult<bool>> ClaimCommentsRepository::changeClaimCommentStatusById(std::int64_t commentId) {
    const QString url = baseUrl() + QStringLiteral("/status/comment");
    // Here the id travels as a string, unlike the numeric ids of the write body: comment 5 is sent
    // as "5".
    const boost::json::value body = boost::json::object{{"status", "CHECK"}, {"idComment", std::to_string(commentId)}};
    ApiClient* api = m_api;
    // The success step ignores the reply's contents and yields true, so callers should look at
    // whether the result succeeded, not at the bool.
    return loadResult<bool, BaseResponse>(
        *m_userErrors, QStringLiteral("Не удалось изменить статус комментария заявки"),
        [](const boost::json::value* json) { return BaseResponse::fromJson(json); },
        [api, url, body]() { return api->post(url, body); },
        [](const BaseResponse&) { return LoadResult<bool>::success(true); }, QStringLiteral("Изменение статуса заявки"));
}

} // namespace zanth::claims
