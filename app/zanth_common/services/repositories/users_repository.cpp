#include "users_repository.h"

#include "user_actions_repository.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/service_registry.h"

namespace zanth {

namespace {

ApiClient& usersApi() {
    return ServiceRegistry::instance().get<ApiClient>();
}

QString userServiceUrl() {
    return usersApi().backendUrl() + QStringLiteral("/lumo-user-auth/api/v1");
}

template <typename T, typename R> ListLoadResult<T> pagedResult(const R& response) {
    return ListLoadResult<T>::success(response.data, response.total, response.page, response.limit);
}

} // namespace

QString NewUsersRepository::baseUrl() const {
    return userServiceUrl();
}

QCoro::Task<HttpReply> NewUsersRepository::usersGetUri(QString path,
                                                       std::optional<QueryParameters> query) const {
    return usersApi().get(baseUrl() + path, {}, query.value_or(QueryParameters()));
}

QCoro::Task<HttpReply> NewUsersRepository::usersPostUri(QString path, boost::json::object body) const {
    return usersApi().post(baseUrl() + path, boost::json::value(std::move(body)));
}

namespace {

// Stateless, so a local one serves when none is registered.
UserActionsRepository& userActionsRepository() {
    static UserActionsRepository fallback;
    auto* registered = ServiceRegistry::instance().find<UserActionsRepository>();
    return registered ? *registered : fallback;
}

} // namespace

QCoro::Task<LoadResult<bool>> NewUsersRepository::setFavorite(QString upn) const {
    return userActionsRepository().setFavorite(std::move(upn), UserActionsObjType::users,
                                               SystemCode::LUMO_USERS);
}

QCoro::Task<LoadResult<bool>> NewUsersRepository::unsetFavorite(QString upn) const {
    return userActionsRepository().unsetFavorite(std::move(upn), UserActionsObjType::users,
                                                 SystemCode::LUMO_USERS);
}

// Each operation returns the runner's task instead of awaiting it: lambdas inside a
// co_await operand are destroyed twice by g++ 12.

QCoro::Task<LoadResult<ZanthUser>> UsersRepository::loadCurrentUser() {
    return loadResult<ZanthUser, UserResponse>(
        QStringLiteral("Не удалось загрузить данные пользователя"),
        [](const boost::json::value* json) { return UserResponse::fromJson(json); },
        []() { return NewUsersRepository().usersGetUri(QStringLiteral("/mobile/employee")); },
        [](const UserResponse& response) {
            LoadResult<ZanthUser> result;
            result.data = response.data;
            return result;
        },
        QStringLiteral("Загрузка данных прользователя"));
}

QCoro::Task<LoadResult<ZanthUser>> UsersRepository::loadUserByUpn(QString upn) {
    return loadResult<ZanthUser, UserResponse>(
        QStringLiteral("Не удалось загрузить данные пользователя"),
        [](const boost::json::value* json) { return UserResponse::fromJson(json); },
        [upn]() {
            return NewUsersRepository().usersGetUri(QStringLiteral("/mobile/employeeByUpn"),
                                                    QueryParameters{{QStringLiteral("upn"), upn}});
        },
        [](const UserResponse& response) {
            LoadResult<ZanthUser> result;
            result.data = response.data;
            return result;
        },
        QStringLiteral("Загрузка данных прользователя по идентификатору"));
}

boost::json::object UsersRepository::usersSearchBody(std::int64_t page, const std::optional<QString>& term,
                                                     std::optional<bool> isFavourite,
                                                     const std::optional<QString>& parentId) {
    boost::json::object body;
    if (term)
        body["query"] = json::fromQString(*term);
    if (isFavourite)
        body["isFavourite"] = *isFavourite;
    if (parentId)
        body["parentId"] = json::fromQString(*parentId);
    PageInfo pageInfo;
    pageInfo.page = page;
    pageInfo.size = kUsersPageSize;
    body["pageInfo"] = pageInfo.toJson();
    return body;
}

QCoro::Task<ListLoadResult<ZanthUser>> UsersRepository::loadUsers(std::int64_t page,
                                                                  std::optional<QString> term,
                                                                  std::optional<bool> isFavourite,
                                                                  std::optional<QString> parentId) {
    boost::json::object body = usersSearchBody(page, term, isFavourite, parentId);
    return loadListResult<ZanthUser, UserListResponse>(
        QStringLiteral("Не удалось загрузить пользователей"),
        [](const boost::json::value* json) { return UserListResponse::fromJson(json); },
        [body = std::move(body)]() {
            return NewUsersRepository().usersPostUri(QStringLiteral("/mobile/employee/search"), body);
        },
        [](const UserListResponse& response) { return pagedResult<ZanthUser>(response); },
        QStringLiteral("Загрузка пользователей"));
}

QCoro::Task<ListLoadResult<Department>> UsersRepository::loadDepartments(std::optional<QString> id) {
    std::optional<QueryParameters> query;
    if (id)
        query = QueryParameters{{QStringLiteral("id"), *id}};
    return loadListResult<Department, DepartmentsListResponse>(
        QStringLiteral("Не удалось загрузить департаменты"),
        [](const boost::json::value* json) { return DepartmentsListResponse::fromJson(json); },
        [query]() { return NewUsersRepository().usersGetUri(QStringLiteral("/department/children"), query); },
        [](const DepartmentsListResponse& response) { return pagedResult<Department>(response); },
        QStringLiteral("Загрузка иерархического справочника"));
}

QCoro::Task<ListLoadResult<Department>> UsersRepository::searchDepartments(QString name) {
    return loadListResult<Department, DepartmentsListResponse>(
        QStringLiteral("Не удалось загрузить результаты поиска"),
        [](const boost::json::value* json) { return DepartmentsListResponse::fromJson(json); },
        [name]() {
            return NewUsersRepository().usersGetUri(QStringLiteral("/department/search"),
                                                    QueryParameters{{QStringLiteral("name"), name}});
        },
        [](const DepartmentsListResponse& response) { return pagedResult<Department>(response); },
        QStringLiteral("Поиск по иерархическому справочнику"));
}

QCoro::Task<LoadResult<QList<PayslipPeriod>>> UsersRepository::loadPayslipPeriods() {
    return loadResult<QList<PayslipPeriod>, PayslipPeriodsResponse>(
        QStringLiteral("Не удалось загрузить расчетные листы"),
        [](const boost::json::value* json) { return PayslipPeriodsResponse::fromJson(json); },
        []() { return NewUsersRepository().usersGetUri(QStringLiteral("/rl/periods")); },
        [](const PayslipPeriodsResponse& response) {
            LoadResult<QList<PayslipPeriod>> result;
            if (response.data)
                result.data = response.data->rlList;
            return result;
        },
        QStringLiteral("Загрузка расчётных листов"));
}

QCoro::Task<LoadResult<UserVacation>> UsersRepository::loadVacationPeriods(QString personalNumber) {
    boost::json::object body{{"personalNumber", json::fromQString(personalNumber)}};
    return loadResult<UserVacation, UserVacationResponse>(
        QStringLiteral("Не удалось загрузить данные об отпусках"),
        [](const boost::json::value* json) { return UserVacationResponse::fromJson(json); },
        [body = std::move(body)]() {
            return NewUsersRepository().usersPostUri(QStringLiteral("/mobile/vacationByPersNum"), body);
        },
        [](const UserVacationResponse& response) {
            LoadResult<UserVacation> result;
            result.data = response.data;
            return result;
        },
        QStringLiteral("Загрузка данных об отпусках"));
}

} // namespace zanth
