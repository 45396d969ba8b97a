#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/models/user/zanth_user.h"

#include <QCoroTask>
#include <QStringList>

#include <boost/json/object.hpp>

namespace zanth {

class ApiClient;
class UserErrors;

// The assistants of the signed-in user's calendar, kept by the user and organisation service as
// the role "ASSISTANT" on the object type "calendar", and the calendars the user may open as
// someone's assistant. None of the calls throws.
class AssistantsRepository {
public:
    // The collaborators must outlive the repository and its requests.
    AssistantsRepository(ApiClient& api, const UserErrors& userErrors);

    QString usersBaseUrl() const;
    QString calendarBaseUrl() const;

    QCoro::Task<ListLoadResult<ZanthUser>> loadAssistants(QString linkUpn);
    // The employees whose calendars the signed-in user may open (those who made them an assistant).
    QCoro::Task<ListLoadResult<ZanthUser>> loadAvailableUserCalendars();
    // One role entry per login, in the given order.
    QCoro::Task<LoadResult<bool>> addAssistants(QStringList upns, QString linkUpn);
    QCoro::Task<LoadResult<bool>> deleteAssistant(QString upn, QString linkUpn);

    // One role entry; the service's name only where the role is given, not where it is taken.
    static boost::json::object assistantRequest(const QString& upn, const QString& linkUpn, bool withServiceName);

private:
    ApiClient* m_api;
    const UserErrors* m_userErrors;
};

} // namespace zanth
