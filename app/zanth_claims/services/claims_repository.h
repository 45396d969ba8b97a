/*
 * Declares the asynchronous calls that the claim stores make to the claims service: lists and
 * option types, single claims, status changes, deletion, photo uploads and one creation call per
 * kind of request. The calls return QCoro tasks, so a caller awaits the task and then reads
 * success, data or failure from the result. The class holds plain pointers it does not own, and
 * the storage pointer stays null until setStorage is called.
 */
#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_claims/models/claim_creation_request.h"
#include "zanth_claims/models/claims_responses.h"
#include "zanth_common/models/files/picked_file.h"
#include "zanth_common/models/files/storage_file.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/services/repositories/storage_repository.h"

#include <QCoroTask>
#include <QDateTime>
#include <QStringList>

#include <optional>

namespace zanth {
class ApiClient;
class UserErrors;
} // namespace zanth

namespace zanth::claims {

// What createSupplyClaim takes; each field goes under its own key of the body.
struct SupplyClaimArguments {
    ClaimType claimType = ClaimType::other;
    std::optional<QString> vspNumber;
    std::optional<QString> description;
    QString address;
    std::optional<QString> from;
    std::optional<QString> to;
    std::optional<QDateTime> eventTime;
    std::int64_t amount = 1;
    std::optional<QString> payingCardType;
    std::optional<QString> currencyType;
    std::optional<QString> payingSystemType;
    std::optional<QString> promoCategoryType;
    std::optional<QString> size;
    std::optional<QString> vacancy;
    std::optional<QStringList> candidateFunctionality;
    std::optional<QStringList> candidateRequirements;
};

// The client of the claims service. Keeps no state; every call ends in a result and never throws.
class ClaimsRepository {
public:
    // Both must outlive the repository and its calls.
    ClaimsRepository(ApiClient& api, const UserErrors& userErrors);

    QString baseUrl() const;

    // Pages count from zero: ClaimsState divides the claims it shows by its page size of 10, so 20
    // shown claims ask for page 2. No value for availableTypes is distinct from an empty list.
    QCoro::Task<ListLoadResult<ClaimPtr>> fetchList(ClaimFilter filter, std::int64_t page = 0,
                                                   std::optional<QList<ClaimType>> availableTypes = std::nullopt);
    QCoro::Task<ListLoadResult<ClaimModel>> fetchTypes(ClaimSubtype subtype,
                                                       std::optional<QString> parentType = std::nullopt);
    // The data is an optional that itself holds a pointer, so callers test both levels before
    // using the claim.
    QCoro::Task<LoadResult<ClaimPtr>> loadById(std::int64_t id);
    // Takes no target status: the creation form calls it once the photos are stored and treats
    // success as the claim being under check.
    QCoro::Task<LoadResult<bool>> changeClaimStatusById(std::int64_t id);
    QCoro::Task<LoadResult<ClaimPtr>> updateClaimStatus(std::int64_t id, ClaimStatus status, QString url,
                                                        std::optional<QString> reasonReturn = std::nullopt);
    QCoro::Task<LoadResult<bool>> deleteClaimById(std::int64_t id);
    // The claim's attachments to the file storage; without a storage client, a failure.
    QCoro::Task<LoadResult<QList<StorageFile>>> uploadFiles(std::int64_t claimId, QList<PickedFile> files,
                                                            StorageObjType objType);
    // Must outlive the repository's calls; none: uploads fail.
    void setStorage(StorageRepository* storage) { m_storage = storage; }

    // The request comes by reference into a coroutine, so it must stay alive until the task ends;
    // the form keeps its copy in its own coroutine frame while it waits.
    QCoro::Task<LoadResult<ClaimPtr>> createFeedbackClaim(const FeedbackClaimCreationRequest& request);
    QCoro::Task<LoadResult<ClaimPtr>> createMatAidClaim(const MAidsClaimCreationRequest& request);
    QCoro::Task<LoadResult<ClaimPtr>> createRequest8888(const Request8888CardClaimCreationRequest& request);
    QCoro::Task<LoadResult<ClaimPtr>> createNewWorkAndSalaryClaim(const WorkAndSalaryClaimCreationRequest& request);
    QCoro::Task<LoadResult<ClaimPtr>> createPassBlockingClaim(std::optional<QString> description,
                                                              PassBlockingType subType,
                                                              std::optional<QString> vspNumber);
    // Taken by value, so the caller need not keep the arguments alive during the call.
    QCoro::Task<LoadResult<ClaimPtr>> createSupplyClaim(SupplyClaimArguments arguments);

private:
    QCoro::Task<LoadResult<ClaimPtr>> invokeCreateClaim(boost::json::object body, QString failureText, QString url);

    ApiClient* m_api;
    const UserErrors* m_userErrors;
    StorageRepository* m_storage = nullptr;
};

} // namespace zanth::claims
