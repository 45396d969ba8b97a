#include "users_repository.h"

#include "user_actions_repository.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"

namespace zanth {

namespace {

template <typename T, typename R> ListLoadResult<T> pagedResult(const R& response) {
    return ListLoadResult<T>::success(response.data, response.total, response.page, response.limit);
}

} // namespace

NewUsersRepository::NewUsersRepository(ApiClient& api, const UserErrors& userErrors,
                                       UserActionsRepository& userActions)
    : m_api(&api), m_userErrors(&userErrors), m_userActions(&userActions) {}

QString NewUsersRepository::baseUrl() const {
    return m_api->backendUrl() + QStringLiteral("/lumo-user-auth/api/v1");
}

QCoro::Task<HttpReply> NewUsersRepository::usersGetUri(QString path,
                                                       std::optional<QueryParameters> query) const {
    return m_api->get(baseUrl() + path, {}, query.value_or(QueryParameters()));
}

QCoro::Task<HttpReply> NewUsersRepository::usersPostUri(QString path, boost::json::object body) const {
    return m_api->post(baseUrl() + path, boost::json::value(std::move(body)));
}

QCoro::Task<LoadResult<bool>> NewUsersRepository::setFavorite(QString upn) const {
    return m_userActions->setFavorite(std::move(upn), UserActionsObjType::users, SystemCode::LUMO_USERS);
}

QCoro::Task<LoadResult<bool>> NewUsersRepository::unsetFavorite(QString upn) const {
    return m_userActions->unsetFavorite(std::move(upn), UserActionsObjType::users, SystemCode::LUMO_USERS);
}

// Each operation returns the runner's task instead of awaiting it: lambdas inside a
// co_await operand are destroyed twice by g++ 12. The request lambdas keep a copy of the base,
// not a pointer to this repository.

QCoro::Task<LoadResult<ZanthUser>> UsersRepository::loadCurrentUser() {
    const NewUsersRepository base = *this;
    return loadResult<ZanthUser, UserResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить данные пользователя"),
        [](const boost::json::value* json) { return UserResponse::fromJson(json); },
        [base]() { return base.usersGetUri(QStringLiteral("/mobile/employee")); },
        [](const UserResponse& response) {
            LoadResult<ZanthUser> result;
            result.data = response.data;
            return result;
        },
        QStringLiteral("Загрузка данных прользователя"));
}

QCoro::Task<LoadResult<ZanthUser>> UsersRepository::loadUserByUpn(QString upn) {
    const NewUsersRepository base = *this;
    return loadResult<ZanthUser, UserResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить данные пользователя"),
        [](const boost::json::value* json) { return UserResponse::fromJson(json); },
        [base, upn]() {
            return base.usersGetUri(QStringLiteral("/mobile/employeeByUpn"),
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
    const NewUsersRepository base = *this;
    return loadListResult<ZanthUser, UserListResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить пользователей"),
        [](const boost::json::value* json) { return UserListResponse::fromJson(json); },
        [base, body = std::move(body)]() {
            return base.usersPostUri(QStringLiteral("/mobile/employee/search"), body);
        },
        [](const UserListResponse& response) { return pagedResult<ZanthUser>(response); },
        QStringLiteral("Загрузка пользователей"));
}

QCoro::Task<ListLoadResult<Department>> UsersRepository::loadDepartments(std::optional<QString> id) {
    std::optional<QueryParameters> query;
    if (id)
        query = QueryParameters{{QStringLiteral("id"), *id}};
    const NewUsersRepository base = *this;
    return loadListResult<Department, DepartmentsListResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить департаменты"),
        [](const boost::json::value* json) { return DepartmentsListResponse::fromJson(json); },
        [base, query]() { return base.usersGetUri(QStringLiteral("/department/children"), query); },
        [](const DepartmentsListResponse& response) { return pagedResult<Department>(response); },
        QStringLiteral("Загрузка иерархического справочника"));
}

QCoro::Task<ListLoadResult<Department>> UsersRepository::searchDepartments(QString name) {
    const NewUsersRepository base = *this;
    return loadListResult<Department, DepartmentsListResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить результаты поиска"),
        [](const boost::json::value* json) { return DepartmentsListResponse::fromJson(json); },
        [base, name]() {
            return base.usersGetUri(QStringLiteral("/department/search"),
                                    QueryParameters{{QStringLiteral("name"), name}});
        },
        [](const DepartmentsListResponse& response) { return pagedResult<Department>(response); },
        QStringLiteral("Поиск по иерархическому справочнику"));
}

QCoro::Task<LoadResult<QList<PayslipPeriod>>> UsersRepository::loadPayslipPeriods() {
    const NewUsersRepository base = *this;
    return loadResult<QList<PayslipPeriod>, PayslipPeriodsResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить расчетные листы"),
        [](const boost::json::value* json) { return PayslipPeriodsResponse::fromJson(json); },
        [base]() { return base.usersGetUri(QStringLiteral("/rl/periods")); },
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
    const NewUsersRepository base = *this;
    return loadResult<UserVacation, UserVacationResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить данные об отпусках"),
        [](const boost::json::value* json) { return UserVacationResponse::fromJson(json); },
        [base, body = std::move(body)]() {
            return base.usersPostUri(QStringLiteral("/mobile/vacationByPersNum"), body);
        },
        [](const UserVacationResponse& response) {
            LoadResult<UserVacation> result;
            result.data = response.data;
            return result;
        },
        QStringLiteral("Загрузка данных об отпусках"));
}

} // namespace zanth
