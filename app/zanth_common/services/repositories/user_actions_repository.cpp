#include "user_actions_repository.h"

#include "zanth_common/models/base_response.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/service_registry.h"

namespace zanth {

namespace {

ApiClient& userActionsApi() {
    return ServiceRegistry::instance().get<ApiClient>();
}

UserActions event(QString objId, UserActionsObjType objType, SystemCode code, UserActionsType type,
                  const char* subtype) {
    UserActions e;
    e.systemCode = code;
    e.objId = std::move(objId);
    e.objType = objType;
    e.type = type;
    e.subtype = QString::fromLatin1(subtype);
    return e;
}

} // namespace

QString UserActionsRepository::baseUrl() const {
    return userActionsApi().backendUrl() + QStringLiteral("/lumo-history-comments-backend/api/v1/events");
}

QString UserActionsRepository::saveUrl() const {
    return baseUrl() + QStringLiteral("/save");
}

QString UserActionsRepository::deleteUrl() const {
    return baseUrl() + QStringLiteral("/delete");
}

QCoro::Task<LoadResult<bool>> UserActionsRepository::send(QString url, UserActions action,
                                                          QString failureText, QString operationName) {
    boost::json::value body = action.toJson();
    return loadResult<bool, BoolResponse>(
        std::move(failureText), [](const boost::json::value* json) { return BoolResponse::fromJson(json); },
        [url = std::move(url), body = std::move(body)]() { return userActionsApi().put(url, body); },
        [](const BoolResponse&) { return LoadResult<bool>::success(true); }, std::move(operationName));
}

QCoro::Task<LoadResult<bool>> UserActionsRepository::setLike(QString objId, UserActionsObjType objType) {
    return send(saveUrl(),
                event(std::move(objId), objType, SystemCode::LUMO_CMS, UserActionsType::like_dislike, "like"),
                QStringLiteral("Не удалось поставить лайк"), QStringLiteral("Поставить лайк"));
}

QCoro::Task<LoadResult<bool>> UserActionsRepository::unsetLike(QString objId, UserActionsObjType objType) {
    return send(deleteUrl(),
                event(std::move(objId), objType, SystemCode::LUMO_CMS, UserActionsType::like_dislike, "like"),
                QStringLiteral("Не удалось снять лайк"), QStringLiteral("Удаление лайка"));
}

QCoro::Task<LoadResult<bool>> UserActionsRepository::markAsViewed(QString objId, UserActionsObjType objType) {
    return send(saveUrl(),
                event(std::move(objId), objType, SystemCode::LUMO_CMS, UserActionsType::view, "view"),
                QStringLiteral("Не удалось пометить прочтенным"),
                QStringLiteral("Отметка контента как \"прочитанное\""));
}

QCoro::Task<LoadResult<bool>> UserActionsRepository::setFavorite(QString objId, UserActionsObjType objType,
                                                                 SystemCode systemCode) {
    return send(saveUrl(),
                event(std::move(objId), objType, systemCode, UserActionsType::favourites, "favourites"),
                QStringLiteral("Не удалось добавить в избранное"), QStringLiteral("Добавление в избранное"));
}

QCoro::Task<LoadResult<bool>> UserActionsRepository::unsetFavorite(QString objId, UserActionsObjType objType,
                                                                   SystemCode systemCode) {
    return send(deleteUrl(),
                event(std::move(objId), objType, systemCode, UserActionsType::favourites, "favourites"),
                QStringLiteral("Не удалось удалить из избранного"), QStringLiteral("Удаление из избранного"));
}

} // namespace zanth
