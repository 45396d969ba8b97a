#pragma once

#include "zanth_common/models/content/user_actions.h"
#include "zanth_common/models/load_result.h"

#include <QCoroTask>

namespace zanth {

class ApiClient;
class UserErrors;

// Writes likes, views and favourites of objects of other services as events.
class UserActionsRepository {
public:
    // Both must outlive the repository and its requests.
    UserActionsRepository(ApiClient& api, const UserErrors& userErrors);

    QString baseUrl() const;
    QString saveUrl() const;
    QString deleteUrl() const;

    QCoro::Task<LoadResult<bool>> setLike(QString objId, UserActionsObjType objType);
    QCoro::Task<LoadResult<bool>> unsetLike(QString objId, UserActionsObjType objType);
    QCoro::Task<LoadResult<bool>> markAsViewed(QString objId, UserActionsObjType objType);
    QCoro::Task<LoadResult<bool>> setFavorite(QString objId, UserActionsObjType objType,
                                              SystemCode systemCode);
    QCoro::Task<LoadResult<bool>> unsetFavorite(QString objId, UserActionsObjType objType,
                                                SystemCode systemCode);

private:
    QCoro::Task<LoadResult<bool>> send(QString url, UserActions event, QString failureText,
                                       QString operationName);

    ApiClient* m_api;
    const UserErrors* m_userErrors;
};

} // namespace zanth
