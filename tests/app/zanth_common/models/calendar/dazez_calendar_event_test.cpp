// The calendar event's JSON, key, legend and derived values, in Moscow (UTC+3).

#include "common/qt_printers.h"
#include "app/zanth_common/utils/frozen_time.h"
#include "zanth_common/models/calendar/dazez_calendar_event.h"
#include "zanth_common/utils/json.h"

#include <gtest/gtest.h>

using namespace zanth;

namespace {

boost::json::object object(const char* text) {
    return boost::json::parse(text).as_object();
}

} // namespace

class DazezCalendarEventTest : public testing_support::FrozenTimeTest {};

TEST_F(DazezCalendarEventTest, AnEmptyObjectTakesTheDefaults) {
    freezeAt(local(2024, 5, 6, 10, 56, 10));
    const DazezCalendarEvent event = DazezCalendarEvent::fromJson({});
    EXPECT_EQ(event.id, "");
    EXPECT_EQ(event.title(), "");
    EXPECT_EQ(event.noticeType, "A");
    EXPECT_EQ(event.eventType, DazezCalendarCreatedEventType::meeting);
    EXPECT_EQ(event.status(), DazezCalendarEventStatus::opaque);
    EXPECT_EQ(event.sequence, 0);
    EXPECT_FALSE(event.modified);
    EXPECT_TRUE(event.participants().isEmpty());
    EXPECT_EQ(event.exceptDates, QList<QDateTime>());
    EXPECT_TRUE(event.conflictedWith().isEmpty());
    EXPECT_EQ(event.start, local(2024, 5, 6, 11, 0));
    EXPECT_EQ(event.end, event.start);
    EXPECT_EQ(event.uniqId(), "_null_MEETING_A_2024-05-06T11:00:00.000");
}

TEST_F(DazezCalendarEventTest, GoldenJson) {
    const DazezCalendarEvent event = DazezCalendarEvent::fromJson(object(R"({
        "eventID": "ABC", "eventTopic": "Планёрка", "statusEvent": "transparent", "organizer": "CN=Ivan Petrov/O=Lumo",
        "dateTimeEventStart": "2024-05-06T07:00:00Z", "dateTimeEventEnd": "2024-05-06T11:30:00+03:00",
        "eventParticipant": [{"firstName": "Иван", "lastName": "Петров", "userPrincipalName": "ivan.petrov",
                              "email": "ivan.petrov@lumo.test", "role": "chair", "status": "accepted"},
                             {"firstName": "4.12", "lastName": "Байкал", "userType": "room", "email": "baikal@lumo.test"}],
        "eventInitiator": {"firstName": "Иван", "lastName": "Петров", "userPrincipalName": "ivan.petrov",
                           "email": "ivan.petrov@lumo.test"},
        "sequence": 3, "eventType": "SOMETHING", "noticeType": "A", "eventLocation": "4.12",
        "recurrenceRule": "RRULE:FREQ=WEEKLY;BYDAY=MO", "exceptDates": ["2024-05-13T07:00:00Z"],
        "x-dazez-unid": {"data": "U1"}, "x-dazez-broadcast": {}, "conflictedWith": ["b", "a"], "unknown": 1})"));
    EXPECT_EQ(event.start, local(2024, 5, 6, 10, 0));
    EXPECT_EQ(event.eventType, DazezCalendarCreatedEventType::meeting);
    EXPECT_EQ(event.uniqId(), "ABC_null_MEETING_A_2024-05-06T10:00:00.000");
    EXPECT_EQ(event.participantsCount(), 2);
    ASSERT_EQ(event.participantsOnly().size(), 0) << "the organiser and the room are no participants of their own";
    EXPECT_EQ(event.participationStatuses().value(QStringLiteral("ivan.petrov")),
              DazezEventParticipationStatus::ACCEPTED);
    const boost::json::object expected = object(R"({
        "eventID": "ABC", "eventTopic": "Планёрка", "statusEvent": "transparent", "organizer": "CN=Ivan Petrov/O=Lumo",
        "dateTimeEventStart": "2024-05-06T07:00:00.000Z", "dateTimeEventEnd": "2024-05-06T08:30:00.000Z",
        "eventParticipant": [{"lastName": "Петров", "firstName": "Иван", "middleName": null, "role": "chair",
                              "userPrincipalName": "ivan.petrov", "email": "ivan.petrov@lumo.test", "status": "accepted"},
                             {"lastName": "Байкал", "firstName": "4.12", "middleName": null, "role": "req-participant",
                              "userPrincipalName": null, "email": "baikal@lumo.test", "userType": "room"}],
        "sequence": 3, "eventType": "MEETING", "noticeType": "A",
        "eventInitiator": {"lastName": "Петров", "firstName": "Иван", "middleName": null,
                           "userPrincipalName": "ivan.petrov", "email": "ivan.petrov@lumo.test",
                           "role": "req-participant"},
        "eventLocation": "4.12", "modified": false, "recurrenceRule": "FREQ=WEEKLY;BYDAY=MO",
        "exceptDates": ["2024-05-13T07:00:00.000Z"], "x-dazez-broadcast": {}, "x-dazez-unid": {"data": "U1"},
        "conflictedWith": ["a", "b"], "isConflicted": false, "duration": 90})");
    const boost::json::object written = event.toJson();
    EXPECT_EQ(written, expected) << json::serialize(written).toStdString();
    // The written keys keep their order.
    std::vector<std::string> keys;
    for (const auto& [key, value] : written)
        keys.emplace_back(key);
    EXPECT_EQ(keys.front(), "eventID");
    EXPECT_EQ(keys.back(), "duration");
    EXPECT_EQ(DazezCalendarEvent::fromJson(written), event);
}

TEST_F(DazezCalendarEventTest, EmptyTitleSeriesKeysAndCopies) {
    const DazezCalendarEvent first = DazezCalendarEvent::fromJson(object(
        R"({"eventID": "S", "seriesEventID": "S1", "dateTimeEventStart": "2024-05-06T10:00:00",
            "dateTimeEventEnd": "2024-05-06T10:30:00", "statusEvent": "busy"})"));
    const DazezCalendarEvent second = DazezCalendarEvent::fromJson(object(
        R"({"eventID": "S", "seriesEventID": "S1", "dateTimeEventStart": "2024-05-07T10:00:00",
            "dateTimeEventEnd": "2024-05-07T10:30:00"})"));
    EXPECT_FALSE(first.toJson().contains("eventTopic"));
    EXPECT_EQ(first.status(), DazezCalendarEventStatus::opaque);
    EXPECT_NE(first.uniqId(), second.uniqId());
    EXPECT_EQ(first.uniqId(), "S_S1_MEETING_A_2024-05-06T10:00:00.000");
    const DazezCalendarEvent copy = first.copyWith();
    EXPECT_TRUE(copy.isConflicted());
    EXPECT_FALSE(first.isConflicted()) << "a copy has observables of its own";
    EXPECT_EQ(copy, first) << "the conflict mark takes no part in equality";
    EXPECT_EQ(copy.uniqId(), first.uniqId());
}

TEST_F(DazezCalendarEventTest, LegendColours) {
    freezeAt(local(2024, 5, 15, 12, 0));
    const auto event = [](const char* notice, const char* status, const char* type, const char* end) {
        boost::json::object json;
        json["noticeType"] = notice;
        json["statusEvent"] = status;
        json["eventType"] = type;
        json["dateTimeEventStart"] = "2024-05-15T09:00:00";
        json["dateTimeEventEnd"] = end;
        return DazezCalendarEvent::fromJson(json);
    };
    struct Case {
        const char* notice;
        const char* status;
        const char* type;
        const char* end;
        DazezCalendarEventLegend legend;
        QRgb colour;
    };
    const Case cases[] = {
        {"A", "opaque", "MEETING", "2024-05-15T11:59:00", DazezCalendarEventLegend::pastMeet, 0xFFB0B1B2},
        {"I", "transparent", "MEETING", "2024-05-15T11:00:00", DazezCalendarEventLegend::pastMeet, 0xFFB0B1B2},
        {"A", "opaque", "MEETING", "2024-05-15T13:00:00", DazezCalendarEventLegend::participant, 0xFF42AB44},
        {"A", "transparent", "APPOINTMENT", "2024-05-15T13:00:00", DazezCalendarEventLegend::participant, 0xFF42AB44},
        {"T", "transparent", "MEETING", "2024-05-15T13:00:00", DazezCalendarEventLegend::participant, 0xFF42AB44},
        {"A", "transparent", "MEETING", "2024-05-15T13:00:00", DazezCalendarEventLegend::participantTentative,
         0xFF68D2FF},
        {"I", "opaque", "MEETING", "2024-05-15T13:00:00", DazezCalendarEventLegend::participationNotConfirmed,
         0xFFFF881B},
        // An all-day event ends with its day.
        {"A", "opaque", "ALL_DAY", "2024-05-15T00:00:00", DazezCalendarEventLegend::participant, 0xFF42AB44},
        {"A", "opaque", "ANNIVERSARY", "2024-05-14T23:00:00", DazezCalendarEventLegend::pastMeet, 0xFFB0B1B2},
    };
    for (const Case& c : cases) {
        const DazezCalendarEvent e = event(c.notice, c.status, c.type, c.end);
        EXPECT_EQ(e.statusForLegend(), c.legend) << c.notice << " " << c.status << " " << c.type << " " << c.end;
        EXPECT_EQ(e.targetColor().rgba(), c.colour) << c.notice << " " << c.status << " " << c.type;
    }
}

TEST_F(DazezCalendarEventTest, TextsOrganiserAndParticipants) {
    const DazezCalendarEvent event = DazezCalendarEvent::fromJson(object(
        R"({"dateTimeEventStart": "2025-03-05T10:00:00", "dateTimeEventEnd": "2025-03-05T11:30:00",
            "eventInitiator": {"userPrincipalName": "olga.smirnova", "email": "Olga.Smirnova@lumo.test"},
            "eventParticipant": [{"userPrincipalName": "olga.smirnova", "email": "Olga.Smirnova@lumo.test"},
                                 {"userPrincipalName": "ivan.petrov", "email": "ivan.petrov@lumo.test", "status": "odd"},
                                 {"userPrincipalName": "nobody"}]})"));
    EXPECT_EQ(event.timeDuration(), "10:00 - 11:30");
    EXPECT_EQ(event.date(), "5 марта, ср");
    EXPECT_EQ(event.duration(), std::chrono::minutes(90));
    EXPECT_TRUE(event.isCurrentUserOrganizator(std::nullopt, QStringLiteral("olga.smirnova@lumo.test")));
    EXPECT_FALSE(event.isCurrentUserOrganizator(QStringLiteral("ivan.petrov"), std::nullopt));
    ASSERT_EQ(event.participantsOnly().size(), 2);
    EXPECT_EQ(event.participantsOnly().first().upn, "ivan.petrov");
    EXPECT_EQ(event.participationStatuses().value(QStringLiteral("ivan.petrov")),
              DazezEventParticipationStatus::UNKNOWN);
    const DazezCalendarEvent overnight = DazezCalendarEvent::fromJson(
        object(R"({"dateTimeEventStart": "2025-03-05T22:00:00", "dateTimeEventEnd": "2025-03-06T01:00:00"})"));
    EXPECT_EQ(overnight.timeDuration(), "22:00 - 06.03.25 01:00");
    const DazezCalendarEvent backwards = DazezCalendarEvent::fromJson(
        object(R"({"dateTimeEventStart": "2025-03-05T10:00:50", "dateTimeEventEnd": "2025-03-05T09:58:00"})"));
    EXPECT_EQ(backwards.toJson().at("duration").as_int64(), -2);
}

TEST_F(DazezCalendarEventTest, WrongTypesFailTheWholeEvent) {
    for (const char* text : {R"({"eventParticipant": {"a": 1}})", R"({"sequence": "3"})", R"({"eventTopic": 5})",
                             R"({"recurrenceRule": "FREQ=YEARLY;BYMONTH=x"})", R"({"dateTimeEventStart": []})",
                             R"({"conflictedWith": [1]})", R"({"x-dazez-unid": "U"})", R"({"modified": "yes"})"}) {
        EXPECT_THROW(DazezCalendarEvent::fromJson(object(text)), json::ReadError) << text;
    }
    // A long title reads and writes whole.
    boost::json::object big;
    big["eventTopic"] = std::string(100 * 1024, 'x');
    EXPECT_EQ(DazezCalendarEvent::fromJson(big).title().size(), 100 * 1024);
}
