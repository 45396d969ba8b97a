// The corporate calendar service in front of Dazez Notes, and the production calendar.
//
// /lumo-calendar/api/v1 (bearer):
//   GET /event?since&before[&upn]     occurrences overlapping the period of the caller's calendar, or
//                                     of an owner who made the caller an assistant ("upn")
//   GET /event/{id}[/series/{rid}]    one event by event, notice or rescheduled id (an occurrence)
//   PUT /event/{id}                   the organiser changes title, place, description, status, times
//   DELETE /event/{id}                the organiser deletes it
//   PUT /action                       accept, tentative, decline, delegate, cancel, removecancelled, delete
//   GET /user/check                   "X-Auth-Login" must be the caller's e-mail, with a password registered
//   GET /user/calendars               the owners who made the caller their assistant (the fixture's
//                                     "assistants" and the user service's ASSISTANT roles), as users
//   POST /user/register               {"username": the caller's e-mail, "password": the Notes password}
// An unregistered caller's reads fail with CAL-E0401; an identity that is not the token's, CAL-E0403.
// POST /calendar/api/production-calendar/search/days ("App-Id" lumo-calendar): the period's days of
// fixtures/calendar/production.json (weekends alone for other years).
//
// Series are stored with their RRULE and expanded by teststand/calendar/ at the series' wall time
// in its zone; each occurrence carries the series' "eventID" and its own recurrence id as
// "seriesEventID" and "recurrenceId". Fixture dates count from the stand's clock.
//
// Control (/_stand/calendar/): GET state; POST events (an event of the fixture's form, or
// {"events": [...]}); PUT registrations {"login": flag}; PUT days {"mode": "normal" | "noContent" |
// "error" | "empty"}.
#include "auth_tokens.h"
#include "calendar/rrule_expander.h"
#include "endpoint_module.h"
#include "json_fields.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <QLoggingCategory>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace teststand {

namespace {

// The threshold passed here leaves debug and info messages off by default, so that a warning such
// as seed's about an ignored event is still printed.
Q_LOGGING_CATEGORY(lcCalendar, "lumo.teststand.calendar", QtWarningMsg)

namespace cal = teststand::calendar;

// Prefix that path() puts before the routes of the calendar service. The production calendar and
// the control routes have their own full paths and do not use it.
constexpr std::string_view kBase = "/lumo-calendar/api/v1";
// Every period's reply holds at most this many occurrences: a runaway rule cannot flood it.
constexpr std::size_t kMaxOccurrences = 20000;

// Used wherever logins, UPNs and e-mails are compared without regard to case. The lambda takes
// unsigned char because std::tolower is undefined for negative values, which the bytes of UTF-8
// text beyond ASCII would give with a signed char.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// The service's one piece of shared state, kept in the stand under "calendar" and built with its
// defaults on first use. The handlers index these keys and call as_object() or as_array() at once,
// so each key they touch this way must be present here with the right type. The reference points
// into the stand's state: seed() erases the slot, after which an earlier reference dangles.
boost::json::object& serviceState(Stand& stand) {
    boost::json::value& slot = stand.state()["calendar"];
    if (!slot.is_object())
        slot = boost::json::object{{"people", boost::json::object()},
                                   {"events", boost::json::array()},
                                   {"defaultEvents", boost::json::array()},
                                   {"seededDefaults", boost::json::object()},
                                   {"unregistered", boost::json::object()},
                                   {"notesPasswords", boost::json::object()},
                                   {"assistants", boost::json::object()},
                                   {"daysMode", "normal"},
                                   {"nextId", 1}};
    return slot.as_object();
}

// The fallback stands in for a missing key and for a value that is not a string, such as a number
// or null. A string that is present but empty is returned as it is.
std::string text(const boost::json::object& o, std::string_view key, std::string fallback = {}) {
    const boost::json::value* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->get_string()) : fallback;
}

// The success form: an empty "errors" list beside the data. A handler with nothing to return
// passes nullptr, which gives "data": null.
Reply envelope(boost::json::value data) {
    return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"data", std::move(data)}});
}

// A refusal by the service's rules still travels with HTTP status 200, so a client has to read
// "success" and the code in "errors" to notice it. Malformed requests go through badRequest()
// instead.
Reply refusal(std::string_view code, std::string_view message) {
    return Reply::json(200, boost::json::object{{"success", false},
                                                {"errors", boost::json::array{boost::json::object{{"code", code}, {"message", message}}}},
                                                {"data", nullptr}});
}

// Unlike refusal(), this one sets HTTP status 400 and writes no "data" field. It serves unreadable
// bodies and periods.
Reply badRequest(std::string_view message) {
    return Reply::json(400, boost::json::object{{"success", false},
                                                {"errors", boost::json::array{boost::json::object{{"code", "CAL-E0400"}, {"message", message}}}}});
}

// Also the answer for an event that exists but is hidden from the caller or does not concern them,
// so the reply does not tell the two apart.
Reply notFound() {
    return refusal("CAL-E0404", "Событие не найдено");
}

// The size is passed on because a string_view need not end in a zero byte.
QString qtext(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The form in which instants are stored and sent: UTC with milliseconds. 10:00 at +03:00 on 6 May
// 2024 becomes "2024-05-06T07:00:00.000Z". parseInstant() reads it back to the same instant, and
// startUtc and exceptUtc depend on that round trip.
std::string isoUtc(const QDateTime& value) {
    return value.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz'Z'")).toStdString();
}

// The compact UTC name of an occurrence, made from its start: 07:00 UTC on 6 May 2024 gives
// "20240506T070000Z". Milliseconds are dropped. The handlers that take a recurrence id parse it
// with the same pattern, so the two must change together.
std::string recurrenceIdOf(const QDateTime& start) {
    return start.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toStdString();
}

// Tries ISO with milliseconds, then plain ISO, and returns the instant in UTC. Text without an
// offset or "Z" is taken by Qt as local time of the machine before the conversion. Empty or
// unreadable text gives nullopt, which callers use as their test for a missing value.
std::optional<QDateTime> parseInstant(std::string_view value) {
    QDateTime parsed = QDateTime::fromString(qtext(value), Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(qtext(value), Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toUTC();
}

// A fixture's event in the stored form: its start resolved at the stand's day in its own zone.
std::optional<boost::json::object> storedEvent(Stand& stand, const boost::json::object& given, std::string& error) {
    // Working on a copy keeps every given field, "start" and "rule" included, next to the derived
    // ones added below. The input stays untouched, which lets one default event be stored for many
    // callers.
    boost::json::object event = given;
    // The zone matters beyond the start: occurrencesOf() expands the series in it. An event
    // without one takes the zone of the stand's clock.
    const std::string zoneName = text(given, "zone", stand.clock().zone().id().toStdString());
    const QTimeZone zone(QByteArray::fromStdString(zoneName));
    if (!zone.isValid()) {
        error = "unknown zone " + zoneName;
        return std::nullopt;
    }
    const std::string start = text(given, "start");
    // The stand's relative form is tried first and an ISO date-time second, so a fixture can mix
    // both.
    std::optional<QDateTime> at = stand.clock().resolve(start);
    if (!at)
        at = parseInstant(start);
    if (!at) {
        error = "\"start\" must be \"today+N HH:MM\" or an ISO date-time: " + start;
        return std::nullopt;
    }
    // A UTC value is a true instant and is converted to the zone. Anything else counts as wall
    // time: its date and time are read again in the event's zone. For a zone at +03:00, a resolved
    // 10:00 is stored as 07:00Z, while an ISO start of 07:00Z stays that instant and reads 10:00
    // on the wall.
    const QDateTime wall = at->timeSpec() == Qt::UTC ? at->toTimeZone(zone) : QDateTime(at->date(), at->time(), zone);
    event["zone"] = zoneName;
    event["startUtc"] = isoUtc(wall);
    // The parsed rule is thrown away, since the event keeps the text and occurrencesOf() parses it
    // again. Checking here turns a bad rule into an error at load time; later it would just yield
    // no occurrences.
    if (const boost::json::value* rule = given.if_contains("rule"); rule && rule->is_string()) {
        std::string why;
        if (!cal::parseRRule(std::string(rule->get_string()), why)) {
            error = why;
            return std::nullopt;
        }
    }
    // Excluded starts are read by the stand's clock alone, without the ISO form that "start"
    // allows. Each is taken as wall time in the event's zone and stored in UTC, ready to be
    // compared with the instants of occurrences. One unreadable entry rejects the whole event.
    boost::json::array except;
    if (const boost::json::value* list = given.if_contains("except"); list && list->is_array()) {
        for (const boost::json::value& e : list->get_array()) {
            const auto day = e.is_string() ? stand.clock().resolve(std::string(e.get_string())) : std::nullopt;
            if (!day) {
                error = "\"except\" holds an unreadable date";
                return std::nullopt;
            }
            except.push_back(boost::json::value(isoUtc(QDateTime(day->date(), day->time(), zone))));
        }
    }
    // Set even when nothing is excluded, because occurrencesOf() and occurrenceJson() read it with
    // at(), which throws on a missing key.
    event["exceptUtc"] = std::move(except);
    // The same holds for the keys below: readers use at() on them without a check. "attendees"
    // maps a login to its answer, "left" maps a login to the recurrence ids it dropped from a
    // series, "notices" maps a login to its notice type, and "sequence" counts updates.
    if (!event.contains("attendees"))
        event["attendees"] = boost::json::object();
    if (!event.contains("left"))
        event["left"] = boost::json::object();
    if (!event.contains("notices"))
        event["notices"] = boost::json::object();
    if (!event.contains("sequence"))
        event["sequence"] = 0;
    // A given id is kept. Otherwise the counter supplies one: with nextId 1 the event becomes
    // "STAND100001" and nextId moves to 2. This comes after the checks, so an event refused above
    // uses up no number.
    if (!event.contains("id")) {
        boost::json::object& state = serviceState(stand);
        const std::int64_t n = state["nextId"].to_number<std::int64_t>();
        state["nextId"] = n + 1;
        event["id"] = "STAND" + std::to_string(100000 + n);
    }
    return event;
}

// Rebuilds the service from the fixture. Erasing the slot first discards everything done since the
// last seed: answers, added events, registrations, the days mode and the id counter. Without a
// readable fixture object the service is left with the bare defaults.
void seed(Stand& stand) {
    stand.state().erase("calendar");
    boost::json::object& state = serviceState(stand);
    const std::optional<boost::json::value> fixture = stand.fixtures().readJson("calendar/calendar.json");
    const boost::json::object* fields = fixture ? fixture->if_object() : nullptr;
    if (!fields)
        return;
    // Copied as they stand, with keys in the fixture's spelling. A missing or wrongly typed entry
    // leaves the empty object from serviceState() in place, so later as_object() calls still hold.
    for (const char* key : {"people", "notesPasswords", "assistants"}) {
        if (const boost::json::value* v = fields->if_contains(key); v && v->is_object())
            state[key] = *v;
    }
    // The fixture gives a list, but the state keeps an object used as a set: presence of the
    // lowercase login is what counts, not the value.
    if (const boost::json::value* v = fields->if_contains("unregistered"); v && v->is_array()) {
        for (const boost::json::value& login : v->get_array())
            if (login.is_string())
                state["unregistered"].as_object()[lower(login.get_string())] = true;
    }
    // Kept in the fixture's raw form. They have no organiser yet, and ensureDefaults() converts
    // them separately for each caller who needs them.
    if (const boost::json::value* v = fields->if_contains("defaultEvents"); v && v->is_array())
        state["defaultEvents"] = *v;
    // One bad event is logged and left out, and the rest still load. storedEvent() draws ids from
    // the same state object, so the counter reset above has to come before this loop.
    boost::json::array events;
    if (const boost::json::value* v = fields->if_contains("events"); v && v->is_array()) {
        for (const boost::json::value& e : v->get_array()) {
            std::string error;
            const auto stored = e.is_object() ? storedEvent(stand, e.get_object(), error) : std::nullopt;
            if (stored)
                events.push_back(*stored);
            else
                qCWarning(lcCalendar) << "fixture calendar/calendar.json: an event ignored:" << error.c_str();
        }
    }
    state["events"] = std::move(events);
}

// Looks up the exact key, without folding case, so pass a login as loginOf() or callerOf()
// returned it. The pointer leads into the shared state and is null for someone the fixture does
// not name.
const boost::json::object* person(Stand& stand, std::string_view login) {
    const boost::json::value* p = serviceState(stand)["people"].as_object().if_contains(login);
    return p && p->is_object() ? &p->get_object() : nullptr;
}

// A login, a UPN or an e-mail address of a person, as the login.
std::optional<std::string> loginOf(Stand& stand, std::string_view identity) {
    // Both sides are lowered for the comparison, but the result for a known person is the key in
    // the fixture's spelling, which person() needs. An address that belongs to nobody gives
    // nullopt; calendarOwner() and the delegate action refuse on that.
    const std::string wanted = lower(identity);
    for (const auto& [login, p] : serviceState(stand)["people"].as_object()) {
        if (!p.is_object())
            continue;
        if (lower(login) == wanted || lower(text(p.get_object(), "upn")) == wanted ||
            lower(text(p.get_object(), "email")) == wanted)
            return std::string(login);
    }
    // Someone the fixture does not name is known by the login alone.
    if (wanted.find('@') == std::string::npos && !wanted.empty())
        return wanted;
    return std::nullopt;
}

// For someone the fixture does not name, an address is built from the login, unless the login
// already is one. A known person's address comes from the fixture alone and is empty if it has
// none.
std::string emailOf(Stand& stand, const std::string& login) {
    const boost::json::object* p = person(stand, login);
    if (p)
        return text(*p, "email");
    return login.find('@') == std::string::npos ? login + "@go.lumo.test" : login;
}

// The token's user as the fixture names it: a person's key when the UPN is one's, else the login.
std::string callerOf(const Request& request, Stand& stand) {
    // The token is dereferenced without a test, so this may run only behind auth::requireBearer,
    // as registerRoutes() arranges for each handler that calls it.
    const std::string login = lower(auth::bearerToken(request, stand)->login);
    for (const auto& [key, p] : serviceState(stand)["people"].as_object()) {
        if (p.is_object() && (lower(text(p.get_object(), "upn")) == login || lower(key) == login))
            return std::string(key);
    }
    return login;
}

// Registration is the default: a login counts as registered unless the set lists it.
// registerUser() and controlRegistrations() work by removing entries from that set.
bool registered(Stand& stand, const std::string& login) {
    return !serviceState(stand)["unregistered"].as_object().contains(login);
}

// The default events of a caller the fixture does not name, made once.
void ensureDefaults(Stand& stand, const std::string& login) {
    boost::json::object& state = serviceState(stand);
    // People named in the fixture have their own events and get no defaults. The mark for the
    // others lasts until the next seed, so a default event they delete does not come back with the
    // next read.
    if (state["seededDefaults"].as_object().contains(login) || person(stand, login))
        return;
    state["seededDefaults"].as_object()[login] = true;
    // The loop reads "defaultEvents" and appends to "events", two separate arrays, so the
    // iteration stays valid while events are added. Each copy gets the caller as organiser,
    // replacing one the fixture may give.
    for (const boost::json::value& e : state["defaultEvents"].as_array()) {
        if (!e.is_object())
            continue;
        boost::json::object given = e.get_object();
        given["organizer"] = login;
        std::string error;
        if (auto stored = storedEvent(stand, given, error))
            state["events"].as_array().push_back(std::move(*stored));
    }
}

// The organiser counts as accepted whatever "attendees" says. An empty result means the event does
// not concern this login; action() and visibleTo() both rely on that meaning.
std::string statusOf(const boost::json::object& event, const std::string& login) {
    if (text(event, "organizer") == login)
        return "accepted";
    const boost::json::value* s = event.at("attendees").as_object().if_contains(login);
    return s && s->is_string() ? std::string(s->get_string()) : std::string();
}

// In the caller's calendar: the organiser's, or an attendee's who has not left it.
bool visibleTo(const boost::json::object& event, const std::string& login) {
    // An unanswered or tentative invitation stays visible. This judges the event as a whole:
    // single occurrences a person has left are filtered out in occurrencesOf().
    const std::string status = statusOf(event, login);
    return !status.empty() && status != "declined" && status != "delegated" && status != "removed";
}

// A person the fixture does not name is shown with the login as last name and UPN and an empty
// first name. For a known person, optional fields are written only if the fixture has them. An
// empty status is left out, while the role is written even when empty.
boost::json::object userJson(Stand& stand, const std::string& login, std::string_view role, std::string_view status) {
    boost::json::object user;
    const boost::json::object* p = person(stand, login);
    user["lastName"] = p ? text(*p, "lastName") : login;
    user["firstName"] = p ? text(*p, "firstName") : std::string();
    if (p && p->contains("middleName"))
        user["middleName"] = text(*p, "middleName");
    if (p && p->contains("upn"))
        user["userPrincipalName"] = text(*p, "upn");
    else if (!p)
        user["userPrincipalName"] = login;
    user["email"] = emailOf(stand, login);
    if (p && p->contains("userType"))
        user["userType"] = text(*p, "userType");
    user["role"] = role;
    if (!status.empty())
        user["status"] = status;
    return user;
}

// The occurrence of an event as the caller reads it.
boost::json::object occurrenceJson(Stand& stand, const boost::json::object& event, const std::string& caller,
                                   const QDateTime& start, bool series) {
    // The given start is used, not the stored one, since for a series each occurrence has its own.
    // An event without "minutes" lasts 60, the same default as in occurrencesOf(); the two have to
    // agree, or an event could be listed for a period its shown times do not touch.
    const std::string id(event.at("id").as_string());
    const std::string organizer = text(event, "organizer");
    const std::int64_t minutes = event.contains("minutes") ? event.at("minutes").to_number<std::int64_t>() : 60;
    const std::string status = statusOf(event, caller);
    const bool own = organizer == caller;
    // The organiser sees "A". For others a stored notice comes first; without one, an unanswered
    // invitation gives "I" and any other answer "A".
    std::string notice = "A";
    if (!own) {
        const boost::json::value* n = event.at("notices").as_object().if_contains(caller);
        if (n && n->is_string())
            notice = std::string(n->get_string());
        else if (status == "needs-action")
            notice = "I";
    }
    // The event's own "status" says how it occupies time and is not an attendee's answer. A
    // tentative attendee sees "transparent" whatever the organiser chose.
    std::string transparency = text(event, "status", "opaque");
    if (!own && status == "tentative")
        transparency = "transparent";
    boost::json::object out;
    out["eventID"] = id;
    out["eventTopic"] = text(event, "title");
    out["statusEvent"] = transparency;
    if (event.contains("description"))
        out["eventDescription"] = text(event, "description");
    if (const boost::json::object* p = person(stand, organizer))
        out["organizer"] = "CN=" + text(*p, "firstName") + " " + text(*p, "lastName") + "/O=Lumo";
    out["dateTimeEventStart"] = isoUtc(start);
    // Minutes become seconds: 90 minutes add 5400, so a start at 10:00 ends at 11:30.
    out["dateTimeEventEnd"] = isoUtc(start.addSecs(minutes * 60));
    boost::json::array participants;
    // People who declined or delegated stay in the list with that answer as their status. The
    // organiser is written separately, as the initiator.
    for (const auto& [login, answer] : event.at("attendees").as_object()) {
        if (answer.is_string())
            participants.push_back(userJson(stand, std::string(login), "req-participant", answer.get_string()));
    }
    out["eventParticipant"] = std::move(participants);
    out["eventInitiator"] = userJson(stand, organizer, "chair", "accepted");
    out["sequence"] = event.at("sequence");
    out["eventType"] = text(event, "type", "MEETING");
    out["noticeType"] = notice;
    // findEvent() builds the same text to recognise a notice id, for example
    // "N-STAND100001-ivanov" for the login ivanov. Change both together.
    if (notice != "A")
        out["notificationID"] = "N-" + id + "-" + caller;
    if (event.contains("rescheduledFrom"))
        out["rescheduledEventID"] = text(event, "rescheduledFrom");
    if (event.contains("location"))
        out["eventLocation"] = text(event, "location");
    out["eventHref"] = "https://notes.lumo.test/mail/calendar.nsf/0/" + id;
    // updateEvent() raises "sequence", so an event counts as modified after its first successful
    // PUT. Answers to the invitation leave the number alone.
    out["modified"] = event.at("sequence").to_number<std::int64_t>() > 0;
    // Both ids hold the same value, derived from this occurrence's start. "exceptDates" lists what
    // is excluded for everyone; occurrences the caller alone has left are not shown there.
    if (series) {
        out["seriesEventID"] = recurrenceIdOf(start);
        out["recurrenceId"] = recurrenceIdOf(start);
        out["recurrenceRule"] = text(event, "rule");
        out["exceptDates"] = event.at("exceptUtc");
    }
    return out;
}

// One start of an event. The flag tells occurrenceJson() to add the recurrence fields and is set
// for series only.
struct Occurrence {
    QDateTime start;
    bool series = false;
};

std::vector<Occurrence> occurrencesOf(const boost::json::object& event, const std::string& caller, const QDateTime& since,
                                      const QDateTime& before, std::size_t limit) {
    // Dereferenced without a test because storedEvent() and updateEvent() both write this field
    // with isoUtc().
    const QDateTime start = *parseInstant(event.at("startUtc").as_string());
    const std::int64_t minutes = event.contains("minutes") ? event.at("minutes").to_number<std::int64_t>() : 60;
    const std::string ruleText = text(event, "rule");
    // The period is half-open. An event from 10:00 to 11:00 is not listed for a period beginning
    // at 11:00, nor for one ending at 10:00. With zero minutes the end equals the start, so a
    // reminder exactly at the period's beginning would fail the overlap test; the second condition
    // lets it in.
    if (ruleText.empty()) {
        const QDateTime end = start.addSecs(minutes * 60);
        // A moment (a reminder) belongs to the period it falls in.
        if (start < before && (end > since || (minutes == 0 && start >= since)))
            return {{start, false}};
        return {};
    }
    std::string error;
    const auto rule = cal::parseRRule(ruleText, error);
    if (!rule)
        return {};
    // Two sources are merged: starts the organiser excluded for everyone, and those this caller
    // declined alone. Thus two people can see different occurrences of the same series.
    std::vector<QDateTime> exceptions;
    for (const boost::json::value& e : event.at("exceptUtc").as_array())
        if (const auto at = parseInstant(e.as_string()))
            exceptions.push_back(*at);
    const boost::json::value* left = event.at("left").as_object().if_contains(caller);
    if (left && left->is_array()) {
        for (const boost::json::value& rid : left->get_array()) {
            // The quoted 'Z' in the pattern is a plain letter to Qt, so the parsed value is marked
            // as local time. Rebuilding it from its date and time as UTC restores the meaning the
            // id had in recurrenceIdOf().
            const QDateTime at = QDateTime::fromString(qtext(rid.as_string()), QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
            exceptions.push_back(QDateTime(at.date(), at.time(), Qt::UTC));
        }
    }
    const QTimeZone zone(QByteArray::fromStdString(text(event, "zone", "UTC")));
    // The lower bound is moved back by the event's length so that occurrences still running at
    // "since" are found. With since at 12:00 and 60 minutes it is 11:00:01: a start at 11:00 ends
    // exactly at 12:00 and falls outside. With zero minutes there is no extra second, and the
    // bound is "since" itself.
    const cal::Expansion expansion =
        cal::expand(*rule, start, zone, exceptions, since.addSecs(-minutes * 60 + (minutes > 0 ? 1 : 0)), before, limit);
    std::vector<Occurrence> out;
    for (const QDateTime& s : expansion.starts)
        out.push_back({s, true});
    return out;
}

// When a refusal is set, the handler returns it and reads nothing else. Otherwise the login names
// the calendar to read, which may be an owner's and not the token user's.
struct Caller {
    std::string login;
    std::optional<Reply> refusal;
};

// The logins of the owners who made `caller` an assistant of their calendar: the fixture's own list
// and the roles the user service keeps (by UPN), so an assistant added on the profile page may open
// the calendar at once.
std::vector<std::string> ownersOf(Stand& stand, const std::string& caller) {
    // A vector keeps the order, the fixture's owners before those of the user service, and the
    // helper keeps out an owner named by both sources.
    std::vector<std::string> owners;
    const auto add = [&owners](const std::string& login) {
        if (std::find(owners.begin(), owners.end(), login) == owners.end())
            owners.push_back(login);
    };
    for (const auto& [owner, helpers] : serviceState(stand)["assistants"].as_object()) {
        if (!helpers.is_array())
            continue;
        for (const boost::json::value& h : helpers.get_array())
            if (h.is_string() && lower(h.get_string()) == caller)
                add(lower(owner));
    }
    // The user service keeps roles by UPN, so the login is translated first. Someone without a
    // known UPN is looked up by the login itself.
    const std::string callerUpn = lower(text(person(stand, caller) ? *person(stand, caller) : boost::json::object(), "upn", caller));
    // Another service's part of the state, read with if_contains so that nothing is created there.
    // If it is absent or shaped differently, the fixture's list alone decides.
    const boost::json::value* users = stand.state().if_contains("userService");
    const boost::json::value* roles = users && users->is_object() ? users->get_object().if_contains("assistants") : nullptr;
    if (roles && roles->is_object()) {
        for (const auto& [ownerUpn, helpers] : roles->get_object()) {
            if (!helpers.is_array())
                continue;
            for (const boost::json::value& h : helpers.get_array()) {
                if (h.is_string() && lower(h.get_string()) == callerUpn) {
                    // The owner's UPN is turned back into a login, the key under which events are
                    // kept. An owner whose address matches nobody is skipped.
                    if (const auto login = loginOf(stand, ownerUpn))
                        add(*login);
                }
            }
        }
    }
    return owners;
}

// The caller, and the calendar it reads: its own, or an owner's that made it an assistant.
Caller calendarOwner(const Request& request, Stand& stand) {
    const std::string caller = callerOf(request, stand);
    // Registration is checked for the token's user, even when an owner's calendar is asked for,
    // and before "upn" is looked at.
    if (!registered(stand, caller))
        return {caller, refusal("CAL-E0401", "Пароль Dazez Notes не установлен")};
    const std::optional<std::string> upn = request.queryItem("upn");
    if (!upn)
        return {caller, std::nullopt};
    const std::optional<std::string> owner = loginOf(stand, *upn);
    // Naming oneself in "upn" is the same as leaving it out and needs no assistant role.
    if (owner && *owner == caller)
        return {caller, std::nullopt};
    if (owner) {
        const std::vector<std::string> owners = ownersOf(stand, caller);
        if (std::find(owners.begin(), owners.end(), lower(*owner)) != owners.end())
            return {*owner, std::nullopt};
    }
    // Reached both for an unknown owner and for one who has not appointed the caller; the two get
    // the same answer.
    return {caller, refusal("CAL-E0403", "Нет доступа к календарю пользователя")};
}

Reply listEvents(const Request& request, Stand& stand) {
    // From here on the login is the calendar's owner, so an assistant sees statuses, notices and
    // left occurrences as the owner would.
    Caller caller = calendarOwner(request, stand);
    if (caller.refusal)
        return *caller.refusal;
    const auto since = parseInstant(request.queryItem("since").value_or(""));
    // A missing parameter becomes an empty text, fails to parse and ends in the 400 reply. Equal
    // bounds are accepted.
    const auto before = parseInstant(request.queryItem("before").value_or(""));
    if (!since || !before || *before < *since)
        return badRequest("since и before обязательны");
    // Must come before the loop: it may append to "events", and growing that array during the
    // iteration would invalidate it.
    ensureDefaults(stand, caller.login);
    boost::json::array data;
    // One allowance shared by all events of the reply. What remains is passed on as the limit for
    // the next series, and at zero the remaining events are skipped. Occurrences appear in the
    // order of the stored events, not sorted by time across them.
    std::size_t left = kMaxOccurrences;
    for (const boost::json::value& e : serviceState(stand)["events"].as_array()) {
        const boost::json::object& event = e.get_object();
        if (!visibleTo(event, caller.login) || left == 0)
            continue;
        for (const Occurrence& o : occurrencesOf(event, caller.login, *since, *before, left)) {
            data.push_back(occurrenceJson(stand, event, caller.login, o.start, o.series));
            --left;
        }
    }
    return envelope(std::move(data));
}

// Accepts the event's own id, the id it was rescheduled from, or the caller's notice id; the first
// match in stored order wins. The notice id contains the login, so the same notice text does not
// work for someone else. The pointer is valid until the events array is changed.
boost::json::object* findEvent(Stand& stand, const std::string& id, const std::string& caller) {
    for (boost::json::value& e : serviceState(stand)["events"].as_array()) {
        boost::json::object& event = e.as_object();
        const std::string eventId(event.at("id").as_string());
        if (eventId == id || text(event, "rescheduledFrom") == id || "N-" + eventId + "-" + caller == id)
            return &event;
    }
    return nullptr;
}

Reply oneEvent(const Request& request, Stand& stand) {
    Caller caller = calendarOwner(request, stand);
    if (caller.refusal)
        return *caller.refusal;
    boost::json::object* event = findEvent(stand, request.param("id"), caller.login);
    // An event the calendar's owner declined, delegated or removed is answered as not found, in
    // line with the list.
    if (!event || !visibleTo(*event, caller.login))
        return notFound();
    const QDateTime start = *parseInstant(event->at("startUtc").as_string());
    const std::string series = request.param("seriesId");
    // Without a recurrence id, a series is shown by its stored first start, still with its
    // recurrence fields. For an event without a rule, a recurrence id in the path is ignored.
    if (series.empty() || text(*event, "rule").empty())
        return envelope(boost::json::array{occurrenceJson(stand, *event, caller.login, start, !text(*event, "rule").empty())});
    const QDateTime at = QDateTime::fromString(qtext(series), QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    if (!at.isValid())
        return notFound();
    // As in occurrencesOf(), the parsed value has to be marked as UTC again before it is compared
    // with an occurrence's start.
    const QDateTime instant(at.date(), at.time(), Qt::UTC);
    for (const Occurrence& o : occurrencesOf(*event, caller.login, instant, instant.addSecs(1), 1)) {
        if (o.start == instant)
            return envelope(boost::json::array{occurrenceJson(stand, *event, caller.login, o.start, true)});
    }
    return notFound();
}

// The registered caller of a change and the change's JSON body, or the refusal.
struct ChangeRequest {
    // The token's own user. "upn" is not read for changes, so an assistant can view an owner's
    // calendar but does not act in the owner's name here.
    std::string caller;
    boost::json::object body;
    std::optional<Reply> refusal;
};

ChangeRequest changeRequest(const Request& request, Stand& stand) {
    ChangeRequest change{callerOf(request, stand), {}, std::nullopt};
    // Registration comes before the body, so an unregistered caller gets the same refusal even
    // with unreadable JSON.
    if (!registered(stand, change.caller)) {
        change.refusal = refusal("CAL-E0401", "Пароль Dazez Notes не установлен");
        return change;
    }
    std::string error;
    if (auto body = json_fields::objectBody(request, error))
        change.body = std::move(*body);
    else
        change.refusal = badRequest(error);
    return change;
}

Reply updateEvent(const Request& request, Stand& stand) {
    const ChangeRequest change = changeRequest(request, stand);
    if (change.refusal)
        return *change.refusal;
    const std::string& caller = change.caller;
    const boost::json::object* body = &change.body;
    boost::json::object* event = findEvent(stand, request.param("id"), caller);
    if (!event)
        return notFound();
    // Checked before any field is written, so a refused change leaves the event as it was.
    if (text(*event, "organizer") != caller)
        return refusal("CAL-E0403", "Изменять встречу может только организатор");
    // Maps the names of the reply's fields to the stored ones. A field that is absent or not a
    // string keeps its old value, which makes this a partial update.
    for (const auto& [from, to] : {std::pair{"eventTopic", "title"}, std::pair{"eventLocation", "location"},
                                   std::pair{"eventDescription", "description"}, std::pair{"statusEvent", "status"}}) {
        if (const boost::json::value* v = body->if_contains(from); v && v->is_string())
            (*event)[to] = *v;
    }
    const auto start = parseInstant(text(*body, "dateTimeEventStart"));
    const auto end = parseInstant(text(*body, "dateTimeEventEnd"));
    // New times apply to a single event at once, but to a series only when "editSeries" is true.
    // Without it the times are ignored, while the text fields above still change for the whole
    // series.
    const bool whole = text(*event, "rule").empty() || (body->contains("editSeries") && body->at("editSeries") == true);
    // Both times are needed, with the end not before the start; otherwise the old ones stay and
    // the request still succeeds. The length is kept in whole minutes: 10:00 to 11:30 is 5400
    // seconds, so 90, and leftover seconds are dropped.
    if (start && end && *end >= *start && whole) {
        (*event)["startUtc"] = isoUtc(*start);
        (*event)["minutes"] = start->secsTo(*end) / 60;
    }
    (*event)["sequence"] = event->at("sequence").to_number<std::int64_t>() + 1;
    // Read back from the event, since the start may just have changed, so the reply shows what is
    // now stored.
    const QDateTime at = *parseInstant(event->at("startUtc").as_string());
    return envelope(boost::json::array{occurrenceJson(stand, *event, caller, at, !text(*event, "rule").empty())});
}

Reply deleteEvent(const Request& request, Stand& stand) {
    const std::string caller = callerOf(request, stand);
    boost::json::array& events = serviceState(stand)["events"].as_array();
    for (auto it = events.begin(); it != events.end(); ++it) {
        const boost::json::object& event = it->as_object();
        // Matches the stored id alone; a notice id or a rescheduled id, which findEvent() would
        // accept, is not found here.
        if (std::string(event.at("id").as_string()) != request.param("id"))
            continue;
        if (text(event, "organizer") != caller)
            return refusal("CAL-E0403", "Удалять встречу может только организатор");
        // Erasing invalidates the iterator and the event reference, which is why the function
        // returns straight away instead of continuing the loop.
        events.erase(it);
        return envelope(nullptr);
    }
    return notFound();
}

Reply action(const Request& request, Stand& stand) {
    const ChangeRequest change = changeRequest(request, stand);
    if (change.refusal)
        return *change.refusal;
    const std::string& caller = change.caller;
    const boost::json::object* body = &change.body;
    // Either id may name the event. If "eventId" is given but matches nothing, the lookup below
    // tries "noticeId" as well.
    const std::string id = text(*body, "eventId", text(*body, "noticeId"));
    const std::string reaction = text(*body, "reactionType");
    const std::string recurrence = text(*body, "recurrenceId");
    boost::json::object* event = findEvent(stand, id, caller);
    if (!event && body->contains("noticeId"))
        event = findEvent(stand, text(*body, "noticeId"), caller);
    // Tests for an empty status, not visibleTo(): someone who declined earlier is still an
    // attendee and can accept later. A person with no part in the event gets not found.
    if (!event || statusOf(*event, caller).empty())
        return notFound();
    boost::json::object& attendees = (*event)["attendees"].as_object();
    const bool own = text(*event, "organizer") == caller;
    const bool series = !text(*event, "rule").empty();
    if (reaction == "accept" || reaction == "tentative") {
        if (own)
            return refusal("CAL-E0409", "Организатор не отвечает на своё приглашение");
        // Dropping the stored notice as well makes occurrenceJson() fall back to "A", so the event
        // no longer carries a notification id.
        attendees[caller] = reaction == "accept" ? "accepted" : "tentative";
        (*event)["notices"].as_object().erase(caller);
    } else if (reaction == "decline" || reaction == "removecancelled") {
        if (own)
            return refusal("CAL-E0409", "Организатор отменяет встречу, а не отклоняет");
        // For one occurrence of a series, its id joins the caller's own list and the answer to the
        // series stays. occurrencesOf() then leaves out that start for this caller, and others
        // still see it.
        if (series && !recurrence.empty()) {
            boost::json::value& left = (*event)["left"].as_object()[caller];
            if (!left.is_array())
                left = boost::json::array();
            left.as_array().push_back(boost::json::value(recurrence));
        } else {
            // Without a recurrence id the whole event is answered. Both values hide it from this
            // caller through visibleTo().
            attendees[caller] = reaction == "decline" ? "declined" : "removed";
        }
    } else if (reaction == "delegate") {
        const std::optional<std::string> to = loginOf(stand, text(*body, "delegateTo"));
        // loginOf() would take a bare login too, so the "@" is required separately. With it, the
        // delegate has to be someone the fixture knows, since an unmatched address resolves to
        // nothing.
        if (own || !to || text(*body, "delegateTo").find('@') == std::string::npos)
            return refusal("CAL-E0422", "Некому делегировать встречу");
        attendees[caller] = "delegated";
        // A delegate who is already an attendee keeps the answer given before; a new one starts as
        // unanswered.
        if (!attendees.contains(*to))
            attendees[*to] = "needs-action";
    } else if (reaction == "cancel" || reaction == "delete") {
        if (!own)
            return refusal("CAL-E0403", "Отменить встречу может только организатор");
        boost::json::array& events = serviceState(stand)["events"].as_array();
        // Cancelling one occurrence adds its start to the exclusions of the event, so it
        // disappears for every participant, unlike a decline.
        if (series && !recurrence.empty()) {
            const QDateTime at = QDateTime::fromString(qtext(recurrence), QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
            (*event)["exceptUtc"].as_array().push_back(boost::json::value(isoUtc(QDateTime(at.date(), at.time(), Qt::UTC))));
        } else {
            // Compares addresses, so exactly the event found above goes, even if another has the
            // same id. remove_if tests each element in its place before moving it, so the shifting
            // does not disturb the comparison. Afterwards "event" and "attendees" dangle and must
            // not be used.
            events.erase(std::remove_if(events.begin(), events.end(),
                                        [event](const boost::json::value& e) { return &e.get_object() == event; }),
                         events.end());
        }
    } else {
        // Reached after the lookup, so an unknown action on an unknown event is reported as not
        // found.
        return refusal("CAL-E0400", "Неизвестное действие");
    }
    return envelope(nullptr);
}

Reply checkUser(const Request& request, Stand& stand) {
    const std::string caller = callerOf(request, stand);
    const std::string given = lower(request.header("X-Auth-Login").value_or(""));
    // Identity is judged before registration, so a foreign login gets CAL-E0403 even when the
    // caller is unregistered. The empty test keeps a missing header from matching a person without
    // an e-mail.
    if (given.empty() || given != lower(emailOf(stand, caller)))
        return refusal("CAL-E0403", "Логин не совпадает с пользователем токена");
    if (!registered(stand, caller))
        return refusal("CAL-E0401", "Пароль Dazez Notes не установлен");
    return envelope(nullptr);
}

Reply userCalendars(const Request& request, Stand& stand) {
    const std::string caller = callerOf(request, stand);
    if (!registered(stand, caller))
        return refusal("CAL-E0401", "Пароль Dazez Notes не установлен");
    boost::json::array users;
    for (const std::string& owner : ownersOf(stand, caller)) {
        boost::json::object user = userJson(stand, owner, "", "");
        // userJson() writes the role even when empty, and an owner in this list has none. The
        // empty status was already left out there.
        user.erase("role");
        users.push_back(std::move(user));
    }
    // Taken before the list is moved into the reply; read afterwards, the size would no longer be
    // the number of owners. The limit equals the total because all owners come on one page.
    const std::size_t total = users.size();
    return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"data", std::move(users)},
                                                {"page", 0}, {"total", total}, {"limit", total}});
}

Reply registerUser(const Request& request, Stand& stand) {
    const std::string caller = callerOf(request, stand);
    std::string error;
    const auto body = json_fields::objectBody(request, error);
    const boost::json::value* password = serviceState(stand)["notesPasswords"].as_object().if_contains(caller);
    // An unreadable body, a foreign username, a caller with no password on record and a wrong
    // password all get the same code. The username is compared without regard to case, the
    // password exactly.
    if (!body || lower(text(*body, "username")) != lower(emailOf(stand, caller)) || !password ||
        !password->is_string() || text(*body, "password") != password->get_string())
        return refusal("CAL-E0001", "Неверный логин или пароль Dazez Notes");
    // Leaving the set is what registers the caller. Erasing a login that is not in it does
    // nothing, so repeating the request succeeds again.
    serviceState(stand)["unregistered"].as_object().erase(caller);
    return envelope(nullptr);
}

Reply productionDays(const Request& request, Stand& stand) {
    if (request.header("App-Id").value_or("") != "lumo-calendar")
        return Reply::json(403, boost::json::object{{"success", false}, {"errors", boost::json::array{boost::json::object{{"code", "PRC-E0403"}, {"message", "Неизвестное приложение"}}}}});
    // "noContent" and "error" answer before the body is read, so they apply to any request with
    // the right App-Id. "empty" comes into play later and still requires a proper period.
    const std::string mode = text(serviceState(stand), "daysMode", "normal");
    if (mode == "noContent")
        return Reply::noContent();
    if (mode == "error")
        return Reply::json(500, boost::json::object{{"success", false}, {"errors", boost::json::array()}});
    const auto body = request.json();
    const boost::json::object* root = body ? body->if_object() : nullptr;
    const boost::json::value* data = root ? root->if_contains("data") : nullptr;
    const boost::json::value* period = data && data->is_object() ? data->get_object().if_contains("period") : nullptr;
    const auto from = period && period->is_object() ? parseInstant(text(period->get_object(), "start")) : std::nullopt;
    const auto to = period && period->is_object() ? parseInstant(text(period->get_object(), "end")) : std::nullopt;
    // The span is limited by calendar years, which bounds the loop below: 2020 to 2030 passes,
    // 2020 to 2031 is refused. An end before the start is not refused and gives an empty list.
    if (!from || !to || to->date().year() - from->date().year() > 10)
        return Reply::json(400, boost::json::object{{"success", false}, {"errors", boost::json::array{boost::json::object{{"code", "PRC-E0400"}, {"message", "Период не задан"}}}}});
    boost::json::array days;
    if (mode != "empty") {
        const std::optional<boost::json::value> fixture = stand.fixtures().readJson("calendar/production.json");
        for (int year = from->date().year(); year <= to->date().year(); ++year) {
            const boost::json::value* listed =
                fixture && fixture->is_object() ? fixture->get_object().if_contains(std::to_string(year)) : nullptr;
            std::vector<std::pair<QDate, boost::json::object>> entries;
            // A year the fixture lists is taken exactly as listed, and no weekends are added to
            // it. The computed weekends replace a missing year as a whole.
            if (listed && listed->is_array()) {
                for (const boost::json::value& d : listed->get_array()) {
                    const QDate date = QDate::fromString(qtext(text(d.get_object(), "date")), Qt::ISODate);
                    entries.push_back({date, boost::json::object{{"name", text(d.get_object(), "name")}, {"type", text(d.get_object(), "type")}}});
                }
            } else {
                // Qt numbers Monday as 1, so 6 and 7 are Saturday and Sunday. The loop stops when
                // adding a day leads into the next year.
                for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1))
                    if (d.dayOfWeek() >= 6)
                        entries.push_back({d, boost::json::object{{"name", ""}, {"type", "WEEKEND"}}});
            }
            for (auto& [date, day] : entries) {
                // Days are compared by their midnight in UTC, with both ends included. A period
                // starting on 6 May at 09:00Z leaves out 6 May, while one ending on 8 May at
                // 00:00Z includes 8 May.
                const QDateTime midnight(date, QTime(0, 0), Qt::UTC);
                if (midnight < *from || midnight > *to)
                    continue;
                day["date"] = isoUtc(midnight);
                days.push_back(std::move(day));
            }
        }
    }
    // Counted before the list is moved into the reply.
    const std::size_t total = days.size();
    return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"data", std::move(days)},
                                                {"page", 0}, {"total", total}, {"limit", 9999}});
}

// Returns the live state in its stored form, so a test can see answers, exclusions and the id
// counter as the handlers keep them.
Reply controlState(const Request&, Stand& stand) {
    return Reply::json(200, serviceState(stand));
}

Reply controlEvents(const Request& request, Stand& stand) {
    std::string error;
    const auto body = json_fields::objectBody(request, error);
    if (!body)
        return Reply::error(400, error);
    std::vector<boost::json::object> given;
    // The presence of the "events" key decides the form; without it the whole body is taken as one
    // event.
    if (const boost::json::value* list = body->if_contains("events")) {
        if (!list->is_array())
            return Reply::error(400, "\"events\" must be a list");
        for (const boost::json::value& e : list->get_array()) {
            if (!e.is_object())
                return Reply::error(400, "an event must be an object");
            given.push_back(e.get_object());
        }
    } else {
        given.push_back(*body);
    }
    boost::json::array ids;
    // Events are converted here first and added to the state after the loop, so one bad event in a
    // list means none is added. Numbers already drawn for earlier events of that list stay used.
    // The ids are returned in the order of the request.
    std::vector<boost::json::object> stored;
    for (const boost::json::object& e : given) {
        if (text(e, "organizer").empty())
            return Reply::error(400, "an event needs its \"organizer\"");
        auto event = storedEvent(stand, e, error);
        if (!event)
            return Reply::error(400, error);
        ids.push_back(event->at("id"));
        stored.push_back(std::move(*event));
    }
    boost::json::array& events = serviceState(stand)["events"].as_array();
    for (boost::json::object& e : stored)
        events.push_back(std::move(e));
    return Reply::json(200, boost::json::object{{"ids", std::move(ids)}});
}

Reply controlRegistrations(const Request& request, Stand& stand) {
    std::string error;
    const auto body = json_fields::objectBody(request, error);
    if (!body)
        return Reply::error(400, error);
    // A separate pass checks all flags before the first change, so a wrong value cannot leave half
    // of the logins switched.
    for (const auto& [login, flag] : *body) {
        if (!flag.is_bool())
            return Reply::error(400, "a registration is true or false");
    }
    boost::json::object& unregistered = serviceState(stand)["unregistered"].as_object();
    for (const auto& [login, flag] : *body) {
        // True removes the login from the set of the unregistered, false puts it there. Keys are
        // lowered as in seed().
        if (flag.get_bool())
            unregistered.erase(lower(login));
        else
            unregistered[lower(login)] = true;
    }
    return Reply::noContent();
}

Reply controlDays(const Request& request, Stand& stand) {
    std::string error;
    const auto body = json_fields::objectBody(request, error);
    if (!body)
        return Reply::error(400, error);
    const std::string mode = text(*body, "mode");
    // The size test rejects a body with further fields, even if the mode itself is valid. The
    // accepted mode stays in force for productionDays() until it is set again or the state is
    // seeded anew.
    if (body->size() != 1 || (mode != "normal" && mode != "noContent" && mode != "error" && mode != "empty"))
        return Reply::error(400, "{\"mode\": \"normal\" | \"noContent\" | \"error\" | \"empty\"}");
    serviceState(stand)["daysMode"] = mode;
    return Reply::noContent();
}

// The base becomes a std::string first, because two string_views cannot be joined with + directly.
std::string path(std::string_view tail) {
    return std::string(kBase) + std::string(tail);
}

void registerRoutes(Stand& stand) {
    // Handing over the seed lets the stand rebuild this state; the fixture's dates are relative to
    // its clock, so stored events are tied to the day of the seeding.
    stand.addDatedSeed(&seed);
    // The bearer wrapper is a requirement, not an extra: the calendar handlers call callerOf(),
    // which dereferences the token.
    stand.route("GET", path("/event"), auth::requireBearer(&listEvents));
    stand.route("GET", path("/event/{id}"), auth::requireBearer(&oneEvent));
    // The same handler serves both paths and tells them apart by whether "seriesId" is empty.
    stand.route("GET", path("/event/{id}/series/{seriesId}"), auth::requireBearer(&oneEvent));
    stand.route("PUT", path("/event/{id}"), auth::requireBearer(&updateEvent));
    stand.route("DELETE", path("/event/{id}"), auth::requireBearer(&deleteEvent));
    stand.route("PUT", path("/action"), auth::requireBearer(&action));
    stand.route("GET", path("/user/check"), auth::requireBearer(&checkUser));
    stand.route("POST", path("/user/register"), auth::requireBearer(&registerUser));
    stand.route("GET", path("/user/calendars"), auth::requireBearer(&userCalendars));
    stand.route("POST", "/calendar/api/production-calendar/search/days", auth::requireBearer(&productionDays));
    // The control routes are registered without the bearer wrapper, so their handlers must not
    // call callerOf().
    stand.route("GET", "/_stand/calendar", &controlState);
    stand.route("POST", "/_stand/calendar/events", &controlEvents);
    stand.route("PUT", "/_stand/calendar/registrations", &controlRegistrations);
    stand.route("PUT", "/_stand/calendar/days", &controlDays);
}

// A namespace-scope object: constructing it hands the module's name and registerRoutes() over,
// with no call from elsewhere in this code.
const EndpointModule module("calendar", &registerRoutes);

} // namespace

} // namespace teststand
