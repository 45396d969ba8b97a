#pragma once

#include "zanth_common/models/calendar/ical_recurrence_rule.h"
#include "zanth_common/models/user/zanth_user.h"

#include <boost/json/object.hpp>

#include <QBindable>
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QProperty>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <chrono>
#include <memory>
#include <optional>

namespace zanth {

enum class DazezCalendarEventStatus { opaque, transparent };
enum class DazezCalendarCreatedEventType { meeting, anniversary, allDay, appointment, reminder };
// An occurrence of no series, or one of a series; only equality tells them apart.
enum class DazezCalendarEventType { INSTANCE, CALCULATED_INSTANCE };
enum class DazezCalendarEventLegend { participant, participantTentative, pastMeet, participationNotConfirmed };

QString eventStatusWire(DazezCalendarEventStatus status);
QString createdEventTypeWire(DazezCalendarCreatedEventType type);

// The tile colour of a legend value, and its dark-theme background.
QColor legendColor(DazezCalendarEventLegend legend);
QColor legendBackgroundColorDarkTheme(DazezCalendarEventLegend legend);

// A Dazez extension property of the iCalendar entry.
struct DazezCalendarXDazez {
    std::optional<QString> data;

    // Throws json::ReadError when "data" is no text.
    static DazezCalendarXDazez fromJson(const boost::json::object& json);
    // An absent data is an empty object.
    boost::json::object toJson() const;
    bool operator==(const DazezCalendarXDazez&) const = default;
};

// One entry of the corporate calendar, one occurrence at a time, as the calendar service sends
// it. Its title, status, description, organizer, participants and conflict marks are observable;
// copies of an event share them (copyWith makes new ones), so a store that changes one changes
// what every screen of it shows.
class DazezCalendarEvent {
public:
    using Statuses = QHash<QString, DazezEventParticipationStatus>;

    DazezCalendarEvent(QDateTime start, QDateTime end);

    // Missing keys and unknown enumeration texts take their defaults; a value of the wrong JSON
    // type or an unreadable recurrence rule throws json::ReadError.
    static DazezCalendarEvent fromJson(const boost::json::object& json);
    // The same, its dates held in `zone` (the system zone, taken once by a reader of many events:
    // see dates::str2DateTimeInZoneNullable).
    static DazezCalendarEvent fromJson(const boost::json::object& json, const QTimeZone& zone);
    // The event's wire form with "duration" in whole minutes added.
    boost::json::object toJson() const;
    // Every field of this event and isConflicted set, with observables of its own.
    DazezCalendarEvent copyWith() const;

    // "ABC_null_MEETING_A_2024-05-06T10:00:00.000": the key of the event in every map.
    QString uniqId() const;

    std::chrono::milliseconds duration() const;
    bool isCreated() const { return !id.isEmpty(); }
    bool isSeriesOrException() const { return seriesEventID.has_value(); }
    int participantsCount() const { return int(participants().size()); }
    // Participants but rooms and the organiser (without one, those without a mail address).
    QList<ZanthUser> participantsOnly() const;
    DazezCalendarEventLegend statusForLegend() const;
    QColor targetColor() const { return legendColor(statusForLegend()); }
    // All-day events and anniversaries end with their day; others at their end.
    bool isExpired() const;
    bool isCurrentUserOrganizator(const std::optional<QString>& currentUpn,
                                  const std::optional<QString>& currentEmail) const;
    // "10:00 - 11:30"; an end on a later day "22:00 - 06.05.24 01:00".
    QString timeDuration() const;
    // "5 марта, ср".
    QString date() const;
    // For logs only.
    QString toString() const;

    // Observable fields.
    QString title() const { return m_observed->title.value(); }
    void setTitle(const QString& v) { m_observed->title = v; }
    QBindable<QString> bindableTitle() const { return &m_observed->title; }
    DazezCalendarEventStatus status() const { return m_observed->status.value(); }
    void setStatus(DazezCalendarEventStatus v) { m_observed->status = v; }
    QBindable<DazezCalendarEventStatus> bindableStatus() const { return &m_observed->status; }
    std::optional<QString> description() const { return m_observed->description.value(); }
    void setDescription(const std::optional<QString>& v) { m_observed->description = v; }
    QBindable<std::optional<QString>> bindableDescription() const { return &m_observed->description; }
    std::optional<QString> organizer() const { return m_observed->organizer.value(); }
    void setOrganizer(const std::optional<QString>& v) { m_observed->organizer = v; }
    QBindable<std::optional<QString>> bindableOrganizer() const { return &m_observed->organizer; }
    QList<ZanthUser> participants() const { return m_observed->participants.value(); }
    // Also rebuilds participationStatuses.
    void setParticipants(const QList<ZanthUser>& v);
    QBindable<QList<ZanthUser>> bindableParticipants() const { return &m_observed->participants; }
    QSet<QString> conflictedWith() const { return m_observed->conflictedWith.value(); }
    void setConflictedWith(const QSet<QString>& v) { m_observed->conflictedWith = v; }
    QBindable<QSet<QString>> bindableConflictedWith() const { return &m_observed->conflictedWith; }
    bool isConflicted() const { return m_observed->isConflicted.value(); }
    void setConflicted(bool v) { m_observed->isConflicted = v; }
    QBindable<bool> bindableIsConflicted() const { return &m_observed->isConflicted; }
    // By user principal name; an answer to an invitation is written here until the participants
    // are replaced.
    Statuses participationStatuses() const { return m_observed->participationStatuses.value(); }
    void setParticipationStatus(const QString& upn, DazezEventParticipationStatus status);
    QBindable<Statuses> bindableParticipationStatuses() const { return &m_observed->participationStatuses; }

    bool operator==(const DazezCalendarEvent& other) const;

    QString id;
    QDateTime start;
    QDateTime end;
    std::optional<ZanthUser> organizator;
    std::optional<QString> conversationRoom;
    std::optional<QString> seriesEventID;
    std::optional<qint64> sequence;
    std::optional<QString> notificationIdOld;
    std::optional<QString> notificationId;
    DazezCalendarCreatedEventType eventType = DazezCalendarCreatedEventType::meeting;
    QString noticeType = QStringLiteral("A");
    std::optional<QString> eventHref;
    std::optional<QString> summary;
    std::optional<QString> transparency;
    bool modified = false;
    std::optional<QString> recurrenceId;
    std::optional<ICalRecurrenceRule> recurrenceRule;
    std::optional<QString> lastModified;
    std::optional<QList<QDateTime>> exceptDates;
    std::optional<DazezCalendarXDazez> xDazezSummarydataonly;
    std::optional<DazezCalendarXDazez> xDazezAppttype;
    std::optional<DazezCalendarXDazez> xDazezNoticetype;
    std::optional<DazezCalendarXDazez> xDazezBroadcast;
    std::optional<DazezCalendarXDazez> xDazezOrganizer;
    std::optional<DazezCalendarXDazez> xDazezUnid;

private:
    struct Observed {
        QProperty<QString> title;
        QProperty<DazezCalendarEventStatus> status{DazezCalendarEventStatus::opaque};
        QProperty<std::optional<QString>> description;
        QProperty<std::optional<QString>> organizer;
        QProperty<QList<ZanthUser>> participants;
        QProperty<QSet<QString>> conflictedWith;
        QProperty<bool> isConflicted{false};
        QProperty<Statuses> participationStatuses;
    };

    std::shared_ptr<Observed> m_observed;
};

} // namespace zanth
