#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/models/user/user_responses.h"
#include "zanth_common/services/network/http_types.h"

#include <QCoroTask>

#include <optional>

namespace zanth {

class ApiClient;
class UserActionsRepository;
class UserErrors;

// The user and organisation service: its address and raw GET and POST calls. Only called
// inside the load-result runner, which turns their failures into results.
class NewUsersRepository {
public:
    // The collaborators must outlive the repository, its copies and their requests.
    NewUsersRepository(ApiClient& api, const UserErrors& userErrors, UserActionsRepository& userActions);
    virtual ~NewUsersRepository() = default;

    QString baseUrl() const;
    QCoro::Task<HttpReply> usersGetUri(QString path,
                                       std::optional<QueryParameters> query = std::nullopt) const;
    QCoro::Task<HttpReply> usersPostUri(QString path, boost::json::object body) const;

    // The favourite mark of an employee, kept as a user action on the employee's login.
    QCoro::Task<LoadResult<bool>> setFavorite(QString upn) const;
    QCoro::Task<LoadResult<bool>> unsetFavorite(QString upn) const;

protected:
    ApiClient* m_api;
    const UserErrors* m_userErrors;
    UserActionsRepository* m_userActions;
};

// Every read of the user service; none throws.
class UsersRepository : public NewUsersRepository {
public:
    using NewUsersRepository::NewUsersRepository;

    static constexpr int kUsersPageSize = 10;

    QCoro::Task<LoadResult<ZanthUser>> loadCurrentUser();
    QCoro::Task<LoadResult<ZanthUser>> loadUserByUpn(QString upn);
    // A zero-based page of 10 employees; each filter only when given.
    QCoro::Task<ListLoadResult<ZanthUser>> loadUsers(std::int64_t page,
                                                     std::optional<QString> term = std::nullopt,
                                                     std::optional<bool> isFavourite = std::nullopt,
                                                     std::optional<QString> parentId = std::nullopt);
    // The top level without an id, else that department's children.
    QCoro::Task<ListLoadResult<Department>> loadDepartments(std::optional<QString> id = std::nullopt);
    QCoro::Task<ListLoadResult<Department>> searchDepartments(QString name);
    // The list is absent when the reply has no "data".
    QCoro::Task<LoadResult<QList<PayslipPeriod>>> loadPayslipPeriods();
    QCoro::Task<LoadResult<UserVacation>> loadVacationPeriods(QString personalNumber);

    // The body loadUsers sends.
    static boost::json::object usersSearchBody(std::int64_t page, const std::optional<QString>& term,
                                               std::optional<bool> isFavourite,
                                               const std::optional<QString>& parentId);
};

} // namespace zanth
