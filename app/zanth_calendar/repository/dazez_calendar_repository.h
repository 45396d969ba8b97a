#pragma once

#include "zanth_common/models/calendar/dazez_calendar_event.h"
#include "zanth_common/models/calendar/dazez_notes_auth_status.h"
#include "zanth_common/models/calendar/day.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/services/network/http_types.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {
class ApiClient;
class UserErrors;
} // namespace zanth

namespace zanth::calendar {

// The reply envelopes of the calendar service.
struct DazezCalendarEventListResponse : BaseResponse {
    QList<DazezCalendarEvent> data;
    // Throws json::ReadError when an entry is no event. The dates are held in the system zone, taken
    // once for the whole reply.
    static DazezCalendarEventListResponse fromJson(const boost::json::value* json);
};

struct DazezCalendarEventResponse : BaseResponse {
    // A null entry stays absent.
    QList<std::optional<DazezCalendarEvent>> data;
    static DazezCalendarEventResponse fromJson(const boost::json::value* json);
};

struct DaysResponse : BaseResponse {
    QList<Day> data;
    std::optional<std::int64_t> page;
    std::optional<std::int64_t> total;
    std::optional<std::int64_t> limit;
    static DaysResponse fromJson(const boost::json::value* json);
};

// The production calendar of a year, keyed "yyyy.MM.dd", and the request id of its load.
struct DaysResult {
    QHash<QString, Day> days;
    std::optional<QString> requestId;
};

// The one client of the calendar service (in front of the Dazez Notes calendar) and of the
// production calendar. It keeps nothing: the address, the user and the viewed user are read at
// every call. Every call but loadDays ends in a load result and never throws.
class DazezCalendarRepository {
public:
    struct Collaborators {
        ApiClient* api = nullptr;
        const UserErrors* userErrors = nullptr;
        // The signed-in user; none: nobody is stored.
        std::function<std::optional<ZanthUser>()> currentUser;
        // The employee whose calendar an assistant looks at; none: the user's own.
        std::function<std::optional<QString>()> viewedUpn;
        // The production calendar's "App-Id" and "System-Id" of the remote configuration.
        std::function<std::pair<QString, QString>()> productionCalendarIds;
    };

    explicit DazezCalendarRepository(Collaborators collaborators);

    QString baseUrl() const;
    QString eventUrl() const;

    // Events overlapping [since, before); an event without an id gets a random one.
    QCoro::Task<LoadResult<QList<DazezCalendarEvent>>> fetchMonthEvents(QDateTime since, QDateTime before);
    // Events of the local day of `day`.
    QCoro::Task<LoadResult<QList<DazezCalendarEvent>>> fetchDayEvents(QDateTime day);
    // A successful reply whose one entry is null succeeds without an event.
    QCoro::Task<LoadResult<DazezCalendarEvent>> fetchEventById(QString id, bool modified, QString noticeType,
                                                              std::optional<QString> seriesId = std::nullopt);
    QCoro::Task<LoadResult<DazezCalendarEvent>> updateEvent(DazezCalendarEvent event, bool editSeries);
    QCoro::Task<LoadResult<bool>> acceptInvite(DazezCalendarEvent event);
    QCoro::Task<LoadResult<bool>> tentativeAcceptInvite(DazezCalendarEvent event);
    QCoro::Task<LoadResult<bool>> declineInvite(DazezCalendarEvent event);
    // The organiser cancels a meeting for all; an invitee removes it; anything else is deleted.
    QCoro::Task<LoadResult<bool>> cancelEvent(DazezCalendarEvent event);
    QCoro::Task<LoadResult<bool>> delegateEventTo(DazezCalendarEvent event, ZanthUser user);
    QCoro::Task<LoadResult<bool>> deleteEvent(DazezCalendarEvent event);
    // A refusal reads as "not registered" to the caller.
    QCoro::Task<LoadResult<DazezNotesAuthStatus>> checkLNPasswordRequirement();
    // The password travels in this request's body only; the request log leaves it out.
    QCoro::Task<LoadResult<bool>> setDazezNotesPassword(QString password, QString login);
    // The current year's days; the built-in calendar whenever the service gives none.
    QCoro::Task<DaysResult> loadDays();

    // The action body of each answer, as sent.
    boost::json::object acceptBody(const DazezCalendarEvent& event) const;
    boost::json::object tentativeBody(const DazezCalendarEvent& event) const;
    boost::json::object declineBody(const DazezCalendarEvent& event) const;
    boost::json::object cancelBody(const DazezCalendarEvent& event) const;
    boost::json::object delegateBody(const DazezCalendarEvent& event, const ZanthUser& user) const;
    // The update's body: the event's JSON less what the service does not take.
    static boost::json::object updateBody(const DazezCalendarEvent& event, bool editSeries);

private:
    QCoro::Task<LoadResult<QList<DazezCalendarEvent>>> fetchPeriod(QDateTime since, QDateTime before, QString failure,
                                                                  QString operation, bool giveIds);
    QCoro::Task<LoadResult<bool>> sendAction(boost::json::object body, QString failure, QString operation);
    QueryParameters withViewedUser(QueryParameters query) const;

    Collaborators m_c;
};

} // namespace zanth::calendar
