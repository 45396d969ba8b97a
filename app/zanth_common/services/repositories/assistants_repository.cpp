#include "assistants_repository.h"

#include "zanth_common/models/user/user_responses.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"

#include <boost/json/array.hpp>

namespace zanth {

AssistantsRepository::AssistantsRepository(ApiClient& api, const UserErrors& userErrors)
    : m_api(&api), m_userErrors(&userErrors) {}

QString AssistantsRepository::usersBaseUrl() const {
    return m_api->backendUrl() + QStringLiteral("/lumo-user-auth/api/v1");
}

QString AssistantsRepository::calendarBaseUrl() const {
    return m_api->backendUrl() + QStringLiteral("/lumo-calendar/api/v1");
}

boost::json::object AssistantsRepository::assistantRequest(const QString& upn, const QString& linkUpn,
                                                           bool withServiceName) {
    boost::json::object entry;
    if (withServiceName)
        entry["serviceName"] = "lumo-calendar";
    entry["upn"] = json::fromQString(upn);
    entry["linkUpn"] = json::fromQString(linkUpn);
    entry["objType"] = "calendar";
    entry["role"] = "ASSISTANT";
    return entry;
}

// Each operation returns the runner's task instead of awaiting it, and its request lambda holds
// the client, not this repository.

QCoro::Task<ListLoadResult<ZanthUser>> AssistantsRepository::loadAssistants(QString linkUpn) {
    const boost::json::object body{
        {"linkUpn", json::fromQString(linkUpn)}, {"objType", "calendar"}, {"role", "ASSISTANT"}};
    ApiClient* api = m_api;
    return loadListResult<ZanthUser, UserListResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить ассистентов"),
        [](const boost::json::value* json) { return UserListResponse::fromJson(json); },
        [api, url = usersBaseUrl() + QStringLiteral("/employee/search"), body]() {
            return api->post(url, boost::json::value(body));
        },
        [](const UserListResponse& response) {
            return ListLoadResult<ZanthUser>::success(response.data, response.total, response.page, response.limit);
        },
        QStringLiteral("Загрузка ассистентов"));
}

QCoro::Task<ListLoadResult<ZanthUser>> AssistantsRepository::loadAvailableUserCalendars() {
    ApiClient* api = m_api;
    return loadListResult<ZanthUser, UserListResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить доступные календари"),
        [](const boost::json::value* json) { return UserListResponse::fromJson(json); },
        [api, url = calendarBaseUrl() + QStringLiteral("/user/calendars")]() { return api->get(url); },
        [](const UserListResponse& response) {
            return ListLoadResult<ZanthUser>::success(response.data, response.total, response.page, 0);
        },
        QStringLiteral("Загрузка доступных календарей"));
}

QCoro::Task<LoadResult<bool>> AssistantsRepository::addAssistants(QStringList upns, QString linkUpn) {
    boost::json::array list;
    for (const QString& upn : upns)
        list.push_back(assistantRequest(upn, linkUpn, true));
    const boost::json::object body{{"list", std::move(list)}};
    ApiClient* api = m_api;
    return loadResult<bool, BoolResponse>(
        *m_userErrors, QStringLiteral("Не удалось добавить ассистента"),
        [](const boost::json::value* json) { return BoolResponse::fromJson(json); },
        [api, url = usersBaseUrl() + QStringLiteral("/role/save"), body]() {
            return api->put(url, boost::json::value(body));
        },
        [](const BoolResponse&) { return LoadResult<bool>::success(true); }, QStringLiteral("Добавление ассистента"));
}

QCoro::Task<LoadResult<bool>> AssistantsRepository::deleteAssistant(QString upn, QString linkUpn) {
    const boost::json::object body = assistantRequest(upn, linkUpn, false);
    ApiClient* api = m_api;
    return loadResult<bool, BoolResponse>(
        *m_userErrors, QStringLiteral("Не удалось удалить ассистента"),
        [](const boost::json::value* json) { return BoolResponse::fromJson(json); },
        [api, url = usersBaseUrl() + QStringLiteral("/role/list"), body]() {
            return api->del(url, boost::json::value(body));
        },
        [](const BoolResponse&) { return LoadResult<bool>::success(true); }, QStringLiteral("Удаление ассистента"));
}

} // namespace zanth
