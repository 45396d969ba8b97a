#include "claims_repository.h"

#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/json.h"

namespace zanth::claims {

namespace {

const QString kFillRequired = QStringLiteral("Не удалось создать заявку. Заполните обязательные поля");
const QString kTripTimeWrong = QStringLiteral("Не удалось создать заявку. Дата или время поездки указано не верно");

template <typename R> std::function<R(const boost::json::value*)> objectReader() {
    return [](const boost::json::value* json) {
        if (!json || !json->is_object())
            throw json::ReadError("the reply is not a JSON object");
        return R::fromJson(json->as_object());
    };
}

std::optional<bool> successWithClaim(const ClaimCreationResponse& r) { return r.success && r.data != nullptr; }

LoadResult<ClaimPtr> claimOf(const ClaimCreationResponse& r) { return LoadResult<ClaimPtr>::success(r.data); }

} // namespace

ClaimsRepository::ClaimsRepository(ApiClient& api, const UserErrors& userErrors)
    : m_api(&api), m_userErrors(&userErrors) {}

QString ClaimsRepository::baseUrl() const { return m_api->backendUrl() + QStringLiteral("/lumo-requests/api/v1/request"); }

QCoro::Task<ListLoadResult<ClaimPtr>> ClaimsRepository::fetchList(ClaimFilter filter, std::int64_t page,
                                                                 std::optional<QList<ClaimType>> availableTypes) {
    const QString url = baseUrl() + QStringLiteral("/list");
    const boost::json::value body = FetchClaimsRequest(filter, page, availableTypes).toJson();
    ApiClient* api = m_api;
    return loadListResult<ClaimPtr, FetchClaimsResponse>(
        *m_userErrors, QStringLiteral("Не удалось получить заявки"), objectReader<FetchClaimsResponse>(),
        [api, url, body]() { return api->post(url, body); },
        [](const FetchClaimsResponse& r) {
            return ListLoadResult<ClaimPtr>::success(r.data, r.total, r.page, r.limit);
        },
        QStringLiteral("Загрузка списка заявок"));
}

QCoro::Task<ListLoadResult<ClaimModel>> ClaimsRepository::fetchTypes(ClaimSubtype subtype,
                                                                     std::optional<QString> parentType) {
    const QString url = baseUrl() + QStringLiteral("/types");
    QueryParameters query{{QStringLiteral("type"), claimSubtypeCode(subtype)}};
    if (parentType)
        query.append({QStringLiteral("parentType"), *parentType});
    ApiClient* api = m_api;
    return loadListResult<ClaimModel, ClaimModelsResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить типы заявок"), objectReader<ClaimModelsResponse>(),
        [api, url, query]() { return api->get(url, {}, query); },
        [](const ClaimModelsResponse& r) { return ListLoadResult<ClaimModel>::success(r.data); },
        QStringLiteral("Загрузка типов заявок"));
}

QCoro::Task<LoadResult<ClaimPtr>> ClaimsRepository::loadById(std::int64_t id) {
    const QString url = baseUrl() + QLatin1Char('/') + QString::number(id);
    ApiClient* api = m_api;
    return loadResult<ClaimPtr, ClaimCreationResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить заявку"),
        [](const boost::json::value* json) { return ClaimCreationResponse::fromJson(json); },
        [api, url]() { return api->get(url); }, &claimOf, QStringLiteral("Загрузка заявки"), &successWithClaim);
}

QCoro::Task<LoadResult<bool>> ClaimsRepository::changeClaimStatusById(std::int64_t id) {
    const QString url = baseUrl() + QStringLiteral("/status");
    const boost::json::value body = boost::json::object{{"status", "CHECK"}, {"id", std::to_string(id)}};
    ApiClient* api = m_api;
    return loadResult<bool, BaseResponse>(
        *m_userErrors, QStringLiteral("Не удалось изменить статус заявки"),
        [](const boost::json::value* json) { return BaseResponse::fromJson(json); },
        [api, url, body]() { return api->post(url, body); },
        [](const BaseResponse&) { return LoadResult<bool>::success(true); },
        QStringLiteral("Изменение статуса заявки"));
}

QCoro::Task<LoadResult<ClaimPtr>> ClaimsRepository::updateClaimStatus(std::int64_t id, ClaimStatus status, QString url,
                                                                     std::optional<QString> reasonReturn) {
    boost::json::object body{{"id", id}, {"status", json::fromQString(claimStatusCode(status))}};
    if (reasonReturn && status == ClaimStatus::inWork)
        body["reasonReturn"] = json::fromQString(*reasonReturn);
    const boost::json::value sent = std::move(body);
    ApiClient* api = m_api;
    return loadResult<ClaimPtr, ClaimCreationResponse>(
        *m_userErrors, QStringLiteral("Не удалось задать статус заявке"),
        [](const boost::json::value* json) { return ClaimCreationResponse::fromJson(json); },
        [api, url, sent]() { return api->post(url, sent); }, &claimOf, QStringLiteral("Обновление статуса заявки"),
        &successWithClaim);
}

QCoro::Task<LoadResult<bool>> ClaimsRepository::deleteClaimById(std::int64_t id) {
    const QString url = baseUrl() + QStringLiteral("/delete/") + QString::number(id);
    ApiClient* api = m_api;
    return loadResult<bool, BaseResponse>(
        *m_userErrors, QStringLiteral("При удаление заявки произошла ошибка"),
        [](const boost::json::value* json) { return BaseResponse::fromJson(json); },
        [api, url]() { return api->del(url); }, [](const BaseResponse&) { return LoadResult<bool>::success(true); },
        QStringLiteral("Удаление заявки"));
}

QCoro::Task<LoadResult<ClaimPtr>> ClaimsRepository::invokeCreateClaim(boost::json::object body, QString failureText,
                                                                     QString url) {
    const boost::json::value sent = std::move(body);
    ApiClient* api = m_api;
    return loadResult<ClaimPtr, ClaimCreationResponse>(
        *m_userErrors, std::move(failureText),
        [](const boost::json::value* json) { return ClaimCreationResponse::fromJson(json); },
        [api, url, sent]() { return api->post(url, sent); }, &claimOf, QStringLiteral("Создание заявки"),
        &successWithClaim);
}

QCoro::Task<LoadResult<ClaimPtr>> ClaimsRepository::createFeedbackClaim(const FeedbackClaimCreationRequest& request) {
    return invokeCreateClaim(request.toJson(),
                             QStringLiteral("Не удалось создать заявку обратная связь  (") +
                                 feedbackTypeLabel(request.topic) + QLatin1Char(')'),
                             baseUrl());
}

QCoro::Task<LoadResult<ClaimPtr>> ClaimsRepository::createMatAidClaim(const MAidsClaimCreationRequest& request) {
    QString kind;
    if (request.claimType == ClaimType::death)
        kind = matAidTypeLabel(MatAidType::death);
    else if (request.claimType == ClaimType::childBirth)
        kind = matAidTypeLabel(MatAidType::childBirth);
    return invokeCreateClaim(request.toJson(),
                             QStringLiteral("Не удалось создать заявку Материальная помощь (") + kind + QLatin1Char(')'),
                             baseUrl());
}

QCoro::Task<LoadResult<ClaimPtr>>
ClaimsRepository::createRequest8888(const Request8888CardClaimCreationRequest& request) {
    return invokeCreateClaim(request.toJson(), QStringLiteral("Не удалось создать обращение на 8888"), baseUrl());
}

QCoro::Task<LoadResult<ClaimPtr>>
ClaimsRepository::createNewWorkAndSalaryClaim(const WorkAndSalaryClaimCreationRequest& request) {
    WorkAndSalaryClaimCreationRequest body = request;
    body.hasFiles = false;
    return invokeCreateClaim(body.toJson(), QStringLiteral("Не удалось создать заявку"), baseUrl());
}

QCoro::Task<LoadResult<ClaimPtr>> ClaimsRepository::createPassBlockingClaim(std::optional<QString> description,
                                                                           PassBlockingType subType,
                                                                           std::optional<QString> vspNumber) {
    PassBlockingClaimCreationRequest request;
    request.claimType = ClaimType::passBlocking;
    request.description = std::move(description);
    request.vspNumber = std::move(vspNumber);
    request.subType = subType;
    return invokeCreateClaim(request.toJson(), QStringLiteral("Не удалось создать заявку на блокировку пропуска"),
                             baseUrl());
}

QCoro::Task<LoadResult<ClaimPtr>> ClaimsRepository::createSupplyClaim(SupplyClaimArguments a) {
    std::unique_ptr<ClaimCreationRequest> request;
    switch (a.claimType) {
    case ClaimType::businessCard: {
        auto r = std::make_unique<BusinessCardClaimCreationRequest>();
        r->address = a.address;
        request = std::move(r);
        break;
    }
    case ClaimType::trip: {
        if (!a.from || !a.to || !a.eventTime)
            co_return LoadResult<ClaimPtr>::failure(kFillRequired);
        // Whole minutes, cut toward zero: a time less than a minute past still counts as now.
        if (clock::now().secsTo(*a.eventTime) / 60 < 0)
            co_return LoadResult<ClaimPtr>::failure(kTripTimeWrong);
        auto r = std::make_unique<TripClaimCreationRequest>();
        r->from = *a.from;
        r->to = *a.to;
        r->amount = a.amount;
        r->eventTime = a.eventTime;
        request = std::move(r);
        break;
    }
    case ClaimType::payingCard: {
        if (!a.payingCardType || !a.currencyType || !a.payingSystemType)
            co_return LoadResult<ClaimPtr>::failure(kFillRequired);
        auto r = std::make_unique<PayingCardClaimCreationRequest>();
        r->payingCardType = a.payingCardType;
        r->currencyType = a.currencyType;
        r->payingSystemType = a.payingSystemType;
        r->amount = a.amount;
        request = std::move(r);
        break;
    }
    case ClaimType::promo: {
        if (!a.promoCategoryType)
            co_return LoadResult<ClaimPtr>::failure(kFillRequired);
        auto r = std::make_unique<PromoClaimCreationRequest>();
        r->promoCategoryType = *a.promoCategoryType;
        r->size = a.size;
        r->amount = a.amount;
        request = std::move(r);
        break;
    }
    case ClaimType::recruitment: {
        if (!a.vacancy || !a.candidateFunctionality || !a.candidateRequirements || !a.description)
            co_return LoadResult<ClaimPtr>::failure(kFillRequired);
        auto r = std::make_unique<ReqruitmentClaimCreationRequest>();
        r->vacancy = a.vacancy;
        r->candidateFunctionality = *a.candidateFunctionality;
        r->candidateRequirements = *a.candidateRequirements;
        request = std::move(r);
        break;
    }
    default:
        request = std::make_unique<ClaimCreationRequest>();
        break;
    }
    request->claimType = a.claimType;
    request->vspNumber = a.vspNumber;
    request->description = a.description;
    request->hasFiles = false;
    auto creating = invokeCreateClaim(request->toJson(), QStringLiteral("Не удалось создать заявку"), baseUrl());
    co_return co_await std::move(creating);
}

QCoro::Task<LoadResult<QList<StorageFile>>> ClaimsRepository::uploadFiles(std::int64_t claimId, QList<PickedFile> files,
                                                                          StorageObjType objType) {
    const QString failed = QStringLiteral("Не удалось загрузить файлы для заявки ") + QString::number(claimId);
    StorageRepository* storage = m_storage;
    if (!storage)
        co_return LoadResult<QList<StorageFile>>::failure(failed);
    const UserErrors* userErrors = m_userErrors;
    try {
        auto uploading = storage->uploadListOfFiles(std::move(files), QString::number(claimId), objType,
                                                    QStringLiteral("lumo-requests"));
        const FilesUploadResult uploaded = co_await std::move(uploading);
        if (uploaded.isSuccess() && uploaded.data)
            co_return LoadResult<QList<StorageFile>>::success(*uploaded.data);
        LoadResult<QList<StorageFile>> result;
        result.data = uploaded.data;
        result.errors = uploaded.errors;
        result.requestId = uploaded.requestId;
        result.noConnection = uploaded.noConnection;
        if (uploaded.noConnection)
            // What the transport said is all the user can act on.
            result.error = uploaded.error.value_or(failed);
        else
            result.error = userErrors->fetchErrorMessagesByErrorCode(uploaded.errors).value_or(failed);
        co_return result;
    } catch (const std::exception& e) {
        // The exception's words go to the crash report; the user reads the operation's text.
        CrashReporter::instance().captureException(QString::fromUtf8(e.what()));
        co_return LoadResult<QList<StorageFile>>::failure(failed);
    }
}

} // namespace zanth::claims
