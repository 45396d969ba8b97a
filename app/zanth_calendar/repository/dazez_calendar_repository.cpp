/*
 * Exchanges calendar data with the backend: events of a period, a day or an id, changes and
 * answers to them, the Dazez Notes account, and the year's days. Most methods prepare the address,
 * query or body at once, then hand loadResult() a parser, a request, a converter and the texts for
 * failure and operation. Answers to invitations pass through a body builder into sendAction(),
 * while period and day reads share fetchPeriod(). The parsers throw on JSON of the wrong shape,
 * except that the period's parser drops a single bad event. loadDays() stands apart: it awaits the
 * client itself and replaces a failed or empty reply with built-in days.
 */
#include "dazez_calendar_repository.h"

#include "zanth_common/models/calendar/mock_days.h"
#include "zanth_common/models/user/user_json_support.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/icu_date_format.h"
#include "zanth_common/utils/json.h"

#include <QLoggingCategory>
#include <QUrl>
#include <QUuid>

namespace zanth::calendar {

namespace {

Q_LOGGING_CATEGORY(lcCalendarReplies, "lumo.calendar")

const boost::json::object& envelopeOf(const boost::json::value* json) {
    // Static because a reference to it is returned. A missing or null reply reads as an object
    // without fields, so the parsers go on with their defaults, while an array or a string in its
    // place throws.
    static const boost::json::object empty;
    if (!json || json->is_null())
        return empty;
    if (!json->is_object())
        throw json::ReadError("the reply is no JSON object");
    return json->as_object();
}

// Encodes an id so that it stays one part of the path: "a/b" becomes "a%2Fb" and adds no level to
// the address. Encode each id by itself, never the joined path, whose slashes must survive.
QString segment(const QString& id) {
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString utc(const QDateTime& value) {
    return dates::dateTime2UtcIso8601(value);
}

// An absent value leaves the key out altogether; a present but empty one is still sent as an empty
// string.
void putOptional(boost::json::object& body, boost::json::string_view key, const std::optional<QString>& value) {
    if (value)
        body[key] = json::fromQString(*value);
}

// An event id is sent unless the event is known by its notice (an update notice "U" still is).
void putEventId(boost::json::object& body, const DazezCalendarEvent& event, bool alsoForUpdates) {
    // Without a notice the event id is sent whatever the flag. With a notice of type "U" it is
    // sent when alsoForUpdates is true, next to the "noticeId" the callers add; with a notice of
    // type "I" it is left out either way.
    if (!event.notificationId || (alsoForUpdates && event.noticeType == QLatin1String("U")))
        body["eventId"] = json::fromQString(event.id);
}

// Ignores the reply's fields: whatever reply reaches this converter becomes true.
LoadResult<bool> succeeded(const BaseResponse&) {
    return LoadResult<bool>::success(true);
}

// An accepted or tentative answer: by the event or its notice, with the occurrence and the notice
// type; an update notice ("U") is accepted by its event.
boost::json::object answerBody(const DazezCalendarEvent& event, const char* reaction, bool eventOfUpdates) {
    boost::json::object body;
    putEventId(body, event, eventOfUpdates);
    putOptional(body, "noticeId", event.notificationId);
    putOptional(body, "recurrenceId", event.seriesEventID);
    // Written even when empty, unlike the optional keys above, which vanish when they have no
    // value.
    body["noticeType"] = json::fromQString(event.noticeType);
    body["reactionType"] = reaction;
    return body;
}

// The first event of a reply that must hold one; a null one succeeds without an event.
std::function<LoadResult<DazezCalendarEvent>(const DazezCalendarEventResponse&)> firstEvent(QString failure) {
    // The text is captured by value because the returned function is called after firstEvent() has
    // ended. Entries after the first are not looked at.
    return [failure](const DazezCalendarEventResponse& reply) {
        if (reply.data.isEmpty())
            return LoadResult<DazezCalendarEvent>::failure(failure);
        LoadResult<DazezCalendarEvent> result;
        // The list holds optionals, so a first entry can exist and still be empty: for a data list
        // of [null] the test above passes and result.data stays unset.
        if (reply.data.first())
            result.data = *reply.data.first();
        return result;
    };
}

} // namespace

// Tolerates bad entries but not a bad envelope: the envelope and the "data" list are read outside
// the try block, so an error there reaches the caller. The time zone is looked up once and used
// for the whole reply.
DazezCalendarEventListResponse DazezCalendarEventListResponse::fromJson(const boost::json::value* json) {
    const boost::json::object& o = envelopeOf(json);
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The participants' missing dates read as one moment for the whole reply.
    const userjson::ReadingNow now;
    DazezCalendarEventListResponse r;
    BaseResponse::readEnvelope(o, r);
    if (const boost::json::array* list = json::optionalArray(o, "data")) {
        r.data.reserve(qsizetype(list->size()));
        // One event the client cannot read must not cost the user the whole period: it is left
        // out and logged, the others are shown.
        for (std::size_t i = 0; i < list->size(); ++i) {
            const boost::json::value& entry = (*list)[i];
            try {
                // Thrown inside the try block on purpose of sharing one path: an entry that is no
                // object is logged and skipped just like one whose fields cannot be read.
                if (!entry.is_object())
                    throw json::ReadError("the event is no JSON object");
                r.data.append(DazezCalendarEvent::fromJson(entry.get_object(), zone));
            } catch (const std::exception& e) {
                // The id is only for the log and comes from an entry already known to be bad, so
                // its type is checked before use. Entry 3 with the string id "x" is logged as
                // "event 3 (x)", and with a missing or numeric id as "event 3".
                const boost::json::value* id = entry.is_object() ? entry.get_object().if_contains("eventID") : nullptr;
                const QString which = id && id->is_string()
                                          ? QStringLiteral("event %1 (%2)").arg(i).arg(json::toQString(id->get_string()))
                                          : QStringLiteral("event %1").arg(i);
                qCWarning(lcCalendarReplies).noquote()
                    << "the period's" << which << "is left out:" << QString::fromUtf8(e.what());
            }
        }
    }
    return r;
}

// Stricter than the period's parser: one unreadable entry throws and the whole reply is lost, as
// the callers want a single event and have nothing to fall back on in the list.
DazezCalendarEventResponse DazezCalendarEventResponse::fromJson(const boost::json::value* json) {
    const boost::json::object& o = envelopeOf(json);
    DazezCalendarEventResponse r;
    BaseResponse::readEnvelope(o, r);
    if (const boost::json::array* list = json::optionalArray(o, "data")) {
        for (const boost::json::value& entry : *list) {
            // A null is kept as an empty optional rather than skipped, because firstEvent() treats
            // [null] and [] differently: the first succeeds without an event, the second fails.
            if (entry.is_null())
                r.data.append(std::nullopt);
            else if (entry.is_object())
                r.data.append(DazezCalendarEvent::fromJson(entry.get_object()));
            else
                throw json::ReadError("the event is no JSON object");
        }
    }
    return r;
}

// A single entry that is no object rejects the whole list; loadDays() catches the error and uses
// the built-in days, so a year is not shown with gaps.
DaysResponse DaysResponse::fromJson(const boost::json::value* json) {
    const boost::json::object& o = envelopeOf(json);
    DaysResponse r;
    BaseResponse::readEnvelope(o, r);
    if (const boost::json::array* list = json::optionalArray(o, "data")) {
        for (const boost::json::value& entry : *list) {
            if (!entry.is_object())
                throw json::ReadError("a day is no JSON object");
            r.data.append(Day::fromJson(entry.get_object()));
        }
    }
    // A key that is absent or null leaves the field at its default instead of overwriting it with
    // zero.
    for (auto [key, field] : {std::pair{"page", &r.page}, std::pair{"total", &r.total}, std::pair{"limit", &r.limit}}) {
        if (const boost::json::value* v = o.if_contains(key); v && !v->is_null())
            *field = json::integer(o, key, 0);
    }
    return r;
}

// The request lambdas below copy the client's pointer out of the collaborators, so the client has
// to outlive the tasks that are still running.
DazezCalendarRepository::DazezCalendarRepository(Collaborators collaborators) : m_c(std::move(collaborators)) {}

// Asked of the client for each request and not stored, so a changed backend address takes effect
// with the next call.
QString DazezCalendarRepository::baseUrl() const {
    return m_c.api->backendUrl() + QStringLiteral("/lumo-calendar/api/v1");
}

QString DazezCalendarRepository::eventUrl() const {
    return baseUrl() + QStringLiteral("/event");
}

// Adds "upn" when another calendar is being viewed. Both the callback and its answer may be
// absent, and then the query goes out as it came; testing the callback first matters because
// calling an empty std::function throws. The period, day and id reads go through here, the writes
// do not.
QueryParameters DazezCalendarRepository::withViewedUser(QueryParameters query) const {
    if (const auto upn = m_c.viewedUpn ? m_c.viewedUpn() : std::nullopt)
        query.append({QStringLiteral("upn"), *upn});
    return query;
}

// Common path of the month and day reads: sends both bounds in UTC, then completes the events
// received. It is no coroutine and returns while the request may still be running, so its lambdas
// hold copies and no reference to a local.
QCoro::Task<LoadResult<QList<DazezCalendarEvent>>> DazezCalendarRepository::fetchPeriod(QDateTime since,
                                                                                         QDateTime before,
                                                                                         QString failure,
                                                                                         QString operation,
                                                                                         bool giveIds) {
    ApiClient* api = m_c.api;
    const QString url = eventUrl();
    // Built before the request starts, so a change of the viewed user while it runs does not alter
    // whose events are being asked for.
    const QueryParameters query =
        withViewedUser({{QStringLiteral("since"), utc(since)}, {QStringLiteral("before"), utc(before)}});
    return loadResult<QList<DazezCalendarEvent>, DazezCalendarEventListResponse>(
        *m_c.userErrors, std::move(failure),
        [](const boost::json::value* json) { return DazezCalendarEventListResponse::fromJson(json); },
        [api, url, query]() { return api->get(url, {}, query); },
        [giveIds](const DazezCalendarEventListResponse& reply) {
            // The reply is const, so the events are completed in a copy.
            QList<DazezCalendarEvent> events = reply.data;
            for (DazezCalendarEvent& event : events) {
                // Gives an event without an id a random one, so that such events can be told apart
                // on the client. It is made anew on each load and the server does not know it, so
                // it can neither be stored as a lasting key nor used to address the event. The
                // month's read asks for this, the day's does not.
                if (giveIds && event.id.isEmpty())
                    event.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
                // Skips the participants' step when there is no organiser, which also guards the
                // dereferences below.
                if (!event.organizator)
                    continue;
                const QList<ZanthUser> participants = event.participants();
                // The organiser is matched by upn and appended only if absent: participants A and
                // B with organiser C become A, B, C, while A, B, C stay as they are and C is not
                // shown twice.
                const bool listed = std::any_of(participants.begin(), participants.end(), [&](const ZanthUser& user) {
                    return user.upn == event.organizator->upn;
                });
                if (!listed)
                    event.setParticipants(participants + QList<ZanthUser>{*event.organizator});
            }
            return LoadResult<QList<DazezCalendarEvent>>::success(std::move(events));
        },
        std::move(operation));
}

// The period is whatever the caller passes; nothing here rounds it to a month.
QCoro::Task<LoadResult<QList<DazezCalendarEvent>>> DazezCalendarRepository::fetchMonthEvents(QDateTime since,
                                                                                              QDateTime before) {
    // The user reads the bounds in local time though the query carries them in UTC; near midnight
    // the two can fall on different dates.
    const QString period = icu_format::formatPattern(since.toLocalTime(), QStringLiteral("d MMMM y")) +
                           QStringLiteral(" - ") +
                           icu_format::formatPattern(before.toLocalTime(), QStringLiteral("d MMMM y"));
    return fetchPeriod(since, before,
                       QStringLiteral("Не удалось загрузить события в календарь за период ") + period,
                       QStringLiteral("Загрузка событий за период (Лотус)"), true);
}

// Accepts a moment within the wanted day and widens it to that whole local day: 15 March 18:30
// gives 15 March 00:00 to 16 March 00:00, which fetchPeriod() then converts to UTC.
QCoro::Task<LoadResult<QList<DazezCalendarEvent>>> DazezCalendarRepository::fetchDayEvents(QDateTime day) {
    const QDate date = day.toLocalTime().date();
    const QDateTime since(date, QTime(0, 0), Qt::LocalTime);
    // Steps the date and not 24 hours, because a day on which the clocks change lasts 23 or 25
    // hours and the bound would miss midnight.
    const QDateTime before(date.addDays(1), QTime(0, 0), Qt::LocalTime);
    const QString text = icu_format::formatSkeleton(since, QStringLiteral("yMMMMd"));
    return fetchPeriod(since, before, QStringLiteral("Не удалось загрузить события в календарь за день ") + text,
                       QStringLiteral("Загрузка события в календарь за день ") + text, false);
}

// Reads the event itself, or one item of its series when seriesId is given.
QCoro::Task<LoadResult<DazezCalendarEvent>> DazezCalendarRepository::fetchEventById(QString id, bool modified,
                                                                                    QString noticeType,
                                                                                    std::optional<QString> seriesId) {
    ApiClient* api = m_c.api;
    QString url = eventUrl() + QLatin1Char('/') + segment(id);
    // Each id is encoded on its own: id "a/1" with series "s" ends in "/event/a%2F1/series/s".
    if (seriesId)
        url += QStringLiteral("/series/") + segment(*seriesId);
    const QueryParameters query = withViewedUser(
        {{QStringLiteral("noticeType"), noticeType},
         {QStringLiteral("modified"), modified ? QStringLiteral("true") : QStringLiteral("false")}});
    // Serves twice: as the text for a failed request and, through firstEvent(), for a reply whose
    // list is empty.
    const QString failure = QStringLiteral("Не удалось загрузить событие по идентификатору ") + id;
    return loadResult<DazezCalendarEvent, DazezCalendarEventResponse>(
        *m_c.userErrors, failure,
        [](const boost::json::value* json) { return DazezCalendarEventResponse::fromJson(json); },
        [api, url, query]() { return api->get(url, {}, query); },
        firstEvent(failure),
        QStringLiteral("Загрузка события по идентификатору ") + id);
}

// Starts from the event's full JSON and takes keys away, so a field newly added to toJson() is
// sent with updates unless it is erased here.
boost::json::object DazezCalendarRepository::updateBody(const DazezCalendarEvent& event, bool editSeries) {
    boost::json::object body = event.toJson();
    // Both conditions are needed. Editing the whole series drops the id of the occurrence and sets
    // "editSeries"; editing one occurrence keeps "seriesEventID" and sends no flag, and for an
    // event outside a series editSeries has no effect.
    if (event.isSeriesOrException() && editSeries) {
        body.erase("seriesEventID");
        body["editSeries"] = true;
    }
    // Erasing a key that is not there does nothing, so no test for presence is needed.
    for (const char* key : {"duration", "conflictedWith", "isConflicted", "exceptDates", "modified"})
        body.erase(key);
    // Only meetings send an initiator and participants; for the other event types both keys are
    // removed.
    if (event.eventType != DazezCalendarCreatedEventType::meeting) {
        body.erase("eventInitiator");
        body.erase("eventParticipant");
    }
    return body;
}

QCoro::Task<LoadResult<DazezCalendarEvent>> DazezCalendarRepository::updateEvent(DazezCalendarEvent event,
                                                                                 bool editSeries) {
    ApiClient* api = m_c.api;
    const QString url = eventUrl() + QLatin1Char('/') + segment(event.id);
    const boost::json::value body = updateBody(event, editSeries);
    const QString failure = QStringLiteral("Не удалось обновить встречу");
    // The last argument answers true only if the reply is flagged successful and its list is not
    // empty. A list of [null] is not empty, so it counts here even though firstEvent() takes no
    // event from it.
    return loadResult<DazezCalendarEvent, DazezCalendarEventResponse>(
        *m_c.userErrors, failure,
        [](const boost::json::value* json) { return DazezCalendarEventResponse::fromJson(json); },
        [api, url, body]() { return api->put(url, body); },
        firstEvent(failure),
        QStringLiteral("Обновление события"),
        [](const DazezCalendarEventResponse& reply) { return std::optional<bool>(reply.success && !reply.data.isEmpty()); });
}

// Carries the accept, tentative, decline, cancel and delegate answers, which share one address and
// differ in the body's "reactionType". The body is taken by value and copied into the request, so
// the caller need not keep it.
QCoro::Task<LoadResult<bool>> DazezCalendarRepository::sendAction(boost::json::object body, QString failure,
                                                                  QString operation) {
    ApiClient* api = m_c.api;
    const QString url = baseUrl() + QStringLiteral("/action");
    const boost::json::value sent = std::move(body);
    return loadResult<bool, BaseResponse>(
        *m_c.userErrors, std::move(failure), [](const boost::json::value* json) { return BaseResponse::fromJson(json); },
        [api, url, sent]() { return api->put(url, sent); }, &succeeded, std::move(operation));
}

// An update notice "U" sends "eventId" together with "noticeId"; other notices are named by
// "noticeId" alone.
boost::json::object DazezCalendarRepository::acceptBody(const DazezCalendarEvent& event) const {
    return answerBody(event, "accept", true);
}

// Differs from accepting in one more point than the reaction: with a notice, "U" included, the
// event id is not sent.
boost::json::object DazezCalendarRepository::tentativeBody(const DazezCalendarEvent& event) const {
    return answerBody(event, "tentative", false);
}

// Built apart from answerBody() because it sends no "noticeType" and limits the occurrence: an
// event of type "A" with a series id gets "recurrenceId", one of type "I" with the same id does
// not.
boost::json::object DazezCalendarRepository::declineBody(const DazezCalendarEvent& event) const {
    boost::json::object body;
    putEventId(body, event, true);
    putOptional(body, "noticeId", event.notificationId);
    // An invitation ("I") is declined whole: its occurrence is no answer of its own.
    if (event.noticeType == QLatin1String("A") || event.noticeType == QLatin1String("T"))
        putOptional(body, "recurrenceId", event.seriesEventID);
    body["reactionType"] = "decline";
    return body;
}

boost::json::object DazezCalendarRepository::cancelBody(const DazezCalendarEvent& event) const {
    boost::json::object body;
    putEventId(body, event, false);
    putOptional(body, "noticeId", event.notificationId);
    putOptional(body, "recurrenceId", event.seriesEventID);
    const std::optional<ZanthUser> me = m_c.currentUser ? m_c.currentUser() : std::nullopt;
    const bool meeting = event.eventType == DazezCalendarCreatedEventType::meeting;
    // The tests run from left to right to guard the dereferences. An unknown current user or
    // organiser makes this false, so such a meeting is treated as somebody else's.
    const bool organiser =
        me && event.organizator && event.organizator->isCurrentUser(me->upn, me->email);
    // Three outcomes: the organiser's meeting gives "cancel", a meeting of another organiser
    // "removecancelled", and any other event type "delete", whoever organised it.
    body["reactionType"] = meeting ? (organiser ? "cancel" : "removecancelled") : "delete";
    return body;
}

// A missing address turns into an empty string here, so the caller must check it first, as
// delegateEventTo() does.
boost::json::object DazezCalendarRepository::delegateBody(const DazezCalendarEvent& event,
                                                          const ZanthUser& user) const {
    boost::json::object body;
    putEventId(body, event, false);
    putOptional(body, "noticeId", event.notificationId);
    body["reactionType"] = "delegate";
    body["delegateTo"] = json::fromQString(user.email.value_or(QString()).trimmed());
    return body;
}

QCoro::Task<LoadResult<bool>> DazezCalendarRepository::acceptInvite(DazezCalendarEvent event) {
    return sendAction(acceptBody(event), QStringLiteral("Не удалось принять приглашение"),
                      QStringLiteral("Принятие приглашения на евент"));
}

QCoro::Task<LoadResult<bool>> DazezCalendarRepository::tentativeAcceptInvite(DazezCalendarEvent event) {
    return sendAction(tentativeBody(event), QStringLiteral("Не удалось предварительно принять приглашение"),
                      QStringLiteral("Принятие приглашения"));
}

QCoro::Task<LoadResult<bool>> DazezCalendarRepository::declineInvite(DazezCalendarEvent event) {
    return sendAction(declineBody(event), QStringLiteral("Не удалось отклонить приглашение"),
                      QStringLiteral("Отклонение приглашения"));
}

QCoro::Task<LoadResult<bool>> DazezCalendarRepository::cancelEvent(DazezCalendarEvent event) {
    return sendAction(cancelBody(event), QStringLiteral("Не удалось отменить встречу ") + event.title(),
                      QStringLiteral("Отмена встречи ") + event.title());
}

// A coroutine, unlike the other answers, because it can finish with a failure before any request
// exists. An address made up of spaces counts as missing, since the body would trim it to nothing.
QCoro::Task<LoadResult<bool>> DazezCalendarRepository::delegateEventTo(DazezCalendarEvent event, ZanthUser user) {
    const QString failure = QStringLiteral("Не удалось делегировать встречу");
    // An empty "delegateTo" hands the invitation to nobody: it is never sent.
    if (!user.email || user.email->trimmed().isEmpty())
        co_return LoadResult<bool>::failure(failure);
    auto sending = sendAction(delegateBody(event, user), failure, QStringLiteral("Делегирование встречи"));
    co_return co_await std::move(sending);
}

// Removes the event at its own address, whereas cancelEvent() sends a reaction to the shared
// action address. The event must carry the server's id.
QCoro::Task<LoadResult<bool>> DazezCalendarRepository::deleteEvent(DazezCalendarEvent event) {
    ApiClient* api = m_c.api;
    const QString url = eventUrl() + QLatin1Char('/') + segment(event.id);
    return loadResult<bool, BaseResponse>(
        *m_c.userErrors, QStringLiteral("Не удалось удалить встречу"),
        [](const boost::json::value* json) { return BaseResponse::fromJson(json); },
        [api, url]() { return api->del(url); }, &succeeded, QStringLiteral("Удаление события"));
}

// The reply's content is not examined: one that reaches the converter yields authorized, and this
// method produces no other status itself.
QCoro::Task<LoadResult<DazezNotesAuthStatus>> DazezCalendarRepository::checkLNPasswordRequirement() {
    ApiClient* api = m_c.api;
    const QString url = baseUrl() + QStringLiteral("/user/check");
    const std::optional<ZanthUser> me = m_c.currentUser ? m_c.currentUser() : std::nullopt;
    RequestOptions options;
    // The header is set in every case, with an empty value when there is no current user or the
    // user has no email.
    headers::set(options.headers, QStringLiteral("X-Auth-Login"), me ? me->email.value_or(QString()) : QString());
    return loadResult<DazezNotesAuthStatus, BaseResponse>(
        *m_c.userErrors, QStringLiteral("Не удалось проверить установленный пользователем пароль в Dazez Notes"),
        [](const boost::json::value* json) { return BaseResponse::fromJson(json); },
        [api, url, options]() { return api->get(url, options); },
        [](const BaseResponse&) { return LoadResult<DazezNotesAuthStatus>::success(DazezNotesAuthStatus::authorized); },
        QStringLiteral("Проверка пользователя в Лотусе"));
}

// Both parameters are strings and the password comes first, so swapped arguments would compile;
// the body names them "username" and "password".
QCoro::Task<LoadResult<bool>> DazezCalendarRepository::setDazezNotesPassword(QString password, QString login) {
    ApiClient* api = m_c.api;
    const QString url = baseUrl() + QStringLiteral("/user/register");
    const boost::json::value body =
        boost::json::object{{"username", json::fromQString(login)}, {"password", json::fromQString(password)}};
    return loadResult<bool, BaseResponse>(
        *m_c.userErrors, QStringLiteral("Не удалось установить пароль Dazez Notes"),
        [](const boost::json::value* json) { return BaseResponse::fromJson(json); },
        [api, url, body]() { return api->post(url, body); }, &succeeded,
        QStringLiteral("Установка пароля Dazez Notes"));
}

// The caller gets days rather than an error: a status other than 200, a reply without JSON, an
// empty list and an exception all lead to the built-in days of the current year. Only exceptions
// are passed to the crash reporter.
QCoro::Task<DaysResult> DazezCalendarRepository::loadDays() {
    // Read once, so that the requested range and both fallbacks speak of the same year even if it
    // turns meanwhile.
    const int year = clock::now().date().year();
    DaysResult mock{builtInDays(year), std::nullopt};
    try {
        const QString start = utc(QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::UTC));
        const QString end = utc(QDateTime(QDate(year, 12, 31), QTime(0, 0), Qt::UTC));
        // Without the callback both ids are empty strings, and the headers are still set.
        const auto [appId, systemId] =
            m_c.productionCalendarIds ? m_c.productionCalendarIds() : std::pair<QString, QString>();
        RequestOptions options;
        headers::set(options.headers, QStringLiteral("App-Id"), appId);
        headers::set(options.headers, QStringLiteral("System-Id"), systemId);
        // Asks for one page only. A year has at most 366 days, so a limit of 9999 leaves ample
        // room and no second page is fetched.
        const boost::json::value body = boost::json::object{
            {"data", boost::json::object{{"period", boost::json::object{{"start", json::fromQString(start)},
                                                                         {"end", json::fromQString(end)}}}}},
            {"page", 0},
            {"limit", 9999}};
        auto posting = m_c.api->post(m_c.api->backendUrl() + QStringLiteral("/calendar/api/production-calendar/search/days"),
                                     body, options);
        const HttpReply reply = co_await std::move(posting);
        // Stored before the status is checked, so the built-in days returned for a refused or
        // empty reply still carry the request's id. After an exception the id is not passed on.
        mock.requestId = headers::find(reply.headers, QStringLiteral("x-request-id"));
        if (reply.statusCode != 200 || !reply.json)
            co_return mock;
        const DaysResponse days = DaysResponse::fromJson(&*reply.json);
        if (days.data.isEmpty())
            co_return mock;
        DaysResult result{{}, mock.requestId};
        for (const Day& day : days.data) {
            // A day without a date has no key to be found by, so it is left out; the others are
            // filed under their day's key.
            if (day.date)
                result.days.insert(ExtDateTime::dayKey(*day.date), day);
        }
        co_return result;
    } catch (const std::exception& e) {
        CrashReporter::instance().captureException(QString::fromUtf8(e.what()));
    } catch (...) {
        // Catches what does not derive from std::exception, so that nothing thrown above escapes
        // through the awaited task.
        CrashReporter::instance().captureException(QStringLiteral("unknown error"));
    }
    co_return DaysResult{builtInDays(year), std::nullopt};
}

} // namespace zanth::calendar
