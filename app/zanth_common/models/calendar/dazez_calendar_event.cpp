/*
 * Builds calendar events from the service's JSON, writes them back, and derives the map key,
 * legend value, expiry and display texts from them. Plain fields are copied with an event, while
 * the observable ones sit in a block behind m_observed that copies go on sharing until copyWith
 * attaches a new one. Dates are read into a given zone and written in UTC. Expiry, and with it the
 * legend and colour, depends on clock::now, so these can change without a setter being called.
 */
#include "dazez_calendar_event.h"

#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/json.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace zanth {

namespace {

// Serves both directions, reading in fromJson and writing in createdEventTypeWire. uniqId contains
// these texts too, so changing one also changes the map keys.
const std::array<std::pair<DazezCalendarCreatedEventType, QLatin1String>, 5> kEventTypes = {{
    {DazezCalendarCreatedEventType::meeting, QLatin1String("MEETING")},
    {DazezCalendarCreatedEventType::anniversary, QLatin1String("ANNIVERSARY")},
    {DazezCalendarCreatedEventType::allDay, QLatin1String("ALL_DAY")},
    {DazezCalendarCreatedEventType::appointment, QLatin1String("APPOINTMENT")},
    {DazezCalendarCreatedEventType::reminder, QLatin1String("REMINDER")},
}};

// Without a zone, with milliseconds: the start's part of the key. A value held in a zone is read
// there: the readers hold dates in the system zone, so its wall clock is the local one.
QString eventLocalIso(const QDateTime& value) {
    // Only a value with a named zone is formatted as it stands; UTC and fixed-offset values are
    // converted first. With a system zone of UTC+3, 07:00 UTC gives 10:00:00.000. The same instant
    // held in two different named zones gives two different keys.
    const QDateTime local = value.timeSpec() == Qt::TimeZone ? value : value.toLocalTime();
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// As local time (in the system zone when it is valid); an unreadable or missing text is now
// rounded up to 5 minutes.
QDateTime readEventDateTime(const boost::json::object& json, boost::json::string_view key, const QTimeZone& zone) {
    // A missing key goes on as an empty text, so it takes the same path as an unreadable one.
    const QString text = json::optionalString(json, key).value_or(QString());
    if (auto parsed = dates::str2DateTimeInZoneNullable(text, zone))
        return *parsed;
    return dates::str2DateTimeLocal(text);
}

std::optional<DazezCalendarXDazez> readXDazez(const boost::json::object& json, boost::json::string_view key) {
    const boost::json::object* object = json::optionalObject(json, key);
    if (!object)
        return std::nullopt;
    return DazezCalendarXDazez::fromJson(*object);
}

// An unset value leaves the key out, but a set and empty text is still written.
void putEventText(boost::json::object& json, boost::json::string_view key, const std::optional<QString>& value) {
    if (value)
        json[key] = json::fromQString(*value);
}

void putEventXDazez(boost::json::object& json, boost::json::string_view key,
               const std::optional<DazezCalendarXDazez>& value) {
    if (value)
        json[key] = value->toJson();
}

DazezCalendarEvent::Statuses eventStatusesOf(const QList<ZanthUser>& participants) {
    DazezCalendarEvent::Statuses statuses;
    for (const ZanthUser& user : participants) {
        // A user without a principal name or without an answer gets no entry. When two users share
        // a name, the later one wins, as insert replaces the value.
        if (user.upn && user.participationStatus)
            statuses.insert(*user.upn, *user.participationStatus);
    }
    return statuses;
}

} // namespace

QString eventStatusWire(DazezCalendarEventStatus status) {
    return status == DazezCalendarEventStatus::transparent ? QStringLiteral("transparent") : QStringLiteral("opaque");
}

QString createdEventTypeWire(DazezCalendarCreatedEventType type) {
    for (const auto& [value, text] : kEventTypes) {
        if (value == type)
            return text;
    }
    return QStringLiteral("MEETING");
}

DazezCalendarXDazez DazezCalendarXDazez::fromJson(const boost::json::object& json) {
    return {json::optionalString(json, "data")};
}

boost::json::object DazezCalendarXDazez::toJson() const {
    boost::json::object json;
    putEventText(json, "data", data);
    return json;
}

// The accessors dereference m_observed without a check, so the block has to exist from
// construction on. Moving from an event takes its block away, so the accessors must not be called
// on it afterwards.
DazezCalendarEvent::DazezCalendarEvent(QDateTime start, QDateTime end)
    : start(std::move(start)), end(std::move(end)), m_observed(std::make_shared<Observed>()) {}

DazezCalendarEvent DazezCalendarEvent::fromJson(const boost::json::object& json) {
    return fromJson(json, QTimeZone::systemTimeZone());
}

DazezCalendarEvent DazezCalendarEvent::fromJson(const boost::json::object& json, const QTimeZone& zone) {
    DazezCalendarEvent event(readEventDateTime(json, "dateTimeEventStart", zone),
                             readEventDateTime(json, "dateTimeEventEnd", zone));
    event.setTitle(json::string(json, "eventTopic"));
    event.id = json::string(json, "eventID");
    // With the default "A", statusForLegend shows an event that is not over as participant, unless
    // it is a transparent meeting.
    event.noticeType = json::string(json, "noticeType", QStringLiteral("A"));
    QList<ZanthUser> participants;
    if (const boost::json::array* list = json::optionalArray(json, "eventParticipant")) {
        participants.reserve(qsizetype(list->size()));
        for (const boost::json::value& entry : *list)
            participants.append(ZanthUser::fromJson(entry));
    }
    event.setParticipants(participants);
    // Two separate fields: organizator is the user object under "eventInitiator", and organizer is
    // the plain text under "organizer". Neither is filled from the other.
    if (const boost::json::object* initiator = json::optionalObject(json, "eventInitiator"))
        event.organizator = ZanthUser::fromJson(*initiator);
    event.setOrganizer(json::optionalString(json, "organizer"));
    event.setDescription(json::optionalString(json, "eventDescription"));
    event.seriesEventID = json::optionalString(json, "seriesEventID");
    // Some fields are named differently from their keys: "eventLocation" is conversationRoom, and
    // "rescheduledEventID" below is notificationIdOld. toJson repeats these keys, so both methods
    // have to change together.
    event.conversationRoom = json::optionalString(json, "eventLocation");
    // An unset optional never equals a text, so a missing status, like an unknown one, leaves the
    // default of opaque.
    if (json::optionalString(json, "statusEvent") == QStringLiteral("transparent"))
        event.setStatus(DazezCalendarEventStatus::transparent);
    // A read event has a sequence even when the key is missing, and toJson then writes 0. An event
    // made with the constructor has none until it is set, and its key is left out.
    event.sequence = json::integer(json, "sequence", 0);
    event.notificationIdOld = json::optionalString(json, "rescheduledEventID");
    event.notificationId = json::optionalString(json, "notificationID");
    if (const auto type = json::optionalString(json, "eventType")) {
        for (const auto& [value, text] : kEventTypes) {
            if (*type == text)
                event.eventType = value;
        }
    }
    event.eventHref = json::optionalString(json, "eventHref");
    event.summary = json::optionalString(json, "summary");
    event.transparency = json::optionalString(json, "transparency");
    event.recurrenceId = json::optionalString(json, "recurrenceId");
    event.lastModified = json::optionalString(json, "lastModified");
    event.modified = json::boolean(json, "modified", false);
    if (const auto rule = json::optionalString(json, "recurrenceRule"))
        event.recurrenceRule = ICalRecurrenceRule::fromJson(*rule);
    QList<QDateTime> except;
    if (const boost::json::array* list = json::optionalArray(json, "exceptDates")) {
        for (const boost::json::value& entry : *list) {
            // Each entry yields exactly one date, by the same two steps as the start and end; a
            // null entry goes through them as an empty text.
            const QString text = entry.is_null() ? QString() : json::textForm(entry);
            const auto parsed = dates::str2DateTimeInZoneNullable(text, zone);
            except.append(parsed ? *parsed : dates::str2DateTimeLocal(text));
        }
    }
    // Assigned even when the key is missing, so a read event holds an empty list rather than none.
    event.exceptDates = except;
    event.xDazezSummarydataonly = readXDazez(json, "x-dazez-summarydataonly");
    event.xDazezAppttype = readXDazez(json, "x-dazez-appttype");
    event.xDazezNoticetype = readXDazez(json, "x-dazez-noticetype");
    event.xDazezBroadcast = readXDazez(json, "x-dazez-broadcast");
    event.xDazezOrganizer = readXDazez(json, "x-dazez-organizer");
    event.xDazezUnid = readXDazez(json, "x-dazez-unid");
    QSet<QString> conflicts;
    if (const boost::json::array* list = json::optionalArray(json, "conflictedWith")) {
        for (const boost::json::value& entry : *list) {
            if (!entry.is_string())
                throw json::ReadError("\"conflictedWith\" holds a value that is not a text");
            // Repeated keys collapse into one, since the target is a set.
            conflicts.insert(json::toQString(entry.get_string()));
        }
    }
    event.setConflictedWith(conflicts);
    // The flag is read on its own and not derived from the set, so an event can be conflicted with
    // an empty conflictedWith, or the reverse.
    event.setConflicted(json::boolean(json, "isConflicted", false));
    return event;
}

boost::json::object DazezCalendarEvent::toJson() const {
    boost::json::object json;
    json["eventID"] = json::fromQString(id);
    putEventText(json, "seriesEventID", seriesEventID);
    // An empty title is left out, unlike the id and notice type, which are written even when
    // empty.
    if (!title().isEmpty())
        json["eventTopic"] = json::fromQString(title());
    json["statusEvent"] = json::fromQString(eventStatusWire(status()));
    putEventText(json, "eventDescription", description());
    putEventText(json, "organizer", organizer());
    json["dateTimeEventStart"] = json::fromQString(dates::dateTime2UtcIso8601(start));
    json["dateTimeEventEnd"] = json::fromQString(dates::dateTime2UtcIso8601(end));
    json["eventParticipant"] = users2MinUsersJson(participants());
    if (sequence)
        json["sequence"] = *sequence;
    json["eventType"] = json::fromQString(createdEventTypeWire(eventType));
    json["noticeType"] = json::fromQString(noticeType);
    if (auto initiator = user2MinUserJsonNullable(organizator))
        json["eventInitiator"] = std::move(*initiator);
    putEventText(json, "eventLocation", conversationRoom);
    putEventText(json, "rescheduledEventID", notificationIdOld);
    putEventText(json, "notificationID", notificationId);
    putEventText(json, "eventHref", eventHref);
    putEventText(json, "summary", summary);
    putEventText(json, "transparency", transparency);
    json["modified"] = modified;
    putEventText(json, "recurrenceId", recurrenceId);
    if (recurrenceRule)
        json["recurrenceRule"] = json::fromQString(recurrenceRule->toJson());
    putEventText(json, "lastModified", lastModified);
    if (exceptDates) {
        boost::json::array list;
        for (const QDateTime& date : *exceptDates)
            list.push_back(json::fromQString(dates::dateTime2UtcIso8601(date)));
        json["exceptDates"] = std::move(list);
    }
    putEventXDazez(json, "x-dazez-summarydataonly", xDazezSummarydataonly);
    putEventXDazez(json, "x-dazez-appttype", xDazezAppttype);
    putEventXDazez(json, "x-dazez-noticetype", xDazezNoticetype);
    putEventXDazez(json, "x-dazez-broadcast", xDazezBroadcast);
    putEventXDazez(json, "x-dazez-organizer", xDazezOrganizer);
    putEventXDazez(json, "x-dazez-unid", xDazezUnid);
    // A QSet has no stable order; sorting makes equal sets give the same JSON.
    QStringList conflicts = conflictedWith().values();
    conflicts.sort();
    boost::json::array conflictList;
    for (const QString& key : conflicts)
        conflictList.push_back(json::fromQString(key));
    json["conflictedWith"] = std::move(conflictList);
    json["isConflicted"] = isConflicted();
    // Derived from start and end, and ignored by fromJson. The cast cuts towards zero: 90 seconds
    // give 1 and 59 seconds give 0.
    json["duration"] = qint64(std::chrono::duration_cast<std::chrono::minutes>(duration()).count());
    return json;
}

DazezCalendarEvent DazezCalendarEvent::copyWith() const {
    DazezCalendarEvent copy = *this;
    // The plain copy above still shares this event's block. The new one must be attached before
    // the setters run, or they would write into the original, including its conflict flag.
    copy.m_observed = std::make_shared<Observed>();
    copy.setTitle(title());
    copy.setStatus(status());
    copy.setDescription(description());
    copy.setOrganizer(organizer());
    copy.setParticipants(participants());
    // Must follow setParticipants, which rebuilds the statuses from the users and would drop an
    // answer recorded through setParticipationStatus.
    copy.m_observed->participationStatuses = participationStatuses();
    copy.setConflictedWith(conflictedWith());
    copy.setConflicted(true);
    return copy;
}

// The key is computed from the current fields. Changing the start, type, notice type or series
// gives a new key, so an event stored in a map under the old one is no longer found by it. The
// end, title and participants play no part.
QString DazezCalendarEvent::uniqId() const {
    return id + QLatin1Char('_') + seriesEventID.value_or(QStringLiteral("null")) + QLatin1Char('_') +
           createdEventTypeWire(eventType) + QLatin1Char('_') + noticeType + QLatin1Char('_') + eventLocalIso(start);
}

// Negative when the end lies before the start, and zero when either date is invalid, as msecsTo
// defines it.
std::chrono::milliseconds DazezCalendarEvent::duration() const {
    return std::chrono::milliseconds(start.msecsTo(end));
}

QList<ZanthUser> DazezCalendarEvent::participantsOnly() const {
    QList<ZanthUser> out;
    const std::optional<QString> organiserMail = organizator ? organizator->email : std::nullopt;
    for (const ZanthUser& user : participants()) {
        if (user.userType == QStringLiteral("room"))
            continue;
        // Both sides are optionals, and two unset ones compare equal. An organiser without an
        // address therefore also removes every user without one. Set addresses must match exactly,
        // including case.
        if (user.email == organiserMail)
            continue;
        out.append(user);
    }
    return out;
}

DazezCalendarEventLegend DazezCalendarEvent::statusForLegend() const {
    // Asked first, so an event that is over is pastMeet whatever its notice type or status.
    if (isExpired())
        return DazezCalendarEventLegend::pastMeet;
    const bool a = noticeType == QLatin1String("A");
    const bool transparent = status() == DazezCalendarEventStatus::transparent;
    // For "A", only a transparent meeting fails this test and ends as participantTentative below;
    // an opaque meeting or a transparent reminder is participant. "T" is participant whatever the
    // status, and any other notice type ends as participationNotConfirmed.
    if (a && (!transparent || eventType != DazezCalendarCreatedEventType::meeting))
        return DazezCalendarEventLegend::participant;
    if (noticeType == QLatin1String("T"))
        return DazezCalendarEventLegend::participant;
    if (a)
        return DazezCalendarEventLegend::participantTentative;
    return DazezCalendarEventLegend::participationNotConfirmed;
}

bool DazezCalendarEvent::isExpired() const {
    const QDateTime now = clock::now();
    // These compare local dates, not times. An all-day event ending on 6 May at 00:00 is still
    // current on 6 May at 15:00 and expires when 7 May begins. For other types, an event is not
    // yet expired at the exact moment of its end.
    if (eventType == DazezCalendarCreatedEventType::allDay || eventType == DazezCalendarCreatedEventType::anniversary)
        return end.toLocalTime().date() < now.toLocalTime().date();
    return end < now;
}

bool DazezCalendarEvent::isCurrentUserOrganizator(const std::optional<QString>& currentUpn,
                                                  const std::optional<QString>& currentEmail) const {
    // Without an organiser the answer is false, and the right-hand side is not evaluated.
    return organizator && organizator->isCurrentUser(currentUpn, currentEmail);
}

QString DazezCalendarEvent::timeDuration() const {
    const QDateTime from = start.toLocalTime();
    const QDateTime to = end.toLocalTime();
    // The days are compared after conversion to local time, because the zone decides where
    // midnight falls. At UTC+3, 20:30 to 21:30 UTC is 23:30 to 00:30 and shows the end date, while
    // 21:30 to 22:30 UTC lies within one day and does not. An end on an earlier day shows its time
    // alone.
    const QString endText = from.date() < to.date()
                                ? ExtDateTime::generalDate(to) + QLatin1Char(' ') + ExtDateTime::hoursAndMinutesFormat(to)
                                : ExtDateTime::hoursAndMinutesFormat(to);
    return ExtDateTime::hoursAndMinutesFormat(from) + QStringLiteral(" - ") + endText;
}

QString DazezCalendarEvent::date() const {
    return ExtDateTime::ruDayMonthWeekdayName(start.toLocalTime());
}

// The statuses are replaced, not merged, so answers recorded through setParticipationStatus are
// lost unless the new users carry them. An observer that runs on the first assignment still sees
// the old statuses.
void DazezCalendarEvent::setParticipants(const QList<ZanthUser>& v) {
    m_observed->participants = v;
    m_observed->participationStatuses = eventStatusesOf(v);
}

void DazezCalendarEvent::setParticipationStatus(const QString& upn, DazezEventParticipationStatus status) {
    // QProperty notifies on assignment, so the map is taken out, changed and assigned whole. The
    // user in participants keeps its own participationStatus; only the map changes. Copies sharing
    // the block see the new answer as well.
    Statuses statuses = m_observed->participationStatuses.value();
    statuses.insert(upn, status);
    m_observed->participationStatuses = statuses;
}

QString DazezCalendarEvent::toString() const {
    QStringList names;
    for (const ZanthUser& user : participants())
        names << user.upn.value_or(user.fullName());
    // Sorted for the same reason as in toJson: the text must not depend on hash order. The colour
    // and legend lines below still vary with the clock, so an unchanged event can print
    // differently later.
    QStringList conflicts = conflictedWith().values();
    conflicts.sort();
    const QStringList lines = {
        QStringLiteral("title: ") + title(),
        QStringLiteral("status: ") + eventStatusWire(status()),
        QStringLiteral("description: ") + description().value_or(QStringLiteral("null")),
        QStringLiteral("organizer: ") + organizer().value_or(QStringLiteral("null")),
        QStringLiteral("participants: [") + names.join(QStringLiteral(", ")) + QLatin1Char(']'),
        QStringLiteral("conflictedWith: {") + conflicts.join(QStringLiteral(", ")) + QLatin1Char('}'),
        QStringLiteral("isConflicted: ") + (isConflicted() ? QStringLiteral("true") : QStringLiteral("false")),
        QStringLiteral("duration: ") + QString::number(duration().count()) + QStringLiteral(" ms"),
        QStringLiteral("isCreated: ") + (isCreated() ? QStringLiteral("true") : QStringLiteral("false")),
        QStringLiteral("isSeriesOrException: ") + (isSeriesOrException() ? QStringLiteral("true") : QStringLiteral("false")),
        QStringLiteral("targetColor: ") + targetColor().name(QColor::HexArgb),
        QStringLiteral("participantsOnly: ") + QString::number(participantsOnly().size()),
        QStringLiteral("statusForLegend: ") + QString::number(int(statusForLegend())),
        QStringLiteral("participationStatuses: ") + QString::number(participationStatuses().size()),
    };
    return lines.join(QStringLiteral(",\n")) + QStringLiteral("\n    ");
}

// No exception dates and an empty list of them are one series: an event made here and the same
// event read back from its JSON compare equal.
bool DazezCalendarEvent::operator==(const DazezCalendarEvent& other) const {
    // Only whether an event belongs to a series is compared, not which series: "S1" and "S2" are
    // the same kind.
    const auto kind = [](const DazezCalendarEvent& e) {
        return e.seriesEventID ? DazezCalendarEventType::CALCULATED_INSTANCE : DazezCalendarEventType::INSTANCE;
    };
    // The old id goes before the current one. An event with notificationIdOld "X" therefore
    // matches one that has only notificationId "X".
    const auto notice = [](const DazezCalendarEvent& e) {
        return e.notificationIdOld ? e.notificationIdOld : e.notificationId;
    };
    // noticeType, sequence, the organizer text and the conflict marks are not compared, so a
    // changed conflict flag alone leaves two events equal. QDateTime compares instants, so events
    // held in different zones can be equal here and still have different uniqId values.
    return id == other.id && title() == other.title() && start == other.start && end == other.end &&
           participants() == other.participants() && participationStatuses() == other.participationStatuses() &&
           organizator == other.organizator && conversationRoom == other.conversationRoom &&
           description() == other.description() && kind(*this) == kind(other) && status() == other.status() &&
           participantsCount() == other.participantsCount() && notice(*this) == notice(other) &&
           eventType == other.eventType && eventHref == other.eventHref && summary == other.summary &&
           transparency == other.transparency && modified == other.modified && recurrenceId == other.recurrenceId &&
           recurrenceRule == other.recurrenceRule && lastModified == other.lastModified &&
           exceptDates.value_or(QList<QDateTime>()) == other.exceptDates.value_or(QList<QDateTime>()) &&
           xDazezSummarydataonly == other.xDazezSummarydataonly &&
           xDazezAppttype == other.xDazezAppttype && xDazezNoticetype == other.xDazezNoticetype &&
           xDazezBroadcast == other.xDazezBroadcast && xDazezOrganizer == other.xDazezOrganizer &&
           xDazezUnid == other.xDazezUnid;
}

} // namespace zanth
